/*
 * Writes past payments from sheet rows into the history table, telling payments that already stood
 * there from those this batch adds. Two things carry that distinction from row to row: the record
 * count before the batch, and the set of old records already matched to a row. Begin opens the
 * table and takes a first mark, and beginBatch, when used, replaces it with the one kept for the
 * journal. Each row is checked in full, then matched, and only then skipped, rewritten or
 * appended.
 */
#include "cms/members/imports/member_importers.h"

#include "cms/members/imports/member_import_cells.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/excel/field_width.h"
#include "foundation/excel/replaced_rows.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/tables/table_openers.h"

#include <tuple>

using namespace Qt::StringLiterals;

QString TSLCashPriImport::Title() const { return Layout + u"번째 엑셀포맷을 지원합니다."_s; }

void TSLCashPriImport::Begin(const QString& dataFolder) {
  m_rows = 0;
  xOpenSLCMSP(dataFolder, m_history, true, false);
  m_rowsBefore = m_history.recordCount();
  m_taken.clear();
  m_list.Open(u"PNMISS.TXT"_s);
}

void TSLCashPriImport::beginBatch(const QString& journalFile, bool goingOn) {
  // When a batch goes on, the present count may already include rows it appended earlier, so the
  // mark is asked of the journal instead of simply being taken again. The matches start empty
  // because the replayed rows build them up once more.
  m_rowsBefore = journalStartMark(m_journal, journalFile, goingOn, m_history.recordCount());
  m_taken.clear();
}

void TSLCashPriImport::End() {
  m_list.Close();
  m_history.close();
}

// Finds an old record equal to the row in customer, payer, date, code, amount and month, and uses
// it up. With 8 records before the batch and one match at record 5, the first of three equal rows
// takes 5; the second finds nothing and is appended as 9; the third passes over both 5 and 9 and
// becomes 10. On true the table stands on the match, which the callers rely on.
bool TSLCashPriImport::findPayment(dbf::Table& history, qint64 rowsBefore, QSet<qint64>& taken,
                                   const QString& customer, const QString& payer, const QString& date,
                                   const QString& code, qint64 amount, const QString& month) {
  history.setOrder(history.orderOf(u"SLCMSP02"));
  // The key is 21 characters, payer then date. Records with the same key lie together in this
  // order, so the first different one ends the search.
  const QString key = xPadRight(payer, 11) + xPadRight(date, 10);
  for (bool more = history.seek(key); more && !history.eof(); history.skip()) {
    if (history.text(u"SLCMSP02") + history.text(u"SLCMSP03") != key) return false;
    // A payment this import wrote, or one that stands for an earlier row of
    // it already, stands for no further row: equal rows are payments each.
    if (history.recNo() > rowsBefore || taken.contains(history.recNo())) continue;
    if (history.text(u"SLCMSP01") == customer && history.text(u"SLCMSP04").trimmed() == code.trimmed() &&
        qint64(history.number(u"SLCMSP05")) == amount && history.text(u"SLCMSP07").trimmed() == month) {
      taken.insert(history.recNo());
      return true;
    }
  }
  return false;
}

void TSLCashPriImport::SetReplaced(dbf::Table* replaced) {
  m_replaced = replaced;
  m_replacedTaken.clear();
  // The new history starts empty: no payment in it stood there before.
  if (replaced) {
    // With a mark of 0 every record of the new history counts as written by this import, so none
    // can be taken for an old payment. Old payments are looked for in the replaced table, with a
    // taken set of its own.
    m_rowsBefore = 0;
    m_taken.clear();
  }
}

QString TSLCashPriImport::ImportRow(const QString& mode, const QStringList& cells) {
  ++m_rows;
  if (xIsBlank(cells.value(1))) return u"E"_s;
  // Every cell is read before anything is written: a cell the history
  // cannot hold as it is refuses the row.
  if (cells.value(0).trimmed().size() > 10) return u"X고객번호 칸은 10자까지입니다"_s;
  if (cells.value(1).trimmed().size() > 11) return u"X납부자번호 칸은 11자까지입니다"_s;
  const QString customer = xPadLeft(cells.value(0).trimmed(), 10);
  // Zeros are put in front, so "12345" is stored and searched as "00000012345"; the key in
  // findPayment needs this same form.
  const QString payer = xPadLeft(cells.value(1).trimmed(), 11, u'0');
  const DoorField dateField{DoorKind::Date, u"출금일"_s};
  const DoorValue date = throughDoor(dateField, cells.value(2));
  if (!date.ok()) return u"X"_s + doorRefusal(dateField, cells.value(2), date.reason);
  const QString month = importedMonthAt(cells.value(6));
  const QString code = cells.value(3);
  DoorValue read;
  if (QString refusal = fieldRefusal(m_history, u"SLCMSP05", DoorKind::Amount, u"출금액"_s, cells.value(4), read);
      !refusal.isEmpty())
    return u"X"_s + refusal;
  const qint64 amount = read.amount;
  for (const auto& [field, caption, text] :
       {std::tuple{u"SLCMSP04", u"상태"_s, code}, std::tuple{u"SLCMSP06", u"비고"_s,
                                                            cells.value(5).trimmed() + u' ' + cells.value(8).trimmed()}})
    if (QString refusal = fieldWidthRefusal(m_history, field, caption, text); !refusal.isEmpty())
      return u"X"_s + refusal;
  // The search runs in replay mode too, although its result is not used there: it marks the old
  // records that earlier rows stood for, so that later new rows do not match them again.
  const bool found = findPayment(m_history, m_rowsBefore, m_taken, customer, payer, date.value, code, amount, month);
  // A replayed row is never written, found or not, since it was applied before. Otherwise a found
  // payment is rewritten only in mode "over".
  if (mode == kReplayMode || (found && mode != u"over")) return u"D"_s;
  if (found) {
    // The table still stands on the record findPayment matched. As the compared fields already
    // agree, the rewrite changes little besides the remark in SLCMSP06.
    m_history.lockRecord();
  } else {
    m_history.append();
    // Mode "init": the payment the history held comes back with what the
    // sheet has no cell for (its bill, bank, account and method).
    if (m_replaced && findPayment(*m_replaced, m_replaced->recordCount(), m_replacedTaken, customer, payer, date.value,
                                  code, amount, month))
      startFromReplacedRow(*m_replaced, m_history);
  }
  // These writes come after the copy from the replaced row, so the sheet's values win over the
  // copied ones.
  m_history.setText(u"SLCMSP01", customer);
  m_history.setText(u"SLCMSP02", payer);
  m_history.setText(u"SLCMSP03", date.value);
  m_history.setText(u"SLCMSP04", code);
  m_history.setNumber(u"SLCMSP05", double(amount));
  m_history.setText(u"SLCMSP06", cells.value(5).trimmed() + u' ' + cells.value(8).trimmed());
  m_history.setText(u"SLCMSP07", month);
  m_history.commit();
  m_history.unlockRecord();
  return u"N"_s;
}
