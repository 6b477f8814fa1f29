#pragma once

#include <QList>
#include <QMap>
#include <QString>

// What the sender screen looks like and how its common steps behave for one
// provider: captions, the parts it lacks, the counter's limit, the send
// checks' wording and the keys of the texts it keeps between showings. The
// screen is one class (sms_sender_screen.h); its provider link
// (sms_provider_link.h) hands it one of these.

// The provider commands of the screen, each a button.
enum class SmsCommand {
  Login,    // "로 그 인"
  Balance,  // "잔액조회"
  Payment,  // "잔액충전"
  Result,   // "전송결과조회"
  Manage,   // "예약취소 및 관리메뉴"
  System,   // "레지스터등록": the provider's component
  Home,     // "고객지원": the provider's home page
  Send,     // "전송"
};

// How the byte counter counts a message pane.
enum class SmsCounting {
  MessageBytes,    // the bytes of xMessageText(pane)
  PaddedLines16,   // the bytes of xMemoToText(lines, 16): every line padded to 16 bytes
};

// How the sender number is checked before a send.
enum class SmsSenderRule {
  Digits,       // it must hold a digit (the link sends its digits)
  Trimmed,      // trimmed, it must not be empty
  AtLeastFour,  // trimmed, it must have 4 characters (the right pane: Trimmed)
};

// Where the texts kept between showings live, all in the per-PC settings
// folder ("LOG" beside the program).
struct SmsKeptTextKeys {
  enum class Store {
    SlString,  // SLSTRING.INI, section `section`
    SmsMsg,    // SLSMSMSG.INI, section "SMS"
  };
  enum class Message {
    TerminatedLines,  // SLSMSMSG.INI [SMS] SENDMESS000, 001 ... "/" + line, then `terminator`
    FiveLines,        // SLSTRING.INI [section] SENDMESS0 to SENDMESS4, "/" + line
    TextFile,         // the file SLSMSMSG.TXT
  };

  Store checkBoxes = Store::SlString;  // where UserSave, UserDown (and UserDupe) are
  QString section;                     // the SLSTRING.INI section
  bool keepsDupe = false;              // UserDupe, for the screen's own repeat box
  Message message = Message::TerminatedLines;
  QString terminator;                  // TerminatedLines: the key after the last line holds it
  bool keepsTitle = false;             // SLSMSMSG.INI [SMS] SENDHEAD
  bool keepsSenders = false;           // [section] SENDFROM, SENDFROMR
};

struct SmsScreenProfile {
  QString objectName;  // "TFormSLSmsMunjane"
  QString caption;     // the window's title

  // The message panes and the counter: the first byte count shown red (and,
  // with a kind choice, switching the left pane to MMS).
  int counterLimit = 89;
  SmsCounting counting = SmsCounting::MessageBytes;
  QString counterSuffix;    // after the number: " / 80"
  int messageMaxLength = 0;  // characters a pane takes; 0: any
  bool hasPack = true;      // "PACK": rewrap the pane at 16 bytes

  // The account box's caption until a login names the account.
  QString accountCaption = QStringLiteral(" 전송정보 ");

  // Title, kind and picture.
  bool hasKindChoice = true;        // "SMS전송" / "MMS전송"
  QString smsHint = QStringLiteral("80바이트가 넘으면 SMS로 여러번 나눠서 보냅니다");
  QString mmsHint = QStringLiteral("80바이트가 넘으면 MMS로 전송합니다");
  int titleMaxLength = 90;          // 0: no title
  QString titleCaption = QStringLiteral(" 문자 제목 ");
  bool hasPicture = true;           // "사진첨부"
  bool pictureSwitchesKind = false; // a chosen picture selects MMS, none SMS

  // Lists and phrases.
  bool hasSpreadsheetList = true;  // "엑셀불러오기"
  bool hasExclusion = true;        // F4 in the list
  bool hasDupeCheckBox = false;    // the screen's own "leave repeats out" box
  bool rightPanePhrases = false;   // phrase load and save for the right pane too
  bool phraseFillsTitle = false;   // a loaded phrase's first 90 bytes become the title
  // A phrase kept from the pane is stored in one line as xMessageText gives
  // it (true) or as its trimmed non-empty lines joined with "," (false).
  bool phraseLineIsMessageText = false;

  // The send checks.
  SmsSenderRule senderRule = SmsSenderRule::Digits;
  QString blankSender = QStringLiteral("오류 : 보내는 사람 전화번호가 공백이면 안됩니다");
  QString blankSenderRight = QStringLiteral("오류 : 오른쪽의 보내는 사람 전화번호가 공백이면 안됩니다");

  // The labels of the balance.
  QString priceCaption = QStringLiteral("건당금액");
  QString countCaption = QStringLiteral("가능건수");
  QString priceStart;  // LabelDanga before the first balance

  // Commands: the buttons shown, in order, and those that stay disabled
  // from each showing until a login succeeds.
  QList<SmsCommand> commands;
  QList<SmsCommand> loginGated;
  // Where a provider's buttons read otherwise than the common ones.
  QMap<SmsCommand, QString> commandCaptions;
  QMap<SmsCommand, QString> commandHints;
  QString helpPage;  // the maker's help page (kind "u"); empty: the help button does nothing

  SmsKeptTextKeys kept;

  // How a request fills the screen.
  bool personalListForThreePhones = false;  // mode "P" with Phone3: the personal list
  bool takesOnMessage = false;              // mode "A": the request's per-recipient message
  bool keepsGroupSender = false;            // after a group request the sender is neither restored nor kept
  int batchSize = 0;                        // group sends post batches of this many numbers; 0: one by one
};

// The screens of the four providers, as they stand before their links add
// what is theirs (their web addresses in the caption, for one).
SmsScreenProfile suremScreenProfile();     // providers 1 and 2
SmsScreenProfile namoonetScreenProfile();  // provider 3
SmsScreenProfile msoftScreenProfile();     // provider 4
SmsScreenProfile munjaneScreenProfile();   // provider 5
