/*
 * Extends the shared date range dialog with an item box and a note box, and hands the user's
 * choice back in public fields. The base class supplies the dates and calls the overridden hooks,
 * while this class fills its two group boxes and passes them to layOut. An item reaches its box by
 * typing or through pickItem, which the table button and Enter in the blank box both start. The
 * caller reads the result fields after the dialog has closed.
 */
#include "companies/transactions/statement_scope_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/date_scope_box.h"
#include "foundation/widgets/message_boxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kStatementScopeDialogPositionKey = QStringLiteral("SLScope01");
constexpr int kStatementScopeDialogDefaultTop = 330;
constexpr int kStatementScopeDialogDefaultLeft = 360;
// An item of the lookup list may fill its whole field, so the box takes
// as much; a note is looked for by a part of it.
constexpr int kItemWidth = 52;
constexpr int kNoteWidth = 10;
constexpr int kTextBoxWidth = 300;  // pixels; longer items scroll

QLabel* helpLines(std::initializer_list<const char*> lines) {
  QStringList texts;
  for (const char* line : lines) texts.append(QString::fromUtf8(line));
  return new QLabel(texts.join(u'\n'));
}

}  // namespace

TFormSLScope01::TFormSLScope01(QWidget* parent, QDate today)
    : DateScopeDialog(parent, today, QStringLiteral("적요일자 범위지정"), true, kStatementScopeDialogPositionKey, kStatementScopeDialogDefaultTop, kStatementScopeDialogDefaultLeft),
      m_picker([](QString& value) {
        TxTable table;
        // A lookup closed without a choice reports false and leaves value alone, so pickItem keeps
        // what the item box held. setPicker can put another source in place of this one.
        if (!table.Select(QStringLiteral("SLLST03"))) return false;
        value = table.Value;
        return true;
      }),
      m_item(newTxEdit(nullptr, kItemWidth)),
      m_note(newTxEdit(nullptr, kNoteWidth)) {
  m_item->setObjectName(QStringLiteral("xEditLst03"));
  for (TxEdit* edit : {m_item, m_note}) edit->setFixedWidth(kTextBoxWidth);
  m_note->setObjectName(QStringLiteral("xEditLst09"));
  // The dialog watches the item box so that Enter can be caught before the edit handles it.
  m_item->installEventFilter(this);

  auto* table = commandButton(QStringLiteral("SpeedButtonTable"), QStringLiteral("테이블"), nullptr);
  auto* blank = commandButton(QStringLiteral("SpeedButtonBlank"), QStringLiteral("공 백"), nullptr);
  connect(table, &QPushButton::clicked, this, &TFormSLScope01::pickItem);
  // A single blank counts as no item, so the statement then covers all items.
  connect(blank, &QPushButton::clicked, this, [this] { m_item->setText(QStringLiteral(" ")); });
  auto* itemGroup = new QGroupBox(QStringLiteral("거래내용*"));
  auto* itemLayout = new QVBoxLayout(itemGroup);
  auto* itemRow = new QHBoxLayout;
  itemRow->addWidget(m_item, 1);
  itemRow->addWidget(table);
  itemRow->addWidget(blank);
  itemLayout->addLayout(itemRow);
  itemLayout->addWidget(helpLines({"거래내용이 공백이면 전체 거래내용을 대상으로 ", "보고서가 작성됩니다.",
                                   "거래내용에서 공백으로 엔터를 치거나 테이블",
                                   "버튼을 클릭하면 거래내용 테이블이 나타납니다."}));

  auto* noteGroup = new QGroupBox(QStringLiteral("비고사항%"));
  auto* noteLayout = new QVBoxLayout(noteGroup);
  noteLayout->addWidget(m_note);
  noteLayout->addWidget(helpLines({"비고사항은 문자의 일부분만 같아도 됩니다."}));

  layOut({itemGroup, noteGroup});
}

void TFormSLScope01::resetOnShow() {
  m_item->clear();
  m_note->clear();
}

bool TFormSLScope01::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_item && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Covers both the main Enter key and the one on the number pad. Once the box holds an item,
    // Enter is not caught here and takes its normal course.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_item->text().trimmed().isEmpty()) {
      pickItem();
      // Swallows the key, so the same Enter does not go on to the edit or to the dialog's own
      // handling of Enter.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSLScope01::pickItem() {
  runShowingFailure([this] {
    QString value;
    if (m_picker(value)) m_item->setText(value);
  });
  // Puts the cursor back in the item box whether or not an item was picked, so the user can go on
  // typing there.
  m_item->setFocus();
}

// Copies the texts just as they stand in the boxes; the blank test, the padding of the item and
// the trimming of the note are done later by statementQuery.
void TFormSLScope01::takeChoice() {
  DateFrom = dates()->from();
  DateTo = dates()->to();
  ItemText = m_item->text();
  NoteText = m_note->text();
}
