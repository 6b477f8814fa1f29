/*
 * Asks for a first and a last date and deletes the calls between them from the log that TableKind
 * names. The start date fills a blank end date as focus leaves it; confirm() then checks the
 * range, opens the log for the deletion alone and closes the dialog only if nothing failed. Dates
 * are compared as text throughout, which orders them correctly because the mask puts the year
 * first and gives each part a fixed width.
 */
#include "callmark/browser/bulk_delete_dialog.h"
#include "callmark/popup/window_frame.h"

#include "callmark/calls/call_log_cleanup.h"
#include "platform/dbf/table.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/date_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "callmark/window/callmark_font.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kBulkDeleteDialogPositionKey = QStringLiteral("SLCallerComp");
const QString kDayMask = QStringLiteral("9999.99.99");
// A blank date edit sorts before it.
const QString kNoDate = QStringLiteral("0000.00.00");

TxEdit* dateEdit(const QString& name, QWidget* parent) {
  auto* edit = new TxEdit(parent);
  edit->setObjectName(name);
  edit->setTextFormat(kDayMask);
  edit->setKeyEnter(true);
  return edit;
}

}  // namespace

TFormSLCallerComp::TFormSLCallerComp(QWidget* parent)
    : QDialog(parent), m_from(dateEdit(QStringLiteral("xEditFrom"), this)),
      m_to(dateEdit(QStringLiteral("xEditTo"), this)) {
  setWindowTitle(QStringLiteral(" 일괄삭제"));
  setFont(callmarkFont());
  auto* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("확인[F12]"), this);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), this);
  connect(ok, &QPushButton::clicked, this, &TFormSLCallerComp::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Only the start date is watched: its loss of focus is what fills the end date in eventFilter().
  m_from->installEventFilter(this);

  auto* dates = new QFormLayout;
  dates->addRow(QStringLiteral("시작일자"), m_from);
  dates->addRow(QStringLiteral("종료일자"), m_to);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(new QLabel(QStringLiteral("지정한 기간에 수신된 자료를 모두 삭제합니다."), this));
  layout->addLayout(dates);
  layout->addLayout(buttons);
}

void TFormSLCallerComp::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kBulkDeleteDialogPositionKey, 270, 310);
  });
  // Has to come after xReadPosition(), which may have put the window at a place outside the
  // present work area.
  keepInsideWorkArea(this);
  QDialog::showEvent(event);
  m_from->setFocus();
}

bool TFormSLCallerComp::eventFilter(QObject* watched, QEvent* event) {
  // A start of 2024.03.05 with a blank end becomes the one-day range 2024.03.05 to 2024.03.05. An
  // end date already typed is kept, and the event still goes on to the base class.
  if (watched == m_from && event->type() == QEvent::FocusOut && m_to->text() < kNoDate)
    m_to->setText(m_from->text());
  return QDialog::eventFilter(watched, event);
}

void TFormSLCallerComp::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Looks at the start before the end, so the cursor lands in the first date that is wrong. Equal
// dates pass and mean a single day.
bool TFormSLCallerComp::rangeIsValid() {
  for (TxEdit* edit : {m_from, m_to}) {
    // A blank date would stretch the range to the log's first or last call.
    if (!xIsStorableDate(edit->text()) || edit->text() < kNoDate) return refuseDate(edit);
  }
  // An end before the start would delete nothing and close as if it had.
  if (m_to->text() < m_from->text()) return refuseDate(m_to);
  return true;
}

// The result is false in every case, so that rangeIsValid() can return the call directly.
bool TFormSLCallerComp::refuseDate(TxEdit* edit) {
  edit->setFocus();
  edit->selectAll();
  xShowMsg(QStringLiteral("삭제할 기간의 시작일자와 종료일자를 바르게 입력하십시오."));
  return false;
}

void TFormSLCallerComp::confirm() {
  if (!rangeIsValid()) return;
  // Cleared before the attempt, so that a failure does not leave the count of an earlier run in
  // deletedCount().
  m_deleted = 0;
  const bool done = runShowingFailure([this] {
    const WaitCursor hourglass;
    dbf::Table log;
    openCallLogOfKind(openerDataFolder(), TableKind, log);
    m_deleted = DeleteCallsBetween(log, m_from->text(), m_to->text());
  });
  // After a failure the dialog stays open with both dates still in place. A range that held no
  // calls still counts as done.
  if (done) accept();
}

// QDialog's accept() and reject() both end here, so the position is saved whether the user
// confirmed or cancelled.
void TFormSLCallerComp::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kBulkDeleteDialogPositionKey); });
  QDialog::done(result);
}
