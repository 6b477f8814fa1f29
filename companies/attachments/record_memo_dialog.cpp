/*
 * Loads a memo file into a plain text editor on the first show and writes the whole text back on
 * saving. applyLayout turns the state of the check box into wrap mode, width and font, both when
 * the box is toggled and at the end of the first show. The host must set the public fields before
 * showing the dialog, because the text, the caret and the layout are derived from them then. done
 * stores the check box and the position for accepted and rejected closes alike.
 */
#include "companies/attachments/record_memo_dialog.h"

#include "companies/attachments/dialog_parts.h"
#include "companies/attachments/memo_entry.h"
#include "foundation/forms/form_memory.h"
#include "foundation/records/record_files.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kRecordMemoDialogFormKey = QStringLiteral("SLMemo");
constexpr int kRecordMemoDialogDefaultTop = 260;
constexpr int kRecordMemoDialogDefaultLeft = 300;
// The width at which the lines break as on the app page.
constexpr int kAppPageWidth = 723;
constexpr int kDesignedWidth = 560;

}  // namespace

TFormSLMemo::TFormSLMemo(QWidget* parent)
    : QDialog(parent),
      m_memo(new QPlainTextEdit),
      m_sync(new QCheckBox(QStringLiteral("앱페이지에서 보여지는 상태"))),
      m_designedWidth(kDesignedWidth) {
  setObjectName(QStringLiteral("TFormSLMemo"));
  setWindowTitle(QStringLiteral(" 메 모 장"));
  setWindowFlags(windowFlags() | Qt::Tool);
  m_memo->setObjectName(QStringLiteral("Memo1"));
  QFont face;
  face.setFamilies({QStringLiteral("굴림체"), QStringLiteral("GulimChe"), QStringLiteral("NanumGothicCoding")});
  face.setPointSize(11);
  m_memo->setFont(face);
  QPalette palette = m_memo->palette();
  palette.setColor(QPalette::Text, Qt::blue);
  m_memo->setPalette(palette);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_sync->setObjectName(QStringLiteral("CheckBoxSync"));
  m_sync->setFocusPolicy(Qt::NoFocus);
  connect(m_sync, &QCheckBox::toggled, this, &TFormSLMemo::applyLayout);

  auto* save = commandButton("AdvSmoothButtonSaveOK", QStringLiteral("  자료저장[F12]"));
  auto* cancel = commandButton("AdvSmoothButtonCancel", QStringLiteral(" 저장취소[Esc]"));
  connect(save, &QPushButton::clicked, this, &TFormSLMemo::saveMemo);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bindKey(this, Qt::Key_F12, [this] { saveMemo(); });

  auto* bar = new QHBoxLayout;
  bar->addWidget(m_sync);
  bar->addStretch(1);
  bar->addWidget(save);
  bar->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(m_memo, 1);
  layout->addLayout(bar);
  resize(m_designedWidth, 520);
}

TFormSLMemo::~TFormSLMemo() = default;

void TFormSLMemo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loading again on a later show would replace the text being edited.
  if (m_shown) return;
  m_shown = true;
  setFormColor(this, xColor());
  runShowingFailure([this] {
    {
      // Keeps toggled from running applyLayout while the memo is still being loaded; it is called
      // once at the end instead.
      const QSignalBlocker quiet(m_sync);
      m_sync->setChecked(memoShownAsAppPage());
    }
    QString text;
    xLoadMemo(text, MemoFile);
    // The text and the caret belong together: the caret is a position in entry.text, so the text
    // has to be set first.
    const MemoEntry entry = memoEntry(text, MemoAtTop);
    m_memo->setPlainText(entry.text);
    QTextCursor caret = m_memo->textCursor();
    caret.setPosition(entry.caret);
    m_memo->setTextCursor(caret);
  });
  m_memo->setFocus();
  runShowingFailure([this] { xReadPosition(this, kRecordMemoDialogFormKey, kRecordMemoDialogDefaultTop, kRecordMemoDialogDefaultLeft); });
  // The layout decides the width, whatever width was remembered.
  applyLayout();
}

// Changes the width only and keeps the current height. With the box cleared, a MemoWidth of 400
// gives a dialog 425 wide, and 0 gives the designed 560.
void TFormSLMemo::applyLayout() {
  const bool appPage = m_sync->isChecked();
  m_memo->setLineWrapMode(appPage ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  if (appPage)
    resize(kAppPageWidth, height());
  else
    resize(MemoWidth != 0 ? MemoWidth + 25 : m_designedWidth, height());
  // The host's font size applies to the wrapped layout only, and 0 leaves the editor's font alone.
  if (!appPage && MemoFontSize != 0) {
    QFont font = m_memo->font();
    font.setPointSize(MemoFontSize);
    m_memo->setFont(font);
  }
}

// Accepts only after the file is written, so a failure leaves the editor open with its text.
bool TFormSLMemo::saveMemo() {
  if (!runShowingFailure([this] { xSaveMemo(m_memo->toPlainText(), MemoFile); })) return false;
  accept();
  return true;
}

void TFormSLMemo::done(int result) {
  // A dialog that was never shown has not loaded the check box state, so storing it would
  // overwrite the user's choice with the default.
  if (m_shown)
    runShowingFailure([this] {
      setMemoShownAsAppPage(m_sync->isChecked());
      xWritePosition(this, kRecordMemoDialogFormKey);
    });
  QDialog::done(result);
}
