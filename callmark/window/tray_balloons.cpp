/*
 * Keeps the two balloons apart: each show method takes the rectangle where the other one stands
 * and passes it to place(), then checks the result against it before revealing its own. If the two
 * still overlap, the call wins whichever was asked for first.
 */
#include "callmark/window/tray_balloons.h"

#include "callmark/window/call_balloon.h"

namespace {

// Where a shown balloon stands; null when it is not shown.
QRect shownAt(const CallBalloon& balloon) { return balloon.isVisible() ? balloon.geometry() : QRect(); }

}  // namespace

TrayBalloons::TrayBalloons() : m_help(std::make_unique<CallBalloon>()), m_call(std::make_unique<CallBalloon>()) {
  m_help->setObjectName(QStringLiteral("HelpBalloon"));
}

TrayBalloons::~TrayBalloons() = default;

void TrayBalloons::showHelp(const QRect& icon) {
  const QRect call = shownAt(*m_call);
  const QString help = QStringLiteral("창을 닫거나 최소화시켜도 이곳에서 실행되고있으므로\n완전히 종료하려면 "
                                      "이곳에서 종료해야합니다.");
  // A hidden call gives a null rectangle, which intersects nothing, so the help is then revealed.
  if (m_help->place(QStringLiteral("도움말"), help, icon, call).intersects(call)) {
    m_help->hide();
    return;
  }
  m_help->reveal();
}

void TrayBalloons::showCall(const QString& title, const QString& text, const QRect& icon) {
  const QRect help = shownAt(*m_help);
  if (m_call->place(title, text, icon, help).intersects(help)) m_help->hide();
  m_call->reveal();
}
