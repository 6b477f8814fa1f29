#pragma once

#include <QWidget>

class QPlainTextEdit;

// The built-in plain-text editor of print templates ("Notepad" of the
// print-job dialog's "양식변경[F8]"): it reads and writes the template's
// CP949 text and keeps its line ends (CRLF or LF) as they were.
//
// A non-modal window that frees itself when closed; user-interface thread
// only. Failures to read or save are shown with xShowMsg; nothing is lost:
// a save goes to a temporary file that replaces the template only when it
// is complete, and a text CP949 cannot hold is refused, the edit kept.
class TemplateEditor : public QWidget {
  Q_OBJECT

 public:
  // Reads path; throws Failure(IoError) when it cannot be read.
  explicit TemplateEditor(const QString& path, QWidget* parent = nullptr);

  QString path() const { return m_path; }
  QPlainTextEdit* editor() const { return m_edit; }

  // Writes the text back. False (after a message) when it could not.
  bool save();

 private:
  QString m_path;
  QByteArray m_lineEnd;
  QPlainTextEdit* m_edit;
};

// Opens path in a new TemplateEditor and shows it; while a modal window is
// open the editor is modal too, so that window does not block it. Shows a
// message and returns null when the file cannot be read.
TemplateEditor* xOpenTemplateEditor(const QString& path);
