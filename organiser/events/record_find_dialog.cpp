/*
 * A find dialog that runs findNextRecord() over the host's own table, so the cursor it moves is
 * the one the host goes on with after closing. The two subclasses differ only in the setup they
 * hand over: the fields joined for comparison, the wording of a hit, the help text, and the key
 * and defaults of the position. The scope buttons carry the state from one search to the next: a
 * completed search sets the scope to the current row, and typing sets it back to the first.
 */
#include "organiser/events/record_find_dialog.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString trimmedField(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

RecordFindSetup yearFoundSetup() {
  // The fields are joined without a separator, so a substring may also match across the end of one
  // field and the start of the next. With the substring option off, the typed text must equal the
  // whole joined text, inner blanks included.
  return {.haystack = [](const dbf::Table& t) {
            return t.text(u"SLMS02M") + t.text(u"SLMS04") + t.text(u"SLMS06") + t.text(u"SLMS08");
          },
          .resultLine = [](const dbf::Table& t) {
            return trimmedField(t, u"SLMS02M") + QStringLiteral(" (") + trimmedField(t, u"SLMS04") + u')';
          },
          .help = QStringLiteral("행사일자,기념내용,비고,참고사항중 한가지로 검색할 수 있습니다"),
          .positionKey = QStringLiteral("YearFound"),
          .defaultTop = 350,
          .defaultLeft = 290};
}

RecordFindSetup coinFoundSetup() {
  return {.haystack = [](const dbf::Table& t) { return t.text(u"SLB02") + t.text(u"SLB03"); },
          .resultLine = [](const dbf::Table& t) {
            return trimmedField(t, u"SLB02") + QStringLiteral(", ") + trimmedField(t, u"SLB03");
          },
          .help = QStringLiteral("적요,비고중 한가지로 검색할 수 있습니다."),
          .positionKey = QStringLiteral("CoinFound"),
          .defaultTop = 290,
          .defaultLeft = 400};
}

}  // namespace

// The table is held by reference and must outlive the dialog. The setup is moved into m_setup, so
// the body reads m_setup and no longer the parameter.
RecordFindDialog::RecordFindDialog(RecordFindSetup setup, dbf::Table& table, QWidget* owner)
    : QDialog(owner),
      m_setup(std::move(setup)),
      m_table(table),
      m_text(new QLineEdit(this)),
      m_case(new QCheckBox(QStringLiteral("대소문자구분"), this)),
      m_substring(new QCheckBox(QStringLiteral("중간문자검색"), this)),
      m_fromStart(new QRadioButton(QStringLiteral("처음부터"), this)),
      m_fromCurrent(new QRadioButton(QStringLiteral("현재부터"), this)),
      m_result(new QLabel(this)) {
  setWindowTitle(QStringLiteral(" 자료찾기"));
  auto* layout = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  auto* go = new QPushButton(QStringLiteral("▷"), this);
  line->addWidget(m_text, 1);
  line->addWidget(go);
  layout->addLayout(line);
  auto* options = new QHBoxLayout;
  options->addWidget(m_case);
  m_substring->setChecked(true);
  options->addWidget(m_substring);
  auto* scope = new QGroupBox(QStringLiteral("검색범위"), this);
  auto* scopes = new QHBoxLayout(scope);
  // Adding the buttons to this layout makes them children of the group box. Radio buttons with the
  // same parent exclude each other, so Search() needs to read only m_fromStart.
  scopes->addWidget(m_fromCurrent);
  scopes->addWidget(m_fromStart);
  options->addWidget(scope);
  layout->addLayout(options);
  m_result->setFrameShape(QFrame::Panel);
  m_result->setFrameShadow(QFrame::Sunken);
  layout->addWidget(m_result);
  layout->addWidget(new QLabel(m_setup.help, this));
  if (!m_setup.help2.isEmpty()) layout->addWidget(new QLabel(m_setup.help2, this));
  auto* close = new QPushButton(QStringLiteral("종료[Esc]"), this);
  // Push buttons in a dialog are auto-default, so Enter in the text box would press one of them as
  // well. With both turned off, Enter searches once, through returnPressed.
  close->setAutoDefault(false);
  go->setAutoDefault(false);
  layout->addWidget(close, 0, Qt::AlignRight);
  // The dialog follows its layout's size hint: it grows with a long result line, and the user
  // can't resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_text->setMinimumWidth(320);
  m_fromStart->setChecked(true);

  // textEdited comes from the user's edits only, so a text set by setText() leaves the scope
  // alone.
  connect(m_text, &QLineEdit::textEdited, this, [this] { m_fromStart->setChecked(true); });
  connect(m_text, &QLineEdit::returnPressed, this, &RecordFindDialog::Search);
  connect(go, &QPushButton::clicked, this, &RecordFindDialog::Search);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(new QShortcut(QKeySequence(Qt::Key_F8), this), &QShortcut::activated, this, [this] {
    m_text->selectAll();
    m_text->setFocus();
  });
}

void RecordFindDialog::Search() {
  const RecordFindOptions options{.caseMatters = m_case->isChecked(),
                                  .substring = m_substring->isChecked(),
                                  .fromStart = m_fromStart->isChecked()};
  // Override cursors stack, so each way out restores once, and does it before a message box opens.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool found = false;
  try {
    found = findNextRecord(m_table, m_text->text(), options, m_setup.haystack);
  } catch (const Failure& failure) {
    QApplication::restoreOverrideCursor();
    xShowMsg(failure.text());
    // Leaves before the scope switches to the current row.
    return;
  }
  QApplication::restoreOverrideCursor();
  if (found) {
    m_result->setText(m_setup.resultLine(m_table));
  } else {
    xShowMsg(QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다."));
  }
  QApplication::beep();
  m_fromCurrent->setChecked(true);
}

void RecordFindDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  xReadPosition(this, m_setup.positionKey, m_setup.defaultTop, m_setup.defaultLeft);
  m_text->setFocus();
}

// Esc, the close button and the window's own close all end here, so the position is stored for
// each of them, before the base call hides the window.
void RecordFindDialog::done(int result) {
  xWritePosition(this, m_setup.positionKey);
  QDialog::done(result);
}

TFormYearFound::TFormYearFound(dbf::Table& table, QWidget* owner) : RecordFindDialog(yearFoundSetup(), table, owner) {}

TFormCoinFound::TFormCoinFound(dbf::Table& table, QWidget* owner) : RecordFindDialog(coinFoundSetup(), table, owner) {}
