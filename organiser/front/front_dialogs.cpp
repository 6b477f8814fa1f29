/*
 * Supplies the log's sort order list and the dialogs for bulk deletion and the report layout. Both
 * dialogs work alike: the constructor ties the button and F12 to one action, showEvent restores
 * the window position, and done stores it. The action closes the dialog with OK only when
 * runShowingFailure reports success, so after a failure the dialog stays open with its input.
 */
#include "organiser/front/front_dialogs.h"

#include "organiser/front/front_bulk_delete.h"
#include "organiser/front/front_settings.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The dialog is the shortcut's parent and the connection's context, so both end with it and the
// action cannot run on a dialog already gone.
void onF12(QDialog* dialog, const std::function<void()>& action) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F12), dialog);
  QObject::connect(key, &QShortcut::activated, dialog, action);
}

}  // namespace

const SortOrderLedger& frontSortOrders() {
  // The place in this list is the order number that gets selected, so the texts must stay in the
  // order of the table's tags.
  static const SortOrderLedger ledger{
      {QStringLiteral("1. 상담일자+시간순"), QStringLiteral("2. 상담자+상담일자순"), QStringLiteral("3. 고객번호순"),
       QStringLiteral("4. 고객정보순"), QStringLiteral("5. 처리자+처리일자순")},
      QStringLiteral("SLFrontSort"),
      false,
      320,
      370};
  return ledger;
}

// --- Bulk delete -------------------------------------------------------------

TFormSLFrontComp::TFormSLFrontComp(QWidget* owner)
    : QDialog(owner),
      m_from(newTxEdit(this, 0, QStringLiteral("9999.99.99"))),
      m_to(newTxEdit(this, 0, QStringLiteral("9999.99.99"))) {
  setWindowTitle(QStringLiteral(" 일괄삭제"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("시작일자"), this), 0, 0);
  form->addWidget(m_from, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("종료일자"), this), 1, 0);
  form->addWidget(m_to, 1, 1);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("확인[F12]"), this);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TFormSLFrontComp::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  onF12(this, [this] { Confirm(); });
  m_from->installEventFilter(this);
}

void TFormSLFrontComp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  runShowingFailure([this] { xReadPosition(this, QStringLiteral("SLFrontComp"), 270, 310); });
}

// accept, reject and Esc all end here, so the position is stored however the dialog is closed.
void TFormSLFrontComp::done(int result) {
  runShowingFailure([this] { xWritePosition(this, QStringLiteral("SLFrontComp")); });
  QDialog::done(result);
}

bool TFormSLFrontComp::eventFilter(QObject* watched, QEvent* event) {
  // A blank sorts below "0", so the empty mask "    .  .  " is less than "0000.00.00" and takes
  // the start date, while an end such as "2024.03.05" is kept. The event still goes on to the base
  // class, as the edit needs its own focus handling.
  if (watched == m_from && event->type() == QEvent::FocusOut && m_to->text() < QStringLiteral("0000.00.00"))
    m_to->setText(m_from->text());
  return QDialog::eventFilter(watched, event);
}

void TFormSLFrontComp::Confirm() {
  // Without a table nothing is deleted and the dialog stays open.
  if (!DataSet) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // m_deleted is set only when the whole walk succeeds; after a failure it keeps its former value,
  // even though some rows may be gone.
  const bool done = runShowingFailure([this] { m_deleted = deleteFrontDays(*DataSet, m_from->text(), m_to->text()); });
  QApplication::restoreOverrideCursor();
  if (done) accept();
}

// --- Report settings ---------------------------------------------------------

TFormSLFrontSet::TFormSLFrontSet(QWidget* owner)
    : QDialog(owner),
      m_first(new QRadioButton(QStringLiteral("상담일자,고객정보,전화번호,상담제목,처리일자,상담자, 처리자,메모장 6줄 "), this)),
      m_second(new QRadioButton(
          QStringLiteral("고객명,고객주소,기타사항1,기타사항2,상담제목,접수일,처리일,휴대폰,전화번호 2줄"), this)) {
  setWindowTitle(QStringLiteral(" 환경설정"));
  auto* layout = new QVBoxLayout(this);
  // Radio buttons with the same parent exclude each other, so no button group is needed.
  layout->addWidget(m_first);
  layout->addWidget(m_second);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QStringLiteral("저장[F12]"), this);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &TFormSLFrontSet::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  onF12(this, [this] { Save(); });
}

void TFormSLFrontSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // "1" checks the first layout and any other stored text the second, matching what Save writes.
  runShowingFailure([this] {
    xReadPosition(this, QStringLiteral("SLFrontSet"), 120, 20);
    (readFrontReportSettings().form == u"1" ? m_first : m_second)->setChecked(true);
  });
}

void TFormSLFrontSet::done(int result) {
  runShowingFailure([this] { xWritePosition(this, QStringLiteral("SLFrontSet")); });
  QDialog::done(result);
}

void TFormSLFrontSet::Save() {
  if (runShowingFailure([this] { writeFrontReportForm(m_first->isChecked() ? QStringLiteral("1") : QStringLiteral("2")); }))
    accept();
}
