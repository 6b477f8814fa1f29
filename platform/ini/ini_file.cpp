#include "platform/ini/ini_file.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/ini/settings_lock.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

// Lines are parsed on their CP949 bytes, so a line that does not decode
// cleanly is still kept byte for byte. That is safe because the bytes the
// format cares about ('[', ']', '=', ';' and blanks) never occur as the
// second byte of a two-byte character.
namespace ini {
namespace {

struct Line {
  QByteArray text;  // without its line end
  QByteArray end;   // "\r\n", "\n", or empty for a last line without one
};

enum class Kind { Other, Section, Key };

struct Entry {
  Kind kind = Kind::Other;
  QString name;
  qsizetype valueAt = 0;  // of a key: where its value starts, just past '='
};

// Where a key stands in a file, or would be added.
struct Place {
  qsizetype section = -1;  // the header of the first matching section
  qsizetype last = -1;     // that section's last key line, or its header
  qsizetype key = -1;      // the first matching key line in it
};

// The blanks that Windows trims around names and values: the ASCII white
// space, as QByteArrayView::trimmed() sees it.
bool isBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

QString trimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && isBlank(s[from])) ++from;
  while (to > from && isBlank(s[to - 1])) --to;
  return s.sliced(from, to - from);
}

bool isQuoted(QStringView v) {
  return v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front();
}

bool hasLineBreak(QStringView s) { return s.contains(u'\n') || s.contains(u'\r'); }

Entry parse(QByteArrayView line) {
  const QByteArrayView text = line.trimmed();
  if (text.startsWith('[')) {
    const qsizetype close = text.lastIndexOf(']');
    if (close > 0) return {Kind::Section, cp949::decode(text.sliced(1, close - 1).trimmed()), 0};
  }
  if (text.startsWith(';')) return {};
  const qsizetype equals = line.indexOf('=');
  if (equals < 0) return {};
  const QByteArrayView name = line.first(equals).trimmed();
  if (name.isEmpty()) return {};
  return {Kind::Key, cp949::decode(name), equals + 1};
}

QString valueOf(QByteArrayView line) {
  const QString value = cp949::decode(line.sliced(parse(line).valueAt).trimmed());
  return isQuoted(value) ? value.sliced(1, value.size() - 2) : value;
}

Place locate(const QList<Line>& lines, const QString& section, const QString& key) {
  Place place;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const Entry entry = parse(lines[i].text);
    if (entry.kind == Kind::Section) {
      if (place.section >= 0) break;  // a later section of the same name is never used
      if (fs::sameNameIgnoringCase(entry.name, section)) place.section = place.last = i;
    } else if (entry.kind == Kind::Key && place.section >= 0) {
      place.last = i;
      if (fs::sameNameIgnoringCase(entry.name, key)) {
        place.key = i;
        break;
      }
    }
  }
  return place;
}

QList<Line> splitLines(const QByteArray& bytes) {
  QList<Line> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    const qsizetype newline = bytes.indexOf('\n', start);
    if (newline < 0) {
      lines.append({bytes.sliced(start), {}});
      break;
    }
    const qsizetype end = (newline > start && bytes[newline - 1] == '\r') ? newline - 1 : newline;
    lines.append({bytes.sliced(start, end - start), bytes.sliced(end, newline + 1 - end)});
    start = newline + 1;
  }
  return lines;
}

// The line end a file uses: that of its first line, CRLF as on Windows for
// a new one.
QByteArray lineEndOf(const QList<Line>& lines) {
  return lines.isEmpty() || lines.first().end.isEmpty() ? QByteArrayLiteral("\r\n") : lines.first().end;
}

void insertLine(QList<Line>& lines, qsizetype at, const QByteArray& text, const QByteArray& end) {
  if (at > 0 && lines[at - 1].end.isEmpty()) lines[at - 1].end = end;
  lines.insert(at, {text, end});
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// No settings file comes near this size; anything larger is not one.
constexpr qint64 kMaxFileSize = 1 << 20;

Failure unreadable(const QString& path, const QString& reason) {
  return Failure(Failure::Kind::IoError,
                 QStringLiteral("설정 파일을 읽을 수 없습니다: %1 (%2)").arg(shown(path), reason));
}

// The bytes of the file, or none when it does not exist. Only a regular file
// (or a link to one) of at most kMaxFileSize bytes is read: a FIFO would
// block the read and a device such as /dev/zero would never end it.
QByteArray load(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  if (!info.isFile()) throw unreadable(path, QStringLiteral("일반 파일이 아닙니다"));
  const QString tooLarge = QStringLiteral("크기가 1MB를 넘습니다");
  if (info.size() > kMaxFileSize) throw unreadable(path, tooLarge);
  QFile file(path);
  QByteArray bytes;
  // One byte more than the limit tells a file that grew since it was looked at.
  if (file.open(QIODevice::ReadOnly)) bytes = file.read(kMaxFileSize + 1);
  if (file.error() != QFileDevice::NoError) throw unreadable(path, file.errorString());
  if (bytes.size() > kMaxFileSize) throw unreadable(path, tooLarge);
  return bytes;
}

QByteArray joined(const QList<Line>& lines) {
  QByteArray bytes;
  for (const Line& line : lines) bytes += line.text + line.end;
  return bytes;
}

Failure unwritable(const QString& path, const QString& reason) {
  return Failure(Failure::Kind::IoError, QStringLiteral("설정 파일을 저장할 수 없습니다: %1 (%2)").arg(shown(path), reason));
}

// A change of a file's bytes: the new bytes, or none when nothing changes.
using Change = std::function<std::optional<QByteArray>(const QByteArray& before)>;

// How many times a change is made again over a file that another program
// replaced while the change was being written, before the write is refused.
constexpr int kChangeTries = 3;

// Makes change on the file at path, whose lock the caller holds; never
// writes a file load() would refuse to read back. A file replaced
// meanwhile by a program that takes no lock (a person's editor) is not
// written over: it is read and changed again, so that its change stands
// with this one, and after kChangeTries such rounds the write is refused.
void changeHeld(const QString& path, const Change& change) {
  for (int round = 0; round < kChangeTries; ++round) {
    const QByteArray before = load(path);
    const std::optional<QByteArray> after = change(before);
    if (!after) return;
    reachWritePoint(path, "read");
    if (after->size() > kMaxFileSize) throw unwritable(path, QStringLiteral("저장하면 크기가 1MB를 넘습니다"));
    if (replaceSettingsFile(path, *after, [&] { return load(path) == before; })) return;
  }
  throw unwritable(path, QStringLiteral("저장하는 동안 다른 프로그램이 이 파일을 거듭 바꾸었습니다. "
                                        "파일을 확인하고 다시 하십시오"));
}

// Makes change on the file at path under its lock. It is looked at first
// without the lock: a change that finds nothing to do waits for no writer.
void changeFile(const QString& path, const Change& change) {
  if (!change(load(path))) return;
  const SettingsLock lock(path);
  changeHeld(path, change);
}

bool isWritableSection(QStringView name) {
  return !name.isEmpty() && !name.contains(u'[') && !name.contains(u']') && !hasLineBreak(name);
}

bool isWritableKey(QStringView name) {
  return !name.isEmpty() && !name.contains(u'=') && !name.startsWith(u';') && !name.startsWith(u'[') &&
         !hasLineBreak(name);
}

// How value must stand in the file for valueOf() to give it back.
QString stored(const QString& value) {
  const bool trimmedOnRead = !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()));
  return trimmedOnRead || isQuoted(value) ? u'"' + value + u'"' : value;
}

ReadWatcher& installedReadWatcher() {
  static ReadWatcher watcher;
  return watcher;
}

void tellReadWatcher(const QString& file, const QString& section, const QString& key) {
  if (const ReadWatcher& watcher = installedReadWatcher()) watcher(file, section, key);
}

}  // namespace

ReadWatcher watchReads(ReadWatcher watcher) { return std::exchange(installedReadWatcher(), std::move(watcher)); }

QString readValue(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue) {
  tellReadWatcher(file, section, key);
  const QList<Line> lines = splitLines(load(fs::resolveCase(file)));
  const Place place = locate(lines, trimBlanks(section), trimBlanks(key));
  return place.key < 0 ? defaultValue : valueOf(lines[place.key].text);
}

namespace {

// Applies one assignment to the lines of a file; path only names the file
// in a message.
void assign(QList<Line>& lines, const QString& path, const Assignment& assignment) {
  const QString sectionName = trimBlanks(assignment.section), keyName = trimBlanks(assignment.key);
  if (!isWritableSection(sectionName) || !isWritableKey(keyName))
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("설정 항목의 이름으로 쓸 수 없습니다: [%1] %2 (%3)")
                      .arg(assignment.section, assignment.key, shown(path)));
  if (hasLineBreak(assignment.value))
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("설정 값에는 줄바꿈을 넣을 수 없습니다: [%1] %2 (%3)")
                      .arg(sectionName, keyName, shown(path)));
  const QByteArray keyBytes = cp949::encode(keyName);
  const QByteArray valueBytes = cp949::encode(stored(assignment.value));
  const QByteArray sectionBytes = cp949::encode(sectionName);

  const QByteArray end = lineEndOf(lines);
  const Place place = locate(lines, sectionName, keyName);
  if (place.key >= 0) {
    // Keep the line's own spelling of the key and its spacing around '='.
    QByteArray& text = lines[place.key].text;
    qsizetype at = parse(text).valueAt;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    text = text.first(at) + valueBytes;
  } else if (place.section >= 0) {
    insertLine(lines, place.last + 1, keyBytes + '=' + valueBytes, end);
  } else {
    if (!lines.isEmpty() && !lines.last().text.trimmed().isEmpty()) insertLine(lines, lines.size(), {}, end);
    insertLine(lines, lines.size(), '[' + sectionBytes + ']', end);
    insertLine(lines, lines.size(), keyBytes + '=' + valueBytes, end);
  }
}

}  // namespace

QStringList readValues(const QString& file, const QList<Assignment>& keys) {
  const QList<Line> lines = splitLines(load(fs::resolveCase(file)));
  QStringList values;
  for (const Assignment& key : keys) {
    tellReadWatcher(file, key.section, key.key);
    const Place place = locate(lines, trimBlanks(key.section), trimBlanks(key.key));
    values << (place.key < 0 ? key.value : valueOf(lines[place.key].text));
  }
  return values;
}

QList<std::pair<QString, QString>> readSection(const QString& file, const QString& section) {
  const QList<Line> lines = splitLines(load(fs::resolveCase(file)));
  const QString name = trimBlanks(section);
  QList<std::pair<QString, QString>> values;
  bool inSection = false;
  for (const Line& line : lines) {
    const Entry entry = parse(line.text);
    if (entry.kind == Kind::Section) {
      if (inSection) break;  // a later section of the same name is never used
      inSection = fs::sameNameIgnoringCase(entry.name, name);
    } else if (entry.kind == Kind::Key && inSection) {
      const bool seen = std::any_of(values.cbegin(), values.cend(), [&](const auto& value) {
        return fs::sameNameIgnoringCase(value.first, entry.name);
      });
      if (!seen) values.append({entry.name, valueOf(line.text)});
    }
  }
  return values;
}

void writeValue(const QString& file, const QString& section, const QString& key,
                const QString& value) {
  writeValues(file, {Assignment{section, key, value}});
}

void writeValues(const QString& file, const QList<Assignment>& assignments) {
  // A name or value that cannot be written is refused before the file's
  // lock is taken: a refused write leaves the folder as it was.
  QList<Line> scratch;
  for (const Assignment& assignment : assignments) assign(scratch, file, assignment);
  updateValues(file, {}, [&](const QStringList&) { return assignments; });
}

namespace {

// The change updateValues() makes: what decide makes of the values of keys.
Change updateOf(const QString& file, const QString& path, const QList<Assignment>& keys, const Decision& decide) {
  return [&file, &path, &keys, &decide](const QByteArray& before) -> std::optional<QByteArray> {
    QList<Line> lines = splitLines(before);
    QStringList values;
    for (const Assignment& key : keys) {
      tellReadWatcher(file, key.section, key.key);
      const Place place = locate(lines, trimBlanks(key.section), trimBlanks(key.key));
      values << (place.key < 0 ? key.value : valueOf(lines[place.key].text));
    }
    const QList<Assignment> assignments = decide(values);
    if (assignments.isEmpty()) return std::nullopt;
    for (const Assignment& assignment : assignments) assign(lines, path, assignment);
    return joined(lines);
  };
}

}  // namespace

void updateValues(const QString& file, const QList<Assignment>& keys, const Decision& decide) {
  const QString path = fs::resolveCase(file);
  changeFile(path, updateOf(file, path, keys, decide));
}

HeldSettingsFile::HeldSettingsFile(const QString& file)
    : m_file(file), m_path(fs::resolveCase(file)), m_lock(std::make_unique<SettingsLock>(m_path)) {}

HeldSettingsFile::~HeldSettingsFile() = default;

void HeldSettingsFile::updateValues(const QList<Assignment>& keys, const Decision& decide) {
  changeHeld(m_path, updateOf(m_file, m_path, keys, decide));
}

namespace {

// Which lines of the key rewriteKeys() keeps: at most one, the first in the
// first section of its name (the one readValue() reads), when it keeps a
// value at all.
class KeyLines {
 public:
  explicit KeyLines(const KeptKey& key)
      : m_section(trimBlanks(key.section)), m_key(trimBlanks(key.key)), m_keepsOne(key.value.has_value()) {}

  void enterSection(const QString& name) {
    if (m_state == State::Inside) m_state = State::Past;
    m_inSection = fs::sameNameIgnoringCase(name, m_section);
    if (m_inSection && m_state == State::Before) m_state = State::Inside;
  }
  // Whether a key line named name, met in the section entered last, stays;
  // the lines are met in the file's order.
  bool keeps(const QString& name) {
    if (!m_inSection || !fs::sameNameIgnoringCase(name, m_key)) return true;
    const bool kept = m_keepsOne && m_state == State::Inside && !m_keptOne;
    m_keptOne = m_keptOne || kept;
    return kept;
  }

 private:
  enum class State { Before, Inside, Past };  // of the first section of the name
  QString m_section, m_key;
  bool m_keepsOne;
  State m_state = State::Before;
  bool m_inSection = false;
  bool m_keptOne = false;
};

// The lines without those of keys that rewriteKeys() drops.
QList<Line> withoutDroppedKeys(const QList<Line>& lines, const QList<KeptKey>& keys) {
  QList<KeyLines> tracked;
  for (const KeptKey& key : keys) tracked.append(KeyLines(key));
  QList<Line> kept;
  for (const Line& line : lines) {
    const Entry entry = parse(line.text);
    bool keep = true;
    if (entry.kind == Kind::Section)
      for (KeyLines& key : tracked) key.enterSection(entry.name);
    else if (entry.kind == Kind::Key)
      for (KeyLines& key : tracked) keep = key.keeps(entry.name) && keep;
    if (keep) kept.append(line);
  }
  return kept;
}

}  // namespace

void rewriteKeys(const QString& file, const QList<KeptKey>& keys) {
  const QString path = fs::resolveCase(file);
  changeFile(path, [&](const QByteArray& before) -> std::optional<QByteArray> {
    QList<Line> lines = withoutDroppedKeys(splitLines(before), keys);
    for (const KeptKey& key : keys)
      if (key.value) assign(lines, path, {key.section, key.key, *key.value});
    QByteArray after = joined(lines);
    if (after == before) return std::nullopt;
    return after;
  });
}

void checkReadable(const QString& file) { load(fs::resolveCase(file)); }

void removeValue(const QString& file, const QString& section, const QString& key) {
  const QString path = fs::resolveCase(file);
  changeFile(path, [&](const QByteArray& before) -> std::optional<QByteArray> {
    QList<Line> lines = splitLines(before);
    const Place place = locate(lines, trimBlanks(section), trimBlanks(key));
    if (place.key < 0) return std::nullopt;
    lines.removeAt(place.key);
    return joined(lines);
  });
}

}  // namespace ini
