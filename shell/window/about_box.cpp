/*
 * Shows the caller's three lines above a label that acts as a link. The box is the event filter of
 * both itself and the label, so eventFilter() sees the mouse come, go and click, and paintLink()
 * recolours the label to match.
 */
#include "shell/window/about_box.h"

#include "foundation/settings/maker_contacts.h"
#include "foundation/widgets/help_pages.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormLogoVer::TFormLogoVer(const QString& description, const QString& program, const QString& version,
                           QWidget* parent)
    : QDialog(parent), m_link(new QLabel(linkText(), this)) {
  setWindowTitle(QStringLiteral(" 제작자 정보"));
  auto* layout = new QVBoxLayout(this);
  for (const QString& text : {description, program, version}) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  m_link->setAlignment(Qt::AlignCenter);
  m_link->setCursor(Qt::PointingHandCursor);
  m_link->installEventFilter(this);
  layout->addWidget(m_link);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The box watches itself as well, because entering the box outside the link must already turn
  // the link blue.
  installEventFilter(this);
  // Black lasts until the mouse first enters the box or the link; no later event brings it back.
  paintLink(Qt::black);
}

QString TFormLogoVer::linkText() {
  return QStringLiteral("☞ 고객지원실( ") + kSupportWebSite + QStringLiteral(" )로 접속합니다");
}

// QDialog sends both Esc and its close event through reject(), so this one override gives them the
// result of OK.
void TFormLogoVer::reject() { accept(); }

bool TFormLogoVer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_link) {
    if (event->type() == QEvent::Enter) paintLink(Qt::red);
    if (event->type() == QEvent::Leave) paintLink(Qt::blue);
    if (event->type() == QEvent::MouseButtonRelease) xOpenInBrowser(kSupportWebSite);
  } else if (watched == this && event->type() == QEvent::Enter) {
    paintLink(Qt::blue);
  }
  // Events are only observed: returning true instead would keep them from the label or the box.
  return QDialog::eventFilter(watched, event);
}

void TFormLogoVer::paintLink(const QColor& colour) {
  QPalette palette = m_link->palette();
  palette.setColor(QPalette::WindowText, colour);
  m_link->setPalette(palette);
}
