/*
 * Asks for the options of the anniversary report and keeps them between runs. Each showing loads
 * the stored options into the widgets; confirm gathers the widgets into one options record, stores
 * it, and only then fills the public result members and accepts. Every way of closing passes
 * through done, which saves the window position. The result members are therefore meaningful only
 * after an accepted exec.
 */
#include "organiser/anniversaries/anniversary_report_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("DMMakePSet");

// The stored options and the public results both use "Y" and "N", so the check boxes are
// translated here once.
QString yesNo(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

// The option widgets are created without a parent; the layouts below adopt them, and the dialog
// then owns and frees them.
TFormDMMakePSet::TFormDMMakePSet(QWidget* parent)
    : QDialog(parent),
      m_long(new QRadioButton(
          QStringLiteral("1.고객정보,고객분류,성,연령,참고사항,생일,전화번호,휴대폰번호,고객주소   ( SLPRT#04 )"))),
      m_short(new QRadioButton(
          QStringLiteral("2.고객정보,성,참고사항,연령,생일,전화번호                                ( SLPRT#05 )"))),
      m_titleOk(new QCheckBox(QStringLiteral("2. 보고서 제목을 다음과 같이 변경합니다."))),
      m_title(new TxEdit),
      m_noScope(new QCheckBox(QStringLiteral("3. 보고서 제목에 범위설정기간을 명시하지 않습니다."))),
      m_noLine(new QCheckBox(QStringLiteral("4. 자료사이의 경계선을 사용하지 않습니다."))) {
  setWindowTitle(QStringLiteral(" 보고서 환경설정"));
  m_long->setObjectName(QStringLiteral("RadioButtonM1"));
  m_short->setObjectName(QStringLiteral("RadioButtonM2"));
  m_titleOk->setObjectName(QStringLiteral("CheckBoxRepTitleOK"));
  m_title->setObjectName(QStringLiteral("xEditRepTitle"));
  m_title->setMinimumWidth(360);
  m_noScope->setObjectName(QStringLiteral("CheckBoxRepNoScope"));
  m_noLine->setObjectName(QStringLiteral("CheckBoxRepNoLine"));

  auto* forms = new QGroupBox(QStringLiteral(" 출력양식 "));
  // Adding both radio buttons to this layout makes them children of the same group box, and Qt
  // lets only one of such siblings be checked.
  auto* formLayout = new QVBoxLayout(forms);
  formLayout->addWidget(new QLabel(QStringLiteral("1. 보고서에 사용할 양식을 선택하세요.")));
  formLayout->addWidget(m_long);
  formLayout->addWidget(m_short);

  QPushButton* ok = commandButton(QStringLiteral("BitBtnOk"), QStringLiteral("작업진행[F12]"), this);
  QPushButton* exit = commandButton(QStringLiteral("BitBtnExit"), QStringLiteral("인쇄취소[Esc]"), this);
  connect(ok, &QPushButton::clicked, this, &TFormDMMakePSet::confirm);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(exit);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(forms);
  layout->addWidget(m_titleOk);
  layout->addWidget(m_title);
  layout->addWidget(m_noScope);
  layout->addWidget(m_noLine);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a small form: its place is kept, never its size
}

void TFormDMMakePSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  runShowingFailure([this] {
    // DefaultTitle is read here, at show time, so the host must set it before exec.
    const AnniversaryReportOptions options = readAnniversaryReportOptions(DefaultTitle);
    m_title->setText(options.title);
    m_titleOk->setChecked(options.titleOk == u"Y");
    m_noScope->setChecked(options.noScope == u"Y");
    m_noLine->setChecked(options.noLine == u"Y");
    (options.form == u"1" ? m_long : m_short)->setChecked(true);
    xReadPosition(this, kPositionKey, 300, 450);
  });
}

void TFormDMMakePSet::keyPressEvent(QKeyEvent* event) {
  // F12 is taken before QDialog sees the key. Escape is left to the base class, which rejects the
  // dialog.
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormDMMakePSet::confirm() {
  // The values are matched by position: form, titleOk, title, noScope, noLine. A change of the
  // member order in AnniversaryReportOptions must be followed here.
  const AnniversaryReportOptions options{m_long->isChecked() ? QStringLiteral("1") : QStringLiteral("2"),
                                         yesNo(m_titleOk), m_title->text(), yesNo(m_noScope), yesNo(m_noLine)};
  // Storing comes first: when it fails, the results keep their former values and the dialog stays
  // open for another try.
  if (!runShowingFailure([&options] { writeAnniversaryReportOptions(options); })) return;
  ReportForm = options.form;
  ReportKey = options.reportKey();
  TitleOK = options.titleOk;
  ReportTitle = options.title;
  NoScope = options.noScope;
  NoLine = options.noLine;
  accept();
}

void TFormDMMakePSet::done(int result) {
  // A position that cannot be saved is reported but does not keep the dialog from closing.
  runShowingFailure([this] { xWritePosition(this, kPositionKey); });
  QDialog::done(result);
}
