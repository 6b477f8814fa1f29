/*
 * Loads and stores what a sender screen remembers between showings: check boxes, message, title
 * and senders. The keys given to the constructor pick the place and format of these parts, so
 * reading and writing branch on the same fields and must stay in step. The message has three
 * forms: numbered keys closed by a terminator, five fixed keys, or a text file.
 */
#include "messaging/sms/sender/sms_kept_texts.h"

#include "messaging/sms/phrases/phrase_book.h"

#include "foundation/records/record_files.h"
#include "foundation/settings/settings.h"

#include "platform/ini/ini_file.h"

#include <QDir>

namespace {

const QString kSmsMsgIni = QStringLiteral("SLSMSMSG.INI");
const QString kSmsMsgSection = QStringLiteral("SMS");
const QString kSlStringIni = QStringLiteral("SLSTRING.INI");
// Keys run from SENDMESS000 to SENDMESS249 and one of them must hold the terminator, so at most
// 249 lines are kept.
constexpr int kMostTerminatedLines = 250;
constexpr int kFiveLines = 5;

// The path of fileName in the per-PC settings folder, which is created
// when missing.
QString settingsFile(const QString& fileName) {
  // smsMsgWrite and the text-file save come through here so that the folder exists before a file
  // is put in it; mkpath accepts a folder that is already there.
  const QString folder = perPcSettingsFolder();
  QDir().mkpath(folder);
  return folder + u'/' + fileName;
}

QString smsMsgRead(const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), kSmsMsgIni, kSmsMsgSection, key, defaultValue);
}

void smsMsgWrite(const QString& key, const QString& value) {
  ini::writeValue(settingsFile(kSmsMsgIni), kSmsMsgSection, key, value);
}

QString smsKeptTextsYesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

bool isYes(const QString& value) { return value.trimmed().compare(u"Y", Qt::CaseInsensitive) == 0; }

// A kept line is stored behind a "/" so that its blanks survive.
QString storedLine(const QString& line) { return u'/' + line; }
// Only one slash is removed, so "//a" gives "/a"; a value without a slash comes back unchanged.
QString lineOfStored(const QString& value) { return value.startsWith(u'/') ? value.mid(1) : value; }

// "_" is what the settings read when nothing was ever kept.
QString unlessPlaceholder(const QString& value) { return value == u"_" ? QString() : value; }

QString terminatedKey(int line) { return QStringLiteral("SENDMESS%1").arg(line, 3, 10, QLatin1Char('0')); }

// Lines without the empty ones at the end.
QString joinedWithoutTrailingEmpty(QStringList lines) {
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines.join(u'\n');
}

}  // namespace

QStringList paneLines(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList lines = textLines(text);
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

SmsKeptTextStore::SmsKeptTextStore(SmsKeptTextKeys keys) : m_keys(std::move(keys)) {}

SmsKeptCheckBoxes SmsKeptTextStore::readCheckBoxes() const {
  const auto read = [this](const QString& key) {
    // A key that was never written reads as "N", so the box starts unticked.
    if (m_keys.checkBoxes == SmsKeptTextKeys::Store::SmsMsg) return isYes(smsMsgRead(key, QStringLiteral("N")));
    return isYes(xIniRead(m_keys.section, key, QStringLiteral("N")));
  };
  return {read(QStringLiteral("UserSave")), read(QStringLiteral("UserDown")),
          m_keys.keepsDupe && read(QStringLiteral("UserDupe"))};
}

QString SmsKeptTextStore::readMessageValue(const QString& key) const {
  // Read past xIniRead, which would give the line in capitals.
  return readSettingInFolder(perPcSettingsFolder(), kSlStringIni, m_keys.section, key, QString());
}

QString SmsKeptTextStore::readMessage() const {
  QStringList lines;
  switch (m_keys.message) {
    case SmsKeptTextKeys::Message::TerminatedLines:
      for (int i = 0; i < kMostTerminatedLines; ++i) {
        // The terminator doubles as the default, so a missing key ends the loop too, and a store
        // never written gives no lines.
        const QString value = smsMsgRead(terminatedKey(i), m_keys.terminator);
        // Only three characters are compared, so a longer terminator could never match. The test
        // needs the raw value, before the leading slash is taken off.
        if (value.left(3) == m_keys.terminator) break;
        lines.append(lineOfStored(value));
      }
      break;
    case SmsKeptTextKeys::Message::FiveLines:
      for (int i = 0; i < kFiveLines; ++i)
        lines.append(lineOfStored(readMessageValue(QStringLiteral("SENDMESS%1").arg(i))));
      break;
    case SmsKeptTextKeys::Message::TextFile:
      xLoadList(lines, perPcSettingsFolder() + QStringLiteral("/SLSMSMSG.TXT"));
      break;
  }
  return joinedWithoutTrailingEmpty(lines);
}

QString SmsKeptTextStore::readTitle() const {
  return m_keys.keepsTitle ? unlessPlaceholder(smsMsgRead(QStringLiteral("SENDHEAD"), QStringLiteral("_")))
                           : QString();
}

QString SmsKeptTextStore::readSender() const {
  return m_keys.keepsSenders ? unlessPlaceholder(xIniRead(m_keys.section, QStringLiteral("SENDFROM"), QString()))
                             : QString();
}

QString SmsKeptTextStore::readSenderRight() const {
  return m_keys.keepsSenders ? unlessPlaceholder(xIniRead(m_keys.section, QStringLiteral("SENDFROMR"), QString()))
                             : QString();
}

void SmsKeptTextStore::write(const SmsKeptTexts& texts) const {
  const auto writeBox = [this](const QString& key, bool on) {
    if (m_keys.checkBoxes == SmsKeptTextKeys::Store::SmsMsg)
      smsMsgWrite(key, smsKeptTextsYesNo(on));
    else
      xIniWrite(m_keys.section, key, smsKeptTextsYesNo(on));
  };
  if (m_keys.keepsDupe) writeBox(QStringLiteral("UserDupe"), texts.boxes.dupe);
  writeBox(QStringLiteral("UserSave"), texts.boxes.save);
  writeBox(QStringLiteral("UserDown"), texts.boxes.down);

  const QStringList lines = paneLines(texts.message);
  switch (m_keys.message) {
    case SmsKeptTextKeys::Message::TerminatedLines:
      writeMessageLines(lines);
      break;
    case SmsKeptTextKeys::Message::FiveLines:
      if (texts.groupShown) break;
      // All five keys are written even for a shorter message: value(i) gives an empty string past
      // the end, which replaces what a longer message left there. Lines after the fifth are not
      // stored.
      for (int i = 0; i < kFiveLines; ++i)
        xIniWrite(m_keys.section, QStringLiteral("SENDMESS%1").arg(i), storedLine(lines.value(i)));
      break;
    case SmsKeptTextKeys::Message::TextFile:
      if (texts.boxes.save) xSaveMemo(lines.join(u'\n'), settingsFile(QStringLiteral("SLSMSMSG.TXT")));
      break;
  }
  if (m_keys.keepsTitle) smsMsgWrite(QStringLiteral("SENDHEAD"), texts.title);
  // A sender of nullopt leaves the value kept earlier in place instead of blanking it.
  if (m_keys.keepsSenders && texts.sender) xIniWrite(m_keys.section, QStringLiteral("SENDFROM"), *texts.sender);
  if (m_keys.keepsSenders && texts.senderRight)
    xIniWrite(m_keys.section, QStringLiteral("SENDFROMR"), *texts.senderRight);
}

void SmsKeptTextStore::writeMessageLines(const QStringList& lines) const {
  // The reader stops at the terminator, and at the last key it reads.
  const int kept = std::min<int>(int(lines.size()), kMostTerminatedLines - 1);
  for (int i = 0; i < kept; ++i) smsMsgWrite(terminatedKey(i), storedLine(lines[i]));
  // "Hi" and " there" are stored as "/Hi" and "/ there" under 000 and 001, and the terminator goes
  // to 002. Keys that a longer message left above it stay in the file, but the reader stops before
  // them.
  smsMsgWrite(terminatedKey(kept), m_keys.terminator);
}
