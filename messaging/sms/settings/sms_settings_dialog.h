#pragma once

#include "messaging/sms/settings/sms_settings_form.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TxEdit;

// " 문자메시지 회원가입 ": where this PC picks its SMS provider, enters the
// account of each provider and sets the sending options (sms_settings.h).
// Opened modally from the main menu.
//
// The first tab holds the five providers, each with its choice, its ID, its
// password and a sign-up button that opens the provider's sign-up page
// (F3 enables the second Surem one); the second tab the sender number and
// the three options. A password edit starts empty, showing "(설정됨)" when a
// password is stored; what is typed replaces it, as typed, and an empty
// edit keeps it. The provider chosen is the one in use (5 when none is
// set).
//
// "확인[Esc]" (and Esc) saves, sends the usage notice of the chosen
// provider and closes with Accepted; the close box closes without saving.
// A failure to read the settings is shown and closes the dialog; a failure
// to save is shown and keeps it open. User-interface thread only.
class TFormSLSmsHelp : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLSmsHelp(QWidget* parent = nullptr);

  // The form as the controls hold it now.
  SmsSettingsForm form() const;
  // Saves form(), sends the usage notice and accepts; false, with the
  // failure shown and the dialog open, when the settings cannot be saved.
  bool save();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* accountsTab();
  QWidget* optionsTab();
  void showForm(const SmsSettingsForm& form);
  void openSignUp(int provider);

  QTabWidget* m_tabs;
  // Provider n at index n - 1.
  std::array<QRadioButton*, SmsSettings::kProviders> m_choices{};
  std::array<TxEdit*, SmsSettings::kProviders> m_ids{};
  std::array<TxEdit*, SmsSettings::kProviders> m_passwords{};
  std::array<QPushButton*, SmsSettings::kProviders> m_signUps{};
  QCheckBox* m_useSender = nullptr;
  TxEdit* m_sender = nullptr;
  QCheckBox* m_askBeforeSend = nullptr;
  QCheckBox* m_skipRepeats = nullptr;
  bool m_shown = false;
};
