/*
 * Describes each provider's sender screen as data. Every function returns a fresh SmsScreenProfile
 * by value, beginning with the struct's defaults or with webProviderProfile and overwriting only
 * what differs, so changing a default in the header changes each profile that doesn't set that
 * field. The two constant lists are copied into the profiles, never altered.
 */
#include "messaging/sms/sender/sms_screen_profile.h"

namespace {

// Login must stay out of this list: gated buttons are disabled until a login succeeds, so the user
// could never press it.
const QList<SmsCommand> kGatedByLogin = {SmsCommand::Balance, SmsCommand::Result, SmsCommand::Manage,
                                         SmsCommand::Payment, SmsCommand::Send};

const QList<SmsCommand> kWebCommands = {SmsCommand::Login, SmsCommand::Balance, SmsCommand::Payment,
                                        SmsCommand::Result, SmsCommand::Manage};

// The shape the web providers share: 90-byte SMS, a 36-character title,
// a picture that selects MMS, no PACK key, the sender and the recipient
// checked as typed.
SmsScreenProfile webProviderProfile() {
  SmsScreenProfile p;
  // The screen compares with >=, so 90 bytes still show black, and 91 turn red and switch the left
  // pane to MMS.
  p.counterLimit = 91;
  p.hasPack = false;
  p.titleMaxLength = 36;
  p.pictureSwitchesKind = true;
  p.commands = kWebCommands;
  p.loginGated = kGatedByLogin;
  return p;
}

}  // namespace

SmsScreenProfile suremScreenProfile() {
  SmsScreenProfile p;
  p.objectName = QStringLiteral("TFormSLSmsSuremCall");
  p.caption = QStringLiteral(" 문자메시지-슈어엠 ");
  p.phraseFillsTitle = true;
  p.phraseLineIsMessageText = true;
  p.priceStart = QStringLiteral("19");
  p.commands = kWebCommands;
  // Extends this profile's own copy, so System comes last here and kWebCommands stays as it is for
  // the others.
  p.commands.append(SmsCommand::System);
  p.loginGated = kGatedByLogin;
  p.helpPage = QStringLiteral("u_cow122");
  // Filled by position in the order SmsKeptTextKeys declares its members; a member inserted there
  // shifts these values.
  p.kept = {SmsKeptTextKeys::Store::SlString, QStringLiteral("SureM"), false,
            SmsKeptTextKeys::Message::TerminatedLines, QStringLiteral("KTJ"), true, false};
  p.personalListForThreePhones = true;
  return p;
}

SmsScreenProfile namoonetScreenProfile() {
  SmsScreenProfile p;
  p.objectName = QStringLiteral("TFormSLSmsNamooCall");
  p.caption = QStringLiteral(" 문자메시지-나무넷 ");
  p.counterLimit = 81;
  p.counting = SmsCounting::PaddedLines16;
  p.counterSuffix = QStringLiteral(" / 80");
  p.messageMaxLength = 200;
  // Without a kind choice currentForm sends everything as SMS, and passing the counter limit only
  // colours the number.
  p.hasKindChoice = false;
  p.titleMaxLength = 0;
  p.hasPicture = false;
  p.hasSpreadsheetList = false;
  p.hasExclusion = false;
  // Makes skipRepeats read the screen's box instead of asking the link; the first true in kept
  // stores that box.
  p.hasDupeCheckBox = true;
  p.rightPanePhrases = true;
  p.blankSender = QStringLiteral("오류 : 보낼사람 전화번호가 공백이면 안됩니다");
  p.blankSenderRight = QStringLiteral("오류 : 오른쪽의 보낼사람 전화번호가 공백이면 안됩니다");
  p.commands = {SmsCommand::Login,   SmsCommand::Balance, SmsCommand::Payment,
                SmsCommand::Result,  SmsCommand::System,  SmsCommand::Home};
  p.loginGated = {SmsCommand::Balance};
  p.commandCaptions = {{SmsCommand::Result, QStringLiteral("전송결과")}, {SmsCommand::System, QStringLiteral("레지스터")}};
  p.commandHints = {{SmsCommand::Home, QStringLiteral("문의사항이 있으시거나 장애가 발생하면 이 버튼을 눌러 "
                                                      "나무넷 홈페이지로 접속하세요.")}};
  p.helpPage = QStringLiteral("u_cow122");
  p.kept = {SmsKeptTextKeys::Store::SlString, QStringLiteral("Namoo"), true, SmsKeptTextKeys::Message::FiveLines,
            QString(), false, true};
  p.takesOnMessage = true;
  p.keepsGroupSender = true;
  return p;
}

SmsScreenProfile msoftScreenProfile() {
  SmsScreenProfile p = webProviderProfile();
  p.objectName = QStringLiteral("TFormSLSmsMSoftCall");
  p.caption = QStringLiteral(" 문자메시지-엠소프트");
  p.senderRule = SmsSenderRule::Trimmed;
  p.priceStart = QStringLiteral("18");
  p.helpPage = QStringLiteral("u_cow194");
  p.kept = {SmsKeptTextKeys::Store::SlString, QStringLiteral("MSoft"), false,
            SmsKeptTextKeys::Message::TerminatedLines, QStringLiteral("KIM"), true, false};
  return p;
}

SmsScreenProfile munjaneScreenProfile() {
  SmsScreenProfile p = webProviderProfile();
  p.objectName = QStringLiteral("TFormSLSmsMunjane");
  p.caption = QStringLiteral(" 문자메시지 ( 문자네2012 )");
  p.titleCaption = QStringLiteral("문자제목");
  p.accountCaption.clear();
  p.smsHint.clear();
  p.mmsHint = QStringLiteral("90바이트가 넘으면 MMS로 전송합니다");
  p.senderRule = SmsSenderRule::AtLeastFour;
  p.blankSender = QStringLiteral("오류 : 보내는 사람 전화번호를 4자리 이상 입력하세요");
  p.priceCaption = QStringLiteral("단가");
  p.countCaption = QStringLiteral("가능");
  p.kept = {SmsKeptTextKeys::Store::SmsMsg, QString(), false, SmsKeptTextKeys::Message::TextFile, QString(), true,
            false};
  // Any value above 0 sends groups through sendInBatches: 1200 numbers go out as 500, 500 and 200,
  // all with the same text.
  p.batchSize = 500;
  return p;
}
