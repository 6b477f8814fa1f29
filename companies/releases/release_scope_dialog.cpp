#include "releases/release_scope_dialog.h"

#include "forms/form_memory.h"
#include "widgets/command_button.h"
#include "widgets/date_scope_box.h"
#include "widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SLScope44");
const QString kDefaultCaption = QStringLiteral(" 발행일자 범위지정 ");
constexpr int kDefaultTop = 330;
constexpr int kDefaultLeft = 360;

}  // namespace

TFormSLScope44::TFormSLScope44(QWidget* parent, QDate today)
    : QDialog(parent), m_today(today), m_dates(new DateScopeBox(kDefaultCaption, false)) {
  setWindowTitle(QStringLiteral(" 범위설정"));
  m_dates->setObjectName(QStringLiteral("GroupBoxScope"));
  auto* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("설정[F12]"), this);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), this);
  m_dates->setConfirmButton(ok);
  connect(ok, &QPushButton::clicked, this, &TFormSLScope44::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  // As small as its choices: a dialog that can be resized would open at the
  // size kept for resizable windows.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(m_dates);
  layout->addLayout(buttons);
}

void TFormSLScope44::showEvent(QShowEvent* event) {
  ScopeMode = 0;
  m_dates->setTitle(Caption.isEmpty() ? kDefaultCaption : u' ' + Caption + u' ');
  m_dates->fill(m_today);
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
  });
  QDialog::showEvent(event);
  m_dates->showChosen();
}

void TFormSLScope44::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLScope44::confirm() {
  ScopeMode = m_dates->mode();
  FromDate = m_dates->from();
  ToDate = m_dates->to();
  accept();
}

void TFormSLScope44::done(int result) {
  if (result != Accepted) ScopeMode = 0;
  runShowingFailure([this] { xWritePosition(this, kPositionKey, y(), x()); });
  QDialog::done(result);
}
