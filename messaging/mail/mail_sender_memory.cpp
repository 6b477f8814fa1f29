/*
 * Stores the mail sender's two switches and subject in the per-PC settings and the body in a text
 * file beside them. Reading and writing are separate for settings and body, so the caller decides
 * from MailSave whether the body is touched.
 */
#include "messaging/mail/mail_sender_memory.h"

#include "foundation/settings/settings.h"

#include "platform/fs/record_file.h"
#include "platform/text/cp949.h"

#include <QDir>

namespace {

const QString kMailSenderMemorySection = QStringLiteral("SLMailSend");

QString keptBodyPath() { return QDir(perPcSettingsFolder()).filePath(QStringLiteral("SLMAIL.TXT")); }

QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

MailSenderMemory readMailSenderMemory() {
  MailSenderMemory memory;
  // xIniRead upper-cases, so "y" counts as on too; any other value, such as "1", reads as off.
  memory.MailSave = xIniRead(kMailSenderMemorySection, QStringLiteral("MailSave"), QStringLiteral("N")) == u"Y";
  memory.MailDown = xIniRead(kMailSenderMemorySection, QStringLiteral("MailDown"), QStringLiteral("N")) == u"Y";
  // Read past xIniRead, which would upper-case the subject.
  memory.Title = readSettingInFolder(perPcSettingsFolder(), QStringLiteral("SLSTRING.INI"), kMailSenderMemorySection,
                                     QStringLiteral("Title"), QStringLiteral("제목은?"));
  return memory;
}

void writeMailSenderMemory(const MailSenderMemory& memory) {
  xIniWrite(kMailSenderMemorySection, QStringLiteral("MailSave"), yesNo(memory.MailSave));
  xIniWrite(kMailSenderMemorySection, QStringLiteral("MailDown"), yesNo(memory.MailDown));
  // With MailSave off, the subject stored earlier stays in the file.
  if (memory.MailSave) xIniWrite(kMailSenderMemorySection, QStringLiteral("Title"), memory.Title);
}

// A missing file gives no value, which the caller can tell from a kept but empty body.
std::optional<QString> readKeptMailBody() {
  const std::optional<QByteArray> bytes = fs::readRecordFile(keptBodyPath(), fs::kMemoCeiling);
  if (!bytes) return std::nullopt;
  return cp949::decode(*bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void writeKeptMailBody(const QString& body) {
  QDir().mkpath(perPcSettingsFolder());
  QString lines = body;
  // Goes through plain LF first so mixed input comes out even: "a\r\nb\nc" becomes "a\nb\nc", then
  // "a\r\nb\r\nc". Replacing LF directly would turn an existing CRLF into "\r\r\n".
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  // Encoded before the write, so a character that does not fit throws while the old file is still
  // untouched.
  const QByteArray bytes = cp949::encode(lines);
  fs::writeRecordFile(keptBodyPath(), bytes);
}
