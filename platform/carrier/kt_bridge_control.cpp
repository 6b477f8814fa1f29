// The KT control over its carrier bridge: operations LOGIN, LOGOUT, LINES,
// MISSEDCOUNT, MISSEDLIST, MISSEDCONFIRM, SMSCOUNT, SMSLIST, SMSCONFIRM,
// SETTINGS and JOIN; events CID, SMS, CONNECT and LOGIN (CID and SMS may
// end in the time the call or message came, as the lists give it). A list comes as
// its items' fields one after the other (4 per missed call: caller, callee,
// sequence, time; 5 per message: caller, callee, text, sequence, time).
#include "platform/carrier/carrier_bridge.h"
#include "platform/carrier/kt_pc_biz.h"

namespace {

// Connecting and awaiting the reply are timed separately, so a call that must connect first can
// block longer than this.
constexpr std::chrono::milliseconds kTimeout{5000};
constexpr int kUnreachable = 500;

// Gives an empty text past the end, so the bridge may leave out trailing values, such as the time
// of a CID event.
QString field(const QStringList& values, int at) { return at < values.size() ? values[at] : QString(); }

// Turns each operation into one blocking bridge call and the bridge's events into calls of the
// handlers in events. A missing reply is not thrown: it becomes kUnreachable, 0 or an empty list.
class KtBridgeControl : public KtPcBiz {
 public:
  explicit KtBridgeControl(const QString& address) : m_bridge(address, kTimeout) {
    // The handlers are looked up at delivery, so the owner may set events after construction.
    m_bridge.onEvent = [this](const QString& event, const QStringList& values) { dispatch(event, values); };
    m_bridge.onConnectionLost = [this] {
      if (events.connectionLost) events.connectionLost();
    };
  }

  int login(int kind, const QString& authKey, const QString& userId, const QString& password) override {
    return number(m_bridge.call(QStringLiteral("LOGIN"), {QString::number(kind), authKey, userId, password}),
                  kUnreachable);
  }
  void logout() override { m_bridge.call(QStringLiteral("LOGOUT")); }
  QStringList lineList() override { return m_bridge.call(QStringLiteral("LINES")).value_or(QStringList()); }
  int missedCallCount(int kind) override {
    // The fallback is 0, so the caller cannot tell an unreachable bridge from no missed calls.
    return number(m_bridge.call(QStringLiteral("MISSEDCOUNT"), {QString::number(kind)}), 0);
  }
  QList<MissedCall> missedCalls(int kind, int start, int count) override {
    const QStringList values = list(QStringLiteral("MISSEDLIST"), kind, start, count);
    QList<MissedCall> calls;
    // Only whole groups of four are taken: 9 values give two calls and the ninth is dropped.
    for (int at = 0; at + 4 <= values.size(); at += 4)
      calls.append({values[at], values[at + 1], values[at + 2], values[at + 3]});
    return calls;
  }
  void confirmMissedCall(const QString& sequence) override { m_bridge.call(QStringLiteral("MISSEDCONFIRM"), {sequence}); }
  int messageCount(int kind) override {
    return number(m_bridge.call(QStringLiteral("SMSCOUNT"), {QString::number(kind)}), 0);
  }
  QList<Message> messages(int kind, int start, int count) override {
    const QStringList values = list(QStringLiteral("SMSLIST"), kind, start, count);
    QList<Message> result;
    // Grouped by five in the same way: 12 values give two messages.
    for (int at = 0; at + 5 <= values.size(); at += 5)
      result.append({values[at], values[at + 1], values[at + 2], values[at + 3], values[at + 4]});
    return result;
  }
  void confirmMessage(const QString& sequence) override { m_bridge.call(QStringLiteral("SMSCONFIRM"), {sequence}); }
  void showSettings() override { m_bridge.call(QStringLiteral("SETTINGS")); }
  void join(const QString& authKey) override { m_bridge.call(QStringLiteral("JOIN"), {authKey}); }

 private:
  // Reads the reply's first value. No reply, an empty one and text that is not a number all give
  // unreachable; " 200 " gives 200.
  static int number(const std::optional<QStringList>& reply, int unreachable) {
    if (!reply) return unreachable;
    bool ok = false;
    const int value = field(*reply, 0).trimmed().toInt(&ok);
    return ok ? value : unreachable;
  }
  QStringList list(const QString& operation, int kind, int start, int count) {
    return m_bridge.call(operation, {QString::number(kind), QString::number(start), QString::number(count)})
        .value_or(QStringList());
  }
  // Runs from the event loop, outside any bridge call, so a handler may call operations. An event
  // with another name, or with no handler set, is dropped.
  void dispatch(const QString& event, const QStringList& values) {
    if (event == u"CID" && events.cid)
      events.cid({field(values, 0), field(values, 1), field(values, 2), field(values, 3), field(values, 4),
                  field(values, 5)});
    else if (event == u"SMS" && events.sms)
      events.sms({field(values, 0), field(values, 1), field(values, 2), field(values, 3), field(values, 4)});
    else if (event == u"CONNECT" && events.connect)
      events.connect(field(values, 0).trimmed().toInt());
    else if (event == u"LOGIN" && events.login)
      events.login(field(values, 0).trimmed().toInt());
  }

  // Destroyed before the inherited events, and its queued deliveries go with it, so none reaches a
  // handler that is already gone.
  CarrierBridge m_bridge;
};

}  // namespace

// Nothing connects here; the first operation does, so an unusable address shows only then.
std::unique_ptr<KtPcBiz> makeKtBridgeControl(const QString& address) {
  return std::make_unique<KtBridgeControl>(address);
}
