/*
 * Loads a template's bytes into a text widget that works with bare LF line ends, and reverses the
 * conversion on save. The line-end style is noted at load and kept in the object, because the
 * widget's text no longer shows it. A failed load throws from the constructor, which the opening
 * function turns into a message and a null result, while a failed save reports itself and returns
 * false.
 */
#include "foundation/print/template_editor.h"

#include "foundation/widgets/message_boxes.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "platform/text/unencodable_character.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Failure(Failure::Kind::IoError, QStringLiteral("양식 파일을 읽을 수 없습니다: %1 (%2)")
                                              .arg(path, file.errorString()));
  return file.readAll();
}

}  // namespace

TemplateEditor::TemplateEditor(const QString& path, QWidget* parent)
    : QWidget(parent, Qt::Window), m_path(path), m_edit(new QPlainTextEdit(this)) {
  // Closing deletes the object, so an editor has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QFileInfo(path).fileName());
  const QByteArray bytes = readAll(path);
  // One CRLF anywhere selects CRLF for the whole file, as does a file without line breaks; LF is
  // chosen only when bare LFs are all there is.
  m_lineEnd = bytes.contains("\r\n") || !bytes.contains('\n') ? QByteArray("\r\n") : QByteArray("\n");
  QString text = cp949::decode(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_edit->setPlainText(text);
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font(QStringLiteral("NanumGothicCoding"));
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  m_edit->setFont(font);

  auto* save = new QPushButton(QStringLiteral("저장"), this);
  auto* close = new QPushButton(QStringLiteral("닫기"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit, 1);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &TemplateEditor::save);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  resize(800, 600);
}

bool TemplateEditor::save() {
  // Checked before anything is encoded or opened, so the message can name the offending character.
  const QString bad = cp949::firstUnencodableCharacter(m_edit->toPlainText());
  if (!bad.isEmpty()) {
    xShowMsg(QStringLiteral("양식 파일에 저장할 수 없는 문자가 있습니다: ") + bad);
    return false;
  }
  QByteArray bytes = cp949::encode(m_edit->toPlainText());
  // Neither byte of a two-byte CP949 character can be 0x0A, so replacing in the encoded bytes
  // touches only line ends.
  bytes.replace("\n", m_lineEnd);
  QSaveFile file(m_path);
  // The order matters: a failed or short write skips commit, and QSaveFile then discards its
  // temporary file.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    xShowMsg(QStringLiteral("양식 파일을 저장할 수 없습니다: %1 (%2)").arg(m_path, file.errorString()));
    return false;
  }
  m_edit->document()->setModified(false);
  return true;
}

TemplateEditor* xOpenTemplateEditor(const QString& path) {
  TemplateEditor* editor = nullptr;
  runShowingFailure([&] {
    editor = new TemplateEditor(path);
    // Opened from a modal window (a screen shown modally, a settings
    // dialog), the editor would be blocked behind it: it is modal itself.
    if (QApplication::activeModalWidget()) editor->setWindowModality(Qt::ApplicationModal);
    // Modality has to be set before this call, since Qt ignores a change on a visible window.
    editor->show();
  });
  return editor;
}
