/*
 * Turns a member's fields and the stored notice settings into an SMS request, and records notices
 * in the log. LoadSettings comes first, then the caller sets the member fields, then SendNotice or
 * SendSingle builds a request and passes it to the hand-over. Neither of them writes the log: the
 * caller follows a success with LogSend, which reads the same member fields. In a group run
 * GroupConfirmed carries the user's consent from one member to the next. The two word functions
 * translate logged codes for display.
 */
#include "cms/members/notices/notice_sender.h"

#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "office/callbacks/sms_handover.h"
#include "platform/dbf/table.h"
#include "platform/ini/ini_file.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const QString kSection = QStringLiteral("NH");

}  // namespace

TTransComm::TTransComm(SmsHandover* handover) : m_handover(handover) {}

void TTransComm::LoadSettings() {
  // Pairs a field with its key in the settings file and the value used when that key is absent, so
  // one loop reads them all. A further setting needs a row in this table as well as its field.
  struct Key {
    QString TTransComm::*field;
    const char* name;
    const char* fallback;
  };
  static const Key kKeys[] = {
      {&TTransComm::CashMsgOk1, "CashMsgOk1", "N"}, {&TTransComm::CashMsgOk2, "CashMsgOk2", "N"},
      {&TTransComm::CashMsgOk3, "CashMsgOk3", "N"}, {&TTransComm::CashMsg1, "CashMsg1", "_"},
      {&TTransComm::CashMsg2, "CashMsg2", "_"},     {&TTransComm::CashMsg3, "CashMsg3", "_"},
      {&TTransComm::CashMobile, "CashMobile", "_"}, {&TTransComm::CashNameOk, "CashNameOk", "Y"},
      {&TTransComm::VirtMsgOk1, "VirtMsgOk1", "N"}, {&TTransComm::VirtMsgOk2, "VirtMsgOk2", "N"},
      {&TTransComm::VirtMsgOk3, "VirtMsgOk3", "N"}, {&TTransComm::VirtMsg1, "VirtMsg1", "_"},
      {&TTransComm::VirtMsg2, "VirtMsg2", "_"},     {&TTransComm::VirtMsg3, "VirtMsg3", "_"},
      {&TTransComm::VirtMobile, "VirtMobile", "_"},
  };
  const QString file = perPcSettingsFile(QStringLiteral("SLUSER.INI"));
  for (const Key& key : kKeys)
    this->*key.field = ini::readValue(file, kSection, QString::fromLatin1(key.name), QString::fromLatin1(key.fallback));
  GroupConfirmed = false;
}

// Template numbers do not follow the kind across methods: kind "13" takes CashMsg1 for method "1"
// but VirtMsg3 for method "2". Change the two chains separately.
QString TTransComm::FillMessage(const QString& kind, const QString& method) const {
  QString text;
  if (method == u"1")
    text = kind == u"13" ? CashMsg1 : kind == u"11" ? CashMsg2 : kind == u"15" ? CashMsg3 : QString();
  else if (method == u"2")
    text = kind == u"21" ? VirtMsg1 : kind == u"11" ? VirtMsg2 : kind == u"13" ? VirtMsg3 : QString();
  // "_" is what the settings hold for a template never written.
  if (text.trimmed() == u"_") return {};
  // Several words share a field, so a withdrawal and a deposit template can each use their own
  // wording: ".출금일" and ".입금일자" both give EventDate.
  const std::pair<const char*, const QString*> words[] = {
      {".고객명", &CustomerName}, {".고객정보", &CustomerInfo}, {".납부자명", &Holder}, {".출금일", &EventDate},
      {".출금액", &Amount},       {".출금은행", &BankName},     {".출금계좌", &AccountNo}, {".약정", &Contract},
      {".입금일자", &EventDate},  {".입금액", &Amount},         {".은행명", &BankName},   {".계좌번호", &AccountNo},
      {".예금주", &Holder}};
  for (const auto& [word, value] : words) text = xReplaceAll(text, QString::fromUtf8(word), value->trimmed());
  return text;
}

QString TTransComm::senderNumber(const QString& stored) {
  const QString number = stored.trimmed();
  return number == u"_" ? QString() : number;
}

TTransComm::Notice TTransComm::SendNotice(bool group, const QString& kind, const QString& method) {
  if (group && !GroupConfirmed) {
    const QString question = QStringLiteral("단체문자의 첫번째 고객에게 보내는 문자내용입니다\r\r문자의 내용이 정확한가요 ?\r\r\r") +
                             FillMessage(kind, method);
    // Without a Confirm callback the answer counts as no. A refusal leaves the flag false, so a
    // further group call would ask again.
    GroupConfirmed = Confirm && Confirm(question);
    QCoreApplication::processEvents();
    if (!GroupConfirmed) return Notice::Refused;
  }
  // Methods other than "1" use the virtual-account settings here, but FillMessage has templates
  // for "1" and "2" alone: method "3" gets an empty message and ends as NotSent.
  const bool cash = method == u"1";
  TxSMS request;
  request.Mode = QStringLiteral("P");
  request.Name1 = CustomerName;
  request.Phone1 = Mobile;
  if ((cash ? CashMsgOk1 : VirtMsgOk1) == u"Y") request.Message = FillMessage(kind, method);
  request.Sender = senderNumber(cash ? CashMobile : VirtMobile);
  request.SendNow = group;
  if (request.Message.trimmed().isEmpty() || !m_handover) return Notice::NotSent;
  return m_handover->SmsPrepare(request) ? Notice::Sent : Notice::NotSent;
}

// An empty message does not stop this path as it does in SendNotice, because the user can still
// write the text in the sender. Kind "22" with method "2", for example, has no template and opens
// blank.
bool TTransComm::SendSingle(const QString& kind, const QString& method) {
  TxSMS request;
  request.Mode = QStringLiteral("P");
  request.Name1 = CustomerName;
  request.Phone1 = Mobile;
  request.Sender = senderNumber(CashMobile);
  if (method == u"2" && VirtMsgOk1 == u"Y") request.Message = FillMessage(kind, method);
  return m_handover && m_handover->SmsPrepare(request);
}

void TTransComm::LogSend(const QString& kind, const QString& method) {
  // The clock is read once, so the date and the time logged belong to the same moment even around
  // midnight. loadNoticeHistory sorts on these two texts, so their formats must keep the year
  // first and the widths fixed.
  const QDateTime now = QDateTime::currentDateTime();
  dbf::Table log;
  xOpenSLTRANS(xDataPath(), log, false, false);
  log.append();
  log.setText(u"SLTR02", MemberKey);
  log.setText(u"SLTR03", CustomerCode);
  log.setText(u"SLTR04", kind);
  log.setText(u"SLTR05", Mobile);
  log.setText(u"SLTR06", now.toString(QStringLiteral("yyyy.MM.dd")));
  log.setText(u"SLTR07", now.toString(QStringLiteral("HH:mm")));
  log.setText(u"SLTR10", BillMonth);
  log.setText(u"SLTR11", EventDate);
  log.setText(u"SLTR12", EventRef);
  log.setText(u"SLTR51", method);
  log.commit();
  log.unlockRecord();
}

QString noticeKindWord(const QString& kind) {
  static const QList<std::pair<const char*, const char*>> kWords{
      {"10", "일반문자"}, {"20", "일반문자"}, {"11", "수납완료"}, {"13", "수납요청"},
      {"15", "수납실패"}, {"21", "계좌완료"}, {"22", "계좌해지"}, {"23", "계좌변경"}};
  // Kinds outside the table fall through to the general word, so an unknown code still shows
  // something in the history.
  for (const auto& [code, word] : kWords)
    if (kind.trimmed() == QLatin1String(code)) return QString::fromUtf8(word);
  return QStringLiteral("기타");
}

QString noticeMethodWord(const QString& method) {
  static const char* const kWords[] = {"자동이체", "가상계좌", "신용카드", "현금기타"};
  const QString code = method.trimmed();
  // The length and range tests keep the index within the four words: "3" gives index 2, the card
  // word, while "12" or an empty code gets the general word.
  if (code.size() == 1 && code[0] >= u'1' && code[0] <= u'4') return QString::fromUtf8(kWords[code[0].unicode() - u'1']);
  return QStringLiteral("기타");
}
