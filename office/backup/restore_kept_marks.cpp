#include "office/backup/restore_kept_marks.h"

#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

const QString kMarksSection = u"SLCMS02"_s;
const QString kKeptSection = u"SLCMS02KEPT"_s;
// The width of the payer number field (SLCMS02).
constexpr int kNumberWidth = 11;

// The most digits a kind's numbers run to: a day's counter four, the
// digits alone the field's width.
constexpr int kDailyDigits = 4;

qsizetype kindWidth(const QString& key) { return key == u"0" ? 0 : key.size() - 1; }

// The office's own mark as a number of its kind (key "0": the digits
// alone; "_" and the kind's text), when the number it marks fits the field
// with its kind's text.
std::optional<qint64> ownMarkOf(const QString& key, const QString& value) {
  bool ok = false;
  const qint64 mark = value.trimmed().toLongLong(&ok);
  if (!ok || mark < 0 || kindWidth(key) + QString::number(mark).size() > kNumberWidth) return std::nullopt;
  return mark;
}

// An archive's mark, written as digits alone, when its kind has room after
// it: the number after it fits the field with its kind's text, and a day's
// counter its four digits. A mark with no room after it would refuse every
// number of its kind from then on.
std::optional<qint64> archivedMarkOf(const QString& key, const QString& value) {
  const QString digits = value.trimmed();
  if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return std::nullopt;
  const std::optional<qint64> mark = ownMarkOf(key, digits);
  const qsizetype room = key == u"0" ? kNumberWidth : std::min<qsizetype>(kDailyDigits, kNumberWidth - kindWidth(key));
  if (!mark || QString::number(*mark + 1).size() > room) return std::nullopt;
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
    const std::optional<qint64> theirs = archived.contains(key) ? archivedMarkOf(key, archived[key]) : std::nullopt;
    const std::optional<qint64> ours = own.contains(key) ? ownMarkOf(key, own[key]) : std::nullopt;
    // An archive's mark the office's own reaches changes nothing.
    const std::optional<qint64> written = archived.contains(key) ? ownMarkOf(key, archived[key]) : std::nullopt;
    if (archived.contains(key) && !theirs && !(written && ours && *written <= *ours))
      refused.append(u"["_s + kMarksSection + u"] "_s + key);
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
