#pragma once

#include "cms/billing/settings/cms_link_settings.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// TFormSLCashHelp (" CMS 회원페이지 및 이용안내"): the CMS service login,
// the collection mode, the SMS notices of auto-transfer and virtual
// accounts and the virtual-account bank defaults (cms_link_settings.h), in
// three tabs. Shown, it fills from this PC's settings and opens on its
// first tab; " 저장[F12]" (or F12) writes them and closes with OK;
// " 취소[Esc]" (or Esc) closes without writing.
//
// The password is never shown: its box starts empty and holds only what
// is typed there; saving with it empty keeps the stored password. F3 shows
// what was typed, F4 masks it again. The manager code of the collection
// screen is offered to administrators (xCanSUP) alone, the same way.
//
// " 서버에서 환경설정 가져오기" asks, then fills the boxes from the
// office's shared SLUSER.INI ("정보를 가져올 수 없습니다" when it is
// missing); "구버전에서의 저장값 가져오기", ticked, fills the auto-transfer
// notices from an earlier version's SLCashBill.INI keys. Neither writes
// anything until the dialog is saved. The link buttons " 1.회원전용 " and
// " 2.회원가입안내 " open their pages in the browser. The bank button
// "..." asks chooseVirtualBank, when the host installs it, for a bank as
// "code name".
//
// Failures of the files or of the secret store are shown and keep the
// dialog open. Position key "SLCashHelp". User-interface thread only.
class TFormSLCashHelp : public QDialog {
 public:
  explicit TFormSLCashHelp(QWidget* parent = nullptr);

  // Gives a virtual-account bank as "code name", or nothing when the user
  // cancels. Empty: the bank button is disabled.
  std::function<std::optional<QString>()> chooseVirtualBank;

  // The settings as the boxes hold them; UserPW is what was typed.
  CmsLinkSettings page() const;
  void SaveSettings();
  // fromShared: the office's shared copy instead of this PC's file.
  void LoadSettings(bool fromShared);
  void fetchSharedSettings();
  void ImportOldSettings();
  void chooseBank();

  QTabWidget* tabs() const { return m_tabs; }
  QLineEdit* passwordEdit() const { return m_password; }
  QLineEdit* managerCodeEdit() const { return m_managerCode; }
  QButtonGroup* modeButtons() const { return m_mode; }
  QLineEdit* virtualBankEdit() const { return m_virtBase; }
  QPushButton* bankButton() const { return m_bankButton; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* memberTab();
  QWidget* cashTab();
  QWidget* virtualTab();
  QCheckBox* check(const QString& caption, bool CmsLinkSettings::*field);
  QLineEdit* edit(QString CmsLinkSettings::*field, int width = 0);
  void fill(const CmsLinkSettings& settings);

  QTabWidget* m_tabs;
  QButtonGroup* m_mode;
  QLineEdit* m_password;
  QLineEdit* m_managerCode;
  QLineEdit* m_virtBase = nullptr;
  QPushButton* m_bankButton = nullptr;
  QCheckBox* m_importOld = nullptr;
  QList<std::pair<QCheckBox*, bool CmsLinkSettings::*>> m_checks;
  QList<std::pair<QLineEdit*, QString CmsLinkSettings::*>> m_edits;
};
