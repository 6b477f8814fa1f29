/*
 * Builds and runs the window that shows one planner year as a grid of days beside the slots and
 * memo of the chosen day. Two views of the same file are kept in step: m_year is the table that
 * commands read and write, and m_model feeds the grid. followCursor carries the position of m_year
 * to the grid, and onRowChanged carries the user's choice in the grid back to m_year. Both end in
 * showDay, which fills the boxes from the current row. m_filling keeps the screen's own changes
 * from being taken for the user's, and m_memoMode holds the cursor on one day while its memo is
 * written. Engine work runs inside command, so a failure becomes a message.
 */
#include "organiser/planner/year_planner_screen.h"

#include "organiser/planner/planner_dialogs.h"
#include "organiser/planner/planner_events.h"
#include "organiser/planner/planner_memo.h"
#include "organiser/planner/year_file.h"
#include "foundation/routines/text_routines.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/date_routines.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/font_dialog.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "platform/dbf/table_model.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grid layout and the window position are both stored under this key; with another key the
// settings already saved would no longer be found.
const QString kYearPlannerScreenFormKey = QStringLiteral("YearMain");
constexpr quint32 kWeekdayColour = 0xDAEDFA;  // $FAEDDA as a Windows colour

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }

// Formatter of the grid's weekday column, which is given the text of DATE.
QString weekdayOf(const QString& date) {
  return xWeekdayName(QDate::fromString(date.trimmed(), QStringLiteral("yyyy.MM.dd")));
}

// slot counts from 0 here but the name from 1, so slot 0 is "xEditH01", in line with the field
// H01.
QString slotName(const char* prefix, int slot) {
  return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(slot + 1, 2, 10, QLatin1Char('0'));
}

}  // namespace

TFormYearMain::TFormYearMain(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_model(new dbf::TableModel(this)) {
  setObjectName(QStringLiteral("TFormYearMain"));
  setWindowTitle(QStringLiteral(" 일정계획관리"));
  // Comes before the layouts because they take m_grid, which is created here.
  buildGrid();
  auto* top = new QHBoxLayout;
  m_yearLabel = new QLabel(this);
  m_yearLabel->setObjectName(QStringLiteral("LabelYYYY"));
  QFont big = m_yearLabel->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  m_yearLabel->setFont(big);
  top->addWidget(m_yearLabel);
  const std::pair<const char*, std::function<void()>> years[] = {
      {"이전해", [this] { PriorYear(); }}, {"올해", [this] { ThisYear(); }},
      {"다음해", [this] { NextYear(); }},   {"달력", [this] { PickDate(); }}};
  for (const auto& [caption, action] : years) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    connect(button, &QPushButton::clicked, this, action);
    top->addWidget(button);
    m_browseButtons.append(button);
  }
  m_counter = new QLabel(this);
  m_counter->setObjectName(QStringLiteral("StaticTextRec"));
  top->addStretch();
  buildNavigator(top);
  top->addWidget(m_counter);

  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(m_grid, 1);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 3);
  body->addWidget(buildDay(), 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  auto* bar = new QHBoxLayout;
  buildCommands(bar);
  layout->addLayout(bar);
  buildMenu();
  // Has to follow all the build steps: it uses the grid, both button lists and the two memo
  // buttons without testing them for null.
  setMemoMode(false);
  resize(1000, 700);
}

TFormYearMain::~TFormYearMain() = default;

void TFormYearMain::buildNavigator(QBoxLayout* layout) {
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"|◀", [this] { m_year.goTop(); }},
      {"◀", [this] {
         // A step before the first day is brought back to the first; the next button does the same
         // at the other end, so stepping does not leave the screen without a day.
         m_year.skip(-1);
         if (m_year.bof()) m_year.goTop();
       }},
      {"▶", [this] {
         m_year.skip();
         if (m_year.eof()) m_year.goBottom();
       }},
      {"▶|", [this] { m_year.goBottom(); }},
      {"↻", [this] {
         // Going to the record the cursor is already on reads it again; followCursor then
         // refreshes the grid and the boxes.
         if (!m_year.eof()) m_year.go(m_year.recNo());
       }}};
  for (const auto& [caption, move] : moves) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(caption));
    setTabFocusOnly(button);
    // move is captured by value because the table of moves is gone once this method returns.
    connect(button, &QToolButton::clicked, this, [this, move] {
      if (m_year.isOpen()) command([&] {
          move();
          followCursor();
        });
    });
    layout->addWidget(button);
    m_navigator.append(button);
  }
}

void TFormYearMain::buildGrid() {
  m_grid = new QTableView(this);
  m_grid->setObjectName(QStringLiteral("DBGrid1"));
  m_grid->setModel(m_model);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->hide();
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Connected after setModel, since Qt gives the view a new selection model with each model set;
  // setting another model later would silently lose this connection.
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { onRowChanged(current.row()); });
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
  connect(m_model, &dbf::TableModel::failureRemembered, this, [this] {
    const QString failure = m_model->takeFailure();
    if (!failure.isEmpty()) xShowMsg(failure);
  });
}

QWidget* TFormYearMain::buildDay() {
  auto* day = new QWidget(this);
  auto* layout = new QVBoxLayout(day);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QHBoxLayout;
  m_month = new QLabel(day);
  m_month->setObjectName(QStringLiteral("LabelMM"));
  m_day = new QLabel(day);
  m_day->setObjectName(QStringLiteral("LabelDD"));
  QFont big = m_month->font();
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  m_month->setFont(big);
  m_day->setFont(big);
  heading->addWidget(m_month);
  heading->addWidget(new QLabel(QStringLiteral("월"), day));
  heading->addWidget(m_day);
  heading->addWidget(new QLabel(QStringLiteral("일"), day));
  heading->addStretch();
  layout->addLayout(heading);

  auto* entries = new QWidget(day);
  auto* grid = new QGridLayout(entries);
  grid->setVerticalSpacing(1);
  // Row n of the layout, m_times[n] and m_texts[n] belong to the same slot; eventFilter and
  // leaveTime use the index in these lists as the slot number.
  for (int slot = 0; slot < kPlannerSlots; ++slot) {
    auto* time = new TxEdit(entries);
    time->setObjectName(slotName("xEditH", slot));
    time->setTextFormat(QStringLiteral("##:##"));
    auto* text = new TxEdit(entries);
    text->setObjectName(slotName("xEditT", slot));
    text->setMaxLength(40);
    text->setMinimumWidth(260);
    // The boxes have no save button: eventFilter sees them lose the focus and writes the slots
    // then.
    time->installEventFilter(this);
    text->installEventFilter(this);
    grid->addWidget(time, slot, 0);
    grid->addWidget(text, slot, 1);
    m_times.append(time);
    m_texts.append(text);
  }
  auto* scroll = new QScrollArea(day);
  scroll->setWidget(entries);
  scroll->setWidgetResizable(true);
  layout->addWidget(scroll, 3);

  m_memo = new QPlainTextEdit(day);
  m_memo->setObjectName(QStringLiteral("MemoYear"));
  m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #000080; color: white; }"));
  // Lets eventFilter notice the user entering the memo and start memo mode.
  m_memo->installEventFilter(this);
  // Tab leaves the memo for its save and cancel buttons.
  m_memo->setTabChangesFocus(true);
  layout->addWidget(m_memo, 1);
  return day;
}

void TFormYearMain::buildCommands(QLayout* layout) {
  struct Command {
    const char* name;
    const char* caption;
    std::function<void()> action;
    const char* hint;
  };
  const Command commands[] = {
      {"BitBtnAddDate", "일자추가[F2]", [this] { AddDate(); }, ""},
      {"BitBtnDelDate", "일자삭제[F4]", [this] { DeleteDate(); }, ""},
      {"BitBtnMemoOK", "메모저장", [this] { SaveMemo(); }, ""},
      {"BitBtnMemoCancel", "저장취소", [this] { CancelMemo(); }, ""},
      {"BitBtnYearData", "행사등록", [this] { CopyYearlyEvents(); }, "연중행사에 등록된 행사를 가져옵니다."},
      {"BitBtnMonth", "월간행사", [this] { AddMonthlyEvent(); }, "매월 같은날에 행해지는 행사를 등록합니다."},
      {"BitBtnExcel", "엑셀저장", [this] { ExportToExcel(); }, ""},
      {"BitBtnClose", "완료[Esc]", [this] { close(); }, ""},
  };
  for (const Command& c : commands) {
    auto* button = new QPushButton(QString::fromUtf8(c.caption), this);
    button->setObjectName(QString::fromLatin1(c.name));
    button->setToolTip(QString::fromUtf8(c.hint));
    setTabFocusOnly(button);
    connect(button, &QPushButton::clicked, this, c.action);
    layout->addWidget(button);
    // The two memo buttons stay out of m_browseButtons because setMemoMode switches them the
    // opposite way to the rest.
    if (button->objectName() == u"BitBtnMemoOK")
      m_memoSave = button;
    else if (button->objectName() == u"BitBtnMemoCancel")
      m_memoCancel = button;
    else
      m_browseButtons.append(button);
  }
  // Esc leaves the memo without saving while it is being written, and
  // closes the planner otherwise.
  const std::pair<Qt::Key, QStringList> keys[] = {
      {Qt::Key_F2, {QStringLiteral("BitBtnAddDate")}},
      {Qt::Key_F4, {QStringLiteral("BitBtnDelDate")}},
      {Qt::Key_Escape, {QStringLiteral("BitBtnMemoCancel"), QStringLiteral("BitBtnClose")}}};
  // The names are tried in order and the first enabled button is clicked. Since the keys go
  // through the buttons, F2 and F4 do nothing in memo mode, when their buttons are off.
  for (const auto& [key, names] : keys) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, names] {
      for (const QString& name : names)
        if (QPushButton* target = button(name); target && target->isEnabled()) {
          target->click();
          return;
        }
    });
  }
}

void TFormYearMain::buildMenu() {
  m_menu = new QMenu(this);
  m_menu->addAction(QStringLiteral("&1. 음력일자 다시계산 - 전체 일정의 음력일자를 다시 계산합니다"), this,
                    [this] { RecomputeLunar(); });
  m_menu->addAction(QStringLiteral("&2. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"), this, [this] {
    TFormFontChange dialog(this, QString(), m_grid->font().family(), QString::number(m_grid->font().pointSize()));
    if (dialog.exec() != QDialog::Accepted) return;
    QFont font = m_grid->font();
    font.setFamily(dialog.chosenFontName());
    font.setPointSize(dialog.chosenFontSize());
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(font);
  });
  m_menu->addAction(QStringLiteral("&3. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"), this,
                    [] { xResetGridLayout(kYearPlannerScreenFormKey); });
}

// Null when no button has that name, which is why the shortcuts test the result.
QPushButton* TFormYearMain::button(const QString& objectName) const {
  return findChild<QPushButton*>(objectName);
}

// False when work failed. The steps of work after the failing one have not run, so callers test
// the result before they go on as if the data were written.
bool TFormYearMain::command(const std::function<void()>& work) {
  return runShowingFailure(work);
}

// The test to make before reading or writing the current row: false with the file closed, with no
// days in it, or with the cursor past the last one.
bool TFormYearMain::onDay() const { return m_year.isOpen() && !m_year.eof(); }

void TFormYearMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored; the tables are still open then and the chosen day must stay.
  if (event->spontaneous() || m_open) return;
  setFormColor(this, xColor());
  m_dataFolder = openerDataFolder();
  const bool opened = command([this] {
    xOpenSLMS(m_dataFolder, m_anniversaries, true, false);
    m_currentYear = QDate::currentDate().year();
    m_open = true;
    OpenYear();
    m_year.seek(today());  // soft seek: the first later day when today has none
    followCursor();
  });
  // With m_open back to false, the next show tries to open the tables again.
  if (!opened) {
    m_open = false;
    return;
  }
  setMemoMode(false);
  // Comes after OpenYear, which sets the columns that the stored layout is applied to.
  xLoadGridLayout(kYearPlannerScreenFormKey, m_grid);
  xReadPosition(this, kYearPlannerScreenFormKey, 120, 12);
}

// The order matters: an unsaved memo is dropped while its row can still be read, and the grid
// layout is stored while the model still has its columns. Only then are the tables closed.
void TFormYearMain::closeEvent(QCloseEvent* event) {
  if (m_memoMode) CancelMemo();
  if (m_year.isOpen()) xSaveGridLayout(kYearPlannerScreenFormKey, m_grid);
  closeTables();
  xWritePosition(this, kYearPlannerScreenFormKey);
  QWidget::closeEvent(event);
}

// Clearing m_open makes the next showEvent open everything afresh, on the date of that day.
void TFormYearMain::closeTables() {
  m_model->close();
  m_year.close();
  m_anniversaries.close();
  m_open = false;
}

// m_dataFolder and m_currentYear must be set before the call. date only places the cursor and does
// not choose the file, so PickDate sets the year from it first.
void TFormYearMain::OpenYear(const QString& date) {
  WaitCursor wait;
  m_yearLabel->setText(QString::number(m_currentYear));
  QApplication::beep();
  m_model->close();
  openYearFile(m_dataFolder, m_year, m_currentYear);
  // The model takes folder, name and order from m_year, so m_year has to be open by now; the same
  // order lets the grid list the days as m_year walks them.
  m_model->open(m_year.folder(), m_year.tableName(), m_year.order());
  // DATE appears twice, once as it is and once turned into the weekday by weekdayOf.
  m_model->setColumns({{QStringLiteral("DATE"), QStringLiteral("양력일자")},
                       {QStringLiteral("LUNAR"), QStringLiteral("음력일자")},
                       {QStringLiteral("DATE"), QStringLiteral("요"), Qt::AlignCenter, weekdayOf, kWeekdayColour},
                       {QStringLiteral("STR1"), QStringLiteral("오늘의 행사 및 메모")}});
  m_model->setOrderColumn(0);
  // A date without a row leads to the next later one: with rows for 03.01 and 03.10, seeking 03.05
  // lands on 03.10.
  if (!date.trimmed().isEmpty())
    m_year.seek(date);
  else
    m_year.goTop();
  followCursor();
}

// To be called after anything that moves m_year or changes its rows.
void TFormYearMain::followCursor() {
  // Refreshed before rowOf, so that a day just appended can be found in the grid.
  m_model->refresh();
  const int row = m_year.eof() ? -1 : m_model->rowOf(m_year.recNo());
  // selectRow raises currentRowChanged; without the flag onRowChanged would move the table and
  // fill the boxes a second time.
  m_filling = true;
  if (row >= 0)
    m_grid->selectRow(row);
  else
    m_grid->clearSelection();
  m_filling = false;
  showDay();
}

void TFormYearMain::onRowChanged(int row) {
  // row is -1 when the grid loses its current row, as on a reset of the model; the table then
  // keeps its position.
  if (m_filling || m_memoMode || row < 0) return;
  command([&] {
    const qint64 recNo = m_model->recNo(row);
    if (recNo > 0) m_year.go(recNo);
    showDay();
  });
}

void TFormYearMain::showDay() {
  // While the flag is set, eventFilter does not take a box losing the focus for the user leaving
  // it, so half-filled boxes are not written back.
  m_filling = true;
  const bool day = onDay();
  // On the third of 40 days the counter shows "3 / 40", and without a current day "0 / 40".
  m_counter->setText(day ? QStringLiteral("%1 / %2").arg(m_year.position()).arg(m_year.visibleCount())
                         : QStringLiteral("0 / %1").arg(m_year.isOpen() ? m_year.visibleCount() : 0));
  const QList<PlannerSlot> entries = day ? plannerSlots(m_year) : QList<PlannerSlot>();
  for (int slot = 0; slot < kPlannerSlots; ++slot) {
    const PlannerSlot value = entries.value(slot);
    // A time field of spaces alone becomes an empty text, leaving the box to show its own blank
    // form.
    m_times[slot]->setText(value.time.trimmed().isEmpty() ? QString() : value.time);
    m_texts[slot]->setText(value.text);
  }
  const QString date = day ? m_year.text(u"DATE") : QString();
  // From "2024.03.15" position 5 gives "03" and position 8 gives "15"; with no day the date is
  // empty and so are both labels.
  m_month->setText(date.mid(5, 2));
  m_day->setText(date.mid(8, 2));
  // The file keeps CR LF line ends and the editor works with LF alone; SaveMemo turns them back.
  m_memo->setPlainText(day ? QString(m_year.text(u"MEMO1")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                           : QString());
  m_filling = false;
}

// Whether event is the user entering the memo: a click, Tab into it, or a
// key that edits it. The keyboard coming back to it by itself (a message
// box or another window closing, the planner shown again) is none.
bool TFormYearMain::entersMemo(const QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      switch (static_cast<const QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
          return true;
        default:
          return false;
      }
    case QEvent::MouseButtonPress:
      return true;
    case QEvent::KeyPress: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      // These keys are named because the text they carry, if any, is a control character that the
      // test below would turn down.
      if (key->matches(QKeySequence::Paste) || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
          key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
      // Arrow and modifier keys carry no text and so do not start memo mode; the empty test also
      // has to come before front().
      return !key->text().isEmpty() && key->text().front().isPrint();
    }
    default:
      return false;
  }
}

bool TFormYearMain::eventFilter(QObject* watched, QEvent* event) {
  // Memo mode starts before the memo handles the event, and the event is passed on, so the first
  // character typed is not lost. Qt sends the focus loss of the box being left first, so its slots
  // are written before memo mode blocks that.
  if (watched == m_memo && !m_memoMode && onDay() && entersMemo(event)) setMemoMode(true);
  if (event->type() == QEvent::FocusOut && !m_filling && onDay() && !m_memoMode) {
    // Leaving the window (a message, another program) is no exit of a box.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      // The casts serve only to compare pointers. The memo is in neither list, so its own loss of
      // focus writes nothing.
      if (const int slot = m_times.indexOf(static_cast<TxEdit*>(watched)); slot >= 0) leaveTime(slot);
      if (m_texts.contains(static_cast<TxEdit*>(watched))) leaveText();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// With 10:00, blank and 09:30 in the first three boxes, leaving the third writes 09:30, 10:00,
// blank and sends the focus to the first text box. If two slots share the time, the first of them
// gets the focus; after a blank time it is the first blank slot.
void TFormYearMain::leaveTime(int slot) {
  // Kept now because showDay refills the boxes in the new order, after which this box may hold
  // another time.
  const QString left = m_times[slot]->text();
  QList<PlannerSlot> entries;
  for (int i = 0; i < kPlannerSlots; ++i) entries.append({m_times[i]->text(), m_texts[i]->text()});
  const QList<PlannerSlot> ordered = orderedSlots(entries);
  // After a failed write the boxes keep what was typed, in the order it was typed.
  if (!command([&] { writePlannerSlots(m_year, ordered); })) return;
  showDay();
  m_model->refresh();
  // After the focus change under way, which would otherwise win.
  if (const int target = slotOfTime(ordered, left); target >= 0)
    QTimer::singleShot(0, m_texts[target], [box = m_texts[target]] { box->setFocus(Qt::OtherFocusReason); });
}

// The order depends on the times alone, so no sort is needed, and the grid has no slot column to
// refresh.
void TFormYearMain::leaveText() {
  QStringList texts;
  for (TxEdit* text : m_texts) texts.append(text->text());
  command([&] { writePlannerTexts(m_year, texts); });
}

// Turning off the grid, the navigator and the commands keeps m_year on the row whose memo is being
// written; SaveMemo writes to the current record without seeking its date.
void TFormYearMain::setMemoMode(bool on) {
  m_memoMode = on;
  m_grid->setEnabled(!on);
  for (QToolButton* button : m_navigator) button->setEnabled(!on);
  for (QPushButton* button : m_browseButtons) button->setEnabled(!on);
  m_memoSave->setEnabled(on);
  m_memoCancel->setEnabled(on);
  if (!on) m_grid->viewport()->update();
}

void TFormYearMain::PriorYear() {
  --m_currentYear;
  command([this] { OpenYear(); });
}

void TFormYearMain::NextYear() {
  ++m_currentYear;
  command([this] { OpenYear(); });
}

// Lands on the first day in the file, unlike showEvent, which goes on to seek today.
void TFormYearMain::ThisYear() {
  m_currentYear = QDate::currentDate().year();
  command([this] { OpenYear(); });
}

void TFormYearMain::PickDate() {
  QString date;
  if (!xPickDate(date)) return;
  // The picked day may lie in another year: "2025.03.14" opens the file of 2025, whichever year is
  // shown.
  m_currentYear = date.left(4).toInt();
  command([&] { OpenYear(date); });
}

void TFormYearMain::AddDate() {
  // The year comes from the label, which OpenYear sets, and not from m_currentYear, which
  // setCurrentYear can change without opening a file. Label "2025" and month and day "03.14" make
  // "2025.03.14".
  TFormDateAdd dialog(m_yearLabel->text().toInt(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString date = m_yearLabel->text() + u'.' + dialog.monthDay();
  command([&] {
    // The append stays on the new row, so followCursor selects the day just added.
    appendPlannerDay(m_year, date, plannerLunarOf(date));
    followCursor();
  });
}

void TFormYearMain::DeleteDate() {
  if (!m_year.isOpen() || m_year.visibleCount() == 0) {
    xShowMsg(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
    return;
  }
  // The file may have days while the cursor is past the last of them; there is then no row to
  // delete.
  if (!onDay()) return;
  if (!xAsk(m_year.text(u"DATE") + QStringLiteral("\r\r자료를 삭제하면 오늘의 행사와 메모등 관련자료가\r모두 사라지게 됩니다."
                                                  "\r\r확실히 삭제하겠습니까 ?")))
    return;
  command([this] {
    // Read before the delete, so that the cursor can return to the same place in the list and not
    // to its start.
    const qint64 position = m_year.position();
    deletePlannerDay(m_year);
    m_year.goPosition(position);
    followCursor();
  });
}

void TFormYearMain::SaveMemo() {
  if (!m_memoMode) return;
  const QString memo = xCrLfLines(m_memo->toPlainText());
  // A failed write stays in memo mode with the text still in the editor, so the user can try again
  // or copy it.
  if (!command([&] { writePlannerMemo(m_year, memo); })) return;
  setMemoMode(false);
  // The grid shows the summary STR1, which has just changed, so it needs the refresh and not
  // showDay alone.
  command([this] { followCursor(); });
}

// Nothing was written, so filling the boxes from the row again is enough to replace the typed text
// with the stored memo.
void TFormYearMain::CancelMemo() {
  setMemoMode(false);
  command([this] { showDay(); });
}

void TFormYearMain::CopyYearlyEvents() {
  int skipped = 0;
  // The inner function ends the wait cursor before any message box of this method opens.
  const bool done = [&] {
    WaitCursor wait;
    // The copy lets events be processed as it goes; with updates off the grid is not repainted in
    // between. command returns after a failure too, so updates are switched on again either way.
    m_grid->setUpdatesEnabled(false);
    const bool ran = command([&] {
      skipped = copyYearlyEvents(m_anniversaries, m_year, m_currentYear, [] { QApplication::processEvents(); });
    });
    m_grid->setUpdatesEnabled(true);
    return ran;
  }();
  // Also runs after a failed copy, which may have added some days and moved the cursor before it
  // stopped.
  command([this] { followCursor(); });
  if (!done) return;
  QString message = QStringLiteral("연중행사에 등록된 행사를 가져왔습니다.");
  if (skipped > 0) message += QStringLiteral("\r\r음력일자를 양력으로 바꿀 수 없는 행사 %1건은 제외되었습니다.").arg(skipped);
  xShowMsg(message);
}

// The dialog is handed m_year itself and its result is not looked at: however it was closed, the
// cursor may have moved and days may have changed.
void TFormYearMain::AddMonthlyEvent() {
  TFormYearMonth dialog(m_currentYear, m_year, this);
  dialog.exec();
  command([this] { followCursor(); });
}

void TFormYearMain::ExportToExcel() {
  QList<ExportField> fields = {{QStringLiteral("DATE"), QStringLiteral("양력일자")},
                               {QStringLiteral("LUNAR"), QStringLiteral("음력일자")},
                               {QStringLiteral("STR1"), QStringLiteral("중요행사")},
                               {QStringLiteral("MEMO1"), QStringLiteral("메모내용")}};
  // Time and text of a slot stand side by side: H01, T01, H02 and so on. With the four fields
  // above that makes 64 columns.
  for (int slot = 0; slot < kPlannerSlots; ++slot) {
    const QString number = QStringLiteral("%1").arg(slot + 1, 2, 10, QLatin1Char('0'));
    fields.append({u'H' + number, QStringLiteral("시간") + number});
    fields.append({u'T' + number, QStringLiteral("일정") + number});
  }
  command([&] {
    // The export works on m_year itself, so the record is noted and gone back to afterwards; 0
    // stands for no current row.
    const qint64 recNo = m_year.eof() ? 0 : m_year.recNo();
    TFormDBF2Excel::exportTable(this, m_year, fields, kYearPlannerScreenFormKey);
    if (recNo > 0) m_year.go(recNo);
  });
}

void TFormYearMain::RecomputeLunar() {
  command([this] {
    WaitCursor wait;
    recomputePlannerLunar(m_year);
    // The recomputation leaves the cursor past the last row. The screen therefore goes to the
    // first day of the year, not to the one shown before.
    m_year.goTop();
    followCursor();
  });
}
