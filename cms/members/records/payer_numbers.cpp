#include "cms/members/records/payer_numbers.h"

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
// Numbers typed or held of a kind whose rule counts up from 1 (the daily
// form): each kept by itself, so that one high in the day's range moves no
// counter.
const QString kKeptSection = QStringLiteral("SLCMS02KEPT");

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
QString keptKey(const QString& number) { return u'_' + number.trimmed(); }

// Whether a number of kind typed or held raises its kind's mark: the
// digits alone, whose rule hands out the number after the greatest a row
// holds (the typed one among them); a kind with a prefix counts up from 1
// and keeps such a number by itself.
bool raisesItsMark(const QString& kind) { return kind.isEmpty(); }

// Whether file keeps number by itself.
bool keptIn(const QString& file, const QString& number) {
  return !ini::readValue(file, kKeptSection, keptKey(number), QString()).isEmpty();
}

// The highest number of each kind ever handed out (the digits alone: or
// kept), the kind being the text before a number's last run of digits (""
// for "00000000012", "260314-" for "260314-0001"), and every number of a
// kind with a prefix typed or held above it, in the data folder's
// LOG/SLNUMBER.INI. The members that held a number may all be gone (an
// import that replaced the member table, a pack); the bank still knows
// them by it.
class PayerNumberMarks {
 public:
  // batch: the marks of a run raised in memory, or null (each raise is
  // written).
  explicit PayerNumberMarks(const dbf::Table& members, PayerNumberMarkBatch* batch = nullptr)
      : PayerNumberMarks(members.folder(), batch) {}
  PayerNumberMarks(const QString& dataFolder, PayerNumberMarkBatch* batch)
      : m_file(marksFile(dataFolder)), m_batch(batch) {}

  // The highest number of candidate's kind handed out, when candidate is
  // not above it, or candidate itself when it is kept; empty when neither.
  QString reaching(const QString& candidate) const {
    const auto [kind, tail] = splitPayerNumber(candidate);
    const QString read = ini::readValue(m_file, kMarksSection, markKey(kind), QString());
    const qint64 mark = std::max(read.isEmpty() ? -1 : read.toLongLong(), m_batch ? m_batch->highest(kind) : -1);
    if (mark >= 0 && !tail.isEmpty() && tail.toLongLong() <= mark)
      return kind + xPadLeft(QString::number(mark), tail.size(), u'0');
    return keeps(candidate) ? candidate.trimmed() : QString();
  }
  // Whether number was typed and is kept by itself.
  bool keeps(const QString& number) const {
    const QString kind = splitPayerNumber(number.trimmed()).first;
    return !raisesItsMark(kind) && ((m_batch && m_batch->keeps(number.trimmed())) || keptIn(m_file, number));
  }
  // number was handed out by a rule.
  void raise(const QString& number) {
    if (!m_batch) return write(QStringList{number}, {});
    if (const auto [kind, tail] = splitPayerNumber(number.trimmed()); !tail.isEmpty())
      m_batch->raise(kind, tail.toLongLong());
  }
  // number was typed for a member, or a member holds it.
  void keep(const QString& number) {
    if (!m_batch) return keep(QStringList{number});
    const auto [kind, tail] = splitPayerNumber(number.trimmed());
    if (tail.isEmpty()) return;
    if (raisesItsMark(kind))
      m_batch->raise(kind, tail.toLongLong());
    else
      m_batch->keep(number.trimmed());
  }
  void keep(const QStringList& numbers) {
    QStringList raised, kept;
    for (const QString& number : numbers) {
      const auto [kind, tail] = splitPayerNumber(number.trimmed());
      if (tail.isEmpty()) continue;
      (raisesItsMark(kind) ? raised : kept).append(number.trimmed());
    }
    write(raised, kept);
  }
  // raised: numbers each kind's mark is raised to; kept: numbers kept by
  // themselves. The file is read and written once.
  void write(const QStringList& raised, const QStringList& kept) {
    std::map<QString, qint64> highest;
    for (const QString& number : raised) {
      const auto [kind, tail] = splitPayerNumber(number.trimmed());
      if (tail.isEmpty()) continue;
      qint64& mark = highest.try_emplace(kind, -1).first->second;
      mark = std::max(mark, tail.toLongLong());
    }
    QList<ini::Assignment> asked;
    for (const auto& [kind, tail] : highest) asked.append({kMarksSection, markKey(kind), QString()});
    for (const QString& number : kept) asked.append({kKeptSection, keptKey(number), QString()});
    if (asked.isEmpty()) return;
    const QStringList held = QFileInfo::exists(m_file) ? ini::readValues(m_file, asked) : QStringList();
    QList<ini::Assignment> written;
    qsizetype i = 0;
    for (const auto& [kind, tail] : highest) {
      const QString mark = held.value(i++);
      if (mark.isEmpty() || tail > mark.toLongLong()) written.append({kMarksSection, markKey(kind), QString::number(tail)});
    }
    for (const QString& number : kept)
      if (held.value(i++).isEmpty()) written.append({kKeptSection, keptKey(number), QStringLiteral("1")});
    if (written.isEmpty()) return;
    QDir().mkpath(QFileInfo(m_file).path());
    ini::writeValues(m_file, written);
  }

 private:
  QString m_file;
  PayerNumberMarkBatch* m_batch = nullptr;
};

}  // namespace

void PayerNumberMarkBatch::write(const QString& dataFolder) {
  QStringList numbers;
  for (auto mark = m_highest.cbegin(); mark != m_highest.cend(); ++mark)
    numbers.append(mark.key() + QString::number(mark.value()));
  PayerNumberMarks(dataFolder, nullptr).write(numbers, QStringList(m_kept.cbegin(), m_kept.cend()));
  m_highest.clear();
  m_kept.clear();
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
  CodeOrder byNumber(members, kField);
  TableLock lock(members);
  PayerNumberMarks marks(members, batch);
  QString candidate;
  {
    dbf::ShowDeletedRows everyRow;
    candidate = rule.first(members);
    // The whole field is sought: a short candidate is no prefix of a longer
    // number. A number once handed out is passed over whether a member holds
    // it still or not.
    while (fits(candidate)) {
      if (const QString reached = marks.reaching(candidate); !reached.isEmpty())
        candidate = rule.next(reached);
      else if (members.seek(xPadRight(candidate, kWidth)))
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

void markHeldPayerNumbers(dbf::Table& members) {
  QStringList held;
  {
    dbf::ShowDeletedRows everyRow;
    for (members.goTop(); !members.eof(); members.skip()) held.append(members.text(kField));
  }
  // A held number kept by itself was typed; any other was handed out by a
  // rule before marks were kept, and so were those before it of its kind.
  PayerNumberMarks marks(members);
  QStringList raised;
  for (const QString& number : held)
    if (!marks.keeps(number)) raised.append(number);
  marks.write(raised, {});
}

PayerNumberResult keepPayerNumber(dbf::Table& members, const QString& number, const QString& customer,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write,
                                  PayerNumberMarkBatch* batch) {
  CodeOrder byNumber(members, kField);
  TableLock lock(members);
  const QString key = xPadRight(number, kWidth);
  for (bool found = members.seek(key); found && !members.eof() && members.text(kField) == key; members.skip()) {
    if (members.text(u"SLCMS01") != customer)
      return {QString(), QStringLiteral("납부자번호 %1은(는) 고객번호 %2의 회원이 이미 쓰고 있습니다")
                             .arg(number.trimmed(), members.text(u"SLCMS01").trimmed())};
  }
  PayerNumberMarks(members, batch).keep(number);
  write(members, number);
  lock.release();
  if (members.isRecordLocked()) members.unlockRecord();
  return {number, QString()};
}

HandedOutPayerNumbers::HandedOutPayerNumbers(const QString& dataFolder) : m_file(marksFile(dataFolder)) {}

QString HandedOutPayerNumbers::reaching(const QString& number) {
  const auto [kind, tail] = splitPayerNumber(number.trimmed());
  if (tail.isEmpty()) return {};
  auto mark = m_marks.constFind(kind);
  if (mark == m_marks.cend()) {
    const QString read = ini::readValue(m_file, kMarksSection, markKey(kind), QString());
    mark = m_marks.insert(kind, read.isEmpty() ? -1 : read.toLongLong());
  }
  if (*mark >= 0 && tail.toLongLong() <= *mark) return kind + xPadLeft(QString::number(*mark), tail.size(), u'0');
  return !raisesItsMark(kind) && keptIn(m_file, number) ? number.trimmed() : QString();
}
