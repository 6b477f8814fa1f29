#include "cms/billing/collection/collection_screen.h"

#include "cms/billing/bills/bill_month.h"
#include "cms/billing/collection/bill_dialogs.h"
#include "cms/billing/collection/bill_edits.h"
#include "cms/billing/collection/collection_get_dialog.h"
#include "cms/billing/collection/collection_list.h"
#include "cms/billing/collection/manager_code_dialog.h"
#include "cms/billing/settings/bill_settings_dialog.h"
#include "cms/billing/settings/cms_link_settings.h"
#include "cms/members/member/member_account_show.h"
#include "cms/members/register/collection_screen_hook.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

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
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

const QString kPositionKey = u"SLCashBillx12"_s;
constexpr int kDefaultTop = 100;
constexpr int kDefaultLeft = 2;

QString monthText(QDate month) { return month.toString(u"yyyy.MM"_s); }

QDate monthDate(const QString& month) { return QDate::fromString(month + u".01"_s, u"yyyy.MM.dd"_s); }

}  // namespace

TFormSLCashBill::TFormSLCashBill(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_tabs(new QTabWidget),
      m_search(new QLineEdit),
      m_seekLabel(new QLabel(u"찾을 자료는[F10]"_s)),
      m_year(new QLabel),
      m_month(new QLabel) {
  setWindowTitle(u" CMS수납관리"_s);
  for (int tab = 0; tab < kCollectionTabCount; ++tab) m_tabs->addTab(page(tab), collectionTab(tab).caption);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header());
  layout->addWidget(m_tabs, 1);
  connect(m_tabs, &QTabWidget::currentChanged, this, [this] { ReloadTab(); });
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
  const std::pair<const char16_t*, int> steps[] = {{u"이전달", -1}, {u"다음달", 1}, {u"금월", 0}};
  for (const auto& [caption, step] : steps) {
    auto* button = new QToolButton;
    button->setText(QString::fromUtf16(caption));
    connect(button, &QToolButton::clicked, this, [this, step] { StepMonth(step); });
    layout->addWidget(button);
    m_monthButtons.append(button);
  }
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
    page.filters->addButton(button, i);
    filterBar->addWidget(button);
  }
  filterBar->addStretch(1);
  connect(page.filters, &QButtonGroup::idClicked, this, [this] { ReloadTab(); });

  page.model = new CollectionTabModel(tab, widget);
  page.model->exclusionWriter = [this, tab](const CollectionRow& row, bool excluded) {
    bool written = false;
    runShowingFailure([&] {
      written = saveBillExclusion({openerDataFolder(), CollectionMonth, row.BCMS02, row.BCMS23}, excluded);
    });
    return written;
  };
  page.grid = new QTableView;
  page.grid->setModel(page.model);
  page.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  page.grid->setSelectionMode(QAbstractItemView::SingleSelection);
  page.grid->verticalHeader()->hide();
  page.grid->verticalHeader()->setDefaultSectionSize(18);
  page.grid->setSortingEnabled(false);
  page.grid->horizontalHeader()->setSectionsClickable(true);
  page.grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page.grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, tab](int column) {
    m_pages[tab].sortColumn = column;
    m_pages[tab].model->sort(column);
  });
  connect(page.grid, &QTableView::doubleClicked, this, [this] { InfoClick(); });
  connect(page.grid, &QWidget::customContextMenuRequested, this, [this, tab](const QPoint& at) { openMenu(tab, at); });

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const QString& caption, const QString& hint, void (TFormSLCashBill::*command)()) {
    auto* b = new QPushButton(caption);
    b->setToolTip(hint);
    connect(b, &QPushButton::clicked, this, command);
    buttons->addWidget(b);
    return b;
  };
  page.info = button(u" 고객정보[F2]"_s, u"현재위치의 고객정보로 이동합니다"_s, &TFormSLCashBill::InfoClick);
  page.bank = button(u" 계좌정보[F3]"_s,
                     tab == 0 ? u"현재위치 고객의 과거출금내역을 보여줍니다."_s : u"현재위치의 계좌정보로 이동합니다"_s,
                     &TFormSLCashBill::BankClick);
  page.collect = button(u" 수금/취소[F5]"_s, u"현재위치의 자료에 대하여 수금처리나 수금취소를 합니다."_s,
                        &TFormSLCashBill::CollectClick);
  page.adjust = button(u" 조정금액[F6]"_s, u"현재위치의 자료에 대하여 미납처리를 합니다."_s, &TFormSLCashBill::AdjustClick);
  buttons->addStretch(1);
  auto* exit = new QPushButton(u" 닫기[Esc]  "_s);
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(exit);

  layout->addLayout(filterBar);
  layout->addWidget(page.grid, 1);
  layout->addLayout(buttons);
  m_pages.append(page);
  return widget;
}

QTableView* TFormSLCashBill::grid(int tab) const { return m_pages[tab].grid; }
CollectionTabModel* TFormSLCashBill::model(int tab) const { return m_pages[tab].model; }
QButtonGroup* TFormSLCashBill::filters(int tab) const { return m_pages[tab].filters; }
QPushButton* TFormSLCashBill::collectButton(int tab) const { return m_pages[tab].collect; }
QPushButton* TFormSLCashBill::adjustButton(int tab) const { return m_pages[tab].adjust; }
int TFormSLCashBill::activeTab() const { return m_tabs->currentIndex(); }

void TFormSLCashBill::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  CollectionMonth = monthText(QDate::currentDate());
  m_manager = false;
  for (Page& page : m_pages) {
    page.rememberedRow = 0;
    page.sortColumn = 2;
    page.model->setManagerMode(false);
  }
  xReadPosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
  const QSignalBlocker blocker(m_tabs);
  m_tabs->setCurrentIndex(0);
  ReloadMonth();
  QWidget::showEvent(event);
}

void TFormSLCashBill::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
  QWidget::closeEvent(event);
}

void TFormSLCashBill::showMonth() {
  const QDate month = monthDate(CollectionMonth);
  m_year->setText(QString::number(month.year()));
  m_month->setText(month.toString(u"MM"_s));
}

void TFormSLCashBill::setEditCommands(bool on) {
  for (const Page& page : m_pages) {
    page.collect->setEnabled(on);
    page.adjust->setEnabled(on);
  }
}

void TFormSLCashBill::CheckMonth() {
  const WaitCursor wait;
  for (QWidget* widget : m_monthButtons) widget->setEnabled(false);
  showMonth();
  setEditCommands(false);
  m_editable = false;
  runShowingFailure([this] {
    m_editable = ::CheckMonth(billBuildContext(openerDataFolder()), CollectionMonth);
  });
  const QString colour = m_editable ? u"color: blue"_s : u"color: red"_s;
  m_year->setStyleSheet(colour);
  m_month->setStyleSheet(colour);
  setEditCommands(m_editable);
  for (QWidget* widget : m_monthButtons) widget->setEnabled(true);
  // The account commands of tabs 1 and 2 follow the CMS right.
  m_pages[0].bank->setEnabled(xCanCMS());
  m_pages[1].bank->setEnabled(xCanCMS());
}

void TFormSLCashBill::ReloadMonth() {
  CheckMonth();
  ReloadTab();
}

void TFormSLCashBill::ReloadTab() {
  const int tab = activeTab();
  Page& page = m_pages[tab];
  const int filter = std::max(page.filters->checkedId(), 0);
  CollectionTabContents contents;
  if (!runShowingFailure([&] { contents = loadCollectionTab(openerDataFolder(), CollectionMonth, tab, filter); }))
    return;
  const QList<CollectionFilter>& words = collectionTab(tab).filters;
  for (int i = 0; i < words.size(); ++i)
    page.filters->button(i)->setText(words[i].word + u" ( "_s + QString::number(contents.counts[i]) + u" )"_s);
  page.model->setRows(std::move(contents.rows));
  page.model->sort(page.sortColumn);
  page.grid->resizeColumnsToContents();
  const int rows = page.model->rowCount();
  if (rows == 0) return;
  const int row = page.rememberedRow > 0 && page.rememberedRow <= rows ? page.rememberedRow - 1 : rows - 1;
  page.grid->setCurrentIndex(page.model->index(row, 2));
}

void TFormSLCashBill::StepMonth(int months) {
  const QDate shown = months == 0 ? QDate::currentDate() : monthDate(CollectionMonth).addMonths(months);
  CollectionMonth = monthText(shown);
  ReloadMonth();
}

bool TFormSLCashBill::Search(bool next) {
  const Page& page = active();
  const int from = next ? page.grid->currentIndex().row() + 1 : 0;
  const int found = page.model->findRow(collectionSearchKey(m_search->text()), from);
  m_seekLabel->setStyleSheet(found >= 0 ? u"color: black"_s : u"color: red"_s);
  const int row = found >= 0 ? found : page.model->rowCount() - 1;
  if (row >= 0) page.grid->setCurrentIndex(page.model->index(row, 2));
  return found >= 0;
}

void TFormSLCashBill::SetManagerMode(bool on) {
  m_manager = on;
  for (Page& page : m_pages) page.model->setManagerMode(on);
  ReloadTab();
}

void TFormSLCashBill::rememberRow() {
  Page& page = m_pages[activeTab()];
  page.rememberedRow = page.grid->currentIndex().row() + 1;
}

void TFormSLCashBill::InfoClick() {
  const Page& page = active();
  const int row = page.grid->currentIndex().row();
  if (row < 0) return;
  rememberRow();
  // CMS customer numbers are job-seeker codes.
  if (JumpToRecord) JumpToRecord(this, QString(), page.model->rowAt(row).BCMS01.trimmed(), u"M"_s, {}, {});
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

void TFormSLCashBill::CollectClick() {
  const int tab = activeTab();
  const Page& page = m_pages[tab];
  const int row = page.grid->currentIndex().row();
  if (row < 0 || !page.collect->isEnabled()) return;
  rememberRow();
  const CollectionRow bill = page.model->rowAt(row);
  TFormSLCashBillGet dialog(this);
  dialog.Target = {openerDataFolder(), CollectionMonth, collectionTab(tab).method, bill.BCMS02, bill.BCMS01,
                   bill.BCMS23};
  dialog.Mode = bill.BCMS21 == u"12" ? u"NO"_s : u"YES"_s;
  dialog.CustomerName = bill.SLCMS03;
  if (dialog.exec() != QDialog::Accepted) return;
  ReloadTab();
  m_search->setText(bill.SLCMS03);
}

const CollectionRow* TFormSLCashBill::selectedRow() {
  const Page& page = active();
  const int row = page.grid->currentIndex().row();
  if (row < 0) return nullptr;
  rememberRow();
  return &page.model->rowAt(row);
}

void TFormSLCashBill::AdjustClick() {
  if (!active().adjust->isEnabled()) return;
  const CollectionRow* row = selectedRow();
  if (!row) return;
  const QString word = collectionGridStateWord(activeTab(), row->BCMS21);
  if (QStringList{u"접수"_s, u"완료"_s, u"이월"_s, u"전월"_s}.contains(word)) {
    xShowMsg(u"출금상태가 \""_s + word + u"\"인 자료는 조정금액을 입력할 수 없습니다."_s);
    return;
  }
  TFormSLCashBillZoe dialog(this);
  dialog.Bill = {openerDataFolder(), CollectionMonth, row->BCMS02, row->BCMS23};
  dialog.CustomerName = row->SLCMS03;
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

void TFormSLCashBill::SummaryClick() {
  TFormSLCashBillSum dialog(openerDataFolder(), QString(CollectionMonth).remove(u'.'), this);
  dialog.exec();
}

void TFormSLCashBill::AddExtraClick() {
  const int tab = activeTab();
  const CollectionRow* row = selectedRow();
  if (!row) return;
  m_search->setText(row->SLCMS03);
  const Page& page = m_pages[tab];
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
  const int tab = activeTab();
  const CollectionRow* row = selectedRow();
  if (!row) return;
  const QString word = collectionGridStateWord(tab, row->BCMS21);
  const QString verb = remove ? u"삭제가 안됩니다"_s : u"변경이 안됩니다"_s;
  if (QStringList{u"완료"_s, u"수금"_s, u"접수"_s}.contains(word)) {
    xShowMsg(u"입출금상태가 "_s + word + u"인 상태에서는\n"_s + verb);
    return;
  }
  if (row->BCMS32 != u"1") {
    xShowMsg(u"추가출금자료가 아니라서 "_s + verb);
    return;
  }
  const BillKeyOf key{openerDataFolder(), CollectionMonth, row->BCMS02, row->BCMS23};
  if (remove) {
    if (runShowingFailure([&] { deleteExtraWithdrawal(key); })) ReloadTab();
    return;
  }
  TFormSLCashBillAdd dialog(this);
  dialog.Bill = key;
  dialog.CustomerName = row->SLCMS03;
  dialog.Mode = u"REP"_s;
  dialog.Method = collectionTab(tab).method;
  if (dialog.exec() == QDialog::Accepted) ReloadTab();
}

void TFormSLCashBill::openMenu(int tab, const QPoint& at) {
  // The first tab's menu needs the CMS right.
  if (tab == 0 && !xCanCMS()) return;
  QMenu menu(this);
  menu.addAction(u"수금/취소"_s, this, &TFormSLCashBill::CollectClick)->setEnabled(m_pages[tab].collect->isEnabled());
  menu.addAction(u"조정금액"_s, this, &TFormSLCashBill::AdjustClick)->setEnabled(m_pages[tab].adjust->isEnabled());
  for (QAction* item : {menu.addAction(u"추가출금 등록"_s, this, &TFormSLCashBill::AddExtraClick),
                        menu.addAction(u"추가출금 변경"_s, this, [this] { ChangeExtraClick(false); }),
                        menu.addAction(u"추가출금 삭제"_s, this, [this] { ChangeExtraClick(true); })})
    item->setEnabled(m_editable);
  menu.addAction(u"참고사항기록하기"_s, this, &TFormSLCashBill::MemoClick);
  menu.addAction(u"금월집계 - 금월 집계표를 보여줍니다"_s, this, &TFormSLCashBill::SummaryClick);
  if (ShowPaymentHistory)
    menu.addAction(u"전체 수납내역보기 - 자동이체,가상계좌,신용카드 수납내역을 보여줍니다"_s, this,
                   [this, tab] { ShowPaymentHistory(collectionTab(tab).method); });
  menu.addAction(u"환경설정"_s, this, [this] {
        TFormSLCashBillSet settings(this);
        settings.CollectionMonth = CollectionMonth;
        settings.exec();
      })->setEnabled(xCanSUP());
  // The manager code is a setting; while none is set there is no manager mode.
  if (!cmsManagerCode().isEmpty())
    menu.addAction(u"관리자모드"_s, this, [this] {
      if (askManagerCode(this)) SetManagerMode(true);
    });
  menu.exec(m_pages[tab].grid->viewport()->mapToGlobal(at));
}

void TFormSLCashBill::keyPressEvent(QKeyEvent* event) {
  const Page& page = active();
  const auto press = [](QPushButton* button) {
    if (button->isEnabled()) button->click();
  };
  switch (event->key()) {
    case Qt::Key_F10:
      m_search->selectAll();
      m_search->setFocus();
      return;
    case Qt::Key_F2:
      if (activeTab() < 3) press(page.info);
      return;
    case Qt::Key_F3:
      if (activeTab() < 3) press(page.bank);
      return;
    case Qt::Key_F5:
      if (activeTab() < 3) press(page.collect);
      return;
    case Qt::Key_F6:
      if (activeTab() < 3) press(page.adjust);
      return;
    case Qt::Key_Escape:
      if (activeTab() < 3) close();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

TFormSLCashBill* createCollectionScreen(QWidget* owner) {
  auto* screen = new TFormSLCashBill(owner);
  const QPointer<TFormSLCashBill> alive(screen);
  installCollectionScreenHook({[alive] { return alive && alive->isVisible(); },
                               [alive] {
                                 if (alive) alive->close();
                               }});
  return screen;
}
