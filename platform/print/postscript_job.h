#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QTemporaryDir;

// A print job for a CUPS queue whose driver takes PostScript, sent as
// PostScript made here.
//
// Qt hands CUPS a PDF, and CUPS turns it into PostScript for such a queue.
// Its renderers cannot carry the CID-keyed TrueType fonts Qt embeds without
// harm: ghostscript draws every glyph as a bitmap without its text, and
// cairo writes a font in halves (its Latin glyphs apart) that share one
// font name, so a PDF printer merges the halves and loses glyphs: the
// digits of "2025" read back as spaces. Made here, the PostScript keeps
// every font as TrueType with its text and each half under a name of its
// own, and the document's title reaches a PDF printer's file as written.
// Other queues, PDF files and previews are left to Qt as they are.
//
// Use: construct before painting on printer begins, send() after it ended
// (or paintPrintJob, which does both).
class PostScriptJob {
 public:
  explicit PostScriptJob(QPrinter& printer);
  ~PostScriptJob();
  PostScriptJob(const PostScriptJob&) = delete;
  PostScriptJob& operator=(const PostScriptJob&) = delete;

  // Hands what was painted to the queue. True when there was nothing to
  // hand (Qt sent the job, or only a preview was painted) or the queue took
  // it; false with *error set when it did not.
  bool send(QString* error = nullptr);

 private:
  bool convert(const QString& pdf, const QString& postScript) const;

  QPrinter& m_printer;
  std::unique_ptr<QTemporaryDir> m_folder;  // only while the job is ours
  int m_level = 0;
};

// One print job on printer: paint draws it on a painter begun on printer,
// and the job goes out as PostScriptJob sends it. False when the printer
// could not be painted on or the queue did not take the job.
bool paintPrintJob(QPrinter& printer, const std::function<void(QPainter&)>& paint);

// postScript with each font named apart: a font whose name an earlier one
// in the file already has is renamed NAME-2, NAME-3 ...
QByteArray nameFontsApart(const QByteArray& postScript);

// postScript with title as the document's title for a PDF printer (a
// pdfmark, which other printers skip). Without it a PDF printer takes the
// job title CUPS writes into the PostScript, whose Korean it reads as
// Latin letters.
QByteArray withDocumentTitle(const QByteArray& postScript, const QString& title);
