// The screens of callmark, one entry each, in the order they are created.
// A screen is wired by giving its entry a factory; until then it is a
// planned entry and the routines that would show it stay empty.
#include "companies/attachments/record_picture_window.h"
#include "callmark/popup/auto_close_dialog.h"
#include "callmark/popup/big_caller_window.h"
#include "callmark/registry/callmark_screen_registry.h"
#include "cms/billing/cards/card_bill_auto_screen.h"
#include "cms/billing/collection/collection_screen.h"
#include "cms/billing/deposits/deposit_screen.h"
#include "cms/billing/deposits/virt_bill_auto_screen.h"
#include "cms/billing/receipts/receipt_send_screen.h"
#include "tax/cash_receipts/cash_receipt_book_screen.h"
#include "tax/etax/etax_link_wiring.h"
#include "companies/company/company_screen.h"
#include "companies/postcode/zip_code_lookup.h"
#include "office/agency/job_agency_openers.h"
#include "organiser/anniversaries/anniversary_list.h"
#include "organiser/family/owner_family_dialogs.h"
#include "placement/ledger/agency_labels.h"
#include "organiser/front/front_log_screen.h"
#include "messaging/mail/mail_sender_screen.h"
#include "placement/history/history_list.h"
#include "placement/placements/placement_lists.h"
#include "placement/placements/placement_services.h"
#include "placement/registers/offer_register.h"
#include "placement/registers/placement_register_screen.h"
#include "placement/registers/seeker_register_screen.h"
#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"
#include "placement/seekers/seeker_services.h"
#include "messaging/sms/components/namoonet_link.h"
#include "messaging/sms/components/surem_link.h"
#include "messaging/sms/msoft/msoft_link.h"
#include "messaging/sms/munjane/munjane_link.h"
#include "messaging/sms/sms_sender_factory.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"
#include "cms/members/register/member_register_host.h"
#include "cms/members/register/member_register_screen.h"
#include "tax/invoices/tax_book_screen.h"
#include "tax/invoices/tax_history.h"

namespace {

// Leaves create empty, which makes createScreens pass over the entry: has() stays false for the
// name and show() does nothing.
CallmarkScreenEntry planned(const char* className, const QString& caption) {
  return {QString::fromLatin1(className), caption};
}

// A provider's SMS sender screen over its link, registered with the
// strip's SMS hand-over under the provider's numbers, as placeon does.
template <typename Link>
CallmarkScreenEntry smsSender(const char* className, const QString& caption, QStringList providerNos) {
  // The provider numbers are copied into the factory, as it runs only when createScreens reaches
  // the entry, after this call has returned. Link is fixed at compile time, so each provider gets
  // its own instance of the template.
  return {QString::fromLatin1(className), caption, [providerNos](TFormMainCallmark& strip) -> QWidget* {
            return createSmsSender<Link>(&strip, strip.smsRouter(), providerNos);
          }};
}

// The address lookup of the record screens, its dialogs over owner.
std::unique_ptr<PostcodeLookup> postcodeLookup(QWidget* owner) { return std::make_unique<ZipCodeLookup>(owner); }

// The mail sender of the run, which is the record screens' e-mail
// hand-over; nullptr before it is made.
MailHandover* mailSender(TFormMainCallmark& strip) {
  // Looked up at each call instead of being kept, since the registry fills up one screen at a
  // time: while TFormCorpMain is being made, TFormSLMailSend is not there yet. The cast passes a
  // null through, so whoever asks must be ready for nullptr.
  return qobject_cast<TFormSLMailSend*>(strip.screens().screen(QStringLiteral("TFormSLMailSend")));
}

// The record screens borrow the strip's attachments, SMS hand-over and
// mail sender.
QWidget* createCompanyScreen(TFormMainCallmark& strip) {
  auto* screen = new TFormCorpMain(&strip);
  // Both setters take addresses of objects the strip hands out by reference; these must last as
  // long as the screen that holds them.
  screen->setAttachments(&strip.recordAttachments());
  screen->setSmsHandover(&strip.smsRouter());
  // Its mail hand-over is the mail sender, made after it (the strip wires it).
  return screen;
}

QWidget* createOfferScreen(TFormMainCallmark& strip) {
  auto* screen = new TFormIKCliMain(&strip);
  // Attachments and family are plain pointers taken now, while SMS and mail are functions that can
  // be asked anew at each use. For mail this matters: the answer is nullptr until the mail sender
  // exists, and a pointer taken too early would stay null.
  screen->setServices({.attachments = &strip.recordAttachments(),
                       .sms = [&strip]() -> SmsHandover* { return &strip.smsRouter(); },
                       .mail = [&strip] { return mailSender(strip); },
                       .family = &OrganiserFamily::instance(),
                       .postcode = &postcodeLookup});
  return screen;
}

QWidget* createSeekerScreenOf(TFormMainCallmark& strip) {
  // The cast is unchecked: createSeekerScreen must go on returning a TFormIKSupMain, or the calls
  // below work on the wrong type.
  auto* screen = static_cast<TFormIKSupMain*>(createSeekerScreen(&strip));
  // These go in by position, so their order is that of the struct's fields: attachments, SMS,
  // mail, address lookup, family. The offer screen's services have the last two the other way
  // round, so a line copied from there does not fit here.
  screen->setServices({[&strip] { return &strip.recordAttachments(); },
                       [&strip]() -> SmsHandover* { return &strip.smsRouter(); },
                       [&strip] { return mailSender(strip); }, &postcodeLookup,
                       []() -> OwnerFamily* { return &OrganiserFamily::instance(); }});
  return screen;
}

// What the placement editors borrow from the strip: the address lookup,
// the SMS hand-over and the record jump.
PlacementEditorServices editorServices(TFormMainCallmark& strip) {
  // Filled by position too. The SMS part holds the strip by reference, so the strip must outlive
  // every screen that keeps these services; the record jump is fetched once, here, and handed on
  // as a ready callback.
  return {&postcodeLookup, [&strip]() -> SmsHandover* { return &strip.smsRouter(); },
          strip.recordCallbacks().jumpToRecordCallback()};
}

// The job-offer screen at an offer, through the record jump.
std::function<void(QObject*, const QString&)> showOffer(TFormMainCallmark& strip) {
  // The returned function lives on in the screen it is given to and refers to the strip itself,
  // not to a copy.
  return [&strip](QObject* sender, const QString& code) {
    // Only the sender, the code and the "Y" are filled in; the other three texts go out empty, so
    // this jump finds its offer by code alone.
    strip.recordCallbacks().JumpToRecord(sender, QString(), code, QStringLiteral("Y"), QString(), QString());
  };
}

// List needs a constructor that takes the strip as owner and a setEditorServices method; a type
// without them fails to compile where the entry is written. The factory captures nothing, since
// the type is all that differs between the lists.
template <typename List>
CallmarkScreenEntry placementList(const char* className, const QString& caption) {
  return {QString::fromLatin1(className), caption, [](TFormMainCallmark& strip) -> QWidget* {
            auto* list = new List(&strip);
            list->setEditorServices(editorServices(strip));
            return list;
          }};
}

QWidget* createSeekerRegister(TFormMainCallmark& strip) {
  auto* seekers = new TFormIKSupRep(&strip);
  // labels is left empty, as callmark has no labels to hand rows to. Attachments are a function
  // here, unlike in the offer screen's services, where they are a pointer.
  seekers->setServices({.jumpToRecord = strip.recordCallbacks().jumpToRecordCallback(),
                        .attachments = [&strip] { return &strip.recordAttachments(); },
                        .sms = [&strip]() -> SmsHandover* { return &strip.smsRouter(); },
                        .labels = {},
                        .mail = [&strip] { return mailSender(strip); }});
  return seekers;
}

QWidget* createOfferRegister(TFormMainCallmark& strip) {
  auto* offers = new TFormIKCliRep(&strip);
  // By position: the offer jump, the SMS hand-over, and a third service that is left empty.
  offers->setServices({showOffer(strip), [&strip]() -> SmsHandover* { return &strip.smsRouter(); }, {}});
  return offers;
}

QWidget* createPlacementRegister(TFormMainCallmark& strip) {
  auto* placements = new TFormIKSerMain(&strip);
  // The register gets the same editor services as the two placement lists, so an editor opened
  // from any of them has the same address lookup, SMS hand-over and record jump.
  placements->setServices({editorServices(strip), showOffer(strip)});
  return placements;
}

// The anniversary list over the job seekers, as placeon's seeker menu
// sets it up; callmark has no labels to hand rows to.
QWidget* createAnniversaryList(TFormMainCallmark& strip) {
  auto* list = new TFormDMMake(&strip);
  // The master opener, its tag, the label reader and the owner kinds together point the list at
  // the job seekers; a list over other owners would need all four looked at, not just one.
  list->OpenMaster = xOpenILM;
  list->MasterTag = QStringLiteral("ILM01");
  list->ReadLabel = ReadSeekerLabel;
  list->OwnerKinds = QStringLiteral("M");
  list->OnJump = strip.recordCallbacks().jumpToRecordCallback();
  list->setSmsHandover(&strip.smsRouter());
  return list;
}

// The CMS member register, with the strip's callbacks as its host.
QWidget* createMemberRegisterOf(TFormMainCallmark& strip) {
  // The register gets a lookup by class name rather than pointers to other screens, because some
  // of them, such as TFormSLCashBill, are created after it. A name asked for too early gives
  // nullptr.
  TFormSLCashGuestRep* reg = createMemberRegister(
      &strip, [&strip](const QString& name) { return strip.screens().screen(name); },
      [&strip] { return &strip.smsRouter(); });
  setMemberRegisterHost(*reg, strip.recordCallbacks());
  return reg;
}

// The order of this list is the order of creation, so a factory must not count on a screen whose
// entry stands further down. Class names must differ: createScreens passes over a second entry
// under a name it has already created.
QList<CallmarkScreenEntry> buildEntries() {
  // The four SMS senders share the first caption and the two issue histories the second; their
  // class names alone tell them apart in the registry.
  const QString smsCaption = QStringLiteral(" 문자메시지 보내기");
  const QString issueHistory = QStringLiteral(" 개별 발행이력");
  return {
      {QStringLiteral("TFormSLFront"), QStringLiteral(" 상담관리"),
       [](TFormMainCallmark& strip) -> QWidget* { return TFormSLFront::create(&strip, &strip.smsRouter()); }},
      {QStringLiteral("TFormSLCallerMain"), QStringLiteral(" CID 수신내역"),
       [](TFormMainCallmark& strip) -> QWidget* { return new TFormSLCallerMain(&strip); }},
      {QStringLiteral("TFormSLCallerBig"), QString(),
       [](TFormMainCallmark& strip) -> QWidget* { return new TFormSLCallerBig(&strip); }},
      planned("TFormSLCallerAll", QStringLiteral(" CID 수신내역")),
      {QStringLiteral("TFormSLCallerYN"), QStringLiteral(" 자동닫기-확인"),
       [](TFormMainCallmark& strip) -> QWidget* { return new TFormSLCallerYN(&strip); }},
      {QStringLiteral("TFormCorpMain"), QStringLiteral(" 업체 자료관리"), createCompanyScreen},
      {QStringLiteral("TFormSLImage"), QStringLiteral(" 그림참조"),
       [](TFormMainCallmark& strip) -> QWidget* { return new TFormSLImage(&strip); }},
      {QStringLiteral("TFormSLMailSend"), QStringLiteral(" 이메일 보내기"),
       [](TFormMainCallmark& strip) -> QWidget* { return new TFormSLMailSend(&strip); }},
      {QStringLiteral("TFormDMMake"), QStringLiteral(" 기념일현황/양력일기준"), createAnniversaryList},
      {QStringLiteral("TFormSLCashGuestRep"), QStringLiteral(" CMS계좌관리"), createMemberRegisterOf},
      {QStringLiteral("TFormSLCashBill"), QStringLiteral(" CMS수납관리"),
       [](TFormMainCallmark& strip) -> QWidget* {
         // The same lookup by name as the member register has, asked when the screen needs another
         // one and not while the list is built.
         return createCollectionScreen(&strip, [&strip](const QString& name) { return strip.screens().screen(name); });
       }},
      {QStringLiteral("TFormIKSupMain"), QStringLiteral(" 구직 원장관리"), createSeekerScreenOf},
      placementList<TFormIKSupSer>("TFormIKSupSer", QStringLiteral(" 구직알선")),
      {QStringLiteral("TFormIKSupRep"), QStringLiteral(" 구직 관리대장"), createSeekerRegister},
      {QStringLiteral("TFormIKSerHis"), QStringLiteral(" 상담이력"),
       [](TFormMainCallmark& strip) -> QWidget* { return new TFormIKSerHis(&strip); }},
      {QStringLiteral("TFormIKSerMain"), QStringLiteral(" 구인/구직 알선관리"), createPlacementRegister},
      {QStringLiteral("TFormIKCliMain"), QStringLiteral(" 구인 원장관리 "), createOfferScreen},
      placementList<TFormIKCliSer>("TFormIKCliSer", QStringLiteral(" 구인알선")),
      {QStringLiteral("TFormIKCliRep"), QStringLiteral(" 구인 관리대장"), createOfferRegister},
      smsSender<NamoonetLink>("TFormSLSmsNamooCall", smsCaption, {QStringLiteral("3")}),
      smsSender<SuremLink>("TFormSLSmsSuremCall", smsCaption, {QStringLiteral("1"), QStringLiteral("2")}),
      // TFormSLQuickPrt stands here in the order of creation; it is the big
      // window's picture print, a step of that window and no screen.
      smsSender<MSoftLink>("TFormSLSmsMSoftCall", smsCaption, {QStringLiteral("4")}),
      smsSender<MunjaneLink>("TFormSLSmsMunjane", smsCaption, {QStringLiteral("5")}),
      {QStringLiteral("TFormSLCashSend"), QStringLiteral(" 전자세금계산서/현금영수증 발행"),
       [](TFormMainCallmark& strip) -> QWidget* { return createReceiptBatchScreen(&strip); }},
      {QStringLiteral("TFormSLECash"), QStringLiteral(" 현금영수증 관리"), newCashReceiptBook<TFormMainCallmark>},
      {QStringLiteral("TFormSLECashPri"), issueHistory, newCashReceiptHistory<TFormMainCallmark>},
      {QStringLiteral("TFormSLTaxBaro"), QStringLiteral(" 전자세금계산서"), newTaxLinkScreen<TFormMainCallmark>},
      {QStringLiteral("TFormSLTaxMain"), QStringLiteral(" 세금계산서/거래명세서 관리"),
       [](TFormMainCallmark& strip) -> QWidget* { return withTaxLink(createTaxBook(&strip), strip); }},
      {QStringLiteral("TFormSLTaxPri"), issueHistory, newTaxHistory<TFormMainCallmark>},
      {QStringLiteral("TFormSLVirtBillAuto"), QStringLiteral(" 가상계좌 약정일 문자"),
       [](TFormMainCallmark& strip) -> QWidget* {
         auto* reminders = new TFormSLVirtBillAuto(&strip);
         // Sms is set before the screen is handed to the registry, and as a function, so the
         // router's address is fetched from the strip whenever it is called.
         reminders->Sms = [&strip]() -> SmsHandover* { return &strip.smsRouter(); };
         return reminders;
       }},
      {QStringLiteral("TFormSLVirtStat"), QStringLiteral(" 가상계좌 입금관리"),
       [](TFormMainCallmark& strip) -> QWidget* {
         // Two functions go along with the owner: one finds other screens by class name, the other
         // gives the strip's SMS router.
         return createDepositScreen(
             &strip, [&strip](const QString& name) { return strip.screens().screen(name); },
             [&strip] { return &strip.smsRouter(); });
       }},
      {QStringLiteral("TFormSLCardBillAuto"), QStringLiteral(" 신용카드 약정일 출금"),
       [](TFormMainCallmark& strip) -> QWidget* { return new TFormSLCardBillAuto(&strip); }},
  };
}

}  // namespace

const QList<CallmarkScreenEntry>& callmarkScreenEntries() {
  // Built on the first call and kept for the run, so the returned reference stays valid and later
  // calls cost nothing. No strip is needed for this: each factory receives it as an argument when
  // createScreens runs it.
  static const QList<CallmarkScreenEntry> entries = buildEntries();
  return entries;
}
