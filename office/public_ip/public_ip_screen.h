#pragma once

#include "office/public_ip/public_ip_notifier.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// TFormSLMyIP (" 내 컴퓨터 IP 알림이 서비스"): watches the office PC's
// public address and sends it by SMS to the user's mobile phone when it
// changes, and once a day in any case. Created once at start-up; its
// 60-second timer runs while the notifier is switched on, whether the
// screen is shown or not. Shown non-modally; closing hides it.
//
// The SMS goes through the hand-over the host installs; without one the
// notifier sends nothing, and says so.
class TFormSLMyIP : public QWidget {
 public:
  explicit TFormSLMyIP(QWidget* parent = nullptr);

  // The SMS hand-over (not owned; may be null).
  void setSmsHandover(SmsHandover* sms) { m_sms = sms; }

  void LoadSettings();
  void SaveSettings();
  // One timer tick: fetch the address and notify it when due.
  IpTick tick(QDate today = QDate::currentDate());
  bool isTimerOn() const { return TimerOK.isActive(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void sendTest();
  void switchTimer();
  void showState(const QString& note = {});

  PublicIpSettings m_settings;
  SmsHandover* m_sms = nullptr;
  QTimer TimerOK;
  QLabel* LabelIP = nullptr;
  QLabel* LabelStat = nullptr;
  QPushButton* SpeedButtonTest = nullptr;
  QLineEdit* xEditPhone = nullptr;
  QLineEdit* xEditMessage = nullptr;
  QCheckBox* CheckBoxOK = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
};
