/*
 * Builds the collection window: a month header with a search box above tabs that each own a filter
 * bar, grid, model, button bar and context menu, kept together in a Page. A change of month goes
 * through CheckMonth(), which settles m_editable and the buttons, and then ReloadTab(), which
 * loads the active tab alone. Buttons, function keys and menu items end in the same Click methods;
 * those acting on a bill take it from selectedRow(), open a dialog or call a routine, and reload
 * if the bills may have changed. m_pages is indexed by tab number, so pages must be built in tab
 * order.
 */
#include "cms/billing/collection/collection_screen.h"

#include "cms/billing/bills/bill_month.h"
#include "cms/billing/collection/bill_dialogs.h"
#include "cms/billing/collection/bill_edits.h"
#include "cms/billing/collection/collection_get_dialog.h"
#include "cms/billing/collection/collection_list.h"
#include "cms/billing/collection/grid_export.h"
#include "cms/billing/collection/manager_code_dialog.h"
#include "cms/billing/results/batch_result_screen.h"
#include "cms/billing/results/batch_screen.h"
#include "cms/billing/settings/bill_settings_dialog.h"
#include "cms/billing/settings/cms_link_settings.h"
#include "cms/members/member/member_account_show.h"
#include "cms/members/notices/member_sms.h"
#include "cms/members/notices/notice_history_screen.h"
#include "cms/members/register/collection_screen_hook.h"
#include "cms/members/reports/collection_report.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/tab_page_keys.h"
#include "foundation/widgets/wait_cursor.h"
#include "platform/dbf/table.h"

#include <QButtonGroup>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

const QString kCollectionScreenPositionKey = u"SLCashBillx12"_s;
constexpr int kCollectionScreenDefaultTop = 100;
constexpr int kCollectionScreenDefaultLeft = 2;

QString monthText(QDate month) { return month.toString(u"yyyy.MM"_s); }

// Supplies day 1, which a QDate needs and which exists in each month, so addMonths() in
// StepMonth() has no day to clip.
QDate monthDate(const QString& month) { return QDate::fromString(month + u".01"_s, u"yyyy.MM.dd"_s); }

struct ButtonDef {
  // name is the key that joins the parts: page() looks up the command by it, and keyedButton(),
  // editButtons() and button() use it as well. A name without an entry in the command table of
  // page() would connect an empty function, which throws when the button is clicked.
  QString name, caption, hint;
};

// The bottom bar of a tab, in order.
QList<ButtonDef> buttonsOf(int tab) {
  const ButtonDef info{u"Info"_s, u" 고객정보[F2]"_s, u"현재위치의 고객정보로 이동합니다"_s};
  const ButtonDef bank{u"Bank"_s, u" 계좌정보[F3]"_s,
                       tab == 0 ? u"현재위치 고객의 과거출금내역을 보여줍니다."_s : u"현재위치의 계좌정보로 이동합니다"_s};
  const ButtonDef gets{u"Gets"_s, u" 수금/취소[F5]"_s, u"현재위치의 자료에 대하여 수금처리나 수금취소를 합니다."_s};
  const ButtonDef zoes{u"Zoes"_s, u" 조정금액[F6]"_s, u"현재위치의 자료에 대하여 미납처리를 합니다."_s};
  const ButtonDef mobi{u"Mobi"_s, u" 개별문자"_s, u"현재위치의 고객에게 문자를 보냅니다"_s};
  const ButtonDef exit{u"Exit"_s, u" 닫기[Esc]  "_s, QString()};
  // Shared by tabs 0 and 2. Tab 1 has its own button under the same name "Auto", and page() gives
  // that one the reminders instead of the charge.
  const ButtonDef charge{u"Auto"_s, u" 약정일출금[F9]"_s, u"약정일별로 일괄 출금작업을 합니다."_s};
  switch (tab) {
    case 0:
      return {info,
              bank,
              {u"Repo"_s, u" 보고서[F4]"_s, u"프린터나 문서파일 등으로 고객명단을 인쇄합니다."_s},
              gets,
              zoes,
              {u"Taxs"_s, u" 영수증[F7]"_s, u"출금내역에 대하여 전자세금계산서나 현금영수증을 발행합니다"_s},
              {u"Solo"_s, u"건별출금[F8]"_s, u"현재위치의 고객에 대해서만 출금접수합니다"_s},
              charge,
              mobi,
              exit};
    case 1:
      return {info,
              bank,
              gets,
              zoes,
              {u"Quer"_s, u" 가상계좌 입금관리[F7]"_s, u"미수신된 입금된 내역이 있는지 서버에 요청합니다"_s},
              {u"Send"_s, u" 실시간 조회[F8]"_s, QString()},
              {u"Auto"_s, u" 약정일문자[F9]"_s, u"약정일별로 일괄 문자메시지를 전송합니다."_s},
              mobi,
              exit};
    case 2:
      return {info, bank, gets, zoes, {u"Solo"_s, u" 한건출금[F8]"_s, u"현재위치의 고객에 대해서 한건만 출금합니다"_s},
              charge, mobi, exit};
    default:
      return {info, bank, gets, zoes, mobi, {u"Giro"_s, u" 고지서출력"_s, u"OCR, MICR 등의 고지서를 출력합니다"_s}, exit};
  }
}

// The button a function key runs on a tab, as its caption shows it; ""
// for none. (The card tab's F8 and F9 and the cash tab's keys run their
// buttons too: a caption naming a key that does nothing would mislead.)
QString keyedButton(int tab, int key) {
  static const QHash<int, QString> common = {{Qt::Key_F2, u"Info"_s}, {Qt::Key_F3, u"Bank"_s},
                                             {Qt::Key_F5, u"Gets"_s}, {Qt::Key_F6, u"Zoes"_s},
                                             {Qt::Key_Escape, u"Exit"_s}};
  static const QHash<int, QString> transfers = {{Qt::Key_F4, u"Repo"_s}, {Qt::Key_F7, u"Taxs"_s},
                                                {Qt::Key_F8, u"Solo"_s}, {Qt::Key_F9, u"Auto"_s}};
  static const QHash<int, QString> virtuals = {{Qt::Key_F7, u"Quer"_s}, {Qt::Key_F8, u"Send"_s},
                                               {Qt::Key_F9, u"Auto"_s}};
  static const QHash<int, QString> cards = {{Qt::Key_F8, u"Solo"_s}, {Qt::Key_F9, u"Auto"_s}};
  // The tab's own table is asked first, then the common one. F7 gives "Taxs" on tab 0 and "Quer"
  // on tab 1; on tab 2 neither table holds it, so the result is empty and keyPressEvent() passes
  // the key on. Tab 3 has no table of its own and uses the common keys alone.
  const QHash<int, QString>* own = tab == 0 ? &transfers : tab == 1 ? &virtuals : tab == 2 ? &cards : nullptr;
  if (own && own->contains(key)) return own->value(key);
  return common.value(key);
}

// The commands a read-only month turns off.
QStringList editButtons(int tab) {
  // Tab 1 leaves out "Auto", so the reminders button stays on in a read-only month. Tab 3 names
  // none, so setEditCommands() leaves its buttons as they are.
  switch (tab) {
    case 0:
    case 2:
      return {u"Gets"_s, u"Zoes"_s, u"Solo"_s, u"Auto"_s};
    case 1:
      return {u"Gets"_s, u"Zoes"_s, u"Quer"_s, u"Send"_s};
    default:
      return {};
  }
}

}  // namespace

TFormSLCashBill::TFormSLCashBill(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_tabs(new QTabWidget),
      m_search(new QLineEdit),
      m_seekLabel(new QLabel(u"찾을 자료는[F10]"_s)),
      m_year(new QLabel),
      m_month(new QLabel) {
  setWindowTitle(u" CMS수납관리"_s);
  // page() appends to m_pages, so this loop's order is what makes the tab number a valid index
  // there.
  for (int tab = 0; tab < kCollectionTabCount; ++tab) m_tabs->addTab(page(tab), collectionTab(tab).caption);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header());
  layout->addWidget(m_tabs, 1);
  // Connected after the tabs are added: adding the first tab already emits currentChanged, and
  // ReloadTab() would then run before a month is set.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this] { ReloadTab(); });
  // The page keys work from anywhere in the window, the search box above
  // the tabs included (the tabs themselves hear them only from their
  // pages).
  addTabPageKeys(m_tabs);
  resize(1200, 700);
}

QWidget* TFormSLCashBill::header() {
  auto* bar = new QWidget;
  auto* layout = new QHBoxLayout(bar);
  m_search->setMaxLength(53);
  m_seekLabel->setToolTip(u"고객명+고객정보+예금주+납부자번호+/관리번호를 입력하고 ENTER를 누르면 됩니다"_s);
  auto* next = new QToolButton;
  next->setText(u"▷"_s);
  layout->addWidget(m_seekLabel);
  layout->addWidget(m_search);
  layout->addWidget(next);
  layout->addStretch(1);
  layout->addWidget(m_year);
  layout->addWidget(m_month);
  // Step 0 does not mean "stay": StepMonth() reads it as a jump to the current month.
  const std::pair<const char16_t*, int> steps[] = {{u"이전달", -1}, {u"다음달", 1}, {u"금월", 0}};
  for (const auto& [caption, step] : steps) {
    auto* button = new QToolButton;
    button->setText(QString::fromUtf16(caption));
    connect(button, &QToolButton::clicked, this, [this, step] { StepMonth(step); });
    layout->addWidget(button);
    m_monthButtons.append(button);
  }
  // The search box and its arrow join the month buttons, so CheckMonth() turns them off together
  // while it runs.
  m_monthButtons.append({m_search, next});
  connect(m_search, &QLineEdit::returnPressed, this, [this] { Search(false); });
  connect(next, &QToolButton::clicked, this, [this] { Search(true); });
  return bar;
}

QWidget* TFormSLCashBill::page(int tab) {
  const CollectionTab& definition = collectionTab(tab);
  Page page;
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  auto* filterBar = new QHBoxLayout;
  page.filters = new QButtonGroup(widget);
  for (int i = 0; i < definition.filters.size(); ++i) {
    auto* button = new QToolButton;
    button->setCheckable(true);
    button->setText(definition.filters[i].word);
    button->setChecked(i == definition.plannedFilter);
    // The button id is the filter's index, which ReloadTab() reads back through checkedId() and
    // uses for both the load and the captions.
    page.filters->addButton(button, i);
    filterBar->addWidget(button);
  }
  filterBar->addStretch(1);
  connect(page.filters, &QButtonGroup::idClicked, this, [this] { ReloadTab(); });

  page.model = new CollectionTabModel(tab, widget);
  // Runs inside the model's setData(). written stays false when the routine fails or throws, so
  // the model keeps the old tick; a refusal is shown here and the model needs only the result.
  page.model->exclusionWriter = [this, tab](const CollectionRow& row, bool excluded) {
    bool written = false;
    runShowingFailure([&] {
      QString refusal;
      written = saveBillExclusion({openerDataFolder(), CollectionMonth, row.BCMS02, row.BCMS23}, excluded, refusal);
      if (!refusal.isEmpty()) xShowMsg(refusal);
    });
    // A single tick moves the cursor on to the next row.
    if (written && !m_walkingTicks)
      QTimer::singleShot(0, this, [this, tab] {
        const Page& shown = m_pages[tab];
        // With no current row, -1 + 1 gives 0 and next > 0 stops the move. On the last of 10 rows,
        // 9 + 1 gives 10, which the rowCount() test rejects.
        const int next = shown.grid->currentIndex().row() + 1;
        if (next > 0 && next < shown.model->rowCount()) shown.grid->setCurrentIndex(shown.model->index(next, 2));
      });
    return written;
  };
  page.grid = new QTableView;
  page.grid->setModel(page.model);
  page.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  page.grid->setSelectionMode(QAbstractItemView::SingleSelection);
  page.grid->verticalHeader()->hide();
  page.grid->verticalHeader()->setDefaultSectionSize(18);
  // The view's own sorting is off; a header click is handled below instead. It sorts ascending
  // each time and notes the column, so ReloadTab() can sort the fresh rows the same way.
  page.grid->setSortingEnabled(false);
  page.grid->horizontalHeader()->setSectionsClickable(true);
  page.grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page.grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, tab](int column) {
    m_pages[tab].sortColumn = column;
    m_pages[tab].model->sort(column);
  });
  connect(page.grid, &QTableView::doubleClicked, this, [this] { InfoClick(); });
  connect(page.grid, &QWidget::customContextMenuRequested, this, [this, tab](const QPoint& at) { openMenu(tab, at); });

  // The one table from button name to action, shared by the tabs. It may hold names a tab does not
  // show, as only those from buttonsOf(tab) get a button.
  const QHash<QString, std::function<void()>> commands = {
      {u"Info"_s, [this] { InfoClick(); }},
      {u"Bank"_s, [this] { BankClick(); }},
      {u"Repo"_s, [this] { ReportClick(); }},
      {u"Gets"_s, [this] { CollectClick(); }},
      {u"Zoes"_s, [this] { AdjustClick(); }},
      {u"Taxs"_s, [this] { ReceiptsClick(); }},
      {u"Quer"_s, [this] { DepositsClick(); }},
      {u"Send"_s, [this] { DepositQueryClick(); }},
      {u"Solo"_s, [this] { ChargeClick(true); }},
      {u"Auto"_s, [this, tab] { tab == kVirtualTab ? RemindersClick() : ChargeClick(false); }},
      {u"Mobi"_s, [this] { SmsClick(); }},
      {u"Giro"_s, [this] { GiroClick(); }},
      {u"Exit"_s, [this] { close(); }}};
  auto* buttons = new QHBoxLayout;
  for (const ButtonDef& def : buttonsOf(tab)) {
    if (def.name == u"Exit") buttons->addStretch(1);
    auto* b = new QPushButton(def.caption);
    b->setToolTip(def.hint);
    connect(b, &QPushButton::clicked, this, commands.value(def.name));
    buttons->addWidget(b);
    page.buttons.insert(def.name, b);
  }
  buildMenu(tab, page);

  layout->addLayout(filterBar);
  layout->addWidget(page.grid, 1);
  layout->addLayout(buttons);
  // A copy is stored, which works because Page holds pointers to the widgets. The lambdas above
  // look up m_pages[tab] when they run; a reference to the local page would dangle by then.
  m_pages.append(page);
  return widget;
}

void TFormSLCashBill::buildMenu(int tab, Page& page) {
  page.menu = new QMenu(this);
  for (const CollectionMenuItem& item : collectionMenu(tab)) {
    if (item.separatorBefore) page.menu->addSeparator();
    QAction* action = nullptr;
    if (item.command == CollectionCommand::Import) {
      QMenu* imports = page.menu->addMenu(item.caption);
      const QStringList subItems = collectionImportItems();
      // Counts from 1 because ImportClick() is given the item's position starting at 1; the
      // caption list is read at which - 1.
      for (int which = 1; which <= subItems.size(); ++which)
        imports->addAction(subItems[which - 1], this, [this, which] { ImportClick(which); });
      // The submenu's own action is what gets stored, so menu() can turn off the whole import
      // branch with one setEnabled().
      action = imports->menuAction();
    } else {
      // Copied for the lambda, which outlives the loop and the item it refers to.
      const CollectionCommand command = item.command;
      action = page.menu->addAction(item.caption, this, [this, command] { runMenuCommand(command); });
    }
    page.items.insert(item.command, action);
  }
}

QMenu* TFormSLCashBill::menu(int tab) {
  // The states are worked out afresh on each call, because the rights, the month's editability and
  // the manager code can change between two openings of the menu.
  const Page& page = m_pages[tab];
  for (auto it = page.items.cbegin(); it != page.items.cend(); ++it) {
    bool on = true;
    switch (it.key()) {
      case CollectionCommand::Settings:
        on = xCanSUP();
        break;
      case CollectionCommand::ExtraAdd:
      case CollectionCommand::ExtraChange:
      case CollectionCommand::ExtraDelete:
      case CollectionCommand::Import:
        on = m_editable;
        break;
      case CollectionCommand::CardQuery:
      case CollectionCommand::CardCancel:
        // A card cancel moves money back: the card commands need the CMS right.
        on = xCanCMS();
        break;
      case CollectionCommand::Excel:
        // The same condition as in ExcelClick(): the virtual-account tab exports only in an
        // editable month, the others in each month. Change both together.
        on = tab != kVirtualTab || m_editable;
        break;
      case CollectionCommand::Manager:
        // The manager code is a setting; while none is set there is no manager mode.
        on = !cmsManagerCode().isEmpty();
        break;
      default:
        break;
    }
    it.value()->setEnabled(on);
  }
  return page.menu;
}

QAction* TFormSLCashBill::menuAction(int tab, CollectionCommand command) const {
  // Null when the tab's menu has no such command.
  return m_pages[tab].items.value(command);
}

void TFormSLCashBill::openMenu(int tab, const QPoint& at) {
  // The first tab's menu needs the CMS right.
  if (tab == 0 && !xCanCMS()) return;
  // For a scroll area such as the grid, the requested position is relative to the viewport;
  // mapping from the grid itself would shift the menu by the header's height.
  menu(tab)->exec(m_pages[tab].grid->viewport()->mapToGlobal(at));
}

void TFormSLCashBill::runMenuCommand(CollectionCommand command) {
  // There is no default branch, so a compiler can warn when a new command is left out here.
  switch (command) {
    case CollectionCommand::Settings:
      SettingsClick();
      break;
    case CollectionCommand::ExtraAdd:
      AddExtraClick();
      break;
    case CollectionCommand::ExtraChange:
      ChangeExtraClick(false);
      break;
    case CollectionCommand::ExtraDelete:
      ChangeExtraClick(true);
      break;
    case CollectionCommand::Memo:
      MemoClick();
      break;
    case CollectionCommand::Excel:
      ExcelClick();
      break;
    case CollectionCommand::History:
      HistoryClick();
      break;
    case CollectionCommand::Notices:
      NoticesClick();
      break;
    case CollectionCommand::Summary:
      SummaryClick();
      break;
    case CollectionCommand::TickBelow:
      TickBelow(true);
      break;
    case CollectionCommand::UntickBelow:
      TickBelow(false);
      break;
    case CollectionCommand::Manager:
      ManagerClick();
      break;
    case CollectionCommand::AccountCheck:
      AccountCheckClick();
      break;
    case CollectionCommand::CardQuery:
      CardQueryClick();
      break;
    case CollectionCommand::CardCancel:
      CardCancelClick();
      break;
    case CollectionCommand::Import:  // through its sub-items
      break;
  }
}

QTableView* TFormSLCashBill::grid(int tab) const { return m_pages[tab].grid; }
CollectionTabModel* TFormSLCashBill::model(int tab) const { return m_pages[tab].model; }
QButtonGroup* TFormSLCashBill::filters(int tab) const { return m_pages[tab].filters; }
// Null when the tab has no button of that name, so callers that are not sure of the name must test
// the result.
QPushButton* TFormSLCashBill::button(int tab, const QString& name) const { return m_pages[tab].buttons.value(name); }
int TFormSLCashBill::activeTab() const { return m_tabs->currentIndex(); }

void TFormSLCashBill::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  // Showing the window starts it over: current month, manager mode off, no remembered rows and
  // sorting by column 2, the first data column. The checked filters are left as they were.
  CollectionMonth = monthText(QDate::currentDate());
  m_manager = false;
  for (Page& page : m_pages) {
    page.rememberedRow = 0;
    page.sortColumn = 2;
    page.model->setManagerMode(false);
  }
  xReadPosition(this, kCollectionScreenPositionKey, kCollectionScreenDefaultTop, kCollectionScreenDefaultLeft);
  // Keeps setCurrentIndex() from triggering ReloadTab() through currentChanged. The tab would
  // otherwise load once before CheckMonth() has run and again in ReloadMonth().
  const QSignalBlocker blocker(m_tabs);
  m_tabs->setCurrentIndex(0);
  ReloadMonth();
  QWidget::showEvent(event);
}

void TFormSLCashBill::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kCollectionScreenPositionKey);
  QWidget::closeEvent(event);
}

void TFormSLCashBill::showMonth() {
  const QDate month = monthDate(CollectionMonth);
  m_year->setText(QString::number(month.year()));
  m_month->setText(month.toString(u"MM"_s));
}

void TFormSLCashBill::setEditCommands(bool on) {
  for (int tab = 0; tab < m_pages.size(); ++tab)
    for (const QString& name : editButtons(tab))
      if (QPushButton* b = button(tab, name)) b->setEnabled(on);
}

void TFormSLCashBill::CheckMonth() {
  const WaitCursor wait;
  for (QWidget* widget : m_monthButtons) widget->setEnabled(false);
  showMonth();
  setEditCommands(false);
  // Read-only is the starting point: if the check below fails, runShowingFailure() reports it and
  // the month stays closed for editing, with the edit buttons off.
  m_editable = false;
  runShowingFailure([this] {
    // The leading :: picks the free function; without it the name would find this method.
    m_editable = ::CheckMonth(billBuildContext(openerDataFolder()), CollectionMonth);
  });
  const QString colour = m_editable ? u"color: blue"_s : u"color: red"_s;
  m_year->setStyleSheet(colour);
  m_month->setStyleSheet(colour);
  setEditCommands(m_editable);
  for (QWidget* widget : m_monthButtons) widget->setEnabled(true);
  // The account commands of tabs 1 and 2 and the receipts follow the CMS
  // right; the card tab's account command stays on in every month.
  button(0, u"Bank"_s)->setEnabled(xCanCMS());
  button(1, u"Bank"_s)->setEnabled(xCanCMS());
  button(kTransferTab, u"Taxs"_s)->setEnabled(xCanCMS());
}

void TFormSLCashBill::ReloadMonth() {
  CheckMonth();
  ReloadTab();
}

void TFormSLCashBill::ReloadTab() {
  const int tab = activeTab();
  Page& page = m_pages[tab];
  // checkedId() is -1 when nothing is checked; the first filter is used then.
  const int filter = std::max(page.filters->checkedId(), 0);
  CollectionTabContents contents;
  // On a failure the method leaves before touching the page, so the grid and captions keep what
  // they showed last.
  if (!runShowingFailure([&] { contents = loadCollectionTab(openerDataFolder(), CollectionMonth, tab, filter); }))
    return;
  const QList<CollectionFilter>& words = collectionTab(tab).filters;
  // Captions are rebuilt from the definition's word, not from the button's text, which already
  // carries the previous count.
  for (int i = 0; i < words.size(); ++i)
    page.filters->button(i)->setText(words[i].word + u" ( "_s + QString::number(contents.counts[i]) + u" )"_s);
  page.model->setRows(std::move(contents.rows));
  page.model->sort(page.sortColumn);
  page.grid->resizeColumnsToContents();
  const int rows = page.model->rowCount();
  if (rows == 0) return;
  // rememberedRow counts from 1, with 0 for none. With 10 rows, a remembered 3 selects index 2,
  // while 0 or 12 selects index 9, the last row. It is a position in the sorted grid and not a
  // bill, so a changed list may put another bill there.
  const int row = page.rememberedRow > 0 && page.rememberedRow <= rows ? page.rememberedRow - 1 : rows - 1;
  page.grid->setCurrentIndex(page.model->index(row, 2));
}

void TFormSLCashBill::StepMonth(int months) {
  // Month steps cross the year by themselves: month 12 with step 1 becomes 01 of the following
  // year.
  const QDate shown = months == 0 ? QDate::currentDate() : monthDate(CollectionMonth).addMonths(months);
  CollectionMonth = monthText(shown);
  ReloadMonth();
}

bool TFormSLCashBill::Search(bool next) {
  const Page& page = active();
  // A repeated search starts below the current row; with no current row that is -1 + 1 = 0, the
  // top.
  const int from = next ? page.grid->currentIndex().row() + 1 : 0;
  const int found = page.model->findRow(collectionSearchKey(m_search->text()), from);
  m_seekLabel->setStyleSheet(found >= 0 ? u"color: black"_s : u"color: red"_s);
  // A miss moves to the last row and turns the label red. The arrow then has nothing left below
  // it, as the search does not wrap; Enter starts again from the top.
  const int row = found >= 0 ? found : page.model->rowCount() - 1;
  if (row >= 0) page.grid->setCurrentIndex(page.model->index(row, 2));
  return found >= 0;
}

void TFormSLCashBill::SetManagerMode(bool on) {
  closeBatchForm();
  m_manager = on;
  // The models of the hidden tabs switch as well, so the mode is the same whichever tab is opened
  // next. ReloadTab() then also fits the column widths to the changed text.
  for (Page& page : m_pages) page.model->setManagerMode(on);
  ReloadTab();
}

void TFormSLCashBill::rememberRow() {
  Page& page = m_pages[activeTab()];
  page.rememberedRow = page.grid->currentIndex().row() + 1;
}

// Returns null with no current row, so callers must test it. The pointer leads into the model's
// list and is good only until the rows are reloaded or sorted. As a side effect the position is
// remembered, which lets a later ReloadTab() come back to it.
const CollectionRow* TFormSLCashBill::selectedRow() {
  const Page& page = active();
  const int row = page.grid->currentIndex().row();
  if (row < 0) return nullptr;
  rememberRow();
  return &page.model->rowAt(row);
}

void TFormSLCashBill::InfoClick() {
  const CollectionRow* row = selectedRow();
  if (!row) return;
  closeBatchForm();
  // CMS customer numbers are job-seeker codes.
  if (JumpToRecord) JumpToRecord(this, QString(), row->BCMS01.trimmed(), u"M"_s, {}, {});
}

void TFormSLCashBill::BankClick() {
  const CollectionRow* row = selectedRow();
  if (!row) return;
  const QString uniqueId = row->SLCMS91;  // blank when the member is missing
  runShowingFailure([&] {
    showMemberAccount(this, collectionTab(activeTab()).method, uniqueId, AccountLookup,
                      MemberScreen ? MemberScreen() : nullptr);
  });
}

void TFormSLCashBill::ReportClick() {
  if (activeTab() != kTransferTab) return;
  const int filter = std::max(m_pages[0].filters->checkedId(), 0);
  // Takes the filter's plain word from the definition, since the button's text has the count added
  // by ReloadTab().
  const QString title = collectionReportTitle(CollectionMonth, collectionTab(0).filters[filter].word);
  runShowingFailure([&] {
    dbf::Table bills;
    if (!openCollectionReportBills(bills, openerDataFolder(), CollectionMonth, filter)) return;
    TSLPrt3H report;
    // The report keeps a pointer to the local table, so bills has to stay open until Print()
    // returns.
    report.Bills = &bills;
    report.LookupAddress = LookupSeekerAddress;
    report.Print(title);
  });
}

void TFormSLCashBill::CollectClick() {
  const int tab = activeTab();
  // Asks the button instead of m_editable, so a direct call follows the same state the user sees.
  if (!collectButton(tab)->isEnabled()) return;
  const CollectionRow* selected = selectedRow();
  if (!selected) return;
  // A full copy, because ReloadTab() below replaces the model's rows and the name is still needed
  // after it; the pointer would dangle.
  const CollectionRow bill = *selected;
  TFormSLCashBillGet dialog(this);
  dialog.Target = {openerDataFolder(), CollectionMonth, collectionTab(tab).method, bill.BCMS02, bill.BCMS01,
                   bill.BCMS23};
  // A bill whose state word already reads as collected opens the dialog for cancelling; the other
  // states open it for collecting.
  dialog.Mode = collectionGridStateWord(tab, bill.BCMS21) == u"수금" ? u"NO"_s : u"YES"_s;
  dialog.CustomerName = bill.SLCMS03;
  if (dialog.exec() != QDialog::Accepted) return;
  ReloadTab();
  // Leaves the customer's name in the search box, so pressing Enter there finds the bill again if
  // it has moved.
  m_search->setText(bill.SLCMS03);
}

void TFormSLCashBill::AdjustClick() {
  if (!adjustButton(activeTab())->isEnabled()) return;
  const CollectionRow* row = selectedRow();
  if (!row) return;
  if (const QString refusal = adjustRefusal(collectionGridStateWord(activeTab(), row->BCMS21)); !refusal.isEmpty()) {
    xShowMsg(refusal);
    return;
  }
  TFormSLCashBillZoe dialog(this);
  dialog.Bill = {openerDataFolder(), CollectionMonth, row->BCMS02, row->BCMS23};
  dialog.CustomerName = row->SLCMS03;
  if (dialog.exec() == QDialog::Accepted) ReloadTab();
}

void TFormSLCashBill::SmsClick() {
  const int tab = activeTab();
  const CollectionRow* row = selectedRow();
  if (!row) return;
  const CollectionSmsKind sms = collectionSmsKind(tab);
  runShowingFailure([&] {
    sendMemberSms(Sms ? Sms() : nullptr, openerDataFolder(), row->BCMS01, row->BCMS91, CollectionMonth, sms.kind,
                  sms.method);
  });
}

void TFormSLCashBill::SettingsClick() {
  // The menu item is off without this right too; the test here covers calls that do not come
  // through the menu.
  if (!xCanSUP()) return;
  TFormSLCashBillSet settings(this);
  settings.CollectionMonth = CollectionMonth;
  settings.exec();
}

void TFormSLCashBill::AddExtraClick() {
  if (!m_editable) return;
  const int tab = activeTab();
  const CollectionRow* row = selectedRow();
  if (!row) return;
  // Done before the filter test, so after a refusal the name is ready to search for once the user
  // has switched to the full list.
  m_search->setText(row->SLCMS03);
  const Page& page = m_pages[tab];
  // The full list is the last filter, and ids are filter indexes: with five buttons only id 4
  // passes.
  if (page.filters->checkedId() != page.filters->buttons().size() - 1) {
    xShowMsg(u"추가출금은 정확한 자료확인을 위하여 전체자료에서만 가능합니다"_s);
    return;
  }
  TFormSLCashBillAdd dialog(this);
  dialog.Bill = {openerDataFolder(), CollectionMonth, row->BCMS02, row->BCMS23};
  dialog.CustomerName = row->SLCMS03;
  dialog.Mode = u"ADD"_s;
  dialog.Method = collectionTab(tab).method;
  if (dialog.exec() == QDialog::Accepted) ReloadTab();
}

void TFormSLCashBill::ChangeExtraClick(bool remove) {
  if (!m_editable) return;
  const int tab = activeTab();
  const CollectionRow* row = selectedRow();
  if (!row) return;
  // The last argument tells the rule whether a change or a deletion is asked for, as both come
  // through this method.
  const QString refusal =
      extraEditRefusal(collectionGridStateWord(tab, row->BCMS21), row->BCMS32 == u"1", remove);
  if (!refusal.isEmpty()) {
    xShowMsg(refusal);
    return;
  }
  const BillKeyOf key{openerDataFolder(), CollectionMonth, row->BCMS02, row->BCMS23};
  if (remove) {
    QString inFlight;
    // A deletion held back through inFlight is not a failure, so the tab reloads in that case too
    // and the message follows. key holds its own copies, and row is not used after the reload.
    if (runShowingFailure([&] { deleteExtraWithdrawal(key, inFlight); })) ReloadTab();
    if (!inFlight.isEmpty()) xShowMsg(inFlight);
    return;
  }
  TFormSLCashBillAdd dialog(this);
  dialog.Bill = key;
  dialog.CustomerName = row->SLCMS03;
  dialog.Mode = u"REP"_s;
  dialog.Method = collectionTab(tab).method;
  if (dialog.exec() == QDialog::Accepted) ReloadTab();
}

void TFormSLCashBill::MemoClick() {
  const CollectionRow* row = selectedRow();
  if (!row) return;
  TFormSLCashBillMemo dialog(this);
  dialog.Bill = {openerDataFolder(), CollectionMonth, row->BCMS02, row->BCMS23};
  dialog.CustomerName = row->SLCMS03;
  if (dialog.exec() == QDialog::Accepted) ReloadTab();
}

void TFormSLCashBill::ExcelClick() {
  if (activeTab() == kVirtualTab && !m_editable) return;
  exportShownGrid(this, active().model, u"SLCashBill"_s, u"수납관리"_s);
}

void TFormSLCashBill::HistoryClick() {
  if (ShowPaymentHistory) ShowPaymentHistory(collectionTab(activeTab()).method);
}

void TFormSLCashBill::NoticesClick() {
  const CollectionRow* row = selectedRow();
  if (!row) return;
  TFormSLTrans history(this);
  history.MemberTitle = row->SLCMS03;
  history.MemberKey = row->BCMS91;
  history.exec();
}

void TFormSLCashBill::SummaryClick() {
  TFormSLCashBillSum dialog(openerDataFolder(), QString(CollectionMonth).remove(u'.'), this);
  dialog.exec();
}

void TFormSLCashBill::TickBelow(bool tick) {
  const Page& page = active();
  const int from = page.grid->currentIndex().row();
  if (from < 0) return;
  // Tells exclusionWriter not to queue a cursor move for each tick; the cursor stays on the row
  // where the walk began.
  m_walkingTicks = true;
  // Goes down in the order shown, the current row included. Rows without a tick box are passed
  // over, and a refused row does not stop the walk, as the result of setData() is not looked at.
  for (int row = from; row < page.model->rowCount(); ++row)
    if (hasExclusionTick(page.model->rowAt(row)))
      page.model->setData(page.model->index(row, 1), tick ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  m_walkingTicks = false;
}

void TFormSLCashBill::ManagerClick() {
  // Only turns the mode on; showEvent() turns it off when the window is next shown.
  if (!cmsManagerCode().isEmpty() && askManagerCode(this)) SetManagerMode(true);
}

void TFormSLCashBill::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10) {
    m_search->selectAll();
    m_search->setFocus();
    return;
  }
  // A key that belongs to a button ends here even if that button is off: it is neither run nor
  // passed to the base class.
  const QString name = keyedButton(activeTab(), event->key());
  if (name.isEmpty()) {
    QWidget::keyPressEvent(event);
    return;
  }
  // A key runs its button only when that button is on.
  if (QPushButton* b = button(activeTab(), name); b && b->isEnabled()) b->click();
}

TFormSLCashBill* createCollectionScreen(QWidget* owner,
                                        std::function<QWidget*(const QString& className)> screenByName) {
  auto* screen = new TFormSLCashBill(owner);
  screen->BatchForm = new TFormSLCashBillAuto(owner);
  // Takes its own copy of screenByName, which must happen before the std::move below empties the
  // parameter. The result is null without a lookup function, or when the screen found is of
  // another type.
  screen->BatchForm->ResultList = [screenByName] {
    return screenByName ? dynamic_cast<TFormSLCashBillShow*>(screenByName(u"TFormSLCashBillShow"_s)) : nullptr;
  };
  screen->ScreenByName = std::move(screenByName);
  // The hook can outlive the screen. The QPointer turns null when the screen is destroyed, so both
  // functions then do nothing instead of using a dead pointer.
  const QPointer<TFormSLCashBill> alive(screen);
  installCollectionScreenHook({[alive] { return alive && alive->isVisible(); },
                               [alive] {
                                 if (alive) alive->close();
                               }});
  return screen;
}
