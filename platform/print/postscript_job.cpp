#include "platform/print/postscript_job.h"

#include "platform/print/cups_queue.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtDebug>

namespace {

// The job options Qt's CUPS print engine holds for the job: option names
// and values, one after the other, as the print dialog chose them. (The
// key is the engine's own; Qt names it only in a private header.)
constexpr auto kCupsJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// How long converting a job may take: a few seconds a hundred pages.
constexpr int kConvertMs = 5 * 60 * 1000;

QByteArray sidesOption(const QPrinter& printer) {
  switch (printer.duplex()) {
    case QPrinter::DuplexNone:
      return "one-sided";
    case QPrinter::DuplexAuto:
      return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                           : "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
      return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
      return "two-sided-short-edge";
  }
  return "one-sided";
}

// The options Qt would send the job with: paper, copies, sides and the
// print dialog's own choices.
QList<CupsOption> jobOptions(const QPrinter& printer) {
  QList<CupsOption> options{{"media", printer.pageLayout().pageSize().key().toUtf8()}};
  if (printer.copyCount() > 1) {
    options.append(CupsOption{"copies", QByteArray::number(printer.copyCount())});
    if (printer.collateCopies())
      options.append(CupsOption{"Collate", "True"});
  }
  options.append(CupsOption{"sides", sidesOption(printer)});
  const QStringList chosen = printer.printEngine()->property(kCupsJobOptions).toStringList();
  for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
    options.append(CupsOption{chosen[i].toUtf8(), chosen[i + 1].toUtf8()});
  return options;
}

// The PDF itself goes to the queue when it could not be converted here:
// CUPS's cairo renderer then keeps most of its text, where its default,
// ghostscript, keeps none.
QList<CupsOption> pdfJobOptions(const QPrinter& printer) {
  QList<CupsOption> options = jobOptions(printer);
  options.removeIf([](const CupsOption& option) { return option.first == "pdftops-renderer"; });
  options.append(CupsOption{"pdftops-renderer", "pdftocairo"});
  if (printer.pageLayout().orientation() == QPageLayout::Landscape)
    options.append(CupsOption{"landscape", ""});
  return options;
}

}  // namespace

PostScriptJob::PostScriptJob(QPrinter& printer) : m_printer(printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty() ||
      printer.printerName().isEmpty())
    return;
  m_level = postScriptLevelOfQueue(printer.printerName());
  if (m_level == 0)
    return;
  m_folder = std::make_unique<QTemporaryDir>();
  if (!m_folder->isValid()) {
    m_folder.reset();
    return;
  }
  // Named so, the native engine writes its PDF here and sends nothing.
  printer.setOutputFileName(m_folder->filePath(QStringLiteral("job.qt")));
}

PostScriptJob::~PostScriptJob() {
  // Not sent (the painting failed): the printer is left as it was found.
  if (m_folder && !m_printer.paintingActive())
    m_printer.setOutputFileName({});
}

bool PostScriptJob::send(QString* error) {
  if (!m_folder)
    return true;
  const QString pdf = m_folder->filePath(QStringLiteral("job.qt"));
  m_printer.setOutputFileName({});
  const std::unique_ptr<QTemporaryDir> folder = std::move(m_folder);
  if (QFileInfo(pdf).size() == 0)
    return true;
  const QString postScript = folder->filePath(QStringLiteral("job.ps"));
  const bool converted = convert(pdf, postScript);
  if (!converted)
    qWarning("The print job goes to CUPS as PDF: it could not be made PostScript here");
  const int job = converted ? submitToQueue(m_printer.printerName(), postScript, m_printer.docName(),
                                            jobOptions(m_printer), error)
                            : submitToQueue(m_printer.printerName(), pdf, m_printer.docName(),
                                            pdfJobOptions(m_printer), error);
  return job != 0;
}

bool PostScriptJob::convert(const QString& pdf, const QString& postScript) const {
  QProcess cairo;
  cairo.start(QStringLiteral("pdftocairo"), {QStringLiteral("-ps"), QStringLiteral("-level%1").arg(m_level),
                                             QStringLiteral("-origpagesizes"), pdf, postScript});
  if (!cairo.waitForFinished(kConvertMs) || cairo.exitStatus() != QProcess::NormalExit || cairo.exitCode() != 0)
    return false;
  QFile file(postScript);
  if (!file.open(QIODevice::ReadWrite))
    return false;
  const QByteArray renamed = withDocumentTitle(nameFontsApart(file.readAll()), m_printer.docName());
  return file.seek(0) && file.write(renamed) == renamed.size() && file.resize(renamed.size());
}

bool paintPrintJob(QPrinter& printer, const std::function<void(QPainter&)>& paint) {
  PostScriptJob job(printer);
  {
    QPainter painter;
    if (!painter.begin(&printer))
      return false;
    paint(painter);
    if (!painter.end())
      return false;
  }
  QString error;
  if (job.send(&error))
    return true;
  qWarning("The print job did not reach the printer: %s", qUtf8Printable(error));
  return false;
}

QByteArray nameFontsApart(const QByteArray& postScript) {
  static const QByteArray kKey = "\n/FontName /";
  QByteArray out;
  out.reserve(postScript.size() + 64);
  QSet<QByteArray> names;
  qsizetype from = 0;
  for (qsizetype at = postScript.indexOf(kKey); at >= 0; at = postScript.indexOf(kKey, from)) {
    const qsizetype nameAt = at + kKey.size();
    qsizetype nameEnd = nameAt;
    while (nameEnd < postScript.size() && !QByteArrayView(" \t\r\n/[]{}()<>%").contains(postScript[nameEnd]))
      ++nameEnd;
    const QByteArray name = postScript.mid(nameAt, nameEnd - nameAt);
    QByteArray unique = name;
    for (int n = 2; names.contains(unique); ++n)
      unique = name + '-' + QByteArray::number(n);
    names.insert(unique);
    out += QByteArrayView(postScript).sliced(from, nameAt - from);
    out += unique;
    from = nameEnd;
  }
  out += QByteArrayView(postScript).sliced(from);
  return out;
}

QByteArray withDocumentTitle(const QByteArray& postScript, const QString& title) {
  const qsizetype setupEnd = postScript.indexOf("\n%%EndSetup");
  if (setupEnd < 0 || title.isEmpty())
    return postScript;
  // The title as a PDF text string: UTF-16 after its byte order mark.
  QByteArray hex = "FEFF";
  for (const QChar c : title)
    hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  QByteArray out = postScript;
  out.insert(setupEnd + 1, "/pdfmark where { pop } { userdict /pdfmark /cleartomark load put } ifelse\n"
                           "[ /Title <" + hex + "> /DOCINFO pdfmark\n");
  return out;
}
