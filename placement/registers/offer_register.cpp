/*
 * Shows the job-offer ledger in a grid and ties the commands to it. The constructor builds columns
 * and buttons while no table is open; openTables then sets m_dataFolder and opens the events table
 * and the ledger, which the renumbering and delete commands need together. Single-row commands
 * work at the cursor of table(), while printing, labels, SMS and export work on the selection.
 * Labels, SMS and the offer screen are borrowed through m_services and looked up again at the
 * moment of use.
 */
#include "placement/registers/offer_register.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/audit/audit_log.h"
#include "placement/browse/sort_order_dialogs.h"
#include "office/callbacks/group_handovers.h"
#include "office/callbacks/label_handover.h"
#include "office/callbacks/sms_handover.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "foundation/excel/export_rows.h"
#include "placement/filters/scope_dialog.h"
#include "foundation/grids/grid_menu.h"
#include "placement/imports/ledger_importers.h"
#include "placement/placements/placement_views.h"
#include "placement/prints/offer_prints.h"
#include "placement/records/key_renaming.h"
#include "placement/records/ledger.h"
#include "placement/records/record_delete.h"
#include "placement/registers/offer_export_fields.h"
#include "placement/search/seek_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "placement/views/editor_windows.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QTableView>

namespace {

const QString kOfferRegisterLayoutKey = QStringLiteral("iKCliRep2");
const QString kOfferRegisterMarkField = QStringLiteral("SLM99");
const QString kOfferRegisterCodeField = QStringLiteral("ILY01");

// Only a stored "0" shows a word: "0 " gives "제외", while "1" or a blank gives an empty cell, so a
// flag nobody filled in does not read as excluded.
QString excludedWhenZero(const QString& flag) {
  return flag.trimmed() == u"0" ? QStringLiteral("제외") : QString();
}


}  // namespace

TFormIKCliRep::TFormIKCliRep(QWidget* parent)
    : RegisterScreen(kOfferRegisterLayoutKey, kOfferRegisterMarkField, 100, 2, parent), m_events(std::make_unique<dbf::Table>()) {
  setObjectName(QStringLiteral("TFormIKCliRep"));
  setWindowTitle(QStringLiteral(" 구인 관리대장"));
  buildGrid();
  buildCommands();
}

// Defined here, where table.h is included, because the unique_ptr in m_events needs the complete
// dbf::Table to delete it.
TFormIKCliRep::~TFormIKCliRep() = default;

void TFormIKCliRep::buildGrid() {
  using dbf::GridColumn;
  // Field names are plain ASCII but the titles hold Hangul, so the titles must be decoded as
  // UTF-8; fromLatin1 would turn each of their bytes into a character of its own.
  const auto plain = [](const char* field, const char* title) {
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(title));
  };
  setColumns({markColumn(),
              GridColumn(QStringLiteral("SLM39"), QStringLiteral("우편"), Qt::AlignCenter, excludedWhenZero),
              GridColumn(QStringLiteral("SLM49"), QStringLiteral("문자"), Qt::AlignCenter, excludedWhenZero),
              GridColumn(kOfferRegisterCodeField, QStringLiteral("관리번호"), Qt::AlignRight | Qt::AlignVCenter),
              plain("ILY02", "등록일자"), plain("ILY03", "구인자명"), plain("ILY16", "구인자관계"),
              plain("ILY15", "구인자휴대폰"), plain("ILY20", "구인경로"), plain("ILY07", "주민번호"),
              plain("ILY04", "성"), plain("ILY05", "나이"), plain("ILY06", "종교"), plain("ILY31", "우편 "),
              plain("ILY32", "주소(행정구역)"), plain("ILY33", "주소(상세주소)"), plain("ILY13", "전화번호 "),
              plain("ILY14", "팩스번호"), plain("ILY21", "교통편"), plain("SLM18", "이메일"),
              plain("ILY10", "비상전화"), plain("ILY09", "비상관계"), plain("ILY22", "기타"),
              plain("SLM04", "상태분류")},
             3);
  installGridMenu(grid(), kOfferRegisterLayoutKey);
}

void TFormIKCliRep::buildCommands() {
  // The member pointer is captured by value because the parameter is gone once run returns, while
  // the button calls the lambda much later.
  const auto run = [this](void (TFormIKCliRep::*command)()) { return [this, command] { (this->*command)(); }; };
  // The host is captured by reference on purpose: the buttons are built in the constructor, before
  // setServices fills m_services, and a copy taken now would stay empty. It must therefore be a
  // member that lives as long as the buttons, as labels and sms do.
  const auto printing = [](const auto& host) { return [&host] { return xCanPrint() && lentHandover(host); }; };
  addCommandRow({
      {Qt::Key_F2, "BitBtnSeq", QStringLiteral("관리번호변경[F2]"), xCanSUP, run(&TFormIKCliRep::changeCode)},
      {Qt::Key_F3, "BitBtnAuto", QStringLiteral("관리번호자동[F3]"), xCanSUP, run(&TFormIKCliRep::renumberFromHere)},
      {Qt::Key_F4, "BitBtnDel", QStringLiteral(" 자료삭제[F4]"), xCanDelete, run(&TFormIKCliRep::deleteOffer)},
      {Qt::Key_F5, "BitBtnSeek", QStringLiteral("자료찾기[F5]"), {}, run(&TFormIKCliRep::seekOffer)},
      {Qt::Key_F6, "BitBtnSrt", QStringLiteral("정렬순서[F6]"), {}, run(&TFormIKCliRep::chooseOrder)},
      {Qt::Key_F7, "BitBtnInfo", QStringLiteral("구인원장[F7]"), [this] { return bool(m_services.showOffer); },
       run(&TFormIKCliRep::showOffer)},
      {Qt::Key_F8, "BitBtnCard", QStringLiteral("원장인쇄[F8]"), xCanPrint, run(&TFormIKCliRep::printCards)},
      {Qt::Key_F9, "BitBtnReport", QStringLiteral("관리대장[F9]"), xCanPrint, run(&TFormIKCliRep::printRegister)},
      {Qt::Key_F11, "BitBtnScope", QStringLiteral("다중선택[F11]"), {}, run(&TFormIKCliRep::chooseScope)},
      {Qt::Key_F12, "BitBtnScopeClear", QStringLiteral("전체자료[F12]"), {}, [this] { showAllRows(); }},
  });
  addCommandRow({
      {0, "BitBtnPrtDM", QStringLiteral("우편라벨(D.M)인쇄"), printing(m_services.labels),
       run(&TFormIKCliRep::printLabels)},
      {0, "BitBtnSMS", QStringLiteral("문자메시지(S M S)"), printing(m_services.sms), run(&TFormIKCliRep::sendSms)},
      {0, "BitBtnExcel", QStringLiteral("엑셀로 저장하기"), xCanPrint, run(&TFormIKCliRep::exportSheet)},
      {0, "BitBtnImport", QStringLiteral("엑셀을 붙여넣기"), xCanDelete, run(&TFormIKCliRep::importSheet)},
      {0, nullptr, {}, {}, {}},
      {Qt::Key_Escape, "BitBtnClose", QStringLiteral("종료[Esc]"), {}, [this] { reject(); }},
  });
}

// --- Tables ------------------------------------------------------------------------

void TFormIKCliRep::openTables() {
  // Read once per opening, so that both tables and a later renumbering work in the same folder.
  m_dataFolder = xDataPath();
  xOpenSLEVENT(m_dataFolder, *m_events, true, false);
  xOpenILY(m_dataFolder, table(), true, false);
}

// Also fits an opening that failed early: the events table is closed only if it was really opened.
void TFormIKCliRep::closeTables() {
  RegisterScreen::closeTables();
  if (m_events->isOpen()) m_events->close();
}

// --- Commands ----------------------------------------------------------------------------

void TFormIKCliRep::changeCode() { renumber(false); }
void TFormIKCliRep::renumberFromHere() { renumber(true); }

// With all false only the current offer gets a new code; with true the renumbering runs on from
// it. The events table and the folder go along because other records carry the offer's code and
// have to follow it.
void TFormIKCliRep::renumber(bool all) {
  renumberRows<OfferKeyRenaming>(all, *m_events, kOfferRegisterCodeField, m_dataFolder);
}

void TFormIKCliRep::deleteOffer() {
  runCommand([this] {
    // Tested before the question is asked: past the end or in an empty grid there is no row a yes
    // could refer to.
    if (table().eof() || model()->rowCount() == 0) return;
    if (!xAsk(QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 개인신상과 관련된 모든 자료가 삭제됩니다")))
      return;
    // Created after the answer, so the question is not shown under an hourglass; it lasts until
    // the lambda ends.
    const WaitCursor hourglass;
    deleteLedgerRecord(jobOfferLedger(), table(), *m_events);
    leaveDeletedRow();
  });
}

void TFormIKCliRep::seekOffer() {
  runCommand([this] { seekAndGo(SeekJobOffer, selection().query(), table()); });
}

void TFormIKCliRep::chooseOrder() { chooseOrderWith<TFormIKCliSort>(); }

void TFormIKCliRep::showOffer() {
  // The button's own condition is not enough, since this method is public. The open test stands
  // first so that eof() is not asked of a closed table, and a row is required because its code is
  // what gets handed over.
  if (!isOpen() || !m_services.showOffer || table().eof()) return;
  if (!mayJumpTo(placement_views::kOfferScreen, kOfferScreenInUseMessage)) return;
  runShowingFailure([this] { m_services.showOffer(this, table().text(kOfferRegisterCodeField)); });
}

void TFormIKCliRep::printCards() {
  runOnSelection([this] {
    TIKPrt3D card;
    card.DataSet = &table();
    card.ScopeChoosable = true;
    // True only while something is marked; with no marks, when the job covers the rows shown, it
    // stays false.
    card.FromStartOnly = selection().markedCount() > 0;
    card.PrintCard(QStringLiteral("구인원장 인쇄"));
  });
}

void TFormIKCliRep::printRegister() {
  runOnSelection([this] {
    TIKPrt3B list;
    list.DataSet = &table();
    list.ScopeChoosable = true;
    list.PrintRegister(QStringLiteral("구인자 관리대장"));
  });
}

void TFormIKCliRep::chooseScope() {
  runCommand([this] {
    if (const std::optional<QString> filter = askScope<TFormIKCliScope>()) selectByConditions(*filter);
  });
}

// Asks for the handover again rather than relying on the button's state, and ends quietly when
// there is none. The request points at the live table and carries the mark filter as text, so no
// rows are copied here. SLM39 is the field whose "0" the grid shows as "제외" under "우편".
void TFormIKCliRep::printLabels() {
  LabelHandover* labels = lentHandover(m_services.labels);
  if (!labels) return;
  LabelRequest request;
  request.DataSet = &table();
  request.MarkFilter = selection().markFilter();
  request.AddrChoice = QStringLiteral("SLM39");
  request.WorkZip = QStringLiteral("ILY31");
  request.WorkAddr1 = QStringLiteral("ILY32");
  request.WorkAddr2 = QStringLiteral("ILY33");
  request.NameField = QStringLiteral("ILY03");
  request.WorkTitle = QStringLiteral("ILY16");
  request.KeyField = kOfferRegisterCodeField;
  runCommand([&] { labels->PrintLabels(request); });
}

// Unlike the label request this one has no mark filter; narrowedToSelection supplies the
// restriction instead. It is called inside runCommand, so a failure while narrowing ends the
// command just as a failure of the hand-over does. SLM49 is the flag behind the grid's "문자"
// column.
void TFormIKCliRep::sendSms() {
  SmsHandover* sms = lentHandover(m_services.sms);
  if (!sms) return;
  TxSMS request;
  request.DataSet = &table();
  request.KeyField = kOfferRegisterCodeField;
  request.FlagField = QStringLiteral("SLM49");
  request.Name1 = QStringLiteral("ILY09");
  request.Phone1 = QStringLiteral("ILY10");
  runCommand([&] { handOverGroupSms(*sms, request, narrowedToSelection()); });
}

// Tests the printing right again because the method can be called without its button.
void TFormIKCliRep::exportSheet() {
  if (!xCanPrint()) return;
  // No hourglass: the user works in the export dialog while it is open.
  exportSelection(offerExportFields(), kOfferRegisterLayoutKey);
}

void TFormIKCliRep::importSheet() {
  if (!xCanDelete()) return;
  // The grid's cursor holds the table open shared; "init" empties it.
  withGridClosed([this] {
    // The importer works through the form's own table object, so it may run only while the grid
    // has let go of that table.
    TiLYimport import;
    import.Table = &table();
    import.Run(this);
  });
}
