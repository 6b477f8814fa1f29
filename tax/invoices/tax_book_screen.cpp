/*
 * Shows the document table in a grid and runs the commands of its buttons, keys and pop-up menu.
 * The constructor builds grid, commands and menu once; openTables then supplies the cursors, data
 * folder and settings the commands share. Commands on a single document act on the row under the
 * header cursor, which is also the row the refusals and the delete read. Receivers arrive through
 * setServices after construction, so whether a command is enabled is worked out from m_services
 * when asked, not when the buttons are built.
 */
#include "tax/invoices/tax_book_screen.h"

#include "foundation/audit/audit_log.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "tax/identity/office_identity.h"
#include "tax/invoices/tax_book_conditions.h"
#include "tax/invoices/tax_book_receivers.h"
#include "tax/invoices/tax_book_rows.h"
#include "tax/invoices/tax_columns.h"
#include "tax/invoices/tax_grid_widths.h"
#include "tax/invoices/tax_item_screen.h"
#include "tax/invoices/tax_scope_dialogs.h"
#include "tax/invoices/tax_search_dialogs.h"
#include "tax/invoices/tax_settings_dialog.h"
#include "tax/invoices/tax_text_dialog.h"

#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {

const QString kTaxBookScreenLayoutKey = QStringLiteral("SLTaxMain9");
const QString kTaxBookScreenMarkField = QStringLiteral("SLTAX99");
const QString kStateField = QStringLiteral("SLTAX29");
const QString kIssued = QStringLiteral("발행완료");
const QString kEmptyMessage = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
const QColor kPendingText(0, 0, 255);          // blue: not yet issued
const QColor kPendingSelected(0x80, 0xFF, 0xFF);  // light cyan on the selection

}  // namespace

TFormSLTaxMain::TFormSLTaxMain(QWidget* parent)
    : RegisterScreen(kTaxBookScreenLayoutKey, kTaxBookScreenMarkField, 130, 12, parent),
      m_lines(std::make_unique<dbf::Table>()),
      m_audit(std::make_unique<dbf::Table>()) {
  setObjectName(QStringLiteral("TFormSLTaxMain"));
  setWindowTitle(QStringLiteral(" 세금계산서/거래명세서 관리"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  buildGrid();
  buildCommands();
  buildMenu();
}

TFormSLTaxMain::~TFormSLTaxMain() = default;

void TFormSLTaxMain::buildGrid() {
  using dbf::GridColumn;
  const auto text = [](const char* field, const char* title) {
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(title));
  };
  const auto centred = [](const char* field, const char* title) {
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(title), Qt::AlignCenter);
  };
  const auto amount = taxAmountColumn;
  // The position of SLTAX29 here is also used by number in the colouring below: with the mark
  // column at 0 it is column 3, so a column inserted before it has to be matched there.
  setColumns({markColumn(),         text("SLTAX01", "영수증번호"), text("SLTAX02", "발행일자"),
              centred("SLTAX29", "발행상태"), text("SLTAX27", "전송결과"), centred("SLTAX21", " 발행"),
              text("SLTAX03", "업체번호"),    text("SLTAX04", "사업자번호"), text("SLTAX05", "업체상호"),
              amount("SLTAX13", "공급가"),    amount("SLTAX14", "부가세"),   amount("SLTAX15", "합계금액"),
              centred("SLTAX23", "결제"),     amount("SLTAX16", "이전미수"), amount("SLTAX17", "입금금액"),
              amount("SLTAX18", "결제잔액"),  text("SLTAX09", "업태"),       text("SLTAX10", "종목"),
              text("SLTAX08", "주소2"),       text("SLTAX07", "주소1"),      text("SLTAX19", "기타사항1"),
              text("SLTAX20", "기타사항2"),   text("SLTAX06", "대표자명"),   text("SLTAX24", "담당자명"),
              text("SLTAX25", "휴대폰"),      text("SLTAX26", "이메일"),     text("SLTAX28", "연동문서번호"),
              text("SLTAX34", "종사업장")},
             1);
  fitTaxAmountColumns(grid());
  // Documents not yet issued at the e-tax service are written in blue.
  const int stateColumn = 3;
  // Decides per cell from the state of its row: an issued row returns nothing and sets no colours
  // of its own, the current row gets cyan text on the highlight, and other rows get blue text. A
  // blank or unknown state counts as not issued.
  setCellColours([this, stateColumn](const QModelIndex& cell) -> std::optional<CellColours> {
    if (cell.sibling(cell.row(), stateColumn).data().toString().trimmed() == kIssued) return std::nullopt;
    if (grid()->currentIndex().row() == cell.row())
      return CellColours{grid()->palette().color(QPalette::Highlight), kPendingSelected};
    // The column of the order keeps its colour.
    return CellColours{model()->index(cell.row(), cell.column()).data(Qt::BackgroundRole).value<QColor>(),
                       kPendingText};
  });
  setDoubleClickKey(Qt::Key_F3);
}

void TFormSLTaxMain::buildCommands() {
  addToNavigation(new QLabel(QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"), this));
  const auto run = [this](void (TFormSLTaxMain::*command)()) { return [this, command] { (this->*command)(); }; };
  // True while the receiver is set and the optional right is granted. The receiver is captured by
  // reference: it is empty when the constructor runs and filled by setServices later, so a copy
  // would stay empty for good.
  const auto with = [](const auto& receiver, std::function<bool()> right = {}) {
    return [&receiver, right] { return bool(receiver) && (!right || right()); };
  };
  addCommandRow({
      {Qt::Key_F2, "BitBtnAdd", QStringLiteral("신규입력[F2]"), xCanAdd, run(&TFormSLTaxMain::newDocument)},
      {Qt::Key_F3, "BitBtnEdit", QStringLiteral("자료수정[F3]"), [this] { return xCanChange() && !empty(); },
       run(&TFormSLTaxMain::modifyDocument)},
      {Qt::Key_F5, "BitBtnSeek", QStringLiteral("자료검색[F5]"), {}, run(&TFormSLTaxMain::seekDocument)},
      {Qt::Key_F6, "BitBtnSrt", QStringLiteral("정렬순서[F6]"), {}, run(&TFormSLTaxMain::chooseOrder)},
      {Qt::Key_F7, "BitBtnPrtTax", QStringLiteral("세금계산서 인쇄[F7]"), with(m_services.printInvoices, xCanPrint),
       run(&TFormSLTaxMain::printInvoices)},
      {Qt::Key_F8, "BitBtnPrtDeal", QStringLiteral("거래명세서 인쇄[F8]"),
       with(m_services.printStatements, xCanPrint), run(&TFormSLTaxMain::printStatements)},
      {Qt::Key_F9, "BitBtnPrtDay", QStringLiteral("기간별 발행내역[F9]"), with(m_services.printReport, xCanPrint),
       run(&TFormSLTaxMain::reportByPeriod)},
      {Qt::Key_F10, "BitBtnPrtComp", QStringLiteral("업체별 발행내역[F10]"), with(m_services.printReport, xCanPrint),
       run(&TFormSLTaxMain::reportByCompany)},
      {Qt::Key_F11, "BitBtnScope", QStringLiteral("범위설정[F11]"), {}, run(&TFormSLTaxMain::chooseRange)},
      {Qt::Key_F12, "BitBtnScopeClear", QStringLiteral("전체자료[F12]"), {}, run(&TFormSLTaxMain::showAllDocuments)},
  });
  addCommandRow({
      {0, "BitBtnSet", QStringLiteral("환경설정"), {}, run(&TFormSLTaxMain::editSettings)},
      {0, "BitBtnBaro", QStringLiteral("전자세금계산서"), with(m_services.showLink), run(&TFormSLTaxMain::showLink)},
      {0, "BitBtnPri", QStringLiteral("개별발행이력"), [this] { return bool(m_services.showHistory) && !empty(); },
       run(&TFormSLTaxMain::showHistory)},
      {0, nullptr, {}, {}, {}},
      {Qt::Key_Escape, "BitBtnClose", QStringLiteral("완료[Esc]"), {}, [this] { reject(); }},
  });
}

void TFormSLTaxMain::buildMenu() {
  m_menu = new QMenu(grid());
  m_cancelLink = m_menu->addAction(QStringLiteral("&1. 연동취소 - 현재위치의 자료를 연동취소합니다 "), this,
                                   [this] { cancelLink(); });
  m_cancelByKey = m_menu->addAction(QStringLiteral("&2. 연동취소 - 화면에 없는 연동문서를 연동취소합니다"), this,
                                    [this] { cancelLinkByKey(); });
  m_delete = m_menu->addAction(QStringLiteral("&3. 현재위치삭제 - 현재위치의 세금계산서 자료를 삭제합니다"), this,
                               [this] { deleteDocument(); });
  m_delete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  m_delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // A shortcut works only through a widget that holds the action and can be active, and the pop-up
  // menu is normally closed. Added to the screen as well, Ctrl+D fires while the focus is on the
  // screen or a widget inside it.
  addAction(m_delete);
  m_renumber = m_menu->addAction(QStringLiteral("&4. 문서번호정리 - 세금계산서 문서번호를 새로 부여합니다"), this,
                                 [this] { renumber(); });
  addGridMenuEntries(m_menu, grid(), kTaxBookScreenLayoutKey);
  m_menu->addAction(QStringLiteral("&7. 도움말 - 세금계산서/거래명세서에 대한 도움말을 제공합니다"), this,
                    [] { xOpenHelpPage(QStringLiteral("u_cow102"), QStringLiteral("u")); });
  setGridMenu(m_menu, [this] { enableMenu(); });
}

// Entries that need a receiver or change the book also need open tables. The methods behind them
// test their receiver or right again, as they are public and can be called without the menu.
void TFormSLTaxMain::enableMenu() {
  m_cancelLink->setEnabled(isOpen() && bool(m_services.cancelLink) && xCanChange());
  m_cancelByKey->setEnabled(isOpen() && bool(m_services.cancelLink));
  m_delete->setEnabled(isOpen() && xCanDelete());
  m_renumber->setEnabled(isOpen() && bool(m_services.renumber) && xCanChange());
}

// --- Tables ------------------------------------------------------------------------

void TFormSLTaxMain::openTables() {
  m_dataFolder = xDataPath();
  xOpenSLEVENT(m_dataFolder, *m_audit, true, false);
  xOpenSLTAX(m_dataFolder, documents(), true, false);
  xOpenSLTAXB(m_dataFolder, *m_lines, true, false);
  m_lines->setOrder(m_lines->orderOf(u"SLTAXB01"));
  LoadTaxSettings();
}

// Each of the screen's own two tables is tested first, so closing also works after an opening that
// stopped halfway.
void TFormSLTaxMain::closeTables() {
  RegisterScreen::closeTables();
  if (m_lines->isOpen()) m_lines->close();
  if (m_audit->isOpen()) m_audit->close();
}

QString TFormSLTaxMain::counterText() {
  if (selection().query().isEmpty()) return RegisterScreen::counterText();
  return QString::number(model()->rowCount());
}

// The leading :: picks the free function; the bare name would find this method.
void TFormSLTaxMain::LoadTaxSettings() { m_settings = ::LoadTaxSettings(); }

// The command itself is empty; reading the rows again is left to what runCommand does around it.
void TFormSLTaxMain::RefreshBook() { runCommand([] {}); }

TaxBookSelection TFormSLTaxMain::bookSelection() const {
  return {selection().mark(), selection().markedCount(), selection().query(), selection().queryCount()};
}

bool TFormSLTaxMain::empty() { return !documents().isOpen() || documents().eof(); }

void TFormSLTaxMain::runAndEnable(const std::function<void()>& command) {
  // The buttons are judged after the command, as it can add the first document or delete the last.
  runCommand(command);
  enableCommands();
}

// --- Commands ----------------------------------------------------------------------

void TFormSLTaxMain::editDocument(const QString& mode) {
  runAndEnable([&] {
    // Modifying needs a current document; a new one can be entered into an empty book.
    if (mode == TFormSLTaxItem::kModify && empty()) return;
    // The refusal stops only a modification, so an issued document under the cursor does not block
    // entering a new one.
    if (const QString refusal = taxEditRefusal(documents()); mode == TFormSLTaxItem::kModify && !refusal.isEmpty()) {
      xShowMsg(refusal);
      return;
    }
    TFormSLTaxItem entry(this);
    entry.Mode = mode;
    // The entry screen works on the book's own cursors, lent as raw pointers, so both tables have
    // to stay open until exec returns.
    entry.Headers = &documents();
    entry.Lines = m_lines.get();
    entry.Settings = m_settings;
    entry.BusinessLookup = BusinessLookup;
    entry.RenumberHook = RenumberHook;
    entry.exec();
  });
}

void TFormSLTaxMain::newDocument() { editDocument(TFormSLTaxItem::kNew); }
void TFormSLTaxMain::modifyDocument() { editDocument(TFormSLTaxItem::kModify); }

void TFormSLTaxMain::seekDocument() {
  runCommand([this] {
    TFormSLTaxSeek seek(this);
    seek.RangeRows = selection().queryCount();
    seek.RangeCondition = selection().query();
    // Only an accepted search with a record number moves the cursor; a cancel or no hit leaves the
    // current row as it was.
    if (seek.exec() == QDialog::Accepted && seek.ChosenRecNo > 0) documents().go(seek.ChosenRecNo);
  });
}

void TFormSLTaxMain::chooseOrder() { chooseOrderWith<TFormSLTaxSort>(); }

// The print sees the marked rows within the range when any is marked and
// in view, else the current document alone.
void TFormSLTaxMain::print(const std::function<void(QWidget*, const TaxPrintRequest&)>& receiver) {
  if (!receiver) return;
  runOnSelection([&] {
    TaxPrintRequest request;
    request.headers = &documents();
    request.lines = m_lines.get();
    // A filter still equal to the range's query means the view was not narrowed to marks, for
    // instance when 3 rows are marked but none lies in the range; the request then covers the
    // current document alone.
    request.marked = selection().markedCount() > 0 && documents().filter() != selection().query();
    // Counted through the filter, not taken from the mark count: 5 marked rows of which 2 lie in
    // the range give 2.
    request.count = request.marked ? int(documents().visibleCount()) : 1;
    request.settings = m_settings;
    receiver(this, request);
  });
}

void TFormSLTaxMain::printInvoices() { print(m_services.printInvoices); }
void TFormSLTaxMain::printStatements() { print(m_services.printStatements); }

void TFormSLTaxMain::report(bool byCompany) {
  if (!m_services.printReport) return;
  runCommand([&] {
    TFormSLScope43 scope(this);
    scope.DetailAllowed = !byCompany;
    if (byCompany && !documents().eof()) {
      scope.PresetBusinessNo = documents().text(u"SLTAX04");
      scope.PresetName = documents().text(u"SLTAX05").trimmed();
    }
    scope.exec();
    // The dialog's result code is not looked at: a date mode of 0 is what ends the command without
    // a list.
    if (scope.DateMode == 0) return;
    const TaxReportFilter filter = taxReportFilter(
        {{scope.DateMode, scope.FromDate, scope.ToDate}, scope.CompanyMode, scope.CompanyText, scope.IssueScope},
        byCompany);
    TaxReportRequest request;
    request.title = filter.title;
    request.officeName = readOfficeIdentity(m_dataFolder).values.value(QStringLiteral("COMP"));
    request.rowFilter = filter.filter;
    request.rowOrder = documents().order();
    // Item lines need both the period list and detail mode 2; the company list goes without them
    // whatever the dialog holds.
    request.withItems = !byCompany && scope.DetailMode == 2;
    request.byCompany = byCompany;
    m_services.printReport(this, request);
  });
}

void TFormSLTaxMain::reportByPeriod() { report(false); }
void TFormSLTaxMain::reportByCompany() { report(true); }

void TFormSLTaxMain::chooseRange() {
  runAndEnable([this] {
    TFormSLScope45 scope(this);
    if (scope.exec() != QDialog::Accepted) return;
    // Redraws the screen now, because the filtering and counting that follow keep the event loop
    // waiting until they are done.
    repaint();
    const QString condition =
        taxRangeCondition({scope.DateMode, scope.FromDate, scope.ToDate}, scope.SendScope);
    const WaitCursor hourglass;
    // The filter has to be set before the query is stored, since the count kept with the query is
    // taken from the rows visible through it.
    documents().setFilter(condition);
    selection().setQuery(condition, int(documents().visibleCount()));
    documents().goBottom();
  });
}

void TFormSLTaxMain::showAllDocuments() {
  showAllRows();
  enableCommands();
}

void TFormSLTaxMain::editSettings() {
  runCommand([this] {
    TFormSLTaxSet settings(this);
    if (settings.exec() == 1) LoadTaxSettings();
  });
}

void TFormSLTaxMain::showLink() {
  if (!m_services.showLink || !isOpen()) return;
  runShowingFailure([this] { m_services.showLink(m_settings, bookSelection()); });
}

void TFormSLTaxMain::showHistory() {
  if (!m_services.showHistory || empty()) return;
  runShowingFailure(
      [this] { m_services.showHistory(documents().text(u"SLTAX05"), documents().text(u"SLTAX04")); });
}

void TFormSLTaxMain::cancelLink() {
  if (!m_services.cancelLink || !xCanChange()) return;
  runCommand([this] {
    // Judged on the current row inside the command; any state but "연동완료", such as "수정예정" or
    // "발행완료", ends here without calling the service.
    if (empty() || documents().text(kStateField).trimmed() != QStringView(kTaxLinkedState)) {
      xShowMsg(QStringLiteral("연동완료인 자료에 한해서 승인취소가 가능합니다"));
      return;
    }
    // The call can settle earlier requests and may leave the header cursor elsewhere, so the
    // record is remembered and restored; otherwise the outcome could be written to another
    // document.
    const qint64 recNo = documents().recNo();
    const TaxLinkCancelResult result = m_services.cancelLink(m_dataFolder, documents().text(u"SLTAX28").trimmed());
    documents().go(recNo);
    // A withdrawal refused before it went is no answer of the service: the
    // row keeps its result and date, and the refusal is shown whole.
    if (!result.refused) recordTaxLinkCancel(documents(), result.ok, result.resultText);
    QStringList said = result.settled;
    if (result.refused) said.prepend(QStringLiteral("연동취소 실패 : ") + result.resultText);
    // An answer of the service with nothing settled gives no message: the row itself shows it in
    // SLTAX27, and in SLTAX29 after a success. A refusal always gives one, put in front of the
    // settled requests.
    if (!said.isEmpty()) xShowMsg(said.join(QStringLiteral("\r\r")));
  });
}

void TFormSLTaxMain::cancelLinkByKey() {
  if (!m_services.cancelLink) return;
  runCommand([this] {
    TFormSLStatGet input(this);
    input.Title = QStringLiteral("전자세금계산서");
    input.Prompt = QStringLiteral(" 연동취소할 연동문서번호를 입력하세요");
    if (input.exec() != 1) return;
    // The typed number need not belong to a document of the book, so the result is only shown and
    // no header row is written here.
    const TaxLinkCancelResult result = m_services.cancelLink(m_dataFolder, input.Result.trimmed());
    xShowMsg((result.ok ? QStringLiteral("정상적으로 연동취소 되었습니다")
                        : QStringLiteral("연동취소 실패 : ") + result.resultText) +
             (result.settled.isEmpty() ? QString() : QStringLiteral("\r\r") + result.settled.join(u'\r')));
  });
}

void TFormSLTaxMain::deleteDocument() {
  // Direct calls arrive here as well, so the right is tested again and not left to the state of
  // the menu entry.
  if (!xCanDelete()) return;
  runAndEnable([this] {
    if (empty() || model()->rowCount() == 0) {
      xShowMsg(kEmptyMessage);
      return;
    }
    // Asked before the confirmation; deleteTaxDocument relies on this answer being empty and does
    // not ask again.
    if (const QString refusal = taxDeleteRefusal(documents()); !refusal.isEmpty()) {
      xShowMsg(refusal);
      return;
    }
    if (!xAsk(QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 문서정보와 품목리스트 모두 삭제됩니다.")))
      return;
    const WaitCursor hourglass;
    deleteTaxDocument(documents(), *m_lines, *m_audit);
    // Has to follow the delete, which works on the header row under the cursor and does not itself
    // choose another one.
    leaveDeletedRow();
  });
}

void TFormSLTaxMain::renumber() {
  if (!m_services.renumber || !xCanChange()) return;
  runCommand([this] { m_services.renumber(this, documents(), *m_lines, RenumberHook); });
}

TFormSLTaxMain* createTaxBook(QWidget* owner) {
  auto* book = new TFormSLTaxMain(owner);
  TaxBookServices services;
  addTaxBookPrintReceivers(services);
  // Replaces the whole set, so a host that adds receivers later has to start from services() or it
  // loses those added here. The buttons notice the change because their conditions refer to
  // m_services itself.
  book->setServices(std::move(services));
  return book;
}
