#include "companies/register/memo_scan.h"

#include "platform/dbf/table.h"
#include "foundation/records/record_files.h"
#include "platform/failure.h"
#include "platform/fs/record_file.h"
#include "platform/text/cp949.h"

namespace {

constexpr int kMaxWords = 100;
constexpr int kKeyWidth = 10;

// The key of a memo file: its name without "{prefix}-" and ".TXT",
// right-aligned in 10 characters as the key field stores it.
QString keyOf(const QString& fileName, qsizetype prefixLength) {
  const QString name = fileName.trimmed();
  const QString number = name.mid(prefixLength + 1, name.size() - prefixLength - 1 - 4).trimmed();
  return number.rightJustified(kKeyWidth, u' ');
}

bool readLines(const QString& path, QStringList& lines) {
  std::optional<QByteArray> bytes;
  try {
    bytes = fs::readRecordFile(path, fs::kMemoCeiling);
  } catch (const Failure&) {
    return false;  // a memo that is no regular file, or too large, is passed over like a missing one
  }
  if (!bytes) return false;
  const QString text = cp949::decode(*bytes);
  for (const QString& line : text.split(u'\n')) {
    QString kept = line;
    if (kept.endsWith(u'\r')) kept.chop(1);
    if (!kept.trimmed().isEmpty()) lines << kept;
  }
  return true;
}

// An empty word (two commas in a row) has no occurrence to show in red:
// it matches nothing, so a search holding one lists no memo.
bool holdsEveryWord(const QStringList& lines, const QStringList& words) {
  const QString text = lines.join(u'\n');
  for (const QString& word : words)
    if (word.isEmpty() || !text.contains(word, Qt::CaseInsensitive)) return false;
  return true;
}

bool seekLive(dbf::Table& table, const QString& keyField, const QString& key) {
  if (!table.seek(key)) return false;
  for (; !table.eof() && table.text(keyField) == key; table.skip())
    if (!table.isDeleted()) return true;
  return false;
}

}  // namespace

QStringList memoSearchWords(const QString& text) {
  QStringList words = text.trimmed().split(u',');
  if (!words.isEmpty() && words.last().isEmpty()) words.removeLast();
  if (words.size() > kMaxWords) words.resize(kMaxWords);
  return words;
}

QList<MemoHit> scanMemos(const QString& dataFolder, const MemoLedger& ledger, const QStringList& words,
                         const std::function<bool(int at, int files)>& stepAndStopped) {
  dbf::Table table;
  ledger.open(dataFolder, table, false, false);
  const QString& keyField = ledger.fields.at(0);
  table.setOrder(table.orderOf(keyField));

  const QString folder = dataFolder + QStringLiteral("/MEMO/");
  aDirectory files;
  xListDirectory(folder + ledger.prefix + QStringLiteral("-*.TXT"), files);
  files.removeIf([](const DirectoryEntry& entry) { return entry.Kind != u"F"; });

  QList<MemoHit> hits;
  for (qsizetype i = 0; i < files.size(); ++i) {
    if (hits.size() >= kMaxMemoHits) break;
    if (stepAndStopped && stepAndStopped(int(i + 1), int(files.size()))) break;
    const QString fileName = files[i].Name.trimmed();
    MemoHit hit;
    hit.unreadable = !readLines(folder + fileName, hit.lines);
    if (hit.unreadable)
      hit.lines = {QStringLiteral("메모파일오류")};
    else if (!holdsEveryWord(hit.lines, words))
      continue;
    const QString key = keyOf(fileName, ledger.prefix.size());
    if (!seekLive(table, keyField, key)) continue;
    const auto field = [&](int n) { return table.text(ledger.fields.at(n)).trimmed(); };
    hit.key = key.trimmed();
    hit.name = field(1);
    hit.info = field(2);
    hit.phone = field(3);
    hit.mobile = field(4);
    hit.address1 = field(5);
    hit.address2 = field(6);
    hit.recNo = table.recNo();
    hits.append(hit);
  }
  return hits;
}
