#pragma once

#include <QHash>
#include <QString>

#include <array>

// The call window's options, from section SET of SLCALLER.INI in this PC's
// settings folder, with the call window's defaults for keys the file lacks
// (a PC whose settings were never saved). A flag is on exactly when its
// value is "Y". Read when the call window is created and again after the
// settings are saved; nothing is written here.
struct CallerSettings {
  // The serial caller-ID device (serial/caller_id_devices.h).
  QString deviceCode = QStringLiteral("3");  // CIDIS
  std::array<bool, 5> portsUsed{};           // CIDP1 to CIDP5: COM1 to COM5 are opened
  bool deviceClock = false;                  // MOSON: calls take the PC's clock, not the device's
  // CKKEY: the key the one-line box scrambles its frames with, ten
  // hexadecimal digits as stored (call_keeper_parser.h).
  QString callKeeperKey;

  bool noCallerId = false;  // CIDNO: no caller-ID device is used

  // The away notifier: every announced call goes by SMS to the user's own
  // mobile.
  bool awayNotifier = false;                    // OKCALL
  QString ownMobile = QStringLiteral("010-");  // MYCALL: digits and hyphens
  // OKLATE: the notice of a call older than this many minutes when it is
  // announced (it waited through an outage) is not sent, only named.
  int awayNoticeMinutes = kAwayNoticeMinutes;
  static constexpr int kAwayNoticeMinutes = 10;

  // Which calls stay out of the call log.
  bool ignoreWithheld = false;  // NOBAL: calls without a number
  bool ignoreShort = false;     // NOLEN: numbers shorter than 3 characters
  bool markSpam = false;        // SpmOn: numbers under 8 characters get the memo "스팸"

  // The line labels of the serial devices: keys CIDN11 to CIDN55 (port
  // digit, then line digit) and CIDx06 to CIDx20, as read.
  QHash<QString, QString> lineNames;

  // The call window's layout.
  bool narrow = false;        // SCRIS "2": 477 pixels wide instead of 922
  bool memoAreaOff = false;   // MEMOFF: no call and memo panes
  bool fewerRows = false;     // LINIS "06": a grid 76 pixels shorter
  bool memoPageFirst = false; // MEMON: the memo page shows first
  // The captions of the two new-record buttons: FLDNA and FLDNB when
  // CHKNA and CHKNB are on, else empty (the standard captions).
  QString newOfferCaption;
  QString newSeekerCaption;

  // The pop-up of a call.
  bool copyNumber = false;          // CLPON: the number goes to the clipboard
  bool bringForward = true;         // SCRON: the call window comes to the front
  bool alternateColour = true;      // COLON: successive calls alternate red and blue
  bool autoClose = false;           // AUTGO: a known caller offers to close the open work
  bool bigWindow = false;           // BIGON: the big caller window shows every call
  bool memoAtTop = false;           // MEMGO: memo edits start on a new first line
  bool newSeekerFirst = false;      // COPON: an unknown caller becomes a new job seeker

  // The call window's commands.
  bool enterOpens = true;           // ENTON: Enter opens the caller's record or a new one
  bool copyAtNow = false;           // TIMON: "복사" logs the copy at the PC clock's time
  bool passCallDate = false;        // DAYON: the call's date goes to the record screen
  bool lastCallOnStrip = true;      // TopOn: the strip's button shows the last call
  bool announceNetworkCalls = true; // CIDSH: calls another PC logged are announced too
};

// Whether c may stand in the away notifier's number, which goes to the SMS
// provider as it is: a digit or a hyphen.
bool isAwayNumberCharacter(QChar c);

// Reads the settings. Failure(IoError) when the file exists but cannot be
// read.
CallerSettings loadCallerSettings();
