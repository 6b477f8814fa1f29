/*
 * Runs the window in which one message is added or changed. The derived constructor calls layOut,
 * the first showing fills the controls through showRow, and Save hands them to writeRow. Failures
 * on these paths are shown by runShowingFailure.
 */
#include "messaging/message_book_editor.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kGroupBytes = 20;
constexpr int kDefaultTop = 120;
constexpr int kDefaultLeft = 120;

}  // namespace

MessageBookEditor::MessageBookEditor(QWidget* parent, const QString& positionKey)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint), m_positionKey(positionKey), m_group(new TxEdit(this)) {
  m_group->setMaxLength(kGroupBytes);
}

void MessageBookEditor::layOut(std::initializer_list<std::pair<QString, QWidget*>> messageRows) {
  auto* save = new QPushButton(QStringLiteral("자료저장[F12]"), this);
  save->setObjectName(QStringLiteral("BitBtnOk"));
  // Without this, Enter in an edit field could press the button and save early.
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &MessageBookEditor::Save);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &MessageBookEditor::Save);
  auto* cancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
  cancel->setObjectName(QStringLiteral("BitBtnCancel"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("메시지 그룹"), m_group);
  for (const auto& [caption, control] : messageRows) fields->addRow(caption, control);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);
}

void MessageBookEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A later show event must not reload the row over text already typed.
  if (m_shown) return;
  m_shown = true;
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, m_positionKey, kDefaultTop, kDefaultLeft);
    // An empty table has no current row to show, so the controls stay blank.
    if (Mode != u"ADD" && Table && !Table->eof()) showRow(*Table);
  });
  m_group->setFocus();
}

void MessageBookEditor::Save() {
  if (!Table) return;
  // accept runs only after a successful write, so a failed one keeps the typed text on screen.
  if (runShowingFailure([this] { writeRow(*Table, Mode == u"ADD"); })) accept();
}

// Saving, cancelling and Esc all end here; failing to keep the position does not stop the closing.
void MessageBookEditor::done(int result) {
  runShowingFailure([this] { xWritePosition(this, m_positionKey); });
  QDialog::done(result);
}
