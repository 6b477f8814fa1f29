/*
 * Drives the window that lists a tax book selection's invoice rows, sends them to the e-tax
 * service and polls their issue states. The constructor builds only widgets. Showing the window
 * runs open(), which loads the settings, opens the table and fills the grid from a query built on
 * the stored selection. From then until closeEvent m_open is true, and the page buttons act only
 * while it is. Sending builds its query from the same selection as the grid, then reads the rows
 * again to show the outcome. Closing runs the last state check and saves while the table is still
 * open, and only then releases it.
 */
#include "tax/etax/etax_link_screen.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/same_service_offer.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_owner.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/net/peer_wait.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/print/template_lines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "tax/etax/etax_account.h"
#include "tax/etax/etax_screen_rules.h"
#include "tax/etax/etax_sender.h"
#include "tax/etax/etax_service.h"
#include "tax/invoices/tax_columns.h"
#include "tax/invoices/tax_grid_widths.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kEtaxLinkScreenLayoutKey = QStringLiteral("SLTaxBaro4");
const QString kTemplateName = QStringLiteral("SLPRT#T5.TXT");
constexpr int kTemplateHighest = 78;
// Zero-based index of the sixth tab, so it depends on the order of the addTab calls in the
// constructor: a page added before that tab moves this number too.
constexpr int kClosePage = 5;

// The order matters at the front: FilterSendTargets marks column 0 as the order column, and open()
// selects the SLTAX01 tag, so SLTAX01 has to stay first. Field names are plain Latin-1, while the
// Korean titles need fromUtf8.
QList<dbf::GridColumn> targetColumns() {
  const auto column = [](const char* field, const char* title, Qt::Alignment alignment = Qt::AlignLeft |
                                                                                        Qt::AlignVCenter) {
    return dbf::GridColumn(QString::fromLatin1(field), QString::fromUtf8(title), alignment);
  };
  const auto amount = taxAmountColumn;
  return {column("SLTAX01", "영수증번호"), column("SLTAX02", "발행일자"),  column("SLTAX29", "발행상태", Qt::AlignCenter),
          column("SLTAX27", "전송결과"),   column("SLTAX21", " 발행", Qt::AlignCenter),
          column("SLTAX03", "업체번호"),   column("SLTAX04", "사업자번호"), column("SLTAX05", "업체상호"),
          amount("SLTAX15", "합계금액"),   column("SLTAX06", "대표자명"),
          amount("SLTAX13", "공급가"),     amount("SLTAX14", "부가세"),
          amount("SLTAX16", "이전미수"),   amount("SLTAX17", "입금금액"),
          amount("SLTAX18", "결제잔액"),   column("SLTAX09", "업태"), column("SLTAX10", "종목"),
          column("SLTAX08", "주소2"),      column("SLTAX07", "주소1"),      column("SLTAX19", "기타사항1"),
          column("SLTAX20", "기타사항2"),  column("SLTAX23", "결제", Qt::AlignCenter),
          column("SLTAX24", "담당자명"),   column("SLTAX25", "휴대폰"),     column("SLTAX26", "이메일"),
          column("SLTAX28", "연동문서번호")};
}

}  // namespace

TFormSLTaxBaro::TFormSLTaxBaro(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint),
      m_link(std::make_unique<EtaxLink>()),
      m_table(std::make_unique<dbf::Table>()) {
  setObjectName(QStringLiteral("TFormSLTaxBaro"));
  setWindowTitle(QStringLiteral(" 전자세금계산서"));
  m_pages = new QTabWidget(this);
  m_pages->addTab(buildSendPage(), QStringLiteral(" 1.전자세금계산서 발행"));
  m_pages->addTab(buildMemberPage(), QStringLiteral(" 2.전자세금계산서 로그인 및 회원가입 "));
  m_pages->addTab(buildBalancePage(), QStringLiteral(" 3.조회 및 충전서비스 "));
  m_pages->addTab(buildCertificatePage(), QStringLiteral(" 4.인증서 및 인감등록 "));
  m_pages->addTab(buildOptionsPage(), QStringLiteral(" 5.선택사항  "));
  m_pages->addTab(new QWidget(this), QStringLiteral(" 6.종료  "));
  connect(m_pages, &QTabWidget::currentChanged, this, &TFormSLTaxBaro::pageChosen);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  setMinimumSize(1000, 600);  // the six page tabs side by side
}

TFormSLTaxBaro::~TFormSLTaxBaro() = default;

// Searches all pages by object name and gives null when nothing matches; keyPressEvent tests for
// that before it clicks.
QPushButton* TFormSLTaxBaro::button(const QString& objectName) const {
  return findChild<QPushButton*>(objectName);
}

// Callers here use the result without a null test, so the names they pass must match those given
// to addLabel exactly.
QLabel* TFormSLTaxBaro::label(const QString& objectName) const { return findChild<QLabel*>(objectName); }

QPushButton* TFormSLTaxBaro::addButton(QWidget* page, const char* name, const QString& caption,
                                       std::function<void()> action) {
  auto* button = new QPushButton(caption, page);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
    // Tested at each click, not when the button is made, so a click before open() has finished its
    // table work or after closeEvent has begun to tear down does nothing.
    if (m_open) action();
  });
  return button;
}

QLabel* TFormSLTaxBaro::addLabel(QWidget* page, const char* name, const QString& text) {
  auto* label = new QLabel(text, page);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QWidget* TFormSLTaxBaro::buildSendPage() {
  auto* page = new QWidget(this);
  auto* top = new QHBoxLayout;
  top->addWidget(addLabel(page, "LabelCaption", QStringLiteral("전송대상은 다음과 같습니다 ")));
  top->addWidget(addLabel(page, "LabelCount", QStringLiteral("0")));
  top->addStretch();
  // The steps passed in read m_grid and m_model when clicked, which is why these tools can be made
  // before either member is assigned further down. They carry the same m_open test as the buttons
  // of addButton.
  const auto navigate = [this, page, top](const char* name, const QString& text, std::function<void()> step) {
    auto* tool = new QToolButton(page);
    tool->setObjectName(QString::fromLatin1(name));
    tool->setText(text);
    setTabFocusOnly(tool);
    connect(tool, &QToolButton::clicked, this, [this, step = std::move(step)] {
      if (m_open) step();
    });
    top->addWidget(tool);
  };
  navigate("NavFirst", QStringLiteral("|◀"), [this] { selectGridRow(m_grid, 0); });
  navigate("NavPrior", QStringLiteral("◀"), [this] { stepGridRow(m_grid, -1); });
  navigate("NavNext", QStringLiteral("▶"), [this] { stepGridRow(m_grid, 1); });
  navigate("NavLast", QStringLiteral("▶|"), [this] { selectGridRow(m_grid, m_model->rowCount() - 1); });
  navigate("NavRefresh", QStringLiteral("↻"), [this] { runShowingFailure([this] { refreshGrid(); }); });

  m_model = new dbf::TableModel(this);
  m_adapter = new GridModelAdapter(m_model, this);
  m_grid = new QTableView(page);
  setUpRowGrid(m_grid, m_adapter);
  m_grid->setWordWrap(false);
  auto* menu = new QMenu(m_grid);
  menu->addAction(QStringLiteral("&1. 발행안함 - 현재위치의 자료를 '발행안함'으로  변경합니다"), this,
                  [this] { markCurrentNotToIssue(); });
  addGridMenuEntries(menu, m_grid, kEtaxLinkScreenLayoutKey);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the position of this signal in viewport coordinates, so it is mapped
  // through the viewport; mapping through the grid itself would shift the menu by the size of the
  // headers.
  connect(m_grid, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint& at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(addButton(page, "BitBtnSend", QStringLiteral("바로빌로 전송[F5]"), [this] { sendTargets(); }));
  buttons->addWidget(addButton(page, "BitBtnLinkBox", QStringLiteral("연동문서함[F6]"),
                               [this] { openPage(EtaxPage::LinkedDocuments); }));
  buttons->addWidget(
      addButton(page, "BitBtnSalesBox", QStringLiteral("매출보관함[F7]"), [this] { openPage(EtaxPage::SalesBox); }));
  buttons->addWidget(addButton(page, "BitBtnState", QStringLiteral("상태확인[F8]"), [this] { CheckInvoiceStates(); }));
  buttons->addStretch();
  QPushButton* close = addButton(page, "BitBtnClose", QStringLiteral("닫기[Esc]"), [this] { this->close(); });
  buttons->addWidget(close);

  // The rows of the selection that wait in a state to send but are no
  // send target, each with its reason.
  m_setAside = new QListWidget(page);
  m_setAside->setObjectName(QStringLiteral("ListSetAside"));
  m_setAside->setFocusPolicy(Qt::NoFocus);
  m_setAside->setMaximumHeight(fontMetrics().height() * 5);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addWidget(m_grid, 1);
  layout->addWidget(addLabel(page, "LabelSetAside", QStringLiteral("전송하지 않는 자료")));
  layout->addWidget(m_setAside);
  layout->addLayout(buttons);
  return page;
}

QWidget* TFormSLTaxBaro::buildOptionsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // The key serves twice: "CheckBox" plus the key is the object name, and the bare key finds the
  // box in m_options. writeOptions looks up these same three keys and uses the pointer untested,
  // so both places must change together.
  const auto option = [&](const char* key, const QString& caption) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QStringLiteral("CheckBox") + QString::fromLatin1(key));
    m_options.insert(QString::fromLatin1(key), box);
    layout->addWidget(box);
  };
  option("ETC1", QStringLiteral("1. 기타사항1을 전자세금계산서의 비고란에 인쇄합니다"));
  option("ETC2", QStringLiteral("2. 기타사항2를 전자세금계산서의 비고란에 인쇄합니다"));
  option("FILE", QStringLiteral("3.거래명세서를 첨부하여 전자세금계산서를 전송합니다"));
  layout->addStretch();
  return page;
}

// --- Opening and closing ------------------------------------------------------------

void TFormSLTaxBaro::showFor(const TSGSet& settings, const TaxBookSelection& selection) {
  // Stored before anything else, because the refilter below, and open() when the window was
  // closed, build their queries from these members.
  m_settings = settings;
  m_selection = selection;
  m_link->setTaxSettings(settings);
  if (m_open) {
    runShowingFailure([this] { FilterSendTargets(); });
  }
  // Asked for again while open behind the book, it comes to the front.
  showInFront(this);
}

// Show events can arrive again while the window is open, for instance after it was minimised, so
// m_open keeps open() to one run per opening. When open() fails, the close is queued to run after
// this event has been handled.
void TFormSLTaxBaro::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_open) return;
  if (!runShowingFailure([this] { open(); })) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The order of steps is fixed: the FILE test needs the loaded settings, and FilterSendTargets
// needs the opened table with its tag, since it hands the table's folder, name and order to the
// model.
void TFormSLTaxBaro::open() {
  setFormColor(this, xColor());
  setGridTitleColor(m_grid, xColor());
  m_dataFolder = xDataPath();
  LoadEtaxSettings();
  if (m_link->settings().FILE == u"Y") {
    // A template that can't be read only brings a message; the window still opens.
    const QString path = printFormFile(m_dataFolder, shippedTemplateFolder(), kTemplateName);
    if (!readTemplateLines(path, kTemplateHighest))
      xShowMsg(QStringLiteral("거래명세서 양식이 누락되었습니다:  ") + QDir::toNativeSeparators(path));
  }
  QDir().mkpath(QDir(programFolder()).filePath(QStringLiteral("DOC")));
  xOpenSLTAX(m_dataFolder, *m_table, true, false);
  selectTag(*m_table, QStringLiteral("SLTAX01"));
  m_model->setColumns(markFreeColumns(targetColumns()));
  fitTaxAmountColumns(m_grid);
  // Set before the first filtering on purpose: should that fail, the queued close finds m_open
  // true and closes the model and table again. A failure above this line leaves it false, and
  // closeEvent skips that block.
  m_open = true;
  FilterSendTargets();
  {
    // After a close by the sixth tab, that tab is still current. Going back to 0 lets it be chosen
    // again, since currentChanged fires only on a change; the blocker keeps this move from
    // reaching pageChosen.
    const QSignalBlocker quiet(m_pages);
    m_pages->setCurrentIndex(0);
  }
  xLoadGridLayout(kEtaxLinkScreenLayoutKey, m_grid);
  xReadPosition(this, kEtaxLinkScreenLayoutKey, 190, 280);
}

// Each step has its own runShowingFailure, so one that fails doesn't keep the rest from running.
// The state check comes first because it refreshes the grid and needs the open model. After a
// failed open() only the position is saved and the book refreshed.
void TFormSLTaxBaro::closeEvent(QCloseEvent* event) {
  if (m_open) {
    if (m_link->settings().MODE == u"OK") runShowingFailure([this] { CheckInvoiceStates(); });
    runShowingFailure([this] { writeOptions(); });
    m_open = false;
    // Saved before the model closes, while the grid still has its columns and rows.
    runShowingFailure([this] { xSaveGridLayout(kEtaxLinkScreenLayoutKey, m_grid); });
    m_model->close();
    runShowingFailure([this] { m_table->close(); });
  }
  runShowingFailure([this] { xWritePosition(this, kEtaxLinkScreenLayoutKey); });
  QWidget::closeEvent(event);
  if (m_bookRefresh) runShowingFailure([this] { m_bookRefresh(true); });
}

// Compares two copies of the page as last filled, so only the three options can differ between
// them. Example: a stored FILE of "X" showed unticked, so opened gets "N" and the untouched box
// gives "N" too. Without that step the pair "X" and "N" would look like a change made by the user.
void TFormSLTaxBaro::writeOptions() {
  EtaxSettings page = m_memberOpened;
  const auto shown = [this](const char* key) {
    return m_options.value(QString::fromLatin1(key))->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
  };
  page.FILE = shown("FILE");
  page.ETC1 = shown("ETC1");
  page.ETC2 = shown("ETC2");
  // What the boxes showed when filled: a stored value other than "Y" showed
  // unticked.
  EtaxSettings opened = m_memberOpened;
  for (QString* value : {&opened.FILE, &opened.ETC1, &opened.ETC2})
    if (*value != u"Y") *value = QStringLiteral("N");
  saveEtaxOptions(m_dataFolder, page, opened);
}

void TFormSLTaxBaro::pageChosen(int index) {
  if (index == kClosePage) close();
}

// Keys arrive here only when the focused widget leaves them unhandled. The function keys go
// through the button's click, so a disabled button or a closed table stops them just as it stops
// the mouse.
void TFormSLTaxBaro::keyPressEvent(QKeyEvent* event) {
  const auto press = [this](const char* name) {
    if (QPushButton* pressed = button(QString::fromLatin1(name)); pressed && pressed->isEnabled()) pressed->click();
  };
  switch (event->key()) {
    case Qt::Key_F5:
      press("BitBtnSend");
      return;
    case Qt::Key_F6:
      press("BitBtnLinkBox");
      return;
    // The buttons name their keys: F7 and F8 press them too.
    case Qt::Key_F7:
      press("BitBtnSalesBox");
      return;
    case Qt::Key_F8:
      press("BitBtnState");
      return;
    case Qt::Key_Escape:
      close();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

// --- The send targets ----------------------------------------------------------------

void TFormSLTaxBaro::FilterSendTargets() {
  // The same query as in sendTargets, so the grid shows the rows a send would pick for this
  // selection.
  const QString query = sendTargetQuery(m_selection);
  // The document number's order; its column is the one painted yellow.
  if (m_model->isOpen())
    m_model->setFilter(query);
  else
    m_model->open(m_table->folder(), m_table->tableName(), m_table->order(), query);
  m_model->setOrderColumn(0);
  // Also replaces the result text that an earlier send left in this caption.
  label(QStringLiteral("LabelCaption"))->setText(QStringLiteral("전송대상은 다음과 같습니다"));
  label(QStringLiteral("LabelCount"))->setText(QString::number(m_model->rowCount()));
  selectGridRow(m_grid, 0);
  listSetAside();
}

// Keeps the row position, not the record. Example: with row 7 current and 5 rows left, min(7, 4)
// selects row 4; with no current row it starts at 0; an empty grid passes -1. The caption is left
// alone, so sendTargets can write its result there.
void TFormSLTaxBaro::refreshGrid() {
  const int row = m_grid->currentIndex().row();
  m_model->refresh();
  label(QStringLiteral("LabelCount"))->setText(QString::number(m_model->rowCount()));
  selectGridRow(m_grid, std::min(row < 0 ? 0 : row, m_model->rowCount() - 1));
  listSetAside();
}

// Rebuilt from the table at each call, with its own query next to that of the targets. The
// three-argument arg() fills all places at once, so a "%1" inside a company name stays as it is.
void TFormSLTaxBaro::listSetAside() {
  m_setAside->clear();
  for (const EtaxSetAside& row : setAsideRows(m_dataFolder, setAsideQuery(m_selection)))
    m_setAside->addItem(QStringLiteral("%1  %2  - %3").arg(row.number, row.company, row.reason));
  label(QStringLiteral("LabelSetAside"))
      ->setText(QStringLiteral("전송하지 않는 자료 (%1건)").arg(m_setAside->count()));
}

void TFormSLTaxBaro::sendTargets() {
  if (!xCanChange()) {
    xNoAdminMsg();
    return;
  }
  runOfferingSameService(m_dataFolder, [this](SameServiceOffer& offer) {
    const WaitCursor hourglass;
    EtaxSendCount count;
    QLabel* caption = label(QStringLiteral("LabelCaption"));
    try {
      // The count is passed by pointer as well as returned: when the call throws, the assignment
      // never happens, and the pointer is what carries the partial count to the handler below.
      count = sendEtaxRows(m_dataFolder, sendTargetQuery(m_selection), *m_link, QDate::currentDate(), &count);
    } catch (const Failure&) {
      // The rows sent before the failure stay sent: the grid shows them,
      // and the caption the run's count up to its stop.
      refreshGrid();
      caption->setText(etaxSendResultText(count));
      throw;
    }
    refreshGrid();
    caption->setText(etaxSendResultText(count));
    // One message: what the service held already, then what became of
    // each document the send sent, settled from an earlier send or passed over.
    QStringList said;
    if (!count.alreadyHeld.isEmpty())
      said.append(QStringLiteral("다음 문서는 전자세금계산서 서비스에 이미 등록되어 있어 다시 전송하지 않았습니다.\r\r") +
                  count.alreadyHeld.join(u'\r'));
    if (!count.documents.isEmpty()) said.append(count.documents.join(u'\r'));
    if (!said.isEmpty()) offer.show(said.join(QStringLiteral("\r\r")));
  });
}

// The grid and the book are refreshed only when the check ends without a failure. closeEvent calls
// this too, so the book may be refreshed twice during one close, first with false and then with
// true.
void TFormSLTaxBaro::CheckInvoiceStates() {
  runShowingFailure([this] {
    const WaitCursor hourglass;
    checkEtaxStates(m_dataFolder, *m_link, QDate::currentDate());
    refreshGrid();
    if (m_bookRefresh) m_bookRefresh(false);
  });
}

void TFormSLTaxBaro::markCurrentNotToIssue() {
  // Menu actions don't pass through addButton, so the test is made here.
  if (!m_open) return;
  if (!xCanChange()) {
    xNoAdminMsg();
    return;
  }
  runShowingFailure([this] {
    // Turns the grid row into a record number; with no current row it becomes 0, and the command
    // ends without a message.
    const qint64 recNo = m_grid->currentIndex().isValid() ? m_model->recNo(m_grid->currentIndex().row()) : 0;
    if (recNo <= 0) return;
    // A text that isn't empty is the reason for refusal. The rows are read again either way, and
    // FilterSendTargets then puts the cursor back on the first row.
    if (const QString refusal = markNotToIssue(m_dataFolder, recNo); !refusal.isEmpty()) xShowMsg(refusal);
    m_model->refresh();
    FilterSendTargets();
  });
}

// An empty SERVICE setting ends in a failure before any waiting starts. The service object is made
// for one call and holds a pointer to that wait's stop flag, so the callback must not keep the
// object or a copy beyond its return.
void TFormSLTaxBaro::awaitService(const QString& what, const std::function<void(const EtaxService&)>& call) {
  if (m_link->settings().SERVICE.isEmpty())
    throw Failure(Failure::Kind::NotFound, QString::fromUtf16(kNoEtaxServiceText));
  awaitPeer(what, [&](const net::StopFlag& stop) {
    EtaxService service = m_link->service();
    service.setStop(&stop);
    call(service);
  });
}
