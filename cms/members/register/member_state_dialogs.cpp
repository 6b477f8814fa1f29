/*
 * Lets the user move one member to another state, with a note and a start month. MemberStateDialog
 * does all the work, and the three classes at the end supply only the family, caption, position
 * key and height. On show, load reads the member and enables the permitted options; choosing one
 * runs select, which proposes the note and month and enables saving; save writes the change and
 * closes the dialog. CustomerNo must be set before the dialog is shown.
 */
#include "cms/members/register/member_state_dialogs.h"

#include "cms/members/register/collection_screen_hook.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultTop = 330;
constexpr int kDefaultLeft = 360;
constexpr int kWidth = 530;
constexpr int kNoteBytes = 34;

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
  auto* layout = new QHBoxLayout;
  for (QWidget* widget : widgets) layout->addWidget(widget);
  layout->addStretch();
  return layout;
}

}  // namespace

MemberStateDialog::MemberStateDialog(MemberStateFamily family, const QString& caption, const QString& positionKey,
                                     QWidget* parent)
    : QDialog(parent),
      m_family(family),
      m_positionKey(positionKey),
      m_group(new QButtonGroup(this)),
      m_state(new QLineEdit),
      m_note(new TxEdit),
      m_start(new TxEdit),
      m_save(commandButton(QStringLiteral("AdvSmoothButtonSend"), QStringLiteral(" 저장[F12]"), nullptr)) {
  setWindowTitle(caption);
  setWindowFlag(Qt::Tool);
  m_state->setObjectName(QStringLiteral("xEditState"));
  m_state->setReadOnly(true);
  m_note->setObjectName(QStringLiteral("xEditNote"));
  m_note->setMaxLength(kNoteBytes);
  m_note->setMinimumWidth(320);
  m_start->setObjectName(QStringLiteral("xEditStart"));
  m_start->setTextFormat(QStringLiteral("9999.99"));
  m_start->installEventFilter(this);

  auto* group = new QGroupBox(QStringLiteral(" 상태변경 "));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addLayout(row({m_state, new QLabel(QStringLiteral("에서"))}));
  const QList<MemberStateOption>& options = memberStateOptions(family);
  for (int i = 0; i < options.size(); ++i) {
    auto* option = new QRadioButton(options[i].caption);
    // The button id is the option's index in memberStateOptions, and the same number indexes
    // m_options, reaches select and is written as the chosen option.
    m_group->addButton(option, i);
    m_options.append(option);
    groupLayout->addWidget(option);
    // Connected to toggled, not clicked, so an option checked by load also runs select. The test
    // skips the option being switched off.
    connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) select(i);
    });
  }

  auto* cancel = commandButton(QStringLiteral("AdvSmoothButtonExit"), QStringLiteral("  취소[Esc]  "), nullptr);
  connect(m_save, &QPushButton::clicked, this, &MemberStateDialog::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  m_save->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(row({new QLabel(QStringLiteral("참고사항")), m_note}));
  layout->addLayout(row({new QLabel(QStringLiteral("출금시작")), m_start, new QLabel(QStringLiteral("년월"))}));
  layout->addWidget(new QLabel(QStringLiteral("출금시작일이 금월이 아니라면 전월미수금이 ")));
  layout->addWidget(new QLabel(QStringLiteral("생기므로 주의하여 입력하셔야 합니다.")));
  layout->addLayout(row({m_save, cancel}));
}

void MemberStateDialog::fixSize(int height) {
  // The sizes are the least the dialog takes: its layout may need more.
  const QSize needed = sizeHint();
  // With a requested height of 252 and a layout that needs 300, the dialog becomes 300 high; the
  // width is at least 530 in the same way.
  setFixedSize(qMax(kWidth, needed.width()), qMax(height, needed.height()));
}

int MemberStateDialog::selectedOption() const { return m_group->checkedId(); }

void MemberStateDialog::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    setFormColor(this, xColor());
    load();
    xReadPosition(this, m_positionKey, kDefaultTop, kDefaultLeft);
  });
  QDialog::showEvent(event);
}

void MemberStateDialog::load() {
  const std::optional<MemberStateRecord> member = readMemberState(xDataPath(), m_family, CustomerNo);
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
  // options of the previous show are cleared.
  m_group->setExclusive(false);
  for (QRadioButton* option : m_options) {
    option->setChecked(false);
    option->setEnabled(false);
  }
  m_group->setExclusive(true);
  m_save->setEnabled(false);
  // An unknown member leaves an empty dialog in which the options and Save stay disabled.
  if (!member) {
    m_start->setText(QString());
    m_note->setText(QString());
    m_state->clear();
    xShowMsg(QStringLiteral("계좌정보원장이 존재하지 않습니다"));
    return;
  }
  // Kept apart from the field because select overwrites the field. Trying several options in turn
  // thus starts from the stored month each time.
  m_storedStart = member->startMonth;
  m_start->setText(member->startMonth);
  m_note->setText(member->note);
  m_state->setText(memberStateWord(m_family, member->state));
  const MemberStateOffer offer = offerMemberStates(m_family, member->state, member->note);
  for (int option : offer.enabled) m_options[option]->setEnabled(true);
  // Checking an option runs select at once, which reads the state word and stored month, so both
  // are set above. It also replaces the note and enables Save. If several are listed, the last one
  // remains checked.
  for (int option : offer.selections) m_options[option]->setChecked(true);
}

void MemberStateDialog::select(int option) {
  const QDate today = QDate::currentDate();
  m_note->setText(memberStateNote(today, m_state->text(), memberStateOptions(m_family)[option].word));
  m_start->setText(memberStateStartMonth(m_family, option, m_storedStart, today));
  m_note->selectAll();
  m_note->setFocus();
  m_save->setEnabled(true);
}

void MemberStateDialog::save() {
  // checkedId() is -1 while no option is chosen.
  if (selectedOption() < 0) return;
  // The month is normalized here as well, because F12 can save while the start field still has the
  // focus and its focus-out handling has not run.
  const MemberStateChange change{CustomerNo, selectedOption(), m_note->text(), normalizeStartMonth(m_start->text())};
  MemberStateWrite written;
  // After a failure or a refusal the dialog stays open with the user's input intact.
  if (!runShowingFailure([&] { written = writeMemberState(xDataPath(), m_family, change, QDate::currentDate()); }))
    return;
  if (!written.refusal.isEmpty()) {
    xShowMsg(written.refusal);
    return;
  }
  closeCollectionScreenAfterStateChange();
  accept();
}

// Both accept and reject end here, so the position is stored whether the user saves or cancels.
void MemberStateDialog::done(int result) {
  runShowingFailure([this] { xWritePosition(this, m_positionKey); });
  QDialog::done(result);
}

void MemberStateDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    if (m_save->isEnabled()) save();
    // F12 is consumed even when Save is disabled, and does not reach the base class.
    return;
  }
  QDialog::keyPressEvent(event);
}

bool MemberStateDialog::eventFilter(QObject* watched, QEvent* event) {
  // Tidies the month when the user leaves the field, then lets the event go on so the field
  // handles the focus change itself.
  if (watched == m_start && event->type() == QEvent::FocusOut)
    m_start->setText(normalizeStartMonth(m_start->text()));
  return QDialog::eventFilter(watched, event);
}

TFormSLCashBankChange::TFormSLCashBankChange(QWidget* parent)
    : MemberStateDialog(MemberStateFamily::Bank, QStringLiteral(" CMS계좌관리 > 회원상태변경"),
                        QStringLiteral("SLCashBankChange"), parent) {
  // Called from the constructor body, when the base class has already built the layout that
  // sizeHint() measures.
  fixSize(355);
}

TFormSLCashBaseChange::TFormSLCashBaseChange(QWidget* parent)
    : MemberStateDialog(MemberStateFamily::Cash, QStringLiteral(" 일반수납 > 회원상태변경"),
                        QStringLiteral("SLCashBaseChange"), parent) {
  fixSize(252);
}

TFormSLCashCardChange::TFormSLCashCardChange(QWidget* parent)
    : MemberStateDialog(MemberStateFamily::Card, QStringLiteral(" 신용카드 > 회원상태변경"),
                        QStringLiteral("SLCashCardChange"), parent) {
  fixSize(252);
}
