/*
 * Turns the identity a request went out under into a short code for its document, and finds the
 * identity again from that code. The code cannot be reversed: sentUnderOf computes the code of
 * each candidate identity and compares, first over the folder's list, then in an earlier version's
 * file, last in the journal's rows. keepSentUnder runs that search before it adds to the list, and
 * documentSentUnder turns a failed search into a refusal. Host parts are made by the same
 * fingerprint.
 */
#include "foundation/journal/sent_under.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"
#include "platform/net/host_names.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

using namespace Qt::StringLiterals;

// The length of a host part of now; an earlier version's are shorter.
constexpr int kHostPartLength = 7;

// This is 32-bit FNV-1a written in base 36. Seven digits hold any 32-bit value, so length 7 keeps
// the whole hash and a smaller one its last digits: a hash of 35 gives "000000Z", or "000Z" at
// length 4. The cast to quint8 keeps bytes above 127 from being sign-extended where char is
// signed. Any change here orphans the codes and host parts already kept.
QString fingerprint(const QString& text, int length) {
  quint32 hash = 2166136261u;
  for (const char byte : text.toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return QString::number(hash, 36).toUpper().rightJustified(7, u'0').right(length);
}

// The identity of service an earlier version kept under code in
// LOG/SLSENT.INI, when it is the identity's own code and folder (none: a
// folder without its list yet) holds it.
std::optional<QString> earlierSentUnderOf(const QString& dataFolder, const std::optional<FolderIdentity>& folder,
                                          const QString& service, const QString& code) {
  if (folder && folder->earlierFingerprints.isEmpty()) return std::nullopt;  // a folder of now kept none there
  const QString file = fs::resolveCase(dataFolder + u"/LOG/SLSENT.INI"_s);
  if (!QFileInfo::exists(file)) return std::nullopt;
  const QString kept = ini::readValue(file, u"SENT"_s, code.mid(1), QString());
  if (!kept.startsWith(service + u' ')) return std::nullopt;
  const QString identity = kept.mid(service.size() + 1);
  // The line found counts only if its identity gives this very code again and the folder's list,
  // where there is one, holds it; a line filed under the wrong key is passed over.
  if (sentUnderCode(service, identity) != code || (folder && !folder->holds(service, identity))) return std::nullopt;
  return identity;
}

// The identity of service the journal's rows keep whole under code, for a
// folder of an earlier version whose file of codes is gone or older: one
// its list holds (by an earlier version's fingerprint), which the list
// then keeps whole.
std::optional<QString> journalSentUnderOf(const QString& dataFolder, const std::optional<FolderIdentity>& folder,
                                          const QString& service, const QString& code) {
  if (!folder || folder->earlierFingerprints.isEmpty()) return std::nullopt;
  for (const QString& identity : wholeIdentitiesInJournal(dataFolder, service))
    if (sentUnderCode(service, identity) == code && folder->holds(service, identity)) {
      // A lookup writes here: the identity goes into the folder's list, so the next search finds
      // it there without reading the journal.
      noteWentOutUnder(dataFolder, service, identity);
      return identity;
    }
  return std::nullopt;
}

}  // namespace

QString hostPart(const QString& host) { return fingerprint(net::hostKey(host), kHostPartLength); }

// Length alone decides, so an empty part counts as an earlier one too; hostChanges tests for empty
// separately.
bool isEarlierHostPart(const QString& kept) { return kept.size() < kHostPartLength; }

bool namesSameHost(const QString& kept, const QString& host) {
  if (!isEarlierHostPart(kept)) return kept == hostPart(host);
  // One matching address is enough, since the part does not tell which of the host's addresses it
  // was made from. With no address found the answer is false.
  for (const QString& address : net::namedAddresses(host))
    if (fingerprint(address, 6) == kept) return true;
  return false;
}

// In "N=12;J=;H=X" both J and M give an empty text here; only hasIdentityPart tells the empty J
// from the absent M. The first part of that name wins, and its value runs past any further "=".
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

QString sentUnderCode(const QString& service, const QString& identity) {
  return u'@' + fingerprint(service + u'|' + identity, 4);
}

QString keepSentUnder(const QString& dataFolder, const QString& service, const QString& identity) {
  const QString code = sentUnderCode(service, identity);
  // Checked before the list is touched, because four base-36 digits allow only 1,679,616 codes and
  // two identities under one code could not be told apart later. The same identity found again
  // passes and is simply noted once more.
  if (const std::optional<QString> held = sentUnderOf(dataFolder, service, code); held && *held != identity)
    throw Failure(Failure::Kind::Corruption, QString::fromLatin1(kFolderIdentityFile) + u": "_s + code +
                                                 u" 이(가) 다른 사업자 정보로 쓰여 있습니다"_s);
  noteWentOutUnder(dataFolder, service, identity);
  return code;
}

std::optional<QString> sentUnderOf(const QString& dataFolder, const QString& service, const QString& code) {
  if (code.size() != 5 || !code.startsWith(u'@')) return std::nullopt;
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  if (folder)
    for (const auto& [listed, under] : folder->wentOutUnder)
      if (listed == service && sentUnderCode(service, under) == code) return under;
  if (std::optional<QString> earlier = earlierSentUnderOf(dataFolder, folder, service, code)) return earlier;
  return journalSentUnderOf(dataFolder, folder, service, code);
}

QStringList codesNeverUsed(const QString& dataFolder, const QString& service) {
  QStringList never;
  // Each code goes through the full search, so this listing too can add identities from the
  // journal to the folder's list.
  for (const QString& code : sentUnderCodes(dataFolder).value(service))
    if (!sentUnderOf(dataFolder, service, code)) never.append(requestServiceWord(service) + u' ' + code);
  never.sort();
  return never;
}

std::optional<QString> documentSentUnder(const QString& dataFolder, const QString& service, const QString& code,
                                         const QString& document) {
  // Only an empty code returns none. A code of the wrong form finds no identity and ends in the
  // same Failure as an unknown one.
  if (code.isEmpty()) return std::nullopt;
  if (std::optional<QString> kept = sentUnderOf(dataFolder, service, code)) return kept;
  throw Failure(Failure::Kind::InvalidArgument,
                documentLabel(document) + u": 이 자료폴더가 보낸 적 없는 사업자 정보("_s + code +
                    u")로 나간 문서여서 보내지 않습니다 (다른 사무소의 백업에서 되돌린 문서로 보임)"_s);
}
