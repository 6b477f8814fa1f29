/*
 * Fills the two range dialogs with option groups, restores the options chosen last time and hands
 * the choice over in the public result fields. Every group numbers its buttons from 1, and that
 * one number serves as button id, stored digit and result value. In both classes resetOnShow turns
 * stored digits into checked buttons, takeChoice copies buttons and dates into the results, and
 * done writes the digits back. Each option group therefore needs the same settings key in
 * resetOnShow and in done.
 */
#include "tax/invoices/tax_scope_dialogs.h"

#include "foundation/widgets/option_group.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/date_scope_box.h"
#include "foundation/widgets/message_boxes.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each key goes to the frame and is also the settings section of that dialog's options, so
// changing one drops what a PC remembers.
const QString kScope43 = QStringLiteral("SLScope43");
const QString kScope45 = QStringLiteral("SLScope45");
constexpr int kTaxScopeDialogsDefaultTop = 240;
constexpr int kTaxScopeDialogsDefaultLeft = 110;
const QString kDateTitle = QStringLiteral("발행일자");


// The option a stored digit checks: "1" the first, "2" the second,
// anything else the last (or the other of two).
void checkStored(QButtonGroup* group, const QString& stored) {
  // The button count doubles as the last id, which holds only while ids run from 1 without a gap.
  // In a group of three, "2" checks button 2 and "" or "7" checks button 3; in a group of two, "7"
  // checks button 2. std::min matters for a group of one button, where "2" would name an id that
  // button() answers with null.
  const int last = int(group->buttons().size());
  const int id = stored == u"1" ? 1 : stored == u"2" ? 2 : last;
  group->button(std::min(id, last))->setChecked(true);
}

// checkedId() is -1 when no button is checked; the lower bound of 1 stores that as "1", a digit
// checkStored can read back.
QString storedOf(const QButtonGroup* group) { return QString::number(std::max(group->checkedId(), 1)); }

}  // namespace

TFormSLScope43::TFormSLScope43(QWidget* parent, QDate today)
    : DateScopeDialog(parent, today, kDateTitle, false, kScope43, kTaxScopeDialogsDefaultTop, kTaxScopeDialogsDefaultLeft),
      m_name(new TxEdit),
      m_businessNo(new TxEdit) {
  m_name->setObjectName(QStringLiteral("xEditName"));
  m_businessNo->setObjectName(QStringLiteral("xEditSaupNo"));
  m_company = optionGroup(QStringLiteral("업체지정"), {},
                          {QStringLiteral("업체를 지정하지 않음"), QStringLiteral("아래의 업체명으로 지정"),
                           QStringLiteral("아래의 사업자번호로 지정")},
                          m_companyOptions, this);
  // The cast is unchecked and relies on optionGroup laying out its box with a QVBoxLayout. The two
  // edits were created without a parent; adding them to this layout makes the group box their
  // parent and owner.
  auto* companyLayout = static_cast<QVBoxLayout*>(m_company->layout());
  companyLayout->addWidget(m_name);
  companyLayout->addWidget(m_businessNo);
  for (const char* note : {"업체를 지정하지 않으면 전체 업체를 대상으로 ", "보고서가 작성되며 특정업체명을 입력하면 해당 ",
                           "업체의 자료만 출력합니다."})
    companyLayout->addWidget(new QLabel(QString::fromUtf8(note)));
  QGroupBox* issue =
      optionGroup(QStringLiteral("발행옵션"),
                  {QStringLiteral("세금계산서를 발행안하고 거래명세서만 발행한"),
                   QStringLiteral("자료만 보고서로 인쇄하려면 아래에서 세금계산서"), QStringLiteral("발행안함을 선택하면 됩니다.")},
                  {QStringLiteral("전체자료를 대상으로 합니다"), QStringLiteral("세금계산서 발행안한 자료만으로 합니다"),
                   QStringLiteral("세금계산서를 발행한 자료만으로 합니다")},
                  m_issueOptions, this);
  QGroupBox* detail = optionGroup(
      QStringLiteral("인쇄옵션"), {},
      {QStringLiteral("세부내역을 인쇄하지 않습니다"), QStringLiteral("품목,규격등 세부내역을 인쇄합니다")},
      m_detailOptions, this);

  // Connected to clicked, which setChecked does not emit, so restoring the stored options in
  // resetOnShow leaves the focus alone. Only the third company option leads to the business
  // number; the other connected options lead to the name.
  const auto focusName = [this] { m_name->setFocus(); };
  connect(m_companyOptions->button(2), &QRadioButton::clicked, this, focusName);
  connect(m_companyOptions->button(3), &QRadioButton::clicked, this, [this] { m_businessNo->setFocus(); });
  connect(m_issueOptions->button(2), &QRadioButton::clicked, this, focusName);
  connect(m_issueOptions->button(3), &QRadioButton::clicked, this, focusName);
  connect(m_detailOptions->button(2), &QRadioButton::clicked, this, focusName);
  layOut({m_company, issue, detail});
}

// The presets replace whatever was typed at an earlier showing, while the options come from the
// settings, "1" standing in for a missing key.
void TFormSLScope43::resetOnShow() {
  m_name->setText(PresetName);
  m_businessNo->setText(PresetBusinessNo);
  // The three reads share one call, so a read that throws leaves the groups after it as they were.
  runShowingFailure([this] {
    checkStored(m_companyOptions, xIniRead(kScope43, QStringLiteral("GUBUN"), QStringLiteral("1")));
    checkStored(m_issueOptions, xIniRead(kScope43, QStringLiteral("SCOPE"), QStringLiteral("1")));
    checkStored(m_detailOptions, xIniRead(kScope43, QStringLiteral("PFORM"), QStringLiteral("1")));
  });
  // Has to follow the reads: a stored "2" for PFORM is overridden here when details are not
  // allowed, and the second button is then disabled so it cannot be picked again.
  if (!DetailAllowed) m_detailOptions->button(1)->setChecked(true);
  m_detailOptions->button(2)->setEnabled(DetailAllowed);
}

void TFormSLScope43::takeChoice() {
  FromDate = dates()->from();
  ToDate = dates()->to();
  CompanyMode = m_companyOptions->checkedId();
  // Only the edit that belongs to the chosen mode counts. With mode 1 the text is empty even if
  // both edits are filled; with mode 3 a typed name is ignored.
  CompanyText = CompanyMode == 2 ? m_name->text().trimmed() : CompanyMode == 3 ? m_businessNo->text().trimmed() : QString();
  IssueScope = m_issueOptions->checkedId();
  DetailMode = m_detailOptions->checkedId();
}

// The result is not looked at when saving, so cancelling keeps the options too. The base class
// finishes first, and a failure to write comes after that.
void TFormSLScope43::done(int result) {
  DateScopeDialog::done(result);
  runShowingFailure([this] {
    xIniWrite(kScope43, QStringLiteral("GUBUN"), storedOf(m_companyOptions));
    xIniWrite(kScope43, QStringLiteral("SCOPE"), storedOf(m_issueOptions));
    // Without details resetOnShow forced the first option; writing it would replace the "2" a user
    // chose at a showing where details were allowed.
    if (DetailAllowed) xIniWrite(kScope43, QStringLiteral("PFORM"), storedOf(m_detailOptions));
  });
}

// The date option to rename is found by its exact caption, two blanks included, because the frame
// numbers and owns these buttons. Only the caption changes, not the id, so a different caption in
// the frame would leave the option under its own text.
TFormSLScope45::TFormSLScope45(QWidget* parent, QDate today)
    : DateScopeDialog(parent, today, kDateTitle, true, kScope45, kTaxScopeDialogsDefaultTop, kTaxScopeDialogsDefaultLeft) {
  // The frame's fourth date option means no date at all here.
  for (QRadioButton* option : dates()->findChildren<QRadioButton*>())
    if (option->text() == u"전  체") option->setText(QStringLiteral("지정안함"));
  QGroupBox* send = optionGroup(
      QStringLiteral("기타옵션"),
      {QStringLiteral("전자세금계산서를 아직 발행안한 자료만을"), QStringLiteral("대상으로 하려면 아래의 옵션을 사용하세요")},
      {QStringLiteral("전체자료를 대상으로 합니다"), QStringLiteral("전자세금계산서 발행안한 자료만으로 합니다"),
       QStringLiteral("전자세금계산서를 발행한 자료만으로 합니다")},
      m_sendOptions, this);
  layOut({send});
}

void TFormSLScope45::resetOnShow() {
  runShowingFailure(
      [this] { checkStored(m_sendOptions, xIniRead(kScope45, QStringLiteral("SCOPE"), QStringLiteral("1"))); });
}

// DateMode is not set here: it is a reference to ScopeMode and follows it by itself.
void TFormSLScope45::takeChoice() {
  FromDate = dates()->from();
  ToDate = dates()->to();
  SendScope = m_sendOptions->checkedId();
}

void TFormSLScope45::done(int result) {
  DateScopeDialog::done(result);
  runShowingFailure([this] { xIniWrite(kScope45, QStringLiteral("SCOPE"), storedOf(m_sendOptions)); });
}
