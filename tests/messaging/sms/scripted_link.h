#pragma once

#include "messaging/sms/sender/sms_provider_link.h"

#include <QList>
#include <QStringList>

// A provider link written for the tests: it records every call the sender
// screen makes, as one line each, and answers from a script. Sends succeed
// unless their phone is listed in failingPhones; a batch succeeds and
// accepts every number.
class ScriptedLink : public SmsProviderLink {
 public:
  explicit ScriptedLink(SmsScreenProfile profile) : m_profile(std::move(profile)) {}

  // --- The script ------------------------------------------------------------
  bool loginSucceeds = true;
  bool repeatsSkipped = true;
  bool prepareSucceeds = true;
  QString question;  // asked before every send when set
  bool groupAllowed = true;
  QStringList failingPhones;
  SmsBalance balance{QStringLiteral("23,456"), QStringLiteral("19"), QStringLiteral("1,234")};
  // Run by send(), before it answers (a request arriving meanwhile).
  std::function<void()> duringSend;

  // --- What the screen did -------------------------------------------------
  QStringList calls;
  QList<SmsOutgoing> messages;  // every message sent, in order
  QList<SmsAddressee> addressees;
  QList<QStringList> batches;
  mutable QList<SmsGroupTally> tallies;  // what each group's summary was made from

  SmsScreenProfile profile() const override { return m_profile; }
  QString caption() const override { return m_profile.caption + QStringLiteral("(test)"); }
  void providerChosen(const QString& providerNo) override { calls << QStringLiteral("provider ") + providerNo; }
  bool prepareShow(SmsLinkHost&) override {
    calls << QStringLiteral("show");
    return true;
  }
  void screenClosed() override { calls << QStringLiteral("closed"); }

  bool login(SmsLinkHost& host, bool announce) override {
    calls << (announce ? QStringLiteral("login announced") : QStringLiteral("login"));
    m_loggedIn = loginSucceeds;
    if (!loginSucceeds) host.tell(QStringLiteral("로그인 실패"));
    else if (announce) host.tell(QStringLiteral("로그인에 성공하였습니다."));
    return loginSucceeds;
  }
  QString accountId() const override { return m_loggedIn ? QStringLiteral("tester") : QString(); }
  bool skipRepeats() const override { return repeatsSkipped; }
  std::optional<SmsBalance> refreshBalance(SmsLinkHost&) override {
    calls << QStringLiteral("balance");
    return balance;
  }
  QString balanceReport() const override { return QStringLiteral("사용 가능한 금액 : ") + balance.cost; }
  void runCommand(SmsCommand command, SmsLinkHost&) override {
    calls << QStringLiteral("command %1").arg(int(command));
  }

  bool prepareSend(SmsOutgoing& message, SmsLinkHost& host) override {
    calls << QStringLiteral("prepare");
    if (!question.isEmpty() && !host.ask(question)) return false;
    if (!prepareSucceeds) host.tell(QStringLiteral("전송 준비 실패"));
    Q_UNUSED(message);
    return prepareSucceeds;
  }
  SmsSendResult send(const SmsOutgoing& message, const SmsAddressee& to) override {
    calls << QStringLiteral("send ") + to.phone;
    messages << message;
    addressees << to;
    if (duringSend) duringSend();
    const bool ok = !failingPhones.contains(to.phone);
    return {ok, ok ? QStringLiteral("SMS 전송을 완료하였습니다.") : QStringLiteral("전송실패 ") + to.phone, 0};
  }
  bool beginGroup(const SmsOutgoing&, int planned, SmsLinkHost& host) override {
    calls << QStringLiteral("group %1").arg(planned);
    if (!groupAllowed) host.tell(QStringLiteral("잔액이 부족합니다"));
    return groupAllowed;
  }
  SmsSendResult sendBatch(const SmsOutgoing& message, const QStringList& phones) override {
    calls << QStringLiteral("batch %1").arg(phones.size());
    messages << message;
    batches << phones;
    return {true, QString(), int(phones.size())};
  }
  QString groupReport(const SmsOutgoing&, const SmsGroupTally& tally) const override {
    tallies << tally;
    return QStringLiteral("단체발송 %1건").arg(tally.sent);
  }

 private:
  SmsScreenProfile m_profile;
  bool m_loggedIn = false;
};
