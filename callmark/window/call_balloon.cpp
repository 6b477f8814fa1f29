/*
 * Shows a two-line note that hides itself after a time or at a click. place() sets the texts,
 * measures the note and moves it while it may still be hidden; reveal() then shows it and starts
 * the timer. Place it before revealing it, or it appears with its former text and position.
 */
#include "callmark/window/call_balloon.h"

#include "callmark/window/balloon_place.h"
#include "callmark/window/callmark_font.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

CallBalloon::CallBalloon() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("CallBalloon"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(callmarkFont());
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  m_title = new QLabel(this);
  QFont bold = m_title->font();
  bold.setBold(true);
  m_title->setFont(bold);
  m_text = new QLabel(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->addWidget(m_title);
  layout->addWidget(m_text);
  m_hide = new QTimer(this);
  m_hide->setSingleShot(true);
  m_hide->setInterval(kShownMs);
  connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
}

QRect CallBalloon::place(const QString& title, const QString& text, const QRect& icon, const QRect& apart) {
  m_title->setText(title);
  m_text->setText(text);
  adjustSize();
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return geometry();
  // The primary screen goes in first because balloonPlace() falls back to the first of the list
  // when the icon lies on no screen.
  QList<BalloonScreen> screens{{primary->geometry(), primary->availableGeometry()}};
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != primary) screens.append({screen->geometry(), screen->availableGeometry()});
  const QRect place = balloonPlace(sizeHint(), icon, screens, apart);
  // The place can be smaller than the size hint, when the work area cut it.
  resize(place.size());
  move(place.topLeft());
  return geometry();
}

void CallBalloon::reveal() {
  show();
  raise();
  // Starting a running timer restarts it, so a balloon revealed again after 7 seconds still gets
  // its full 10.
  m_hide->start();
}

QString CallBalloon::text() const { return m_text->text(); }

void CallBalloon::mousePressEvent(QMouseEvent*) {
  // The timer may still run after a click; its hide() then finds the balloon hidden, and the next
  // reveal() restarts it.
  hide();
  emit clicked();
}
