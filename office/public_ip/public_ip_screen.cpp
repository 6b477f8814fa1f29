/*
 * Builds the notifier's window and runs the fetch-and-notify work from a timer. m_settings is the
 * working copy: it is loaded at construction and at each show, it decides whether the timer runs,
 * and ticks take the URL, phone and message from it. The boxes reach that copy only through
 * SaveSettings, so typed text does not affect ticks until it is saved.
 */
#include "office/public_ip/public_ip_screen.h"

#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SLMyIP");

}  // namespace

TFormSLMyIP::TFormSLMyIP(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral(" 내 컴퓨터 IP 알림이 서비스"));
  auto* layout = new QVBoxLayout(this);
  for (const QString& line : {QStringLiteral("이 컴퓨터의 인터넷 주소(IP)가 바뀌면 휴대폰으로 알려주고, 하루에 한번은 "
                                             "바뀌지 않아도 알려줍니다."),
                              QStringLiteral("밖에서 원격제어 등으로 이 컴퓨터에 접속할 때 사용하십시오.")}) {
    auto* label = new QLabel(line, this);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* grid = new QGridLayout;
  LabelIP = new QLabel(this);
  SpeedButtonTest = new QPushButton(QStringLiteral("보내기 테스트"), this);
  SpeedButtonTest->setToolTip(QStringLiteral("지정된 휴대폰번호로 IP정보를 문자보냅니다"));
  LabelStat = new QLabel(this);
  xEditPhone = new QLineEdit(this);
  // The limit also cuts text set by the program: a longer PHONE from the settings is shown with 14
  // characters, and the next save stores it that way.
  xEditPhone->setMaxLength(14);
  xEditMessage = new QLineEdit(this);
  grid->addWidget(new QLabel(QStringLiteral("이 컴퓨터의 IP주소는"), this), 0, 0);
  grid->addWidget(LabelIP, 0, 1);
  grid->addWidget(SpeedButtonTest, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("이 컴퓨터의 IP주소가 변경되면"), this), 1, 0);
  grid->addWidget(LabelStat, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("휴대폰번호"), this), 2, 0);
  grid->addWidget(xEditPhone, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("로 문자로 알려줍니다."), this), 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("메시지 추가내용"), this), 3, 0);
  grid->addWidget(xEditMessage, 3, 1, 1, 2);
  layout->addLayout(grid);
  CheckBoxOK = new QCheckBox(
      QStringLiteral("이 기능을 사용하려면 선택하세요 / 선택하지 않은 경우 동작하지 않습니다."), this);
  layout->addWidget(CheckBoxOK);
  BitBtnOk = new QPushButton(QStringLiteral("저장[F12]"), this);
  BitBtnCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  layout->addLayout(buttons);

  LabelIP->setObjectName(QStringLiteral("LabelIP"));
  LabelStat->setObjectName(QStringLiteral("LabelStat"));
  SpeedButtonTest->setObjectName(QStringLiteral("SpeedButtonTest"));
  xEditPhone->setObjectName(QStringLiteral("xEditPhone"));
  xEditMessage->setObjectName(QStringLiteral("xEditMessage"));
  CheckBoxOK->setObjectName(QStringLiteral("CheckBoxOK"));
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  // One minute in milliseconds. Only the interval is set here; switchTimer starts the timer once
  // the settings are loaded.
  TimerOK.setInterval(60'000);
  connect(&TimerOK, &QTimer::timeout, this, [this] { tick(); });
  connect(SpeedButtonTest, &QPushButton::clicked, this, &TFormSLMyIP::sendTest);
  // clicked is not emitted by setChecked, so filling the box in showEvent saves nothing. A click
  // saves the phone and message boxes too, not just the switch.
  connect(CheckBoxOK, &QCheckBox::clicked, this, [this] {
    runShowingFailure([this] { SaveSettings(); });
    showState();
  });
  // close comes after SaveSettings in the same call, so a Failure while saving skips it and the
  // window stays open with the typed text.
  connect(BitBtnOk, &QPushButton::clicked, this, [this] {
    runShowingFailure([this] {
      SaveSettings();
      close();
    });
  });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QWidget::close);

  try {
    LoadSettings();
  } catch (const Failure&) {
    // The program starts all the same; the notifier stays off until the
    // settings can be read (the screen shows the failure when opened).
    TimerOK.stop();
  }
}

// Follows m_settings, not the check box. Starting a running timer begins its minute again, so each
// load or save puts the next tick a full 60 seconds away.
void TFormSLMyIP::switchTimer() {
  if (m_settings.isOn())
    TimerOK.start();
  else
    TimerOK.stop();
}

// When reading throws, the assignment is not reached: m_settings keeps its earlier values and the
// timer its earlier state.
void TFormSLMyIP::LoadSettings() {
  m_settings = loadPublicIpSettings();
  switchTimer();
}

void TFormSLMyIP::SaveSettings() {
  m_settings.OKIP = CheckBoxOK->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
  m_settings.PHONE = xEditPhone->text();
  m_settings.DATE = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
  // The shown address is stored with today's date as if notified, so the next SMS comes with a
  // changed address or a new day. If the label shows "ERROR", no fetched address equals it and the
  // next successful fetch is notified.
  m_settings.IP = LabelIP->text();
  m_settings.MSG = xEditMessage->text();
  savePublicIpSettings(m_settings);
  switchTimer();
}

void TFormSLMyIP::showState(const QString& note) {
  QString state = CheckBoxOK->isChecked() ? QStringLiteral("동작중") : QStringLiteral("멈춤");
  if (!note.isEmpty()) state += QStringLiteral(" (") + note + u')';
  LabelStat->setText(state);
}

IpTick TFormSLMyIP::tick(QDate today) {
  // Off while the request and the hand-over run, so a slow send never
  // overlaps the next tick.
  TimerOK.stop();
  // This value is also returned when a Failure ends the try block, because outcome is then never
  // assigned.
  IpTick outcome = IpTick::NoAddress;
  try {
    outcome = publicIpTick(m_settings, FetchPublicIP(QUrl(m_settings.URL)), today, m_sms);
    // The other two outcomes leave the label alone, so a note from an earlier tick stays until
    // something else sets it.
    if (outcome == IpTick::NotHandedOver)
      showState(m_sms ? QStringLiteral("문자를 보내지 못했습니다") : QStringLiteral("문자 보내기 기능이 없습니다"));
    else if (outcome == IpTick::Notified)
      showState();
  } catch (const Failure& failure) {
    showState(failure.text());  // SLIP.INI could not be written: the next tick tries again
  }
  // Reached after a Failure too, so ticking goes on. It goes by the setting: a tick called while
  // the notifier is off leaves the timer stopped.
  switchTimer();
  return outcome;
}

void TFormSLMyIP::sendTest() {
  if (!m_sms) {
    xShowMsg(QStringLiteral("문자 보내기 기능이 설치되어 있지 않아 문자를 보낼 수 없습니다."));
    return;
  }
  // A screen that cannot be shown says why itself.
  runShowingFailure([this] {
    // Takes the boxes as they stand, saved or not, and does not ask for sending at once. IP and
    // DATE are not touched, so a test does not count as the day's notice.
    m_sms->SmsPrepare(ipMessageRequest(xEditPhone->text(), LabelIP->text(), xEditMessage->text(), false));
  });
}

void TFormSLMyIP::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    // Must come before the fetch below, which uses the URL it loads. If it fails, the boxes are
    // filled from the settings already in memory.
    LoadSettings();
    xReadPosition(this, kPositionKey, 120, 40);
  });
  LabelIP->setText(FetchPublicIP(QUrl(m_settings.URL)));
  xEditPhone->setText(m_settings.PHONE);
  xEditMessage->setText(m_settings.MSG);
  CheckBoxOK->setChecked(m_settings.isOn());
  // Reads the check box, so it has to follow setChecked.
  showState();
  QWidget::showEvent(event);
}

void TFormSLMyIP::closeEvent(QCloseEvent* event) {
  try {
    xWritePosition(this, kPositionKey);
  } catch (const Failure&) {
    // The position is a convenience: the window closes all the same.
  }
  QWidget::closeEvent(event);
}

void TFormSLMyIP::keyPressEvent(QKeyEvent* event) {
  // click takes the same route as the mouse: save, then close. Only keys the focused child leaves
  // unhandled get here.
  if (event->key() == Qt::Key_F12)
    BitBtnOk->click();
  else if (event->key() == Qt::Key_Escape)
    close();
  else
    QWidget::keyPressEvent(event);
}
