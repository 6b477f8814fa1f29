/*
 * Edits the stored settings of the result report. The constructor builds the controls, showStored
 * fills them from the settings, and writeSettings collects them into a fresh settings object and
 * saves it. The last two mirror each other, so a new setting needs a line in both.
 */
#include "cms/members/reports/result_report_settings_dialog.h"

#include "cms/members/reports/cms_report_settings.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/option_group.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kResultReportSettingsDialogDefaultTop = 120;
constexpr int kResultReportSettingsDialogDefaultLeft = 20;
constexpr int kTitleBytes = 40;

QString flag(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

TFormSLCashShowSet::TFormSLCashShowSet(QWidget* parent)
    : SettingsDialog(parent, QStringLiteral("SLCashShowSet"), kResultReportSettingsDialogDefaultTop, kResultReportSettingsDialogDefaultLeft),
      m_ownTitle(new QCheckBox(QStringLiteral("2. 보고서 제목을 다음과 같이 변경합니다."))),
      m_title(new TxEdit),
      m_noLine(new QCheckBox(QStringLiteral("3. 자료사이의 경계선을 사용하지 않습니다."))) {
  // m_forms is missing from the initialiser list because this call sets it; nothing may use it
  // earlier. Its button ids 1 and 2 are what the two methods below rely on.
  QGroupBox* forms = optionGroup(
      QStringLiteral("보고서 양식"), {},
      {QStringLiteral("1. 고객번호,고객정보,고객명,전화번호,출금액,년월,약정일,출금상태,오류내용,예금주,납부자번호"),
       QStringLiteral("2. 위의 내용에 고객주소 추가하여 2줄로 인쇄")},
      m_forms, this);
  m_ownTitle->setObjectName(QStringLiteral("CheckBoxTitle"));
  m_title->setObjectName(QStringLiteral("xEditTitle"));
  m_title->setMaxLength(kTitleBytes);
  m_title->setFixedWidth(240);
  m_noLine->setObjectName(QStringLiteral("CheckBoxLine"));

  auto* report = new QWidget;
  auto* column = new QVBoxLayout(report);
  column->addWidget(forms);
  column->addWidget(m_ownTitle);
  column->addWidget(m_title);
  column->addWidget(m_noLine);
  auto* tabs = new QTabWidget;
  tabs->addTab(report, QStringLiteral(" 1.보 고 서 "));
  layOut(tabs, QStringLiteral("  저장[F12]"), QStringLiteral(" 취소[Esc]"));
}

void TFormSLCashShowSet::showStored() {
  const ResultReportSettings stored = readResultReportSettings();
  // Any stored form but "1", an empty one included, selects the two-line form, just as the
  // report's layout does.
  m_forms->button(stored.BFORM == u"1" ? 1 : 2)->setChecked(true);
  m_title->setText(stored.BTITLE);
  // The title text is shown and saved even while this box is unticked, so switching the own title
  // off does not lose it.
  m_ownTitle->setChecked(stored.BTITLEOK == u"Y");
  m_noLine->setChecked(stored.BNOLINE == u"Y");
}

void TFormSLCashShowSet::writeSettings() {
  ResultReportSettings settings;
  // With no button checked the id is -1, which also gives "2".
  settings.BFORM = m_forms->checkedId() == 1 ? QStringLiteral("1") : QStringLiteral("2");
  settings.BTITLEOK = flag(m_ownTitle->isChecked());
  settings.BTITLE = m_title->text();
  settings.BNOLINE = flag(m_noLine->isChecked());
  saveResultReportSettings(settings);
}
