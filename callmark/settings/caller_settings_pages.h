#pragma once

// The pages of the settings window (caller_settings_window.h), and the
// edits and button bar it shares with the line names window: each page
// builder makes one page and enters its controls into SettingsControls, by
// the key they show, so that loading and saving walk the controls by key.

#include "callmark/settings/carrier_accounts.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TxEdit;

struct LgLineControls {
  QCheckBox* used = nullptr;       // CheckBoxLGCenUnn
  TxEdit* number = nullptr;        // xEditLGCenIDnn
  TxEdit* password = nullptr;      // xEditLGCenPWnn
  TxEdit* forwardTarget = nullptr; // xEditLGCenFTnn
  QComboBox* forwardKind = nullptr;// ComboBoxLGCenFWnn
  TxEdit* forwardStart = nullptr;  // xEditLGCenFDnn
  TxEdit* extension = nullptr;     // xEditLGCenNEnn, read-only
  TxEdit* otherParty = nullptr;    // xEditLGCenTEnn, read-only
  QPushButton* reject = nullptr;   // SpeedButtonLGCenTEnn
  QPushButton* hold = nullptr;     // SpeedButtonLGCenHGnn
  QPushButton* record = nullptr;   // SpeedButtonLGCenRCnn
};

// The KT console of page 5.
struct KtConsoleControls {
  QPushButton* login = nullptr;    // SpeedButtonQookLogin
  QPushButton* settings = nullptr; // SpeedButtonQookSetMyInfo
  QPushButton* kickOut = nullptr;  // SpeedButtonQookLoginKickOut
  QPushButton* logout = nullptr;   // SpeedButtonQookLogOut
  QPushButton* join = nullptr;     // SpeedButtonJoin
};

// The LG U+ console of page 6, beside each line's controls.
struct LgConsoleControls {
  QPushButton* login = nullptr;    // SpeedButtonLGCenLogin
  QPushButton* logout = nullptr;   // SpeedButtonLGCenLogout
  TxEdit* callNumber = nullptr;    // xEditLGCenCall
  QPushButton* call = nullptr;     // SpeedButtonLGCenCall
  QComboBox* pickUpFrom = nullptr; // ComboBoxLGCenPickUp
  QPushButton* pickUp = nullptr;   // SpeedButtonLGCenPickUp
  QPushButton* forward = nullptr;  // SpeedButtonLGCenFW
};

struct SettingsControls {
  QHash<QString, QCheckBox*> flags;  // by key of section SET
  QHash<QString, TxEdit*> texts;     // line names, MYCALL, FLDNA, FLDNB
  QButtonGroup* devices = nullptr;   // CIDIS: each button's id is its code
  QRadioButton* narrowWindow = nullptr;  // RadioButtonS2, else RadioButtonS1
  QRadioButton* standardWindow = nullptr;
  QRadioButton* tenRows = nullptr;       // RadioButtonL11, else RadioButtonL06
  QRadioButton* sixRows = nullptr;
  QPushButton* moreLineNames = nullptr;  // "회선정보추가(20회선)"

  QCheckBox* ktUsed = nullptr;     // CheckBoxQookOK
  TxEdit* ktId = nullptr;          // xEditKTID
  TxEdit* ktPassword = nullptr;    // xEditKTPW
  TxEdit* ktAuthKey = nullptr;     // xEditKTKey: masked like the passwords
  QLabel* ktConnection = nullptr;  // LabelConnectQook
  KtConsoleControls ktConsole;
  QCheckBox* lgUsed = nullptr;     // CheckBoxLGCenOK
  QComboBox* lgOwnLine = nullptr;  // ComboBoxLGCenLine
  std::array<LgLineControls, kLgLineCount> lg;
  LgConsoleControls lgConsole;
};

// A plain edit of at most bytes, wide enough to show them.
TxEdit* settingsEdit(const QString& objectName, int bytes, QWidget* parent);

// The bottom bar of a settings window: its save button (saveCaption) closes
// dialog with Accepted when save() holds; "취소[Esc]" closes it with
// Rejected.
QHBoxLayout* saveCancelBar(QDialog* dialog, const QString& saveCaption, const std::function<bool()>& save);

// Pages 1 to 9, in their order; each returns its page, a child of parent.
QWidget* buildBasicPageA(SettingsControls& controls, QWidget* parent);
QWidget* buildBasicPageB(SettingsControls& controls, QWidget* parent);
QWidget* buildDevicePage(SettingsControls& controls, QWidget* parent);
QWidget* buildPortPage(SettingsControls& controls, QWidget* parent);
QWidget* buildKtPage(SettingsControls& controls, QWidget* parent);
QWidget* buildLgPage(SettingsControls& controls, QWidget* parent);
QWidget* buildFilterPage(SettingsControls& controls, QWidget* parent);
QWidget* buildAwayPage(SettingsControls& controls, QWidget* parent);
QWidget* buildDisplayPage(SettingsControls& controls, QWidget* parent);
