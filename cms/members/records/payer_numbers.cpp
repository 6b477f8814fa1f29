#include "cms/members/records/payer_numbers.h"

#include "cms/members/records/bank_registrations.h"

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "placement/records/code_order.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace {

constexpr int kWidth = 11;
constexpr int kDailyCount = 9999;
const QString kField = QStringLiteral("SLCMS02");

// A candidate that does not fit the field is no candidate: cut, it would be
// one that may be taken.
bool fits(const QString& candidate) { return !candidate.isEmpty() && xByteLen(candidate) <= kWidth; }

const QString kMarksSection = QStringLiteral("SLCMS02");

QString marksFile(const QString& dataFolder) { return fs::resolveCase(dataFolder + QStringLiteral("/LOG/SLNUMBER.INI")); }

// A number's kind (the text before its last run of ASCII digits) and that
// run.
std::pair<QString, QString> splitPayerNumber(const QString& number) {
  qsizetype at = number.size();
  while (at > 0 && number[at - 1].isDigit() && number[at - 1].unicode() < 0x80) --at;
  return {number.left(at), number.mid(at)};
}

// A settings key cannot be empty.
QString markKey(const QString& kind) { return kind.isEmpty() ? QStringLiteral("0") : u'_' + kind; }

// The mark of kind in file, -1 when none.
qint64 markIn(const QString& file, const QString& kind) {
  const QString read = ini::readValue(file, kMarksSection, markKey(kind), QString());
  return read.isEmpty() ? -1 : read.toLongLong();
}

// The mark's number of number's kind when number is at or below mark, else
// empty.
QString reachedMark(const QString& kind, const QString& tail, qint64 mark) {
  if (mark < 0 || tail.isEmpty() || tail.toLongLong() > mark) return {};
  return kind + xPadLeft(QString::number(mark), tail.size(), u'0');
}

// Raises the marks of file to highest (kind: the highest number handed
// out), under the file's lock: a mark another PC raised meanwhile is never
// lowered.
void raiseMarks(const QString& file, const std::map<QString, qint64>& highest) {
  if (highest.empty()) return;
  QList<ini::Assignment> keys;
  for (const auto& [kind, tail] : highest) keys.append({kMarksSection, markKey(kind), QString()});
  QDir().mkpath(QFileInfo(file).path());
  ini::updateValues(file, keys, [&highest](const QStringList& held) {
    QList<ini::Assignment> raised;
    qsizetype i = 0;
    for (const auto& [kind, tail] : highest) {
      const QString mark = held.value(i++);
      if (mark.isEmpty() || tail > mark.toLongLong()) raised.append({kMarksSection, markKey(kind), QString::number(tail)});
    }
    return raised;
  });
}

// The highest number of each kind a rule handed out, the kind being the
// text before a number's last run of digits ("" for "00000000012",
// "260314-" for "260314-0001"), in the data folder's LOG/SLNUMBER.INI. The
// members that held a number may all be gone (an import that replaced the
// member table, a pack); the bank may still know them by it. A number typed
// for a member moves no mark: below a typed number there may be any number
// of numbers never handed out.
class PayerNumberMarks {
 public:
  // batch: the marks of a run raised in memory, or null (each raise is
  // written).
  PayerNumberMarks(const dbf::Table& members, PayerNumberMarkBatch* batch)
      : m_file(marksFile(members.folder())), m_batch(batch) {}

  // The highest number of candidate's kind handed out, when candidate is
  // not above it; empty otherwise.
  QString reaching(const QString& candidate) const {
    const auto [kind, tail] = splitPayerNumber(candidate);
    return reachedMark(kind, tail, std::max(markIn(m_file, kind), m_batch ? m_batch->highest(kind) : -1));
  }
  // number was handed out by a rule.
  void raise(const QString& number) {
    const auto [kind, tail] = splitPayerNumber(number.trimmed());
    if (tail.isEmpty()) return;
    if (m_batch)
      m_batch->raise(kind, tail.toLongLong());
    else
      raiseMarks(m_file, {{kind, tail.toLongLong()}});
  }

 private:
  QString m_file;
  PayerNumberMarkBatch* m_batch = nullptr;
};

}  // namespace

void PayerNumberMarkBatch::write(const QString& dataFolder) {
  raiseMarks(marksFile(dataFolder), m_highest);
  m_highest.clear();
}

const QMultiHash<QString, QString>& PayerNumberMarkBatch::registered(const QString& dataFolder) {
  if (!m_registered) m_registered = registeredPayerNumbers(dataFolder);
  return *m_registered;
}

PayerNumberRule sequentialPayerNumberRule() {
  // A successor too long for the field is passed on whole, to be refused:
  // xPadLeft would cut it.
  auto following = [](const QString& number) {
    const QString next = xNextCode(number);
    return xByteLen(next) > kWidth ? next : xPadLeft(next, kWidth, u'0');
  };
  return {[following](dbf::Table& members) {
            members.goBottom();
            return following(members.eof() ? QString() : members.text(kField));
          },
          following,
          QStringLiteral("납부자번호가 11자리를 넘어 새 납부자번호를 만들 수 없습니다.\r"
                         "납부자번호를 정리한 후 다시 하세요.")};
}

PayerNumberRule dailyPayerNumberRule(QDate today) {
  const QString prefix = today.toString(QStringLiteral("yyMMdd")) + u'-';
  auto counter = [prefix](int n) { return n > kDailyCount ? QString() : prefix + xIntToStrPad(n, 4, u'0'); };
  return {[counter](dbf::Table&) { return counter(1); },
          [counter, prefix](const QString& taken) { return counter(taken.mid(prefix.size()).toInt() + 1); },
          QStringLiteral("오늘 만들 수 있는 납부자번호 %1개를 모두 사용했습니다.\r"
                         "내일 다시 하세요.")
              .arg(kDailyCount)};
}

PayerNumberResult takePayerNumber(dbf::Table& members, const PayerNumberRule& rule,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write,
                                  PayerNumberMarkBatch* batch) {
  // Read before the lock, not to hold every other PC's take on the journal:
  // a registration made meanwhile is of a member whose row holds its number.
  // A run's batch reads the journal once for all its numbers.
  const QMultiHash<QString, QString> registered =
      batch ? batch->registered(members.folder()) : registeredPayerNumbers(members.folder());
  CodeOrder byNumber(members, kField);
  TableLock lock(members);
  PayerNumberMarks marks(members, batch);
  QString candidate;
  {
    dbf::ShowDeletedRows everyRow;
    candidate = rule.first(members);
    // The whole field is sought: a short candidate is no prefix of a longer
    // number. A number once handed out, or once registered at the bank, is
    // passed over whether a member holds it still or not.
    while (fits(candidate)) {
      if (const QString reached = marks.reaching(candidate); !reached.isEmpty())
        candidate = rule.next(reached);
      else if (members.seek(xPadRight(candidate, kWidth)) || registered.contains(candidate.trimmed()) ||
               (batch && batch->holdsElsewhere(candidate)))
        candidate = rule.next(candidate);
      else
        break;
    }
  }
  if (!fits(candidate)) return {QString(), rule.exhausted};
  marks.raise(candidate);
  write(members, candidate);
  lock.release();
  if (members.isRecordLocked()) members.unlockRecord();
  return {candidate, QString()};
}

PayerNumberResult keepPayerNumber(dbf::Table& members, const QString& number, const QString& customer,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write) {
  CodeOrder byNumber(members, kField);
  TableLock lock(members);
  const QString key = xPadRight(number, kWidth);
  for (bool found = members.seek(key); found && !members.eof() && members.text(kField) == key; members.skip()) {
    if (members.text(u"SLCMS01") != customer)
      return {QString(), QStringLiteral("납부자번호 %1은(는) 고객번호 %2의 회원이 이미 쓰고 있습니다")
                             .arg(number.trimmed(), members.text(u"SLCMS01").trimmed())};
  }
  write(members, number);
  lock.release();
  if (members.isRecordLocked()) members.unlockRecord();
  return {number, QString()};
}

HandedOutPayerNumbers::HandedOutPayerNumbers(const QString& dataFolder)
    : m_dataFolder(dataFolder), m_file(marksFile(dataFolder)) {}

QString HandedOutPayerNumbers::reaching(const QString& number) {
  const auto [kind, tail] = splitPayerNumber(number.trimmed());
  if (tail.isEmpty()) return {};
  auto mark = m_marks.constFind(kind);
  if (mark == m_marks.cend()) mark = m_marks.insert(kind, markIn(m_file, kind));
  return reachedMark(kind, tail, *mark);
}

QStringList HandedOutPayerNumbers::registeredFor(const QString& number) {
  if (!m_registered) m_registered = registeredPayerNumbers(m_dataFolder);
  return m_registered->values(number.trimmed());
}
