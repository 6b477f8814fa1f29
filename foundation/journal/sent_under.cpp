#include "foundation/journal/sent_under.h"

#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"
#include "platform/net/host_names.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

using namespace Qt::StringLiterals;

const QString kSection = u"SENT"_s;

QString sentFile(const QString& dataFolder) { return fs::resolveCase(dataFolder + u"/LOG/SLSENT.INI"_s); }

QString fingerprint(const QString& text, int length) {
  quint32 hash = 2166136261u;
  for (const char byte : text.toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return QString::number(hash, 36).toUpper().rightJustified(7, u'0').right(length);
}

}  // namespace

QString hostPart(const QString& host) { return fingerprint(net::namedAddresses(host).value(0), 6); }

bool namesSameHost(const QString& kept, const QString& host) {
  for (const QString& address : net::namedAddresses(host))
    if (fingerprint(address, 6) == kept) return true;
  return false;
}

QString identityPart(const QString& identity, const QString& name) {
  for (const QString& part : identity.split(u';', Qt::SkipEmptyParts))
    if (part.section(u'=', 0, 0) == name) return part.section(u'=', 1);
  return {};
}

bool hasIdentityPart(const QString& identity, const QString& name) {
  for (const QString& part : identity.split(u';', Qt::SkipEmptyParts))
    if (part.section(u'=', 0, 0) == name) return true;
  return false;
}

QString keepSentUnder(const QString& dataFolder, const QString& service, const QString& identity) {
  const QString code = u'@' + fingerprint(service + u'|' + identity, 4);
  const QString kept = service + u' ' + identity;
  const QString file = sentFile(dataFolder);
  const QString held = QFileInfo::exists(file) ? ini::readValue(file, kSection, code.mid(1), QString()) : QString();
  if (held == kept) return code;
  if (!held.isEmpty())
    throw Failure(Failure::Kind::Corruption, file + u": "_s + code + u" 이(가) 다른 사업자 정보로 쓰여 있습니다"_s);
  const DocumentLock lock(dataFolder, u"SENT"_s, code, std::chrono::milliseconds(10000));
  QDir().mkpath(QFileInfo(file).path());
  ini::writeValue(file, kSection, code.mid(1), kept);
  return code;
}

std::optional<QString> sentUnderOf(const QString& dataFolder, const QString& service, const QString& code) {
  // A code stands for one identity for good: what was read once is kept.
  static QHash<QString, QString> read;
  const QString file = sentFile(dataFolder);
  if (code.size() != 5) return std::nullopt;
  QString kept = read.value(file + u'|' + code);
  if (kept.isEmpty() && QFileInfo::exists(file)) {
    kept = ini::readValue(file, kSection, code.mid(1), QString());
    if (!kept.isEmpty()) read.insert(file + u'|' + code, kept);
  }
  if (!kept.startsWith(service + u' ')) return std::nullopt;
  return kept.mid(service.size() + 1);
}

QList<std::pair<QString, QString>> keptSentIdentities(const QString& dataFolder) {
  const QString file = sentFile(dataFolder);
  QList<std::pair<QString, QString>> kept;
  if (!QFileInfo::exists(file)) return kept;
  for (const auto& [code, value] : ini::readSection(file, kSection))
    if (const qsizetype space = value.indexOf(u' '); space > 0) kept.append({value.left(space), value.mid(space + 1)});
  return kept;
}
