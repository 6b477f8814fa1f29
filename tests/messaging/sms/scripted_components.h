#pragma once

// A scripted stand-in for the providers' messaging components (no loopback
// peer can stand in: their wire protocol lives inside the vendor's
// component). Every call is recorded with its arguments as texts and the
// moment it came; the answers come from the public fields.

#include "platform/vendor/sms_components.h"

#include "platform/failure.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

// args are positional, in the order the recording method lists them, with numbers as decimal text.
// "login" and "balance" are used by both providers, so the name alone does not tell them apart;
// the number of args does: a login has 4 for Surem and 6 for Namoonet.
struct ComponentCall {
  QString method;
  QStringList args;
  QDateTime at;
};

class ScriptedComponents : public vendor::SmsComponents {
 public:
  // progId -> the default value of its class key.
  QMap<QString, QString> registrations;
  // Nothing here empties the log, so a test that wants only the later calls has to clear it
  // itself.
  QList<ComponentCall> calls;

  // Surem: the codes of the calls and the balance and price they give.
  int suremLoginCode = 1;
  // Handed out at each Surem login whatever suremLoginCode says, so a refused login still fills in
  // a code and an account state.
  QString suremLoginCodeText = QStringLiteral("LC-77");
  vendor::SuremAccountState suremState{23456, 20};
  int smsCode = 1;
  int mmsCode = 1;
  int balanceCode = 1;

  // Namoonet.
  bool namoonetLoginOk = true;
  bool namoonetSendOk = true;
  // Independent of namoonetSendOk: a test can script a refusal without error details, or details
  // alongside a success.
  std::optional<vendor::NamoonetError> sendError;
  vendor::NamoonetBalance namoonetBalance{1000, 7};
  int namoonetPrice = 20;
  int lastErrorCode = 0;
  QString lastErrorText;

  // The calls of method, in order.
  QList<ComponentCall> callsOf(const QString& method) const {
    QList<ComponentCall> found;
    for (const ComponentCall& call : calls)
      if (call.method == method) found << call;
    return found;
  }
  // The bare sequence of names, for checking the order of calls without their arguments.
  QStringList methods() const {
    QStringList names;
    for (const ComponentCall& call : calls) names << call.method;
    return names;
  }

  void record(const QString& method, const QStringList& args) {
    calls.append({method, args, QDateTime::currentDateTime()});
  }

  // The servers cannot be reached: creating one throws Failure.
  bool unreachable = false;

  // An unknown progId gives an empty text, and looking it up adds nothing to the map.
  QString registration(const QString& progId) const override { return registrations.value(progId); }
  std::unique_ptr<vendor::SuremSmsServer> suremSms() override;
  std::unique_ptr<vendor::SuremMmsServer> suremMms() override;
  std::unique_ptr<vendor::NamoonetServer> namoonet() override;
};

namespace scripted {

inline QString n(int value) { return QString::number(value); }

class SuremSms : public vendor::SuremSmsServer {
 public:
  explicit SuremSms(ScriptedComponents& script) : m_script(script) {}
  int login(const QString& id, const QString& password, QString& loginCode,
            vendor::SuremAccountState& state) override {
    // state is both input and output. The values the caller passed in are logged here, before the
    // scripted state overwrites them.
    m_script.record(QStringLiteral("login"), {id, password, n(state.balance), n(state.unitPrice)});
    loginCode = m_script.suremLoginCodeText;
    state = m_script.suremState;
    return m_script.suremLoginCode;
  }
  int send(const Sms& s, vendor::SuremAccountState& state) override {
    // The text is at index 12, with the reservation's date and time after it at 13 and 14. Tests
    // address the fields by these places, so a new field belongs at the end.
    m_script.record(QStringLiteral("sms"), {n(s.zero), s.id, s.password, s.loginCode, s.sender, s.recipient1,
                                            s.recipient2, s.recipient3, s.recipientLabel, s.sender1, s.sender2,
                                            s.sender3, s.text, s.date, s.time});
    state = m_script.suremState;
    return m_script.smsCode;
  }
  int balance(const QString& id, const QString& password, const QString& loginCode, const QString& kind,
              vendor::SuremAccountState& state) override {
    // Unlike at login, the balance and price passed in are not logged.
    m_script.record(QStringLiteral("balance"), {id, password, loginCode, kind});
    state = m_script.suremState;
    return m_script.balanceCode;
  }

 private:
  ScriptedComponents& m_script;
};

class SuremMms : public vendor::SuremMmsServer {
 public:
  explicit SuremMms(ScriptedComponents& script) : m_script(script) {}
  // Has no account state to fill in, so the result code is its only answer.
  int send(const Mms& m) override {
    m_script.record(QStringLiteral("mms"), {m.sequence, m.kind, m.id, m.loginCode, m.recipient, m.sender, m.title,
                                            m.message, m.reservation, m.picture, n(m.zero1), n(m.zero2)});
    return m_script.mmsCode;
  }

 private:
  ScriptedComponents& m_script;
};

class Namoonet : public vendor::NamoonetServer {
 public:
  explicit Namoonet(ScriptedComponents& script) : m_script(script) {}
  bool login(int zero1, int zero2, const QString& agentCode, const QString& partnerKey, const QString& id,
             const QString& password) override {
    m_script.record(QStringLiteral("login"), {n(zero1), n(zero2), agentCode, partnerKey, id, password});
    return m_script.namoonetLoginOk;
  }
  bool send(const QString& reservation, const QString& recipient, const QString& sender, int zero1,
            const QString& text, int zero2, std::optional<vendor::NamoonetError>& error) override {
    m_script.record(QStringLiteral("send"), {reservation, recipient, sender, n(zero1), text, n(zero2)});
    // Assigned even when nothing is scripted, which clears an error the caller still held from an
    // earlier send.
    error = m_script.sendError;
    return m_script.namoonetSendOk;
  }
  bool balance(vendor::NamoonetBalance& balance) override {
    m_script.record(QStringLiteral("balance"), {});
    balance = m_script.namoonetBalance;
    // Always succeeds; only the figures can be scripted.
    return true;
  }
  // Neither this nor lastErrorText is logged, so asking for the last error leaves no trace in
  // methods().
  int lastErrorCode() override { return m_script.lastErrorCode; }
  QString lastErrorText() override { return m_script.lastErrorText; }
  int unitPrice() override {
    m_script.record(QStringLiteral("unitPrice"), {});
    return m_script.namoonetPrice;
  }
  // Only the request is logged; no page is opened.
  void openResultPage(const QString& code) override { m_script.record(QStringLiteral("resultPage"), {code}); }
  void openRechargePage(const QString& code) override { m_script.record(QStringLiteral("rechargePage"), {code}); }

 private:
  ScriptedComponents& m_script;
};

}  // namespace scripted

// The three factories are defined down here because make_unique needs the server classes complete,
// and those in turn use ScriptedComponents. Being in a header, they must be inline.
inline std::unique_ptr<vendor::SuremSmsServer> ScriptedComponents::suremSms() {
  // Thrown before a server exists, so an unreachable provider leaves no call in the log.
  if (unreachable) throw Failure(Failure::Kind::IoError, QStringLiteral("서버에 연결할 수 없습니다."));
  return std::make_unique<scripted::SuremSms>(*this);
}
inline std::unique_ptr<vendor::SuremMmsServer> ScriptedComponents::suremMms() {
  return std::make_unique<scripted::SuremMms>(*this);
}
inline std::unique_ptr<vendor::NamoonetServer> ScriptedComponents::namoonet() {
  return std::make_unique<scripted::Namoonet>(*this);
}
