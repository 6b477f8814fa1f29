/*
 * Builds a filter dialog from a description and turns what the user enters into ScopeFilter. Row i
 * of m_rows belongs to condition i, and m_editConditions leads from an edit back to that index.
 * The first showing loads the saved values; after that the event filter on the edits drives the
 * work, with entered() on focus, openAid() on Enter and left() on leaving. Both OK and cancel end
 * in done(), which takes the values, builds the expression, saves values and position and only
 * then closes.
 */
#include "placement/filters/scope_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "platform/failure.h"
#include "placement/filters/scope_expression.h"
#include "placement/filters/scope_memory.h"
#include "foundation/forms/form_memory.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "placement/prints/sex_choice_dialog.h"
#include "foundation/routines/text_routines.h"
#include "placement/views/entry_aids.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kDateMask = QStringLiteral("####.##.##");
// Has to agree with the width to which scopeCodeText pads in scope_expression.cpp, or a padded
// number would no longer fit its edit.
constexpr int kCodeWidth = 10;
// Above this many conditions the dialog stands them in two columns.
constexpr int kOneColumnRows = 13;
// Columns of a condition: box, first edit, its label, second edit, its label.
constexpr int kColumnsPerCondition = 5;

TxEdit* newEdit(QWidget* parent, const ScopeCondition& condition) {
  switch (condition.entry) {
    case ScopeEntry::Code:
      return newTxEdit(parent, kCodeWidth);
    case ScopeEntry::Date:
      return newTxEdit(parent, 0, kDateMask);
    case ScopeEntry::Age:
      return newTxEdit(parent, 0, condition.mask);
    case ScopeEntry::Text:
      return newTxEdit(parent, condition.width);
  }
  // Reached only by a ScopeEntry without a case above; addRow uses the result unchecked, so a new
  // entry kind needs its case here.
  return nullptr;
}

// Room for the edit's widest value, within reason for an unlimited one.
int editWidth(const TxEdit* edit, const ScopeCondition& condition) {
  // Widths are counted in digits of the edit's own font, so they follow the font size. A code or
  // date has 10 characters and gets 12.
  const int digit = edit->fontMetrics().horizontalAdvance(u'0');
  switch (condition.entry) {
    case ScopeEntry::Code:
    case ScopeEntry::Date:
      return digit * 12;
    case ScopeEntry::Age:
      return digit * (int(condition.mask.size()) + 3);
    case ScopeEntry::Text:
      // Width 2 gives max(2, 6) + 2 = 8 digits, 18 gives 20 and 30 gives 32; no limit, or one
      // above 30, also gives 32.
      return digit * (condition.width == 0 || condition.width > 30 ? 32 : qMax(condition.width, 6) + 2);
  }
  return 0;
}

}  // namespace

// Stores scope by reference, so the description must live as long as the dialog.
ScopeDialog::ScopeDialog(const ScopeDescription& scope, QWidget* parent) : QDialog(parent), m_scope(scope) {
  setWindowTitle(QStringLiteral(" 다중선택 조건 ( ...이면서 ...인 )"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* conditions = new QGridLayout;
  conditions->setHorizontalSpacing(6);
  conditions->setVerticalSpacing(3);
  // Rounds up, so the first column takes the odd row: 17 conditions give (17 + 1) / 2 = 9, hence 9
  // and 8. Up to 13 conditions, perColumn is 13 and i / perColumn stays 0.
  const int perColumn =
      int(scope.conditions.size()) > kOneColumnRows ? int((scope.conditions.size() + 1) / 2) : kOneColumnRows;
  for (int i = 0; i < scope.conditions.size(); ++i)
    addRow(conditions, i % perColumn, (i / perColumn) * (kColumnsPerCondition + 1), scope.conditions[i]);
  if (perColumn < scope.conditions.size()) conditions->setColumnMinimumWidth(kColumnsPerCondition, 24);
  // What a long text edit needs beyond a range's edits goes to the column
  // after the range, so "부터" stays beside its first edit.
  for (int column = 0; column < scope.conditions.size(); column += perColumn)
    conditions->setColumnStretch((column / perColumn) * (kColumnsPerCondition + 1) + kColumnsPerCondition - 1, 1);

  auto* notes = new QGridLayout;
  notes->addWidget(new QLabel(QStringLiteral("검색항목에 별(*)표가 있는것은 공백상태에서"), this), 0, 0);
  notes->addWidget(new QLabel(QStringLiteral("엔터(Enter)를 치면 테이블이 나타납니다."), this), 1, 0);
  notes->addWidget(new QLabel(QStringLiteral("검색항목에 퍼센트(%)표시가 있는것은 문자열"), this), 0, 1);
  notes->addWidget(new QLabel(QStringLiteral("의 일부분만 입력하여도 검색이 가능합니다."), this), 1, 1);

  QPushButton* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("확인[F12]"), this);
  QPushButton* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), this);
  // accept() and reject() both call the virtual done(), so saving happens there and needs no slot
  // of its own.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addLayout(notes);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(conditions);
  layout->addSpacing(8);
  layout->addLayout(buttons);
}

void ScopeDialog::addRow(QGridLayout* grid, int line, int column, const ScopeCondition& condition) {
  Row row;
  row.box = new QCheckBox(condition.caption, this);
  row.box->setObjectName(QStringLiteral("CheckBox") + condition.field);
  grid->addWidget(row.box, line, column);

  row.from = newEdit(this, condition);
  row.from->setObjectName(QStringLiteral("xEditF") + condition.field);
  row.from->setFixedWidth(editWidth(row.from, condition));
  row.from->installEventFilter(this);
  // The row is appended at the end of this method, so m_rows.size() is already its index. Both
  // edits of a range map to the same index.
  m_editConditions.insert(row.from, int(m_rows.size()));
  if (condition.kind != ScopeKind::Range) {
    // A single edit spans the four columns that a range fills with two edits and their labels, so
    // long text does not widen the first edit's column.
    grid->addWidget(row.from, line, column + 1, 1, kColumnsPerCondition - 1);
  } else {
    row.to = newEdit(this, condition);
    row.to->setObjectName(QStringLiteral("xEditT") + condition.field);
    row.to->setFixedWidth(row.from->width());
    row.to->installEventFilter(this);
    m_editConditions.insert(row.to, int(m_rows.size()));
    grid->addWidget(row.from, line, column + 1);
    grid->addWidget(new QLabel(condition.fromLabel, this), line, column + 2);
    grid->addWidget(row.to, line, column + 3);
    if (!condition.toLabel.isEmpty()) grid->addWidget(new QLabel(condition.toLabel, this), line, column + 4);
  }
  m_rows.append(row);
}

QString ScopeDialog::positionKey() const {
  return m_scope.positionKey.isEmpty() ? m_scope.section : m_scope.positionKey;
}

QCheckBox* ScopeDialog::checkBox(const QString& field) const {
  return findChild<QCheckBox*>(QStringLiteral("CheckBox") + field);
}

TxEdit* ScopeDialog::fromEdit(const QString& field) const {
  return findChild<TxEdit*>(QStringLiteral("xEditF") + field);
}

TxEdit* ScopeDialog::toEdit(const QString& field) const {
  return findChild<TxEdit*>(QStringLiteral("xEditT") + field);
}

void ScopeDialog::showEvent(QShowEvent* event) {
  if (!m_shown) {
    // Show events can come again, for instance after minimizing; loading a second time would
    // overwrite what the user has typed since.
    m_shown = true;
    runShowingFailure([this] {
      setFormColor(this, xColor());
      showValues(readScopeValues(m_scope));
    });
    // Runs apart from the loading above, so a settings file that cannot be read does not keep the
    // window from being placed.
    runShowingFailure([this] { xReadPosition(this, positionKey(), m_scope.defaultTop, m_scope.defaultLeft); });
    // The keyboard starts in the first condition's value, not on its tick.
    if (!m_rows.isEmpty()) m_rows.first().from->setFocus(Qt::OtherFocusReason);
  }
  // Comes last because QDialog centres a dialog that has not been moved yet.
  QDialog::showEvent(event);
}

// Needs one value per row. Setting the texts ticks nothing by itself, since only left() ticks a
// box.
void ScopeDialog::showValues(const QList<ScopeValue>& values) {
  for (qsizetype i = 0; i < m_rows.size(); ++i) {
    m_rows[i].box->setChecked(values[i].ticked);
    m_rows[i].from->setText(values[i].from);
    if (m_rows[i].to) m_rows[i].to->setText(values[i].to);
  }
}

QList<ScopeValue> ScopeDialog::takenValues() const {
  QList<ScopeValue> values;
  for (qsizetype i = 0; i < m_rows.size(); ++i) {
    const Row& row = m_rows[i];
    // A condition that is no range has no second edit and passes an empty end, which is neither
    // used in the expression nor saved.
    values.append(takeScopeValue(m_scope.conditions[i], row.box->isChecked(), row.from->text(),
                                 row.to ? row.to->text() : QString()));
  }
  return values;
}

void ScopeDialog::done(int result) {
  // A dialog that is not on screen closes without taking or saving anything, and ScopeFilter stays
  // as it was.
  if (!isVisible()) {
    QDialog::done(result);
    return;
  }
  // A code edit with the focus has not been right-aligned by its leaving yet.
  if (const int focused = conditionOf(focusWidget()); focused >= 0) left(focused, static_cast<TxEdit*>(focusWidget()));
  // Read only after left() has run for the focused edit, because F12 closes without moving the
  // focus: its tick and its padding would be missing otherwise.
  const QList<ScopeValue> values = takenValues();
  QString expression;
  try {
    // Throws only for a ticked value that cannot be quoted. A refused OK returns before anything
    // is saved or ScopeFilter changes; a cancel goes on with an empty expression.
    expression = scopeExpression(m_scope, values);
  } catch (const Failure& failure) {
    if (result == Accepted) {
      xShowMsg(failure.text());
      return;
    }
  }
  // The failure is shown inside the call, so the filter is still handed over and the dialog still
  // closes when the settings cannot be written.
  runShowingFailure([&] { writeScopeValues(m_scope, values); });
  ScopeFilter = expression;
  runShowingFailure([this] { xWritePosition(this, positionKey()); });
  QDialog::done(result);
}

// F12 presses OK from whichever control has the focus: none of them takes it.
void ScopeDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Null gives -1 as well, which done() relies on when no widget has the focus.
int ScopeDialog::conditionOf(const QObject* watched) const { return m_editConditions.value(watched, -1); }

bool ScopeDialog::eventFilter(QObject* watched, QEvent* event) {
  const int index = conditionOf(watched);
  if (index >= 0) {
    auto* edit = static_cast<TxEdit*>(watched);
    // Returning true swallows the Enter, which would otherwise go on to the edit and could press
    // the dialog's default button. Focus events are passed on, as the edit needs them too.
    if (isEnterKey(event) && openAid(index, edit)) return true;
    if (event->type() == QEvent::FocusIn) entered(index, edit);
    if (event->type() == QEvent::FocusOut) left(index, edit);
  }
  return QDialog::eventFilter(watched, event);
}

// Enter in edit; true when it opened the condition's picker.
bool ScopeDialog::openAid(int index, TxEdit* edit) {
  const ScopeCondition& condition = m_scope.conditions[index];
  if (condition.aid == ScopeAid::None) return false;
  if (condition.aid == ScopeAid::Calendar) {
    // A date edit's text holds its mask even without a date, so it is compared with kEmptyDate and
    // not tested for blanks.
    if (edit->text() != kEmptyDate) return false;
    runShowingFailure([edit] { pickDate(edit); });
    return true;
  }
  // Over an existing value Enter keeps its ordinary meaning, so a picker cannot replace what is
  // already there.
  if (!xIsBlank(edit->text())) return false;
  runShowingFailure([&] {
    switch (condition.aid) {
      case ScopeAid::Sex: {
        TFormSLStatSex sex(this);
        if (sex.exec() == Accepted) edit->setText(sex.SexResult);
        edit->setFocus();
        break;
      }
      case ScopeAid::Lookup:
        pickLookup(this, condition.lookupTable, edit);
        break;
      case ScopeAid::Counsellor:
        pickCounsellor(this, edit);
        break;
      case ScopeAid::List: {
        TxTable table;
        if (table.Select(condition.listCode)) edit->setText(table.Value);
        edit->setFocus();
        break;
      }
      case ScopeAid::None:
      case ScopeAid::Calendar:
        break;
    }
  });
  // Also true when the picker was cancelled or failed: the Enter has been used up either way.
  return true;
}

void ScopeDialog::entered(int index, TxEdit* edit) {
  const Row& row = m_rows[index];
  switch (m_scope.conditions[index].entry) {
    case ScopeEntry::Code:
      // Both ends are trimmed whichever one is entered, and row.to is used untested, so a Code
      // condition has to be a Range, as codeRange makes it.
      row.from->setText(row.from->text().trimmed());
      row.to->setText(row.to->text().trimmed());
      break;
    case ScopeEntry::Age:
      // After the edit's own entry has placed its caret.
      QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
      break;
    case ScopeEntry::Date:
    case ScopeEntry::Text:
      break;
  }
  // The never-saved default stands selected: what is typed replaces it.
  if (edit->text().trimmed() == kNeverSavedScopeValue) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
  // Recorded trimmed, so that the padding added and removed around a code does not count as a
  // change in left().
  m_enteredText = edit->text().trimmed();
}

void ScopeDialog::left(int index, TxEdit* edit) {
  const Row& row = m_rows[index];
  const QString value = edit->text().trimmed();
  // Entered as "12" and left as "15", the box gets ticked; left as "12" or blank, it stays as it
  // is. This never removes a tick.
  if (value != m_enteredText && !xIsBlank(edit->text())) row.box->setChecked(true);
  // Lets left() run twice for one edit, from done() and again from the focus change, without
  // ticking a box that the user has unticked in between.
  m_enteredText = value;
  if (m_scope.conditions[index].entry != ScopeEntry::Code) return;
  row.from->setText(scopeCodeText(row.from->text()));
  row.to->setText(scopeCodeText(row.to->text()));
}
