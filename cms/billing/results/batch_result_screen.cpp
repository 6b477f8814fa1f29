/*
 * Shows the results of one withdrawal batch in a grid, with four filters, a search, and commands
 * for the selected row or the whole list. LoadBatch counts the results, stores the counts and
 * calls FillList, which reads the rows into m_rows and builds the grid from them. Sorting moves
 * grid rows but not m_rows, so the first cell of each grid row carries its index and rowAt leads
 * back to the data. BatchDate must be set before LoadBatch, since the queries, notices and report
 * all go by it.
 */
#include "cms/billing/results/batch_result_screen.h"

#include "cms/billing/results/batch_notices.h"
#include "cms/billing/results/batch_screen.h"
#include "cms/members/member/member_account_show.h"
#include "cms/members/member/member_screen.h"
#include "cms/members/notices/notice_sender.h"
#include "cms/members/reports/result_report.h"
#include "cms/members/reports/result_report_settings_dialog.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"

#include <QButtonGroup>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

const QString kPlace = u"SLCashBillShow"_s;
// The position in this list is also the button's id, the caption's position and the position in
// LoadBatch's values, so all of them must keep the same order.
const QStringList kFilters{u"SP"_s, u"CP"_s, u"EP"_s, u"PP"_s};
const QStringList kFilterCaptions{u"전체("_s, u"성공("_s, u"실패("_s, u"취소("_s};
const int kSmsColumn = 13;
const int kIndexRole = Qt::UserRole + 1;

// The order follows BatchResultRow::cells, which the code reads by number: 1 is the customer
// number, 10 the payer number, 13 the notice box and 17 the check result. Only heading 13 changes
// with the filter.
QStringList headings(const QString& filter) {
  return {u"순번"_s, u"고객번호"_s, u"고객명"_s, u"고객정보"_s, u"연번"_s, u"   출금액"_s, u"약정"_s, u"년월"_s,
          u"출금상태"_s, u"오류내용"_s, u"납부자번호"_s, u"예금주"_s, u"구분"_s, batchNoticeHeading(filter),
          u"수신자명"_s, u"수신자휴대폰"_s, u"고객고유번호"_s, u"확인"_s};
}

}  // namespace

TFormSLCashBillShow::TFormSLCashBillShow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      m_filters(new QButtonGroup(this)),
      m_grid(new QTableWidget(0, kBatchResultColumns)),
      m_search(new QLineEdit),
      m_seekLabel(new QLabel(u"찾을 고객명/예금주[F10] "_s)) {
  setObjectName(u"TFormSLCashBillShow"_s);
  setWindowTitle(u"  자료보기"_s);
  auto* top = new QHBoxLayout;
  for (int index = 0; index < kFilters.size(); ++index) {
    auto* button = new QPushButton(kFilterCaptions[index] + u"   0)"_s);
    button->setCheckable(true);
    // The group is exclusive by default, so at most one filter is checked and filter() can read it
    // back from the checked id.
    m_filters->addButton(button, index);
    top->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, index] { LoadBatch(kFilters[index]); });
  }
  top->addStretch(1);
  m_search->setMaxLength(53);
  top->addWidget(m_seekLabel);
  top->addWidget(m_search);
  auto* next = new QPushButton(u"▷"_s);
  top->addWidget(next);
  connect(m_search, &QLineEdit::returnPressed, this, [this] { FindCustomer(false); });
  connect(next, &QPushButton::clicked, this, [this] { FindCustomer(true); });

  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setDefaultSectionSize(18);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Needed for the space bar, which eventFilter handles before the table sees it.
  m_grid->installEventFilter(this);
  connect(m_grid, &QWidget::customContextMenuRequested, this, &TFormSLCashBillShow::openMenu);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { InfoClick(); });
  // Sorting is done here on a click, always ascending, and the column is kept so that FillList can
  // sort a new list the same way.
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    m_sortColumn = column;
    m_grid->sortItems(column);
  });
  setupGrid(u"SP"_s);

  auto* bottom = new QHBoxLayout;
  // The order matters: keyPressEvent maps F2, F3, F5, F6 and F7 to positions 0 to 4, and showEvent
  // and InfoClick use position 0 as the customer button.
  const QList<std::pair<QString, std::function<void()>>> commands{
      {u" 고객정보[F2]"_s, [this] { InfoClick(); }},    {u" 계좌정보[F3]"_s, [this] { BankClick(); }},
      {u" 단체문자[F5]"_s, [this] { GroupNoticeClick(); }}, {u" 보고서[F6]"_s, [this] { ReportClick(); }},
      {u" 엑셀저장[F7]"_s, [this] { ExcelClick(); }},     {u" 닫기[Esc]"_s, [this] { close(); }}};
  for (const auto& [caption, run] : commands) {
    auto* button = new QPushButton(caption);
    connect(button, &QPushButton::clicked, this, run);
    bottom->addWidget(button);
    m_commands.append(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_grid, 1);
  layout->addLayout(bottom);
  resize(1000, 600);
}

// The cast holds because the constructor puts nothing but QPushButtons in the group. An index
// outside 0 to 3 gives null.
QPushButton* TFormSLCashBillShow::filterButton(int index) const {
  return static_cast<QPushButton*>(m_filters->button(index));
}

// With no button checked the id is -1 and the result is an empty string, which ReloadList takes as
// nothing loaded yet.
QString TFormSLCashBillShow::filter() const { return kFilters.value(m_filters->checkedId()); }

void TFormSLCashBillShow::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, for instance after minimizing, and must not
  // reset the remembered row, the sort column or the position.
  if (!event->spontaneous()) {
    setFormColor(this, xColor());
    m_commands[0]->setEnabled(true);
    m_rememberedRow = 0;
    m_sortColumn = 1;
    xReadPosition(this, kPlace, 100, 100);
  }
  QWidget::showEvent(event);
}

void TFormSLCashBillShow::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kPlace);
  if (BatchForm && BatchForm->isVisible()) BatchForm->ReloadBatches();
  QWidget::closeEvent(event);
}

void TFormSLCashBillShow::setupGrid(const QString& filter) {
  m_grid->setHorizontalHeaderLabels(headings(filter));
}

void TFormSLCashBillShow::LoadBatch(const QString& filter) {
  setWindowTitle(u" 자료보기 / "_s + BatchDate);
  // A failure here is shown and leaves the stored counts or captions as far as they got; the list
  // is still filled below.
  runShowingFailure([&] {
    const QString folder = openerDataFolder();
    const BatchCounts counts = countBatchResults(folder, BatchDate);
    const int values[] = {counts.all, counts.succeeded, counts.failed, counts.cancelled};
    // The number is padded to 4 places, so 12 successes read "성공(  12)".
    for (int index = 0; index < kFilters.size(); ++index)
      filterButton(index)->setText(kFilterCaptions[index] + xPadLeft(QString::number(values[index]), 4) + u")"_s);
    writeBatchCounts(folder, BatchDate, counts);
  });
  setupGrid(filter);
  FillList(filter);
}

void TFormSLCashBillShow::ReloadList() {
  if (!filter().isEmpty()) FillList(filter());
}

void TFormSLCashBillShow::FillList(const QString& filter) {
  // setChecked does not emit clicked, so this marks the button without starting LoadBatch again.
  if (const int index = kFilters.indexOf(filter); index >= 0) filterButton(index)->setChecked(true);
  // Emptied before reading, so a failed read leaves an empty grid and not the rows of the previous
  // filter.
  m_rows.clear();
  runShowingFailure([&] { m_rows = listBatchResults(openerDataFolder(), BatchDate, filter); });
  // With automatic sorting on, a row could move while its cells are still being set, and the rest
  // would land in another row.
  m_grid->setSortingEnabled(false);
  m_grid->clearContents();
  m_grid->setRowCount(int(m_rows.size()));
  for (int row = 0; row < m_rows.size(); ++row) {
    const BatchResultRow& result = m_rows[row];
    for (int column = 0; column < kBatchResultColumns; ++column) {
      auto* item = new QTableWidgetItem(result.cells[column]);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (column == 0) item->setData(kIndexRole, row);
      // Only these cells get the checkable flag, and rowsInGridOrder and eventFilter rely on it to
      // tell a box from plain text.
      if (column == kSmsColumn && result.notice == NoticeCell::Box) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
      }
      m_grid->setItem(row, column, item);
    }
  }
  // Sorting comes before selecting because the remembered row is a position in the sorted grid,
  // not an index into m_rows.
  m_grid->sortItems(m_sortColumn);
  if (m_rememberedRow > 0 && m_rememberedRow <= m_grid->rowCount()) m_grid->selectRow(m_rememberedRow - 1);
}

// Returns null when the grid has no such row, including row -1 for no current row. The pointer
// points into m_rows, so it must not be used after FillList has run.
const BatchResultRow* TFormSLCashBillShow::rowAt(int gridRow) const {
  const QTableWidgetItem* item = m_grid->item(gridRow, 0);
  if (!item) return nullptr;
  const int index = item->data(kIndexRole).toInt();
  return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

// Returns copies with the ticks read from the grid at this moment; m_rows itself never receives
// them.
QList<BatchResultRow> TFormSLCashBillShow::rowsInGridOrder() const {
  QList<BatchResultRow> rows;
  for (int row = 0; row < m_grid->rowCount(); ++row) {
    const BatchResultRow* listed = rowAt(row);
    if (!listed) continue;
    rows.append(*listed);
    const QTableWidgetItem* box = m_grid->item(row, kSmsColumn);
    rows.last().ticked = box && (box->flags() & Qt::ItemIsUserCheckable) && box->checkState() == Qt::Checked;
  }
  return rows;
}

// Stored counting from 1, so no current row (-1) becomes 0, which FillList takes as nothing to
// select.
void TFormSLCashBillShow::rememberRow() { m_rememberedRow = m_grid->currentRow() + 1; }

int TFormSLCashBillShow::SendNotices(const QString& kind) {
  int sent = 0;
  runShowingFailure([&] {
    // Sms is optional; without it the sender gets a null pointer.
    TTransComm comm(Sms ? Sms() : nullptr);
    comm.Confirm = [](const QString& question) { return xAsk(question); };
    comm.LoadSettings();
    // The rows go in the order the user sees, so a run that stops early has covered the upper part
    // of the grid.
    sent = sendBatchNotices(comm, openerDataFolder(), BatchDate, kind, rowsInGridOrder());
  });
  if (sent == 0) xShowMsg(u"전송대상이 없습니다"_s);
  return sent;
}

// The kind follows the active filter, and a filter without one sends nothing. The reload rebuilds
// the boxes unticked, whereas the menu's sends call SendNotices directly and leave the ticks as
// they are.
void TFormSLCashBillShow::GroupNoticeClick() {
  const QString kind = batchNoticeKind(filter());
  if (kind.isEmpty()) return;
  SendNotices(kind);
  ReloadList();
}

bool TFormSLCashBillShow::FindCustomer(bool next) {
  const QString text = batchSearchText(m_search->text());
  QList<QStringList> rows;
  for (int row = 0; row < m_grid->rowCount(); ++row) {
    const BatchResultRow* listed = rowAt(row);
    // A grid row without data still adds an empty entry, so that the index found is also the grid
    // row.
    rows.append(listed ? listed->cells : QStringList());
  }
  // A fresh search starts at row 0, and the next one starts below the current row: from row 4 it
  // begins at 5.
  const int found = findBatchRow(rows, text, next ? m_grid->currentRow() + 1 : 0);
  // When nothing is found the last row is selected and the label turns red; the next hit turns it
  // black again.
  m_grid->selectRow(found >= 0 ? found : m_grid->rowCount() - 1);
  QPalette palette = m_seekLabel->palette();
  palette.setColor(QPalette::WindowText, found >= 0 ? Qt::black : Qt::red);
  m_seekLabel->setPalette(palette);
  return found >= 0;
}

void TFormSLCashBillShow::FixDiscriminator() {
  // Remembered first, so that the reload after a fix selects the same position again.
  rememberRow();
  const BatchResultRow* row = rowAt(m_grid->currentRow());
  if (!row) return;
  if (row->cells.value(17).trimmed() != u"찾기") {
    xShowMsg(u"확인이 <찾기>로 되어있는 자료에 대해서만 이 작업이 가능합니다"_s);
    return;
  }
  FixOutcome outcome = FixOutcome::NoBill;
  // row points into m_rows, so the fix must be finished before ReloadList replaces the list.
  if (!runShowingFailure([&] { outcome = fixBatchDiscriminator(openerDataFolder(), BatchDate, *row); })) return;
  if (outcome == FixOutcome::Fixed) ReloadList();
}

// Falls back on the payer number, padded to 11 and sought in the SLCMS02 order, when the row has
// no customer number. If that fails too, the blank number is returned.
QString TFormSLCashBillShow::customerOf(const BatchResultRow& row) const {
  QString customer = row.cells.value(1);
  if (!customer.trimmed().isEmpty()) return customer;
  dbf::Table members;
  xOpenSLCMS(openerDataFolder(), members, false, false);
  members.setOrder(members.orderOf(u"SLCMS02"));
  if (members.seek(xPadRight(row.cells.value(10), 11))) customer = members.text(u"SLCMS01");
  return customer;
}

void TFormSLCashBillShow::InfoClick() {
  const BatchResultRow* row = rowAt(m_grid->currentRow());
  // A double-click on the grid arrives here without passing through the button, so its enabled
  // state is checked here as well.
  if (!row || !m_commands[0]->isEnabled()) return;
  rememberRow();
  runShowingFailure([&] {
    // CMS customer numbers are job-seeker codes.
    const QString customer = customerOf(*row).trimmed();
    // Without a JumpToRecord from the opener the command does nothing.
    if (JumpToRecord) JumpToRecord(this, QString(), customer, u"M"_s, QString(), QString());
  });
}

void TFormSLCashBillShow::BankClick() {
  const BatchResultRow* row = rowAt(m_grid->currentRow());
  if (!row) return;
  rememberRow();
  runShowingFailure([&] {
    MemberAccountInfo info;
    {
      // The enclosing block ends the table's life before the account window opens, so this object
      // is not kept during that call. If no member matches, uniqueId stays empty and the call is
      // still made.
      dbf::Table members;
      xOpenSLCMS(openerDataFolder(), members, false, false);
      members.setOrder(members.orderOf(u"SLCMS01"));
      if (members.seek(xPadLeft(row->cells.value(1).trimmed(), 10))) info.uniqueId = members.text(u"SLCMS91").trimmed();
    }
    showMemberAccount(this, u"1"_s, info.uniqueId, AccountLookup, MemberScreen ? MemberScreen() : nullptr);
  });
}

// The report receives the date and the filter, not the rows, so the grid's sorting and ticks do
// not reach it.
void TFormSLCashBillShow::ReportClick() {
  runShowingFailure([&] {
    TSLPrt3B report;
    report.BatchDate = BatchDate;
    report.ListFilter = filter();
    report.LookupAddress = LookupSeekerAddress;
    report.Print(u"( "_s + BatchDate + u" )"_s);
  });
}

void TFormSLCashBillShow::ExcelClick() {
  // The grid is copied into a model because exportGrid is given one. Only the text is taken, in
  // the current sort order, so ticks are not exported.
  QStandardItemModel rows(m_grid->rowCount(), m_grid->columnCount());
  for (int column = 0; column < m_grid->columnCount(); ++column)
    rows.setHeaderData(column, Qt::Horizontal, m_grid->horizontalHeaderItem(column)->text());
  for (int row = 0; row < m_grid->rowCount(); ++row)
    for (int column = 0; column < m_grid->columnCount(); ++column)
      if (const QTableWidgetItem* item = m_grid->item(row, column)) rows.setData(rows.index(row, column), item->text());
  // The name holds just the day, so exports made on the same day propose the same file.
  const QString file = programFolder() + u"DOC/PELNOR-수납관리-"_s +
                       QDate::currentDate().toString(u"yy-MM-dd"_s) + u".xlsx"_s;
  runShowingFailure([&] {
    QDir().mkpath(programFolder() + u"DOC"_s);
    TFormDBF2Excel::exportGrid(this, &rows, u"SLCashBillShow"_s, file);
  });
}

void TFormSLCashBillShow::SettingsClick() {
  TFormSLCashShowSet dialog(this);
  dialog.exec();
}

// The three sends have fixed kinds whatever the filter, unlike GroupNoticeClick. A table reports
// the click in viewport coordinates, so the viewport and not the grid converts it to a screen
// position.
void TFormSLCashBillShow::openMenu(const QPoint& at) {
  QMenu menu(this);
  menu.addAction(u"&1. 출금예정 SMS - 선택한 고객에게 출금예정 문자를 보냅니다"_s, this, [this] { SendNotices(u"13"_s); });
  menu.addAction(u"&2. 출금완료 SMS - 선택한 고객에게 출금완료 문자를 보냅니다"_s, this, [this] { SendNotices(u"11"_s); });
  menu.addAction(u"&3. 출금실패 SMS - 선택한 고객에게 출금실패 문자를 보냅니다"_s, this, [this] { SendNotices(u"15"_s); });
  menu.addAction(u"&4. 현재위치의 구분오류를 강제로 수정합니다"_s, this, &TFormSLCashBillShow::FixDiscriminator);
  menu.addAction(u"&5. 환경설정 - 보고서의 양식을 설정합니다"_s, this, &TFormSLCashBillShow::SettingsClick);
  menu.exec(m_grid->viewport()->mapToGlobal(at));
}

void TFormSLCashBillShow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Same order as the first five entries of m_commands. A key whose button is disabled is
  // swallowed without effect.
  const QList<int> keys{Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7};
  if (const int index = int(keys.indexOf(key)); index >= 0) {
    if (m_commands[index]->isEnabled()) m_commands[index]->click();
    return;
  }
  if (key == Qt::Key_F10) {
    m_search->setFocus();
    m_search->selectAll();
    return;
  }
  if (key == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Space toggles the box of the current row, if it has one, and moves down, so a run of rows can be
// ticked by pressing it repeatedly. On the last row the selection stays; with no current row (-1)
// the first row is selected. Returning true keeps the table from handling the key too.
bool TFormSLCashBillShow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    const int row = m_grid->currentRow();
    if (QTableWidgetItem* box = m_grid->item(row, kSmsColumn); box && (box->flags() & Qt::ItemIsUserCheckable))
      box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (row + 1 < m_grid->rowCount()) m_grid->selectRow(row + 1);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
