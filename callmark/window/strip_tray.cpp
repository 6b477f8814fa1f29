// The strip's icon in the notification area and its menu.
#include "callmark/window/strip_window.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace {

// A receiver on a blue ground: the program's icon, drawn so that no file
// has to ship with it.
QIcon callmarkIcon() {
  QIcon icon;
  for (const int size : {16, 32, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xbf));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
    painter.setBrush(Qt::white);
    const qreal u = size / 16.0;
    painter.drawRoundedRect(QRectF(2 * u, 4 * u, 12 * u, 3 * u), u, u);  // handset
    painter.drawRect(QRectF(3.5 * u, 6 * u, 2 * u, 2 * u));
    painter.drawRect(QRectF(10.5 * u, 6 * u, 2 * u, 2 * u));
    painter.drawRoundedRect(QRectF(3 * u, 8 * u, 10 * u, 5 * u), u, u);  // base
    painter.setBrush(QColor(0x1f, 0x5f, 0xbf));
    painter.drawEllipse(QRectF(6.5 * u, 9 * u, 3 * u, 3 * u));  // dial
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

void TFormMainCallmark::buildTrayIcon() {
  const QIcon icon = callmarkIcon();
  setWindowIcon(icon);
  auto* menu = m_menu = new QMenu(this);
  QAction* show = menu->addAction(QStringLiteral("화면 보이기"), this, &TFormMainCallmark::restoreStrip);
  QFont bold = show->font();
  bold.setBold(true);  // the default item, which a click on the icon runs
  show->setFont(bold);
  menu->addAction(QStringLiteral("화면 감추기"), this, &TFormMainCallmark::hideStrip);
  menu->addSeparator();
  menu->addAction(QStringLiteral("종료"), this, &TFormMainCallmark::exitProgram);

  m_tray = new QSystemTrayIcon(icon, this);
  m_tray->setToolTip(QStringLiteral("CID"));
  m_tray->setContextMenu(menu);
  connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) restoreStrip();
  });
  m_tray->show();
  // The strip's own menu: the way to end the program where no notification
  // area shows the icon.
  for (QWidget* target : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_callerButton)}) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this,
            [this, target](const QPoint& at) { m_menu->popup(target->mapToGlobal(at)); });
  }
}
