/*
 * Runs the company register window: a grid over the company table with commands on the current row
 * or on the working selection. The constructor builds columns, menu and buttons before tables are
 * open or services set, so their enabled states are callbacks evaluated later. Commands go through
 * base-class wrappers such as runCommand and runOnSelection, and they share one table cursor with
 * the grid, so a seek shows its result by moving that cursor. Printing, labels, SMS and mail
 * receive the same cursor, while m_events serves the audit entry and renumbering.
 */
#include "companies/register/company_register_screen.h"

#include "foundation/audit/audit_log.h"
#include "office/callbacks/group_handovers.h"
#include "office/callbacks/label_handover.h"
#include "office/callbacks/mail_handover.h"
#include "office/callbacks/sms_handover.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "foundation/excel/export_rows.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "companies/company/company_screen.h"
#include "companies/prints/company_card_report.h"
#include "companies/prints/company_roster_report.h"
#include "companies/prints/roster_form_dialog.h"
#include "placement/records/write_guards.h"
#include "companies/register/company_export_fields.h"
#include "companies/register/company_importer.h"
#include "companies/register/company_renumbering.h"
#include "companies/register/company_scope_dialog.h"
#include "companies/register/memo_scan_screen.h"
#include "companies/search/company_seek_dialog.h"
#include "companies/search/company_sort_dialog.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {

// One key ties together the base class's stored layout, the grid menu entries and the export;
// changing it abandons the layout users have saved.
const QString kLayoutKey = QStringLiteral("CorpRepx1");
const QString kCompanyScreenInUseMessage = QStringLiteral(
    "{ 업체관리-업체자료 고객관리 } 창에서 하던 작업을 마무리 하시고\r\r창을 닫으셔야 합니다. "
    "창이 닫힌 상태에서만 이 기능을 지원합니다.");
const QString kMarkField = QStringLiteral("SLM99");
const QString kNumberField = QStringLiteral("SLM05");
constexpr quint32 kThirteenthColumn = 0xDAEBFA;  // light blue, whatever field it shows

// Shows the mailing flag as a word. Blanks around the value are ignored, so " 2" gives "본사"; an
// empty field or any other text gives "오류", which makes an unset flag visible in the grid.
QString mailingChoice(const QString& value) {
  const QString v = value.trimmed();
  if (v == u"0") return QStringLiteral("제외");
  if (v == u"1") return QStringLiteral("사업");
  if (v == u"2") return QStringLiteral("본사");
  if (v == u"3") return QStringLiteral("모두");
  return QStringLiteral("오류");
}


// Whether the user works on the company screen: it is open and was not
// brought to its company by a jump, so a jump must not take it over.
bool companyScreenInUse() {
  // The first visible company screen decides the answer; hidden ones are passed over, and with
  // none visible a jump is free to go ahead.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (const auto* screen = dynamic_cast<const TFormCorpMain*>(window); screen && screen->isVisible())
      return !screen->positionedByHost();
  return false;
}

}  // namespace

TFormCorpRep::TFormCorpRep(QWidget* parent)
    : RegisterScreen(kLayoutKey, kMarkField, 100, 2, parent), m_events(std::make_unique<dbf::Table>()) {
  setWindowTitle(QStringLiteral(" 업체자료 관리대장"));
  buildGrid();
  buildCommands();
}

// Defined here, where dbf::Table is a complete type, as the unique_ptr member needs for its
// deletion.
TFormCorpRep::~TFormCorpRep() = default;

void TFormCorpRep::buildGrid() {
  using dbf::GridColumn;
  const auto plain = [](const char* field, const char* title) {
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(title));
  };
  // Titles are not unique: two columns read "휴대폰번호" and two "기타사항(6)", so a column must be
  // identified by its field.
  QList<GridColumn> columns{
      markColumn(),
      GridColumn(QStringLiteral("SLM39"), QStringLiteral("우편"), Qt::AlignCenter, mailingChoice),
      GridColumn(QStringLiteral("SLM49"), QStringLiteral("문자"), Qt::AlignCenter,
                 [](const QString& flag) { return flag.trimmed() == u"0" ? QStringLiteral("제외") : QString(); }),
      GridColumn(kNumberField, QStringLiteral("관리번호"), Qt::AlignRight | Qt::AlignVCenter),
      plain("SLM01", "업 체 명"), plain("SLM04", "고객분류"), plain("SLC06", "CD"), plain("SLM07", "구분일자"),
      plain("SLC08", "대표자명"), plain("SLM13", "휴대폰번호"), plain("SLC18", "담당자명"), plain("SLC19", "담당직책"),
      plain("SLM12", "휴대폰번호"), plain("SLM21", "사업부"), plain("SLM22", "사업부(행정단위)"),
      plain("SLM23", "사업부(상세주소)"), plain("SLM27", "사업부(전화)"), plain("SLM29", "사업부(전화2)"),
      plain("SLM28", "사업부(팩스)"), plain("SLM31", "본사"), plain("SLM32", "본사(행정단위)"),
      plain("SLM33", "본사(상세주소)"), plain("SLM34", "본사(전화)"), plain("SLM36", "본사(전화2)"),
      plain("SLM35", "본사(팩스)"), plain("SLC09", "개업일자"), plain("SLC12", "년매출액"), plain("SLC13", "종업원수"),
      plain("SLC14", "비고-2"), plain("SLC15", "비고-3"), plain("SLM17", "D.M우편"), plain("SLC41", "기타-1"),
      plain("SLC42", "기타-3"), plain("SLC43", "기타-2"), plain("SLC44", "기타-4"), plain("SLC16", "기타사항(6)"),
      plain("SLC17", "기타사항(6)")};
  // Index 12 counts from the mark column at 0 and lands on SLM12, the second "휴대폰번호". A column
  // inserted before it moves the colour to another field.
  columns[12].background = kThirteenthColumn;
  setColumns(columns, 3);

  auto* menu = new QMenu(grid());
  menu->addAction(QStringLiteral("&1. 메모장검색 - 특정 단어가 들어간 메모장을 검색합니다"),
                                  this, [this] { searchMemos(); });
  QAction* exportAction =
      menu->addAction(QStringLiteral("&2. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), this,
                      [this] { exportSheet(); });
  QAction* importAction = menu->addAction(QStringLiteral("&3. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"), this,
                                          [this] { importSheet(); });
  addGridMenuEntries(menu, grid(), kLayoutKey);
  // The two actions are captured by value because the local pointers are gone when buildGrid
  // returns. Their state depends on the table being open and on the user's right, neither of which
  // can be settled at construction.
  setGridMenu(menu, [=, this] {
    exportAction->setEnabled(isOpen() && xCanChange());
    importAction->setEnabled(isOpen() && xCanChange());
  });
}

void TFormCorpRep::buildCommands() {
  addToNavigation(new QLabel(QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"), this));
  // Turns a member function into a callback without arguments; the member pointer is copied, as
  // the parameter does not outlive this call.
  const auto run = [this](void (TFormCorpRep::*command)()) { return [this, command] { (this->*command)(); }; };
  // The returned check refers to the member of m_services itself, not to a copy. setServices can
  // only run after the constructor, so a copy taken here would stay empty and its button would
  // stay disabled.
  const auto service = [](const auto& host) { return [&host] { return lentHandover(host) != nullptr; }; };
  addCommandRow({
      {Qt::Key_F2, "BitBtnSeq", QStringLiteral("관리번호변경[F2]"), xCanSUP, run(&TFormCorpRep::renumberOne)},
      {Qt::Key_F3, "BitBtnAuto", QStringLiteral("관리번호자동[F3]"), xCanSUP, run(&TFormCorpRep::renumberAll)},
      {Qt::Key_F4, "BitBtnDel", QStringLiteral(" 자료삭제[F4]"), xCanDelete, run(&TFormCorpRep::deleteCompany)},
      {Qt::Key_F5, "BitBtnSeek", QStringLiteral("자료검색[F5]"), {}, run(&TFormCorpRep::seekCompany)},
      {Qt::Key_F6, "BitBtnSrt", QStringLiteral("정렬순서[F6]"), {}, run(&TFormCorpRep::chooseOrder)},
      {Qt::Key_F7, "BitBtnInfo", QStringLiteral("고객정보[F7]"), [this] { return bool(m_services.showCompany); },
       run(&TFormCorpRep::showCompany)},
      {Qt::Key_F8, "BitBtnCard", QStringLiteral("업체카드[F8]"), xCanPrint, run(&TFormCorpRep::printCards)},
      {Qt::Key_F9, "BitBtnReport", QStringLiteral("관리대장[F9]"), xCanPrint, run(&TFormCorpRep::printRoster)},
      {Qt::Key_F11, "BitBtnScope", QStringLiteral("다중선택[F11]"), {}, run(&TFormCorpRep::chooseScope)},
      {Qt::Key_F12, "BitBtnScopeClear", QStringLiteral("전체자료[F12]"), {}, run(&TFormCorpRep::showAllCompanies)},
  });
  addCommandRow({
      {0, "BitBtnPrtDM", QStringLiteral("우편라벨(D.M)인쇄"), service(m_services.labels), run(&TFormCorpRep::printLabels)},
      {0, "BitBtnSMS", QStringLiteral("문자메시지(S M S)"), service(m_services.sms), run(&TFormCorpRep::sendSms)},
      {0, "BitBtnMail", QStringLiteral(" e-메일전송"), service(m_services.mail), run(&TFormCorpRep::sendMail)},
      {0, "BitBtnSet", QStringLiteral("환경설정"), xCanSUP, run(&TFormCorpRep::chooseRosterForm)},
      {0, nullptr, {}, {}, {}},
      {Qt::Key_Escape, "BitBtnClose", QStringLiteral("완료[Esc]"), {}, [this] { reject(); }},
  });
}

// --- Tables ------------------------------------------------------------------------

void TFormCorpRep::openTables() {
  // The folder is remembered so that a later renumbering works in the same folder the tables were
  // opened from, even if the setting changes meanwhile.
  m_dataFolder = xDataPath();
  xOpenSLEVENT(m_dataFolder, *m_events, false, false);
  xOpenSLC(m_dataFolder, companies(), false, false);
}

void TFormCorpRep::closeTables() {
  // The base class closes what it manages first; the event table belongs to this class and is
  // closed here, if it was opened.
  RegisterScreen::closeTables();
  if (m_events->isOpen()) m_events->close();
}

// --- Commands ----------------------------------------------------------------------------

void TFormCorpRep::renumberOne() { renumber(false); }
void TFormCorpRep::renumberAll() { renumber(true); }

// Both numbering commands meet here and differ only in all. The event table and the folder are
// passed on because CompanyRenumbering needs more than the grid's own table.
void TFormCorpRep::renumber(bool all) {
  renumberRows<CompanyRenumbering>(all, *m_events, kNumberField, m_dataFolder);
}

void TFormCorpRep::deleteCompany() {
  runCommand([this] {
    // Both tests are needed: the cursor may stand past the last record, or the grid may show no
    // rows under its filter.
    if (companies().eof() || model()->rowCount() == 0) {
      xShowMsg(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
      return;
    }
    if (!xAsk(QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객자료만 삭제되고 관련된\r"
                             "정보는 변동이 없습니다.")))
      return;
    // Created after the question is answered, so the wait cursor does not show over the message
    // box.
    const WaitCursor hourglass;
    // The audit row first, as every ledger's delete writes it: a deletion
    // that fails after it is still traced.
    xLogEvent(QStringLiteral("SLC"), QStringLiteral("삭제"), companies().text(kNumberField), QString(),
              *m_events);
    {
      // The lock is confined to this block and is released before the commit that follows.
      RowLock lock(companies());
      companies().deleteRecord();
    }
    companies().commit();
    leaveDeletedRow();
  });
}

// Searches in a dialog and moves the shared cursor to the hit. A cancelled dialog, or one accepted
// without a record number above 0, leaves the current row where it was.
void TFormCorpRep::seekCompany() {
  runCommand([this] {
    TFormCorpSeek seek(this);
    // The filter shown restricts the seek even when it admits no row.
    seek.UseQuery = selection().query().isEmpty() ? 0 : 1;
    // The same filter text goes along with the flag: with an empty query UseQuery is 0, otherwise
    // it is 1 and the search is restricted to the rows of that filter.
    seek.ExtraQuery = selection().query();
    if (seek.exec() == QDialog::Accepted && seek.FoundRecNo > 0) companies().go(seek.FoundRecNo);
  });
}

void TFormCorpRep::chooseOrder() { chooseOrderWith<TFormCorpSort>(); }

// Hands the current company's number to the host. It repeats the button's test for the service
// because a call can also come from elsewhere, and it stops at the end of the table, where there
// is no number to pass.
void TFormCorpRep::showCompany() {
  if (!isOpen() || !m_services.showCompany || companies().eof()) return;
  // A screen the user opened and is working in is not moved to another company; the user is asked
  // to close it. One that an earlier jump positioned may be reused.
  if (companyScreenInUse()) {
    xShowMsg(kCompanyScreenInUseMessage);
    return;
  }
  runShowingFailure([this] { m_services.showCompany(this, companies().text(kNumberField)); });
}

void TFormCorpRep::printCards() {
  runOnSelection([this] {
    TSLPrt21 card;
    card.DataSet = &companies();
    card.ScopeChoosable = true;
    // Marked companies preselect printing from the start, since the current row may lie in the
    // middle of the marked ones.
    card.FromStartOnly = markedCount() > 0;
    card.Print(QStringLiteral("업체카드 인쇄"));
  });
}

void TFormCorpRep::printRoster() {
  // The layout is read from the settings for each print, so a choice made in chooseRosterForm
  // applies to the next roster without reopening the register.
  runOnSelection([this] { printCompanyRoster(true, markedCount() > 0, companies()); });
}

void TFormCorpRep::chooseRosterForm() {
  TFormCorpRepForm form(this);
  // The result is not examined, because the dialog has stored the choice itself by the time exec
  // returns.
  form.exec();
}

void TFormCorpRep::chooseScope() {
  runCommand([this] {
    // An empty optional means no conditions were given, and the present selection stays. This
    // differs from an empty filter text, which would still be passed to selectByConditions.
    if (const std::optional<QString> filter = askScope<TFormCorpScope>()) selectByConditions(*filter);
  });
}

void TFormCorpRep::printLabels() {
  LabelHandover* labels = lentHandover(m_services.labels);
  if (!labels) return;
  LabelRequest request;
  request.DataSet = &companies();
  // Labels receive the mark filter as text beside the table, whereas SMS and mail below are told
  // through narrowedToSelection whether a selection applies.
  request.MarkFilter = selection().markFilter();
  // SLM39 holds the choice between the two address sets named below: 1 the business address, 2 the
  // head office, 3 both and 0 neither, as mailingChoice words it.
  request.AddrChoice = QStringLiteral("SLM39");
  request.WorkZip = QStringLiteral("SLM21");
  request.WorkAddr1 = QStringLiteral("SLM22");
  request.WorkAddr2 = QStringLiteral("SLM23");
  request.HomeZip = QStringLiteral("SLM31");
  request.HomeAddr1 = QStringLiteral("SLM32");
  request.HomeAddr2 = QStringLiteral("SLM33");
  request.KeyField = kNumberField;
  request.WorkComp = QStringLiteral("SLM01");
  request.WorkTitle = QStringLiteral("SLC19");
  request.RepField = QStringLiteral("SLC08");
  request.ContactField = QStringLiteral("SLC18");
  runCommand([&] { labels->PrintLabels(request); });
}

// Describes the company table to the SMS service by field names, so the service needs no knowledge
// of this ledger. The service is fetched at each call and may be absent, in which case nothing
// happens.
void TFormCorpRep::sendSms() {
  SmsHandover* sms = lentHandover(m_services.sms);
  if (!sms) return;
  TxSMS request;
  request.DataSet = &companies();
  // The field the grid shows as "문자", where "0" reads as excluded.
  request.FlagField = QStringLiteral("SLM49");
  request.KeyField = kNumberField;
  request.Name1 = QStringLiteral("SLC18");
  request.Phone1 = QStringLiteral("SLM13");
  request.Phone2 = QStringLiteral("SLM12");
  runCommand([&] { handOverGroupSms(*sms, request, narrowedToSelection()); });
}

void TFormCorpRep::sendMail() {
  MailHandover* mail = lentHandover(m_services.mail);
  if (!mail) return;
  MailRequest request;
  request.DataSet = &companies();
  // The recipient's name is the company name, not the contact person used for SMS.
  request.MailName = QStringLiteral("SLM01");
  request.MailAddr = QStringLiteral("SLM18");
  runCommand([&] { handOverGroupMail(*mail, request, narrowedToSelection()); });
}

void TFormCorpRep::exportSheet() {
  // The menu entry is disabled without this right, but the method is public and can be called
  // directly.
  if (!xCanChange()) return;
  exportSelection(companyExportFields(), kLayoutKey);
}

void TFormCorpRep::searchMemos() {
  // The search window is created on first use and then kept, with this window as its parent and
  // owner. Later calls bring the same window forward.
  if (!m_memoScan) m_memoScan = new TFormSLMemoScan(this);
  m_memoScan->Ledger = {xOpenSLC, QStringLiteral("SLC"),
                        {"SLM05", "SLM01", "SLC08", "SLM27", "SLM13", "SLM22", "SLM23"}};
  // Set again on each call, so a window created earlier follows services that were replaced since.
  m_memoScan->OnJump = m_services.showCompany;
  m_memoScan->show();
  m_memoScan->raise();
  m_memoScan->activateWindow();
}

// Two rights apply: xCanChange admits to the import at all, while xCanDelete only decides whether
// its emptying mode is offered. The importer borrows the register's own table object, which is why
// the grid has to let go of it first.
void TFormCorpRep::importSheet() {
  if (!xCanChange()) return;
  // The grid's cursor holds the table open shared; "init" empties it.
  withGridClosed([this] {
    TSLCimport import;
    import.Table = &companies();
    import.InitAllowed = xCanDelete();
    import.Run(this);
  });
}
