/*
 * Extends the date range dialog with an item that can be typed or picked from a lookup list. The
 * constructor builds the item group, hands it to layOut and then ties the focus steps together.
 * Picking goes through a replaceable function, and takeChoice copies what the boxes hold into the
 * public fields.
 */
#include "organiser/money_books/bank_scope_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/widgets/date_scope_box.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kItemList = QStringLiteral("SLB022");
constexpr int kItemWidth = 12;

}  // namespace

TFormSLScope91::TFormSLScope91(QWidget* parent, QDate today)
    : DateScopeDialog(parent, today, QStringLiteral("해당일자 범위지정"), false, QStringLiteral("SLScope91"), 200, 200),
      m_picker([](const QString& code, QString& value) {
        TxTable table;
        // Leaving without a choice keeps value as it was, so the box is not overwritten.
        if (!table.Select(code)) return false;
        value = table.Value;
        return true;
      }),
      m_item(new TxEdit) {
  setWindowTitle(QStringLiteral(" 예금관리 범위설정"));
  m_item->setObjectName(QStringLiteral("xEditSLB02"));
  m_item->setMaxLength(kItemWidth);
  m_item->setMinimumWidth(kItemWidth * 9);
  m_item->installEventFilter(this);

  auto* group = new QGroupBox(QStringLiteral("적요"));
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(new QLabel(QStringLiteral("적요를 공백으로 하면 전체적요를 대상으로 합니다.")));
  auto* line = new QHBoxLayout;
  auto* caption = new QPushButton(QStringLiteral("*적   요"));
  caption->setObjectName(QStringLiteral("LabelSLB02"));
  caption->setFlat(true);
  // Clicking the caption does not take the focus, and Tab passes it by.
  caption->setFocusPolicy(Qt::NoFocus);
  caption->setCursor(Qt::PointingHandCursor);
  connect(caption, &QPushButton::clicked, this, &TFormSLScope91::PickItem);
  line->addWidget(caption);
  line->addWidget(m_item, 1);
  layout->addLayout(line);
  layOut({group});
  // Looked up by name once layOut has run; a null result is allowed for wherever the button is
  // used.
  m_ok = findChild<QPushButton*>(QStringLiteral("BitBtnOK"));
  // Enter in the day or the month goes on to the item.
  dates()->setConfirmButton(m_item);
}

// An item from an earlier showing is not carried over; the dates are not touched here.
void TFormSLScope91::resetOnShow() { m_item->clear(); }

void TFormSLScope91::takeChoice() {
  FromDate = dates()->from();
  ToDate = dates()->to();
  Item = m_item->text();
}

void TFormSLScope91::PickItem() {
  runShowingFailure([this] {
    QString value;
    if (m_picker(kItemList, value)) m_item->setText(value);
  });
  // The focus moves on even when nothing was picked, so a blank item can be confirmed at once.
  if (m_ok) m_ok->setFocus();
}

bool TFormSLScope91::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_item && isEnterPress(event)) {
    if (m_item->text().trimmed().isEmpty()) PickItem();
    else if (m_ok) m_ok->setFocus();
    // Enter is used up here, so it does not also reach the box's own handling or the dialog's
    // default button.
    return true;
  }
  return DateScopeDialog::eventFilter(watched, event);
}
