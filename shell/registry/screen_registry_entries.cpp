// The screens and dialogs of placeon, one entry each. A screen is wired by
// giving its entry a factory (and, when the main window configures it before
// showing it, a prepare step); until then its commands stay disabled.
#include "office/admin/server_settings_dialog.h"
#include "foundation/widgets/dialog_owner.h"
#include "office/admin/system_check_screen.h"
#include "office/agency/job_agency_openers.h"
#include "organiser/anniversaries/anniversary_list.h"
#include "organiser/cash_book/cash_book_screen.h"
#include "organiser/events/year_data_screen.h"
#include "organiser/money_books/money_book_screen.h"
#include "organiser/family/owner_family_dialogs.h"
#include "organiser/planner/year_planner_screen.h"
#include "organiser/front/front_log_screen.h"
#include "companies/attachments/record_picture_window.h"
#include "foundation/audit/event_viewer.h"
#include "office/backup/backup_dialog.h"
#include "foundation/journal/request_screen.h"
#include "office/backup/backup_restore_dialog.h"
#include "companies/company/company_screen.h"
#include "office/counsellors/counsellor_screen.h"
#include "placement/history/history_editor.h"
#include "placement/history/history_list.h"
#include "placement/ledger/agency_labels.h"
#include "office/lookup_tables/lookup_table_editor.h"
#include "placement/placements/placement_editor.h"
#include "placement/placements/placement_lists.h"
#include "companies/postcode/postcode_screen.h"
#include "companies/postcode/zip_code_lookup.h"
#include "companies/register/company_register_screen.h"
#include "placement/registers/offer_register.h"
#include "placement/registers/placement_register_screen.h"
#include "placement/registers/seeker_register_screen.h"
#include "placement/search/seek_routines.h"
#include "messaging/mail/mail_sender_screen.h"
#include "placement/offers/offer_screen.h"
#include "office/public_ip/public_ip_screen.h"
#include "placement/seekers/seeker_screen.h"
#include "shell/registry/screen_registry.h"
#include "tax/cash_receipts/cash_receipt_book_screen.h"
#include "cms/billing/bank_codes/bank_table_screen.h"
#include "cms/billing/cards/card_bill_auto_screen.h"
#include "cms/billing/deposits/virt_bill_auto_screen.h"
#include "cms/billing/collection/collection_screen.h"
#include "cms/billing/receipts/receipt_send_screen.h"
#include "cms/billing/collection/member_payments_screen.h"
#include "cms/billing/collection/payment_history_screen.h"
#include "cms/billing/deposits/deposit_screen.h"
#include "cms/billing/results/batch_result_screen.h"
#include "cms/members/approval/approval_screen.h"
#include "cms/members/approval/bank_picker.h"
#include "cms/members/member/member_account_lookup.h"
#include "cms/members/member/member_screen.h"
#include "cms/members/register/member_register_host.h"
#include "cms/members/register/member_register_screen.h"
#include "cms/billing/settings/cash_help_dialog.h"
#include "tax/etax/etax_link_wiring.h"
#include "tax/invoices/tax_book_screen.h"
#include "tax/invoices/tax_history.h"
#include "messaging/sms/components/namoonet_link.h"
#include "messaging/sms/components/surem_link.h"
#include "messaging/sms/msoft/msoft_link.h"
#include "messaging/sms/munjane/munjane_link.h"
#include "messaging/sms/settings/sms_settings_dialog.h"
#include "messaging/sms/sms_router.h"
#include "messaging/sms/sms_sender_factory.h"
#include "office/users/user_registry_dialog.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/tables/catalogue_open.h"
#include "shell/window/main_window.h"

#include <QCoreApplication>

namespace {

ScreenEntry planned(const char* className, const QString& caption) {
  return {QString::fromLatin1(className), caption};
}

// A screen created with the main window as owner.
template <typename Screen>
ScreenEntry ownedScreen(const char* className, const QString& caption) {
  return {QString::fromLatin1(className), caption, [](TFormMainIK& main) -> QWidget* { return new Screen(&main); }};
}

// A dialog created with the main window as owner, shown modally and freed.
template <typename Dialog>
DialogEntry ownedDialog(const char* className) {
  return {QString::fromLatin1(className), [](TFormMainIK& main) {
            Dialog dialog(&main);
            return dialog.exec();
          }};
}

// The CMS account-approval screen jumps to a customer through the main
// window (its request-row viewer is its own).
QWidget* createApprovalScreen(TFormMainIK& main) {
  auto* screen = new TFormSLCashBankQuery(&main);
  screen->JumpToRecord = main.recordCallbacks().jumpToRecordCallback();
  return screen;
}

// The collection settings pick their virtual-account bank in the bank
// picker.
int execCollectionSettings(TFormMainIK& main) {
  TFormSLCashHelp dialog(&main);
  dialog.chooseVirtualBank = [&dialog] { return pickCmsBank(&dialog, QStringLiteral("VIRT")); };
  return dialog.exec();
}

// The tax-invoice book's entry screen fetches a buyer through the main
// window's business quick search.
void prepareTaxBook(QWidget* screen, const QString&, TFormMainIK& main) {
  static_cast<TFormSLTaxMain*>(screen)->BusinessLookup = main.recordCallbacks().quickBusinessSearchCallback();
}

// The company screen opens its attachments, SMS and e-mail through the main
// window's hand-overs.
void prepareCompanyScreen(QWidget* screen, const QString&, TFormMainIK& main) {
  auto* companies = static_cast<TFormCorpMain*>(screen);
  companies->setAttachments(&main.recordAttachments());
  companies->setSmsHandover(main.smsHandover());
  companies->setMailHandover(main.mailHandover());
}

// The mail sender, which is also the main window's e-mail hand-over.
QWidget* createMailSender(TFormMainIK& main) {
  auto* sender = new TFormSLMailSend(&main);
  main.setMailHandover(sender);
  return sender;
}

// The menu's command: a list of the setup's mode ("N": empty).
void prepareMailSender(QWidget* screen, const QString& setup, TFormMainIK&) {
  auto* sender = static_cast<TFormSLMailSend*>(screen);
  sender->Mode = setup;
  sender->DataSet = nullptr;
  sender->MailName.clear();
  sender->MailAddr.clear();
}

// The anniversary list over the owners of the menu's setup: "offers" the
// job offers (whose anniversaries are keyed "Y" and "T"), otherwise the job
// seekers. A list showing the other owners closes first, so the show opens
// the tables of these.
void prepareAnniversaryList(QWidget* screen, const QString& setup, TFormMainIK& main) {
  auto* list = static_cast<TFormDMMake*>(screen);
  const bool offers = setup == u"offers";
  const QString tag = offers ? QStringLiteral("ILY01") : QStringLiteral("ILM01");
  if (list->isVisible() && list->MasterTag != tag) list->close();
  list->OpenMaster = offers ? xOpenILY : xOpenILM;
  list->MasterTag = tag;
  list->ReadLabel = offers ? ReadOfferLabel : ReadSeekerLabel;
  list->OwnerKinds = offers ? QStringLiteral("YT") : QStringLiteral("M");
  list->OnJump = main.recordCallbacks().jumpToRecordCallback();
  list->setSmsHandover(main.smsHandover());
  list->setLabelHandover(main.labelHandover());
}

// The consultation log picks its customers among the job seekers and jumps
// to them through the main window.
void prepareConsultationLog(QWidget* screen, const QString&, TFormMainIK& main) {
  auto* log = static_cast<TFormSLFront*>(screen);
  log->OnPickCustomer = SeekJobSeeker;
  log->OnJump = main.recordCallbacks().jumpToRecordCallback();
  log->setSmsHandover(main.smsHandover());
}

// A provider's SMS sender screen over its link, registered with the main
// window's SMS hand-over under the provider's numbers.
template <typename Link>
ScreenEntry smsSender(const char* className, const QString& caption, QStringList providerNos) {
  return {QString::fromLatin1(className), caption, [providerNos](TFormMainIK& main) -> QWidget* {
            return createSmsSender<Link>(&main, main.smsRouter(), providerNos);
          }};
}

// What the placement editors borrow from the main window: the address
// lookup (its dialogs over the editor), the SMS hand-over as the window
// holds it, and the record jump.
PlacementEditorServices placementEditorServices(TFormMainIK& main) {
  return {[](QWidget* owner) -> std::unique_ptr<PostcodeLookup> { return std::make_unique<ZipCodeLookup>(owner); },
          [&main] { return main.smsHandover(); }, main.recordCallbacks().jumpToRecordCallback()};
}

// The company register, with the main window's company jump and its SMS,
// label and mail hand-overs.
QWidget* createCompanyRegister(TFormMainIK& main) {
  auto* companies = new TFormCorpRep(&main);
  companies->setServices({[&main](QObject* sender, const QString& number) {
                            main.recordCallbacks().JumpToRecord(sender, QString(), number, QStringLiteral("C"),
                                                                QString(), QString());
                          },
                          [&main] { return main.smsHandover(); },
                          [&main]() -> LabelHandover* { return main.labelHandover(); },
                          [&main] { return main.mailHandover(); }});
  return companies;
}

// The placement register, whose editors borrow the main window's services
// and whose "구인자정보" shows the job-offer screen through the record jump.
QWidget* createPlacementRegister(TFormMainIK& main) {
  auto* placements = new TFormIKSerMain(&main);
  placements->setServices({placementEditorServices(main), [&main](QObject* sender, const QString& code) {
                             main.recordCallbacks().JumpToRecord(sender, QString(), code, QStringLiteral("Y"),
                                                                 QString(), QString());
                           }});
  return placements;
}

// The job-seeker register, with the main window's record jump, attachments
// and hand-overs.
QWidget* createSeekerRegister(TFormMainIK& main) {
  auto* seekers = new TFormIKSupRep(&main);
  seekers->setServices({.jumpToRecord = main.recordCallbacks().jumpToRecordCallback(),
                        .attachments = [&main] { return &main.recordAttachments(); },
                        .sms = [&main] { return main.smsHandover(); },
                        .labels = [&main]() -> LabelHandover* { return main.labelHandover(); },
                        .mail = [&main] { return main.mailHandover(); }});
  return seekers;
}

// The job-offer register, with the main window's offer jump and its SMS and
// label hand-overs.
QWidget* createOfferRegister(TFormMainIK& main) {
  auto* offers = new TFormIKCliRep(&main);
  offers->setServices({[&main](QObject* sender, const QString& code) {
                         main.recordCallbacks().JumpToRecord(sender, QString(), code, QStringLiteral("Y"), QString(),
                                                             QString());
                       },
                       [&main] { return main.smsHandover(); },
                       [&main]() -> LabelHandover* { return main.labelHandover(); }});
  return offers;
}

// A placement list, whose editors borrow the main window's services.
template <typename List>
ScreenEntry placementList(const char* className, const QString& caption) {
  return {QString::fromLatin1(className), caption, [](TFormMainIK& main) -> QWidget* {
            auto* list = new List(&main);
            list->setEditorServices(placementEditorServices(main));
            return list;
          }};
}

// The job-offer screen, with the main window's attachments, hand-overs and
// address lookup.
QWidget* createOfferScreen(TFormMainIK& main) {
  auto* screen = new TFormIKCliMain(&main);
  screen->setServices({.attachments = &main.recordAttachments(),
                       .sms = [&main] { return main.smsHandover(); },
                       .mail = [&main] { return main.mailHandover(); },
                       .family = &OrganiserFamily::instance(),
                       .postcode = [](QWidget* owner) -> std::unique_ptr<PostcodeLookup> {
                         return std::make_unique<ZipCodeLookup>(owner);
                       }});
  return screen;
}

// The CMS member screen sends its notices through the main window's SMS
// hand-over.
QWidget* createMemberScreen(TFormMainIK& main) {
  auto* screen = new TFormSLCashData(&main);
  screen->Sms = [&main] { return main.smsHandover(); };
  return screen;
}

// The CMS member register reaches the member and approval screens among the
// main window's; the host fields are set before each show.
QWidget* createMemberRegisterOf(TFormMainIK& main) {
  return createMemberRegister(
      &main, [&main](const QString& name) { return main.screens().screen(name); },
      [&main] { return main.smsHandover(); });
}

void prepareMemberRegister(QWidget* screen, const QString&, TFormMainIK& main) {
  setMemberRegisterHost(*static_cast<TFormSLCashGuestRep*>(screen), main.recordCallbacks());
}

// The collection screen jumps to a customer as to a job seeker (CMS
// customer numbers are job-seeker codes), finds addresses, members and the
// SMS sender through the main window.
void prepareCollectionScreen(QWidget* screen, const QString&, TFormMainIK& main) {
  auto* bills = static_cast<TFormSLCashBill*>(screen);
  bills->JumpToRecord = main.recordCallbacks().jumpToRecordCallback();
  bills->LookupSeekerAddress = main.recordCallbacks().lookupSeekerAddressCallback();
  bills->AccountLookup = [lookup = bills->LookupSeekerAddress](MemberAccountInfo& info) {
    return lookupMemberAccount(openerDataFolder(), lookup, info);
  };
  bills->Sms = [&main] { return main.smsHandover(); };
  bills->MemberScreen = [&main] {
    return dynamic_cast<TFormSLCashData*>(main.screens().screen(QStringLiteral("TFormSLCashData")));
  };
  bills->ShowPaymentHistory = [&main](const QString& tabCode) {
    auto* history = dynamic_cast<TFormSLCashAll*>(main.screens().screen(QStringLiteral("TFormSLCashAll")));
    if (!history) return;
    history->TabCode = tabCode;
    showAfresh(history);
  };
}

// The withdrawal result list opens the member screen among the main
// window's and sends its notices through the main window's SMS hand-over.
QWidget* createBatchResultList(TFormMainIK& main) {
  auto* list = new TFormSLCashBillShow(&main);
  list->MemberScreen = [&main] {
    return dynamic_cast<TFormSLCashData*>(main.screens().screen(QStringLiteral("TFormSLCashData")));
  };
  list->Sms = [&main] { return main.smsHandover(); };
  return list;
}

// Shows the CMS member screen on a job seeker, as its "자동이체CMS" asks.
void showSeekerMember(TFormMainIK& main, QWidget* seekers, const QString& code, const QString& name) {
  auto* screen = dynamic_cast<TFormSLCashData*>(main.screens().screen(QStringLiteral("TFormSLCashData")));
  if (!screen) return;
  // Nothing of the member a billing screen opened last stays behind.
  screen->OpenerForm = seekers;
  screen->CallerMethod.clear();
  screen->UniqueId.clear();
  screen->CustomerNo = code;
  screen->MemberName = name;
  for (QString* other : {&screen->CustomerInfo, &screen->ManagerName, &screen->Extra, &screen->Address1,
                         &screen->Address2, &screen->Mobile, &screen->Mail})
    other->clear();
  showInFront(screen);
  screen->ShowMember();
}

// The job-seeker screen, which borrows the main window's hand-overs.
QWidget* createSeekerScreenOf(TFormMainIK& main) {
  auto* screen = static_cast<TFormIKSupMain*>(createSeekerScreen(&main));
  screen->setServices({[&main] { return &main.recordAttachments(); }, [&main] { return main.smsHandover(); },
                       [&main] { return main.mailHandover(); },
                       [](QWidget* owner) -> std::unique_ptr<PostcodeLookup> {
                         return std::make_unique<ZipCodeLookup>(owner);
                       },
                       []() -> OwnerFamily* { return &OrganiserFamily::instance(); },
                       [&main, screen](const QString& code, const QString& name) {
                         showSeekerMember(main, screen, code, name);
                       }});
  return screen;
}

QList<ScreenEntry> buildScreenEntries() {
  const QString smsCaption = QStringLiteral(" 문자메시지 보내기");
  return {
      {QStringLiteral("TFormIKCliMain"), QStringLiteral(" 구인 원장관리 "), createOfferScreen},
      {QStringLiteral("TFormIKSupMain"), QStringLiteral(" 구직 원장관리"), createSeekerScreenOf},
      {QStringLiteral("TFormIKSupRep"), QStringLiteral(" 구직 관리대장"), createSeekerRegister},
      {QStringLiteral("TFormIKCliRep"), QStringLiteral(" 구인 관리대장"), createOfferRegister},
      ownedScreen<TFormBankMain>("TFormBankMain", QStringLiteral(" 예금관리")),
      ownedScreen<TFormCardMain>("TFormCardMain", QStringLiteral(" 카드관리")),
      ownedScreen<TFormCoinMain>("TFormCoinMain", QStringLiteral(" 금전관리")),
      ownedScreen<TFormLentMain>("TFormLentMain", QStringLiteral(" 대출관리")),
      ownedScreen<TFormYearData>("TFormYearData", QStringLiteral(" 연중행사")),
      ownedScreen<TFormYearMain>("TFormYearMain", QStringLiteral(" 일정계획관리")),
      {QStringLiteral("TFormSLFront"), QStringLiteral(" 상담관리"),
       [](TFormMainIK& main) -> QWidget* { return TFormSLFront::create(&main, main.smsHandover()); },
       prepareConsultationLog},
      {QStringLiteral("TFormCorpMain"), QStringLiteral(" 업체 자료관리"),
       [](TFormMainIK& main) -> QWidget* { return new TFormCorpMain(&main); }, prepareCompanyScreen},
      {QStringLiteral("TFormCorpRep"), QStringLiteral(" 업체자료 관리대장"), createCompanyRegister},
      {QStringLiteral("TFormSLMailSend"), QStringLiteral(" 이메일 보내기"), createMailSender, prepareMailSender},
      ownedScreen<TFormSLMyIP>("TFormSLMyIP", QStringLiteral(" 내 컴퓨터 IP 알림이 서비스")),
      ownedScreen<TFormSLImage>("TFormSLImage", QStringLiteral(" 그림참조")),
      {QStringLiteral("TFormDMMake"), QStringLiteral(" 기념일현황/양력일기준"),
       [](TFormMainIK& main) -> QWidget* { return new TFormDMMake(&main); }, prepareAnniversaryList},
      placementList<TFormIKCliSer>("TFormIKCliSer", QStringLiteral(" 구인알선")),
      {QStringLiteral("TFormIKSerMain"), QStringLiteral(" 구인/구직 알선관리"), createPlacementRegister},
      ownedScreen<TFormIKSerData>("TFormIKSerData", QStringLiteral(" 구인상담관리")),
      ownedScreen<TFormIKSerHisData>("TFormIKSerHisData", QStringLiteral(" 상담이력")),
      ownedScreen<TFormIKSerHis>("TFormIKSerHis", QStringLiteral(" 상담이력")),
      placementList<TFormIKSupSer>("TFormIKSupSer", QStringLiteral(" 구직알선")),
      {QStringLiteral("TFormSLTaxMain"), QStringLiteral(" 세금계산서/거래명세서 관리"),
       [](TFormMainIK& main) -> QWidget* { return withTaxLink(createTaxBook(&main), main); }, prepareTaxBook},
      {QStringLiteral("TFormSLCashBankQuery"), QStringLiteral(" 효성CMS"), createApprovalScreen},
      planned("TFormSLCashBankShow", QStringLiteral(" 자료보기")),
      {QStringLiteral("TFormSLCashBill"), QStringLiteral(" CMS수납관리"),
       [](TFormMainIK& main) -> QWidget* {
         return createCollectionScreen(&main, [&main](const QString& name) { return main.screens().screen(name); });
       },
       prepareCollectionScreen},
      {QStringLiteral("TFormSLCashBillShow"), QStringLiteral("  자료보기"), createBatchResultList},
      {QStringLiteral("TFormSLCashData"), QStringLiteral(" 자동이체CMS"), createMemberScreen},
      {QStringLiteral("TFormSLCashGuestRep"), QStringLiteral(" CMS계좌관리"), createMemberRegisterOf, prepareMemberRegister},
      ownedScreen<TFormSLCashPri>("TFormSLCashPri", QStringLiteral(" CMS출금내역")),
      ownedScreen<TFormSLCashAll>("TFormSLCashAll", QStringLiteral(" 전체수납이력")),
      smsSender<NamoonetLink>("TFormSLSmsNamooCall", smsCaption, {QStringLiteral("3")}),
      smsSender<SuremLink>("TFormSLSmsSuremCall", smsCaption, {QStringLiteral("1"), QStringLiteral("2")}),
      smsSender<MSoftLink>("TFormSLSmsMSoftCall", smsCaption, {QStringLiteral("4")}),
      {QStringLiteral("TFormSLTaxPri"), QStringLiteral(" 개별 발행이력"), newTaxHistory<TFormMainIK>},
      smsSender<MunjaneLink>("TFormSLSmsMunjane", smsCaption, {QStringLiteral("5")}),
      {QStringLiteral("TFormSLCashSend"), QStringLiteral(" 전자세금계산서/현금영수증 발행"),
       [](TFormMainIK& main) -> QWidget* { return createReceiptBatchScreen(&main); }},
      {QStringLiteral("TFormSLECash"), QStringLiteral(" 현금영수증 관리"), newCashReceiptBook<TFormMainIK>},
      {QStringLiteral("TFormSLECashPri"), QStringLiteral(" 개별 발행이력"), newCashReceiptHistory<TFormMainIK>},
      {QStringLiteral("TFormSLTaxBaro"), QStringLiteral(" 전자세금계산서"), newTaxLinkScreen<TFormMainIK>},
      planned("TFormSLMemoScan", QStringLiteral(" 메모장 검색")),
      {QStringLiteral("TFormSLVirtBillAuto"), QStringLiteral(" 가상계좌 약정일 문자"),
       [](TFormMainIK& main) -> QWidget* {
         auto* reminders = new TFormSLVirtBillAuto(&main);
         reminders->Sms = [&main] { return main.smsHandover(); };
         return reminders;
       }},
      {QStringLiteral("TFormSLVirtStat"), QStringLiteral(" 가상계좌 입금관리"),
       [](TFormMainIK& main) -> QWidget* {
         return createDepositScreen(
             &main, [&main](const QString& name) { return main.screens().screen(name); },
             [&main] { return main.smsHandover(); });
       }},
      ownedScreen<TFormSLCardBillAuto>("TFormSLCardBillAuto", QStringLiteral(" 신용카드 약정일 출금")),
  };
}

// The system check on the main window's data folder, with the job-agency
// tables after the shared ones.
int runSystemCheck(TFormMainIK& main) {
  TFormSLSystem check(&main);
  check.setDataFolder(main.DataPath());
  check.setSkipDatedFolders(false);
  for (const NamedOpener& opener : jobAgencyOpeners()) {
    const bool hasMemo = opener.fileName == u"ILM.DBF" || opener.fileName == u"ILY.DBF" || opener.fileName == u"ILN.DBF";
    check.addTable(hasMemo ? opener.fileName + QStringLiteral("/SMT") : opener.fileName, opener.open);
  }
  check.setOperationHistory([&main] {
    TFormSLEvent viewer(&main);
    viewer.OnRestore = main.recordCallbacks().restoreDeletedRecordCallback();
    viewer.exec();
  });
  return check.exec();
}

// The counsellors, with the SMS hand-over of this run and the postcode
// lookup.
int runCounsellors(TFormMainIK& main) {
  TFormIKDriver counsellors(&main);
  ZipCodeLookup postcodes(&counsellors);
  counsellors.setSmsHandover(main.smsHandover());
  counsellors.setPostcodeLookup(&postcodes);
  return counsellors.exec();
}

QList<DialogEntry> buildDialogEntries() {
  QList<DialogEntry> dialogs{{QStringLiteral("TFormIKDriver"), runCounsellors}};
  for (const LookupTableMember& table : lookupTableMembers())
    dialogs.append({QStringLiteral("TFormIKTable%1").arg(table.number, 2, 10, QLatin1Char('0')),
                     [number = table.number](TFormMainIK& main) {
                       TFormIKTable editor(number, &main);
                       editor.exec();
                       return 0;
                     }});
  dialogs += {
      ownedDialog<TFormSLCashBankTable>("TFormSLCashBankTable"),
      {QStringLiteral("TFormSLCashHelp"), execCollectionSettings},
      ownedDialog<TFormPostMain>("TFormPostMain"),
      ownedDialog<TFormSLSmsHelp>("TFormSLSmsHelp"),
      // The calendar has no owner.
      {QStringLiteral("TFormSLCalendar"), [](TFormMainIK&) {
         TFormSLCalendar calendar;
         return calendar.exec();
       }},
      ownedDialog<TFormSLPass21>("TFormSLPass21"),
      {QStringLiteral("TFormSLServer"), [](TFormMainIK& main) {
         TFormSLServer server(QCoreApplication::applicationName(), &main);
         return server.exec();
       }},
      {QStringLiteral("TFormSLSystem"), runSystemCheck},
      ownedDialog<TFormSLRequests>("TFormSLRequests"),
      ownedDialog<TFormSLBackDisk>("TFormSLBackDisk"),
      ownedDialog<TFormSLBackHard>("TFormSLBackHard"),
  };
  return dialogs;
}

}  // namespace

const QList<ScreenEntry>& screenEntries() {
  static const QList<ScreenEntry> entries = buildScreenEntries();
  return entries;
}

const QList<DialogEntry>& dialogEntries() {
  static const QList<DialogEntry> entries = buildDialogEntries();
  return entries;
}
