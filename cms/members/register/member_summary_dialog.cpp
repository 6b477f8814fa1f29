/*
 * Builds a grid of empty, named labels once and fills them from a fresh pass over the member table
 * each time the dialog is shown. The constructor and the fill share no label pointers: they meet
 * only through the object names that the two name helpers make, so both must go on using these
 * helpers. Showing restores colour and place before filling, and every way of closing passes
 * through done, which stores the place.
 */
#include "cms/members/register/member_summary_dialog.h"

#include "cms/members/register/member_summary.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SLCashGuestSum");
constexpr int kMemberSummaryDialogDefaultTop = 100;
constexpr int kMemberSummaryDialogDefaultLeft = 280;
constexpr int kDayLabels = 12;

QLabel* named(const QString& name, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setAlignment(alignment);
  label->setMinimumWidth(110);
  return label;
}

// Label_<row><column>: column 1 the amount, 2 the count.
QString stateLabelName(int row, int column) { return QStringLiteral("Label_%1%2").arg(row).arg(column); }

// Two digits with a leading zero: 3 gives LabelSum03 and 12 gives LabelSum12.
QString dayLabelName(int n) { return QStringLiteral("LabelSum%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

TFormSLCashGuestSum::TFormSLCashGuestSum(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 효성CMS"));
  setWindowFlag(Qt::Tool);
  auto* title = new QLabel(QStringLiteral("CMS계좌관리 집계표"));
  title->setObjectName(QStringLiteral("LabelTitle"));

  auto* states = new QGridLayout;
  states->addWidget(new QLabel(QStringLiteral("월납입액")), 0, 1, Qt::AlignRight);
  states->addWidget(new QLabel(QStringLiteral("계좌수")), 0, 2, Qt::AlignRight);
  const QStringList rows = {QStringLiteral("승인완료"), QStringLiteral("승 인 중"), QStringLiteral("미 승 인"),
                            QStringLiteral("보류회원"), QStringLiteral("전체회원")};
  for (int r = 1; r <= rows.size(); ++r) {
    states->addWidget(new QLabel(rows[r - 1]), r, 0);
    states->addWidget(named(stateLabelName(r, 1)), r, 1);
    states->addWidget(named(stateLabelName(r, 2)), r, 2);
  }

  auto* days = new QVBoxLayout;
  days->addWidget(new QLabel(QStringLiteral("약정일별")));
  days->addWidget(new QLabel(QStringLiteral("( 승인완료 )")));
  for (int n = 1; n <= kDayLabels; ++n) days->addWidget(named(dayLabelName(n), Qt::AlignLeft | Qt::AlignVCenter));
  days->addStretch();

  auto* exit = commandButton(QStringLiteral("AdvSmoothButtonExit"), QStringLiteral(" 확인[Esc] "), this);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);

  auto* blocks = new QHBoxLayout;
  blocks->addLayout(states);
  blocks->addSpacing(24);
  blocks->addLayout(days);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(blocks);
  layout->addWidget(exit, 0, Qt::AlignRight);
  // The window follows the layout's size, so it adapts when the filled texts are wider than the
  // empty labels.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormSLCashGuestSum::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, kMemberSummaryDialogDefaultTop, kMemberSummaryDialogDefaultLeft);
  });
  // Runs whether or not colour and place could be restored, since the result of the step above is
  // not looked at.
  fill();
  QDialog::showEvent(event);
}

void TFormSLCashGuestSum::fill() {
  // Only the value labels carry these name prefixes, so the title and the row captions keep their
  // text. Clearing comes before reading, so that a failed read cannot leave the figures of an
  // earlier show standing.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->objectName().startsWith(u"Label_") || label->objectName().startsWith(u"LabelSum")) label->clear();
  MemberSummary summary;
  // The summary is assigned only after the whole pass has succeeded; a failure halfway through the
  // table shows no partial sums.
  const bool read = runShowingFailure([&] {
    dbf::Table members;
    xOpenSLCMS(xDataPath(), members, false, false);
    summary = summarizeMembers(members);
  });
  if (!read) return;
  for (int r = 1; r <= 5; ++r) {
    findChild<QLabel*>(stateLabelName(r, 1))->setText(summaryAmountText(summary.states[r].amount));
    findChild<QLabel*>(stateLabelName(r, 2))->setText(summaryCountText(summary.states[r].count));
  }
  const QStringList lines = summaryDayLines(summary);
  // There are at most 12 lines, one per slot of the summary, which is also the number of day
  // labels. Raising one count without the other would make the lookup below return null.
  for (int n = 1; n <= lines.size(); ++n) {
    QLabel* label = findChild<QLabel*>(dayLabelName(n));
    // The style is set on every filled label because the total moves: if it stood in the third
    // label at one show and in the fourth at the next, the third has to lose its blue.
    label->setText(lines[n - 1]);
    // The total is the last line: blue, the others in the dialog's colour.
    label->setStyleSheet(n == lines.size() ? QStringLiteral("color: #0000FF") : QString());
  }
}

// The button and Esc both arrive here through reject, so the place is stored in one spot. A
// failure to store it does not stop the dialog from closing.
void TFormSLCashGuestSum::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kPositionKey); });
  QDialog::done(result);
}
