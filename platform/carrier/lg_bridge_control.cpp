// One LG U+ control over its carrier bridge: operations LOGIN, LOGOUT,
// DIAL, REJECT, PICKUP, HOLD, UNHOLD, RECSTART, RECSTOP and FORWARD (reply
// "1" when accepted); events LOGINRESULT, RING, CHANNELLIST and CHANNELOUT,
// each with the carrier's text.
#include "platform/carrier/carrier_bridge.h"
#include "platform/carrier/lg_open_api.h"

namespace {

constexpr std::chrono::milliseconds kLgBridgeControlTimeout{5000};

class LgBridgeControl : public LgOpenApi {
 public:
  // Both callbacks capture this, which stays valid because m_bridge is a member and dies with the
  // object. The events member belongs to the base class, so it is destroyed after m_bridge and
  // still exists while the bridge shuts down.
  explicit LgBridgeControl(const QString& address) : m_bridge(address, kLgBridgeControlTimeout) {
    m_bridge.onEvent = [this](const QString& event, const QStringList& values) { dispatch(event, values); };
    m_bridge.onConnectionLost = [this] {
      // The handler is looked up when the loss happens, so it may be set after construction;
      // calling an empty std::function would throw.
      if (events.connectionLost) events.connectionLost();
    };
  }

  int login(const QString& number, const QString& password, int option) override {
    const std::optional<QStringList> reply =
        m_bridge.call(QStringLiteral("LOGIN"), {number, password, QString::number(option)});
    // No reply, an empty reply and text that is not a number all give 0, the value for a refused
    // login; " 1 " is trimmed and gives 1.
    return reply && !reply->isEmpty() ? reply->first().trimmed().toInt() : 0;
  }
  // The reply is dropped here and in the other void operations, so the caller is not told when one
  // is refused.
  void logout() override { m_bridge.call(QStringLiteral("LOGOUT")); }
  void dial(const QString& number, const QString& text, int option) override {
    m_bridge.call(QStringLiteral("DIAL"), {number, text, QString::number(option)});
  }
  void reject() override { m_bridge.call(QStringLiteral("REJECT")); }
  void pickUp(const QString& extension) override { m_bridge.call(QStringLiteral("PICKUP"), {extension}); }
  void hold() override { m_bridge.call(QStringLiteral("HOLD")); }
  void releaseHold() override { m_bridge.call(QStringLiteral("UNHOLD")); }
  void startRecording() override { m_bridge.call(QStringLiteral("RECSTART")); }
  void stopRecording() override { m_bridge.call(QStringLiteral("RECSTOP")); }
  bool setForwarding(const QString& on, const QString& kind, const QString& target, const QString& start, int option1,
                     int option2) override {
    const std::optional<QStringList> reply = m_bridge.call(
        QStringLiteral("FORWARD"), {on, kind, target, start, QString::number(option1), QString::number(option2)});
    // Stricter than login(): the trimmed text must be exactly "1", so "2" or a missing reply
    // counts as not accepted.
    return reply && !reply->isEmpty() && reply->first().trimmed() == u"1";
  }

 private:
  void dispatch(const QString& event, const QStringList& values) {
    // value(0) gives an empty string for an event without values, so its handler still runs.
    const QString text = values.value(0);
    // An event name outside these four gives a null pointer and is ignored, as is one whose
    // handler was not set.
    const std::function<void(const QString&)>* handler = event == u"LOGINRESULT"   ? &events.loginResult
                                                         : event == u"RING"        ? &events.ring
                                                         : event == u"CHANNELLIST" ? &events.channelList
                                                         : event == u"CHANNELOUT"  ? &events.channelOut
                                                                                   : nullptr;
    if (handler && *handler) (*handler)(text);
  }

  CarrierBridge m_bridge;
};

}  // namespace

std::unique_ptr<LgOpenApi> makeLgBridgeControl(const QString& address) {
  return std::make_unique<LgBridgeControl>(address);
}
