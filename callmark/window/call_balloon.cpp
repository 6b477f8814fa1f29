#include "callmark/window/call_balloon.h"

#include "callmark/window/callmark_font.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kFromTop = 80;  // below the strip
constexpr int kMargin = 8;

}  // namespace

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

void CallBalloon::showCall(const QString& title, const QString& text) {
  m_title->setText(title);
  m_text->setText(text);
  adjustSize();
  placeInsideTheScreen();
  show();
  raise();
  m_hide->start();
}

QString CallBalloon::text() const { return m_text->text(); }

void CallBalloon::mousePressEvent(QMouseEvent*) {
  hide();
  emit clicked();
}

void CallBalloon::placeInsideTheScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize size = sizeHint().boundedTo(area.size() - QSize(2 * kMargin, 2 * kMargin));
  resize(size);
  move(area.right() + 1 - kMargin - size.width(), area.top() + std::min(kFromTop, area.height() - size.height()));
}
