#include "transactions/statement_scope_dialog.h"

#include "edit/masked_edit.h"
#include "forms/form_memory.h"
#include "lookup_lists/lookup_list_dialogs.h"
#include "widgets/date_scope_box.h"
#include "widgets/message_boxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SLScope01");
constexpr int kDefaultTop = 330;
constexpr int kDefaultLeft = 360;
// An item of the lookup list may fill its whole field, so the box takes
// as much; a note is looked for by a part of it.
constexpr int kItemWidth = 52;
constexpr int kNoteWidth = 10;
constexpr int kTextBoxWidth = 300;  // pixels; longer items scroll

QPushButton* button(const QString& name, const QString& text) {
  auto* result = new QPushButton(text);
  result->setObjectName(name);
  result->setAutoDefault(false);
  return result;
}

QLabel* helpLines(std::initializer_list<const char*> lines) {
  QStringList texts;
  for (const char* line : lines) texts.append(QString::fromUtf8(line));
  return new QLabel(texts.join(u'\n'));
}

}  // namespace

TFormSLScope01::TFormSLScope01(QWidget* parent, QDate today)
    : QDialog(parent),
      m_today(today),
      m_picker([](QString& value) {
        TxTable table;
        if (!table.Select(QStringLiteral("SLLST03"))) return false;
        value = table.Value;
        return true;
      }),
      m_dates(new DateScopeBox(QStringLiteral("적요일자 범위지정"), true)),
      m_item(newTxEdit(nullptr, kItemWidth)),
      m_note(newTxEdit(nullptr, kNoteWidth)) {
  setWindowTitle(QStringLiteral(" 범위설정"));
  m_item->setObjectName(QStringLiteral("xEditLst03"));
  for (TxEdit* edit : {m_item, m_note}) edit->setFixedWidth(kTextBoxWidth);
  m_note->setObjectName(QStringLiteral("xEditLst09"));
  m_item->installEventFilter(this);

  auto* table = button(QStringLiteral("SpeedButtonTable"), QStringLiteral("테이블"));
  auto* blank = button(QStringLiteral("SpeedButtonBlank"), QStringLiteral("공 백"));
  connect(table, &QPushButton::clicked, this, &TFormSLScope01::pickItem);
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

  auto* ok = button(QStringLiteral("BitBtnOK"), QStringLiteral("설정[F12]"));
  auto* cancel = button(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"));
  m_dates->setConfirmButton(ok);
  connect(ok, &QPushButton::clicked, this, &TFormSLScope01::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_dates);
  layout->addWidget(itemGroup);
  layout->addWidget(noteGroup);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // placed, never resized
}

void TFormSLScope01::showEvent(QShowEvent* event) {
  ScopeMode = 0;
  m_dates->fill(m_today);
  m_item->clear();
  m_note->clear();
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
  });
  QDialog::showEvent(event);
  m_dates->showChosen();
}

bool TFormSLScope01::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_item && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_item->text().trimmed().isEmpty()) {
      pickItem();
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
  m_item->setFocus();
}

void TFormSLScope01::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLScope01::confirm() {
  ScopeMode = m_dates->mode();
  DateFrom = m_dates->from();
  DateTo = m_dates->to();
  ItemText = m_item->text();
  NoteText = m_note->text();
  accept();
}

void TFormSLScope01::done(int result) {
  if (result != Accepted) ScopeMode = 0;
  runShowingFailure([this] { xWritePosition(this, kPositionKey, y(), x()); });
  QDialog::done(result);
}
