/*
 * Builds a tabbed dialog of radio buttons and carries the layout choice between those buttons and
 * the settings file. The buttons hold the sole working copy: showEvent sets them from the file,
 * settings() turns them back into key values, and save() writes those values. Saving and
 * cancelling both end in done(), which stores the window's place before closing.
 */
#include "cms/members/register/import_layout_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kImportLayoutDialogPositionKey = QStringLiteral("SLCashGuestSet");
constexpr int kImportLayoutDialogDefaultTop = 300;
constexpr int kImportLayoutDialogDefaultLeft = 450;

QRadioButton* radio(const char* name, const QString& caption) {
  auto* button = new QRadioButton(caption);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Checks button alone among the buttons of its page (none when null).
void checkOnly(QRadioButton* button, const QList<QRadioButton*>& page) {
  for (QRadioButton* other : page) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is off
    // while the state is set. Without this, a null button could not clear a page: with DELL empty,
    // m_d1 has to go from checked to unchecked although no other button takes over.
    other->setAutoExclusive(false);
    other->setChecked(other == button);
    other->setAutoExclusive(true);
  }
}

}  // namespace

// The radio buttons and the tab widget are made without a parent. Adding them to a layout that
// sits on a widget reparents them, so Qt deletes them with the dialog and the member pointers own
// nothing.
TFormSLCashGuestSet::TFormSLCashGuestSet(QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget),
      m_c1(radio("RadioButtonC1",
                 QStringLiteral("1. 관리번호, 고객명, 계약일자, 월납입액, 약정일, 미수금, 시작년월, 종료년월, 출금은행,"))),
      m_c2(radio("RadioButtonC2",
                 QStringLiteral("2. 관리번호, 납부자번호, 고객명, 출금은행, 계좌번호, 예금주명, 주민번호, "))),
      m_c3(radio("RadioButtonC3",
                 QStringLiteral("3. 납부자번호, 고객명, 대표자명, 고객주소, 전화번호, 휴대폰, 주민번호, 출금액, 등록일자,"))),
      m_p1(radio("RadioButtonP1", QStringLiteral("1. 납부자번호, 납부년월, 출금일자, 출금액, 참고사항"))),
      m_p2(radio("RadioButtonP2", QStringLiteral("2. 납부자번호,2003년01월부터 금월까지의 출금액"))),
      m_d1(radio("RadioButtonD1",
                 QStringLiteral("1. 관리번호, 계약일자(yyyy.mm.dd), 출금시작(yyyy.mm), 출금종료(yyyy.mm) "))) {
  setWindowTitle(QStringLiteral(" 환경설정 "));
  setWindowFlag(Qt::Tool);
  m_tabs->addTab(page({m_c1, m_c2, m_c3},
                      {QStringLiteral("계좌번호, 예금주, 주민번호(사업자번호), 계좌승인일, 납부자번호, 작업구분 ~~☆ 관리번호필수"),
                       QStringLiteral("등록일자, 청구개시년월, 청구종료년월,약정일, 월납입액, 미납금, 회원상태, 만기금액, 총납부액,"),
                       QStringLiteral("전화번호, 휴대폰번호, 우편번호, 행정주소, 상세주소, 담당자, 비고  ~~☆ 전화번호로 매칭"),
                       QStringLiteral("개시일자, 신청구분, 출금은행, 계좌정보, 할부회차")}),
                 QStringLiteral(" 1.계좌정보 엑셀붙여넣기 "));
  m_tabs->addTab(page({m_p1, m_p2}, {}), QStringLiteral(" 2.과거출금내역 엑셀붙여넣기 "));
  m_tabs->addTab(page({m_d1}, {QStringLiteral("기존자료에서 위의 정보만 갱신합니다.")}),
                 QStringLiteral(" 3.계약일자 엑셀붙여넣기 "));
  // The on-hold import has one layout: its button only shows it, nothing is stored.
  auto* held = radio("RadioButtonH1", QStringLiteral("1. 관리번호 - 나머지 셀은 무시됩니다."));
  held->setChecked(true);
  m_tabs->addTab(page({held}, {QStringLiteral("엑셀에 저장된 관리번호의 고객들을 보류회원으로 전환하여 출금중지시킵니다")}),
                 QStringLiteral(" 4.보류회원 엑세붙여넣기 "));

  auto* send = commandButton(QStringLiteral("AdvSmoothButtonSend"), QStringLiteral(" 저장[F12]"), nullptr);
  auto* exit = commandButton(QStringLiteral("AdvSmoothButtonExit"), QStringLiteral("  취소[Esc]  "), nullptr);
  connect(send, &QPushButton::clicked, this, &TFormSLCashGuestSet::save);
  // reject() calls the virtual done(0), so cancelling also passes through the override below and
  // keeps the window's place. Esc takes the same path through QDialog::keyPressEvent.
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(send);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
  // A fixed dialog: the place is kept, the size is what the pages need.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Lays out one tab: heading, buttons in list order, notes, then a closing hint pushed to the
// bottom by the stretch. Auto-exclusive buttons form a group by common parent, so giving each page
// its own widget keeps a choice on one tab from clearing the choice on another.
QWidget* TFormSLCashGuestSet::page(const QList<QRadioButton*>& buttons, const QStringList& notes) {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(new QLabel(QStringLiteral("엑셀붙여넣기에 사용할 셀(Cell) 형식을 선택합니다.")));
  for (QRadioButton* button : buttons) layout->addWidget(button);
  for (const QString& note : notes) layout->addWidget(new QLabel(note));
  layout->addStretch();
  layout->addWidget(new QLabel(QStringLiteral("고객목록에서 마우스 우측버튼을 클릭하면 엑셀파일 기능이 보입니다.")));
  return tab;
}

void TFormSLCashGuestSet::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    setFormColor(this, xColor());
    // This runs whenever the dialog is shown, so choices left unsaved at an earlier cancel are
    // replaced by the stored ones. If the read fails, the buttons stay as they were and the place
    // is not restored.
    const ImportLayoutSettings stored = readImportLayoutSettings();
    checkOnly(stored.cell == u"1" ? m_c1 : stored.cell == u"2" ? m_c2 : m_c3, {m_c1, m_c2, m_c3});
    checkOnly(stored.pell == u"1" ? m_p1 : m_p2, {m_p1, m_p2});
    checkOnly(stored.dell == u"1" ? m_d1 : nullptr, {m_d1});
    xReadPosition(this, kImportLayoutDialogPositionKey, kImportLayoutDialogDefaultTop, kImportLayoutDialogDefaultLeft);
  });
  m_tabs->setCurrentIndex(0);
  QDialog::showEvent(event);
}

// Reverses the mapping of showEvent, including its fallbacks, so a stored value outside the known
// ones is normalised by a save: CELL "7" selects m_c3 and is written back as "3", PELL "" becomes
// "2", and DELL "5" leaves m_d1 unchecked and becomes empty.
ImportLayoutSettings TFormSLCashGuestSet::settings() const {
  return {m_c1->isChecked()   ? QStringLiteral("1")
          : m_c2->isChecked() ? QStringLiteral("2")
                              : QStringLiteral("3"),
          m_p1->isChecked() ? QStringLiteral("1") : QStringLiteral("2"),
          m_d1->isChecked() ? QStringLiteral("1") : QString()};
}

void TFormSLCashGuestSet::save() {
  // done(1) is reached after a successful write, so a caller that sees 1 can read the new layouts
  // from the file.
  if (runShowingFailure([this] { saveImportLayoutSettings(settings()); })) done(1);
}

void TFormSLCashGuestSet::done(int result) {
  // The result of storing the place is ignored on purpose: a failure there is shown, but the
  // dialog still closes with its result.
  runShowingFailure([this] { xWritePosition(this, kImportLayoutDialogPositionKey); });
  QDialog::done(result);
}

void TFormSLCashGuestSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}
