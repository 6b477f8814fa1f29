/*
 * Gives records new codes and brings the table back to its order and record after each lookup.
 * renumberFrom ties the helpers together: for each record it notes the following one, looks up the
 * new code through the key tag, asks whether to stop, writes, tells the owner and adds the audit
 * row. Codes must arrive padded as renumberingCode makes them, because a lookup compares them with
 * the stored field for exact equality.
 */
#include "foundation/records/record_renumbering.h"

#include "foundation/records/record_code.h"
#include "foundation/audit/audit_log.h"
#include "platform/dbf/environment.h"
#include "platform/failure.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Switches table to the tag named keyField for the length of a scope, then
// puts back its order and current record.
class KeyOrder {
 public:
  KeyOrder(dbf::Table& table, const QString& keyField)
      : m_table(table), m_order(table.order()), m_recNo(table.recNo()) {
    // An unknown tag gives 0. Throwing before setOrder matters, as the destructor does not run for
    // an object whose constructor threw and could not put the order back.
    const int keyOrder = table.orderOf(keyField);
    if (keyOrder == 0)
      throw Failure(Failure::Kind::NotFound,
                    QStringLiteral("%1에 %2 색인이 없습니다.").arg(table.tableName(), keyField));
    table.setOrder(keyOrder);
  }
  ~KeyOrder() {
    // A destructor is noexcept by default, so a Failure that got out of it would end the program.
    try {
      m_table.setOrder(m_order);
      m_table.go(m_recNo);
    } catch (const Failure&) {
      // Moving back only reads; a failure here leaves the cursor elsewhere
      // and the next move reports it.
    }
  }
  // A copy would put the order and the record back a second time, at the end of its own scope.
  KeyOrder(const KeyOrder&) = delete;
  KeyOrder& operator=(const KeyOrder&) = delete;

 private:
  dbf::Table& m_table;
  int m_order;
  qint64 m_recNo;
};

// A record marked deleted holds its code too: taken over, the code would
// hand its placements, calls and files to the new holder, and a recall
// would make two records of one code.
bool isHeldByAnyRecord(dbf::Table& table, const QString& keyField, const QString& code) {
  // Declared before byKey and therefore destroyed after it, so the table moves back to its record
  // while this object is still in force.
  const dbf::ShowDeletedRows withDeleted;
  KeyOrder byKey(table, keyField);
  // The field is compared as well, so a seek that stops on a merely similar key does not count as
  // a hit.
  return table.seek(code) && table.text(keyField) == code;
}

}  // namespace

// For example " A12" becomes seven blanks followed by A12.
QString renumberingCode(QStringView typed) {
  return xPadLeft(typed.trimmed(), kRecordCodeWidth);
}

std::optional<qint64> followingRecord(dbf::Table& table) {
  const qint64 current = table.recNo();
  table.skip();
  std::optional<qint64> next;
  if (!table.eof()) next = table.recNo();
  // This also brings the table back after the skip ran past the last row, so the caller does not
  // find it at its end.
  table.go(current);
  return next;
}

NewCodeCheck checkNewCode(dbf::Table& table, const QString& keyField, const QString& code) {
  // Blank is tested first because isRecordCode refuses a blank code too, and the caller would then
  // get Refused instead of Blank.
  if (code.trimmed().isEmpty()) return NewCodeCheck::Blank;
  if (!isRecordCode(code)) return NewCodeCheck::Refused;
  return isHeldByAnyRecord(table, keyField, code) ? NewCodeCheck::Exists : NewCodeCheck::Accepted;
}

void writeRecordCode(dbf::Table& table, qint64 recNo, const QString& keyField, const QString& code,
                     const QString& secondField, const QString& secondValue) {
  table.go(recNo);
  table.lockRecord();
  // Both fields are set under one lock. When a step throws, cancel is called before the lock is
  // released, and the commit below is not reached.
  try {
    table.setText(keyField, code);
    if (!secondField.trimmed().isEmpty()) table.setText(secondField, secondValue);
    table.unlockRecord();
  } catch (...) {
    table.cancel();
    table.unlockRecord();
    throw;
  }
  table.commit();
}

RenumberingEnd renumberFrom(dbf::Table& table, dbf::Table& audit, const QString& keyField,
                            const QString& firstCode, const RenumberingCallback& onChange,
                            const std::function<bool()>& stepAndStopped) {
  QString oldCode = table.text(keyField);
  QString newCode = firstCode;
  const qint64 start = table.recNo();
  xLogEvent(QStringLiteral("ALL"), QStringLiteral("자동"), oldCode, newCode, audit);
  for (;;) {
    const qint64 current = table.recNo();
    // Must come before the write: under an order built on the code the record moves with its new
    // code, and skipping from the new place would miss or repeat records.
    const std::optional<qint64> next = followingRecord(table);
    // The record being changed counts as a holder too, so a new code equal to its present one ends
    // the run as Duplicate.
    const bool duplicate = isHeldByAnyRecord(table, keyField, newCode);
    // A stop wins over a duplicate found in the same round; in both cases this record has not been
    // written.
    if (stepAndStopped()) return RenumberingEnd::Stopped;
    if (duplicate) return RenumberingEnd::Duplicate;
    writeRecordCode(table, current, keyField, newCode);
    if (onChange) onChange(oldCode, newCode);
    xLogEvent(QStringLiteral("ONE"), QStringLiteral("변경"), oldCode, newCode, audit);
    if (!next) return RenumberingEnd::EndOfTable;
    table.go(*next);
    // Happens when renumbered rows move behind the rest. Codes 1, 2, 3 in code order, numbered
    // from 10: 1 becomes 10 and sorts after 3, 2 becomes 11, and the row after 3 is then the one
    // the run started on.
    if (*next == start) return RenumberingEnd::BackAtStart;
    oldCode = table.text(keyField);
    // Padded again so that the next lookup and write use the stored form.
    newCode = renumberingCode(xNextCode(newCode));
  }
}

RecordFileRename renameRecordFile(const QString& from, const QString& to) {
  if (!QFileInfo::exists(from)) return RecordFileRename::NoFile;
  if (QFileInfo::exists(to)) return RecordFileRename::TargetExists;
  // QFile::rename refuses an existing target itself, so a file that appears after the check above
  // is not overwritten but ends in the Failure.
  if (!QFile::rename(from, to))
    throw Failure(Failure::Kind::IoError, QStringLiteral("%1 파일의 이름을 %2(으)로 바꾸지 못했습니다.")
                                              .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
  return RecordFileRename::Renamed;
}
