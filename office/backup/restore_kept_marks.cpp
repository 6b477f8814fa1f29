#include "office/backup/restore_kept_marks.h"

#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"

#include <QFileInfo>
#include <QHash>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

const QString kMarksSection = u"SLCMS02"_s;
const QString kKeptSection = u"SLCMS02KEPT"_s;
// The width of the payer number field (SLCMS02).
constexpr int kNumberWidth = 11;

// The mark value as a number of its kind (key "0": the digits alone; "_"
// and the kind's text), when the number it marks handed out fits the field
// with its kind's text (a kind whose last number went out is full, and its
// mark stands).
std::optional<qint64> markOf(const QString& key, const QString& value) {
  const qsizetype kindWidth = key == u"0" ? 0 : key.size() - 1;
  bool ok = false;
  const qint64 mark = value.trimmed().toLongLong(&ok);
  if (!ok || mark < 0) return std::nullopt;
  if (kindWidth + QString::number(mark).size() > kNumberWidth) return std::nullopt;
  return mark;
}

QHash<QString, QString> sectionOf(const QString& file, const QString& section) {
  QHash<QString, QString> values;
  if (!QFileInfo::exists(file)) return values;
  for (const auto& [key, value] : ini::readSection(file, section)) values.insert(key.toUpper(), value);
  return values;
}

}  // namespace

bool isNumberMarksFile(const QString& fileName) { return fs::sameNameIgnoringCase(fileName, u"SLNUMBER.INI"_s); }

QStringList keepHigherMarks(const QString& staged, const QString& live) {
  const QHash<QString, QString> archived = sectionOf(staged, kMarksSection), own = sectionOf(live, kMarksSection);
  QList<ini::KeptKey> kept;
  QStringList refused;
  QStringList keys = archived.keys() + own.keys();
  keys.removeDuplicates();
  keys.sort();
  for (const QString& key : keys) {
    const std::optional<qint64> theirs = archived.contains(key) ? markOf(key, archived[key]) : std::nullopt;
    const std::optional<qint64> ours = own.contains(key) ? markOf(key, own[key]) : std::nullopt;
    if (archived.contains(key) && !theirs) refused.append(u"["_s + kMarksSection + u"] "_s + key);
    const std::optional<qint64> higher = std::max(theirs, ours);  // an empty optional is the lowest
    if (!higher && !own.contains(key)) {
      kept.append({kMarksSection, key, std::nullopt});
      continue;
    }
    const QString value = higher ? QString::number(*higher) : own[key];
    if (archived.value(key) != value) kept.append({kMarksSection, key, value});
  }
  const QHash<QString, QString> archivedKept = sectionOf(staged, kKeptSection), ownKept = sectionOf(live, kKeptSection);
  for (auto it = ownKept.cbegin(); it != ownKept.cend(); ++it)
    if (!archivedKept.contains(it.key())) kept.append({kKeptSection, it.key(), it.value()});
  if (!kept.isEmpty()) ini::rewriteKeys(staged, kept);
  return refused;
}
