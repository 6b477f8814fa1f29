/*
 * Builds a column of captions and edits from a list of field descriptions and moves values between
 * those edits and the current row of a table. m_fields and m_edits run in parallel: the
 * constructor appends one edit per field, and the later methods pair them by index, so neither
 * list may change alone. load and clear fill the edits, and write stores them. write does not
 * check widths, so amountThatDoesNotFit has to be asked first, with the same table.
 */
#include "organiser/money_books/money_panel.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/routines/amount_limits.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using Kind = MoneyPanelField::Kind;

bool isDate(Kind kind) { return kind == Kind::Date; }
// Says which fields may have a caption button. The constructor also needs a pick action, so a list
// key with neither pickKey nor a lookup list ends up with a plain label.
bool picks(const MoneyPanelField& field) {
  return field.kind == Kind::Date || field.kind == Kind::ListKey || !field.lookupList.isEmpty();
}

// Text that readWholeAmount cannot read counts as 0, both in the width check and in what is
// written.
qint64 panelAmount(const TxEdit* edit) { return readWholeAmount(edit->text()).value_or(0); }

bool blankValue(const TxEdit* edit, Kind kind) {
  const QString text = edit->text();
  // A date edit may still hold the dots of its mask: "    .  .  " is blank once the dots and
  // spaces are gone, while "2024.  .  " is not.
  return isDate(kind) ? text.trimmed() == u"." || QString(text).remove(u'.').trimmed().isEmpty() : xIsBlank(text);
}

}  // namespace

MoneyPanel::MoneyPanel(QGroupBox* box, const QList<MoneyPanelField>& fields, std::function<void(TxEdit*)> pickKey)
    : m_fields(fields) {
  auto* form = new QGridLayout(box);
  for (int row = 0; row < fields.size(); ++row) {
    const MoneyPanelField& field = fields[row];
    TxEdit* edit = field.mask.isEmpty() ? newTxEdit(box, field.width) : newTxEdit(box, 0, field.mask);
    edit->setObjectName(QStringLiteral("xEdit") + field.field);
    if (field.kind == Kind::Amount) {
      edit->setAmountLimit(field.limit, QString(field.caption).remove(u' '), false);
      edit->setProperty("field", field.field);
    }
    m_edits.append(edit);
    // The handlers outlive this constructor, so they hold copies: field refers into the caller's
    // list, which may be gone when a caption is clicked. None of them captures this, so they do
    // not depend on where the MoneyPanel object lives.
    std::function<void()> pick;
    if (isDate(field.kind)) {
      pick = [edit] {
        QString date = edit->text();
        if (xPickDate(date)) edit->setText(date);
      };
    } else if (field.kind == Kind::ListKey && pickKey) {
      // This branch comes before the lookup list, so a list key that has both uses pickKey.
      pick = [edit, pickKey] { pickKey(edit); };
    } else if (!field.lookupList.isEmpty()) {
      const QString code = field.lookupList;
      pick = [edit, code] {
        TxTable lists;
        runShowingFailure([&] {
          if (lists.Select(code)) edit->setText(lists.Value);
        });
      };
    }
    QWidget* label = nullptr;
    if (picks(field) && pick) {
      auto* button = new QPushButton(field.caption, box);
      button->setFlat(true);
      // A click on the caption leaves the keyboard focus where it was.
      button->setFocusPolicy(Qt::NoFocus);
      QObject::connect(button, &QPushButton::clicked, box, pick);
      label = button;
      edit->setKeyEnter(false);
      const Kind kind = field.kind;
      QObject::connect(edit, &QLineEdit::returnPressed, box, [edit, kind, pick] {
        if (blankValue(edit, kind)) pick();
        if (QWidget* next = edit->nextInFocusChain()) next->setFocus(Qt::TabFocusReason);
      });
    } else {
      label = new QLabel(field.caption, box);
    }
    form->addWidget(label, row, 0);
    form->addWidget(edit, row, 1);
  }
}

TxEdit* MoneyPanel::edit(const QString& field) const {
  for (int i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].field == field) return m_edits[i];
  // The name is matched exactly, and an unknown one gives a null pointer that the caller must test
  // for.
  return nullptr;
}

void MoneyPanel::load(const dbf::Table& table) const {
  for (int i = 0; i < m_fields.size(); ++i) {
    const MoneyPanelField& field = m_fields[i];
    if (table.eof()) {
      m_edits[i]->setText(QString());
      continue;
    }
    if (field.kind == Kind::Amount) {
      // The cast drops a fraction: 1234.9 is shown as "1234".
      m_edits[i]->setText(QString::number(static_cast<qint64>(table.number(field.field))));
      continue;
    }
    const QString text = table.text(field.field);
    m_edits[i]->setText(field.trimmedOnLoad ? text.trimmed() : text);
  }
}

// A date set to a single blank counts as empty for blankValue, so Enter there opens the calendar;
// one preset to today is passed over.
void MoneyPanel::clear(bool todayInDates) const {
  for (int i = 0; i < m_fields.size(); ++i) {
    const Kind kind = m_fields[i].kind;
    if (kind == Kind::Amount)
      m_edits[i]->setText(QStringLiteral("0"));
    else if (kind == Kind::Date && todayInDates)
      m_edits[i]->setText(xDateToStr(QDate::currentDate()));
    else
      m_edits[i]->setText(QStringLiteral(" "));
  }
}

QString MoneyPanel::amountThatDoesNotFit(const dbf::Table& table) const {
  for (int i = 0; i < m_fields.size(); ++i) {
    if (m_fields[i].kind != Kind::Amount) continue;
    // The table's own width: a book made before its layout widened.
    const int width = table.fields().value(table.fieldIndex(m_fields[i].field)).width;
    // An 11-digit amount such as 12345678901 is refused for a column 10 wide. The check stops at
    // the first misfit, so a second one shows up only on the next call.
    if (!xIntFitsWidth(panelAmount(m_edits[i]), width)) return m_fields[i].caption.trimmed();
  }
  return {};
}

// Stores into whichever row the cursor is on. Amounts pass through a double, which holds whole
// numbers exactly up to 2^53, far beyond a 12-digit column.
void MoneyPanel::write(dbf::Table& table) const {
  for (int i = 0; i < m_fields.size(); ++i) {
    const MoneyPanelField& field = m_fields[i];
    if (field.kind == Kind::Amount)
      table.setNumber(field.field, static_cast<double>(panelAmount(m_edits[i])));
    else
      table.setText(field.field, m_edits[i]->text());
  }
}

void MoneyPanel::setEditing(bool editing) const {
  for (TxEdit* edit : m_edits) edit->setColor(editing ? QColor(Qt::white) : QColor(0xEB, 0xEB, 0xEB));
}

void MoneyPanel::focusFirst() const {
  // first() may not be called on an empty list, and a panel can be built without fields.
  if (m_edits.isEmpty()) return;
  m_edits.first()->setFocus();
  m_edits.first()->selectAll();
}
