#include "callmark/window/strip_window.h"

#include "companies/attachments/record_picture_window.h"
#include "companies/company/company_screen.h"
#include "messaging/mail/mail_sender_screen.h"

#include "foundation/settings/session_rights.h"
#include "foundation/widgets/message_boxes.h"
#include "callmark/window/call_balloon.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/callmark_font.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

constexpr int kTop = 30;

}  // namespace

TFormMainCallmark::TFormMainCallmark(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_recordCallbacks(m_recordScreens, [this] { return recordsFolder(); }, [](const QString& text) { xShowMsg(text); }),
      m_attachments([this] { return qobject_cast<TFormSLImage*>(m_screens.screen(QStringLiteral("TFormSLImage"))); }) {
  setObjectName(QStringLiteral("TFormMainCallmark"));
  // The screens ask for rights as they are made, and whenever they show:
  // the shared setting behind them is read off this thread (the caller
  // folder's and the poll's lanes), never here.
  keepPassNoUseInMemory(true);
  setWindowTitle(kStripTitle);
  setFont(callmarkFont());
  m_callerButton = new QPushButton(QStringLiteral("발신자표시"), this);
  m_callerButton->setFixedSize(197, 33);
  connect(m_callerButton, &QPushButton::clicked, this, &TFormMainCallmark::callerButtonClicked);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(7, 6, 8, 6);
  layout->addWidget(m_callerButton);
  setFixedSize(212, 45);
  placeTopRight();
  buildTrayIcon();
  connect(m_balloons.call(), &CallBalloon::clicked, this, &TFormMainCallmark::restoreCallWindow);
  // At the end of the session the program ends without asking.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { m_ending = true; });

  m_screens.createScreens(*this);
  // The company screen is made before the mail sender it hands e-mail to.
  if (auto* companies = qobject_cast<TFormCorpMain*>(m_screens.screen(QStringLiteral("TFormCorpMain"))))
    companies->setMailHandover(qobject_cast<TFormSLMailSend*>(m_screens.screen(QStringLiteral("TFormSLMailSend"))));
  if (TFormSLCallerMain* calls = callWindow()) calls->setSmsHandover(&m_smsRouter);
}

TFormMainCallmark::~TFormMainCallmark() {
  // The call window's lanes reach the caller folder: they end first.
  if (TFormSLCallerMain* calls = callWindow()) calls->letGoOfTheShare(std::chrono::milliseconds::max());
  keepPassNoUseInMemory(false);
}

TFormSLCallerMain* TFormMainCallmark::callWindow() const {
  return qobject_cast<TFormSLCallerMain*>(m_screens.screen(QStringLiteral("TFormSLCallerMain")));
}

// Flush with the right edge of the screen (its left edge when the screen
// is narrower than the strip).
void TFormMainCallmark::placeTopRight() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const int frameWidth = frameGeometry().width();
  move(std::max(available.left(), available.right() + 1 - frameWidth), available.top() + kTop);
}

bool TFormMainCallmark::hasNotificationArea() const { return m_tray && QSystemTrayIcon::isSystemTrayAvailable(); }

QRect TFormMainCallmark::trayIconPlace() const {
  return m_tray && m_tray->isVisible() ? m_tray->geometry() : QRect();
}

void TFormMainCallmark::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_shownOnce) return;
  m_shownOnce = true;
  // The window manager frames the strip once it is shown: place it again
  // with its frame.
  QTimer::singleShot(0, this, &TFormMainCallmark::placeTopRight);
  QTimer::singleShot(0, this, &TFormMainCallmark::CallerStartUp);
}

void TFormMainCallmark::closeEvent(QCloseEvent* event) {
  // Without a notification area nothing else would be left to end the
  // program with: the close button ends it.
  if (m_ending || !hasNotificationArea()) {
    m_ending = true;
    event->accept();
    QCoreApplication::quit();
    return;
  }
  event->ignore();
  hideStrip();
}

void TFormMainCallmark::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && hasNotificationArea())
    QTimer::singleShot(0, this, &TFormMainCallmark::hideStrip);
}

void TFormMainCallmark::restoreStrip() {
  showNormal();
  raise();
  activateWindow();
}

void TFormMainCallmark::hideStrip() {
  if (!hasNotificationArea()) {
    showMinimized();  // the strip must stay within reach
    return;
  }
  hide();
  // The program's own balloon, as a call's: the two never cover each other.
  m_balloons.showHelp(trayIconPlace());
}

void TFormMainCallmark::exitProgram() {
  m_ending = true;
  close();
  QCoreApplication::quit();
}
