/*
 * Runs a date range dialog from showing to closing. The derived constructor calls layOut() once,
 * which gives the date box its parent; each showing then resets the state, and confirm() or a
 * cancel ends in done(), where the place is saved. Results of takeChoice() may date from an
 * earlier confirmation, so callers check ScopeMode first.
 */
#include "foundation/widgets/date_scope_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/date_scope_box.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

DateScopeDialog::DateScopeDialog(QWidget* parent, QDate today, const QString& title, bool offerAll,
                                 const QString& positionKey, int defaultTop, int defaultLeft)
    : QDialog(parent),
      m_today(today),
      m_positionKey(positionKey),
      m_defaultTop(defaultTop),
      m_defaultLeft(defaultLeft),
      m_dates(new DateScopeBox(title, offerAll)) {
  setWindowTitle(QStringLiteral(" 범위설정"));
}

void DateScopeDialog::layOut(std::initializer_list<QWidget*> extras) {
  auto* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("설정[F12]"), nullptr);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), nullptr);
  m_dates->setConfirmButton(ok);
  connect(ok, &QPushButton::clicked, this, &DateScopeDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(m_dates);
  for (QWidget* extra : extras) layout->addWidget(extra);
  layout->addLayout(buttons);
}

void DateScopeDialog::showEvent(QShowEvent* event) {
  ScopeMode = 0;
  m_dates->fill(m_today);
  resetOnShow();
  runShowingFailure([this] {
    setFormColor(this, xColor());
    // Placed before QDialog::showEvent, which centres a dialog that has not been moved.
    xReadPosition(this, m_positionKey, m_defaultTop, m_defaultLeft);
  });
  QDialog::showEvent(event);
  // fill() leaves the checked option alone, so a dialog shown again brings up the edits of its
  // last choice.
  m_dates->showChosen();
}

void DateScopeDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void DateScopeDialog::confirm() {
  // Set before takeChoice(), which can then rely on it.
  ScopeMode = m_dates->mode();
  takeChoice();
  accept();
}

void DateScopeDialog::done(int result) {
  // accept() and reject() both arrive here; only a confirmed choice keeps its mode.
  if (result != Accepted) ScopeMode = 0;
  runShowingFailure([this] { xWritePosition(this, m_positionKey); });
  QDialog::done(result);
}
