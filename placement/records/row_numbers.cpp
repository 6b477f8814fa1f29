/*
 * Proposes and looks up the numbers of rows such as consultations and placements. Each lookup
 * selects the number order for its own duration and then restores the caller's, though the cursor
 * may end on another row. A proposal is not reserved, so seekRowNumber can test the number again
 * before a save.
 */
#include "placement/records/row_numbers.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/maker_contacts.h"

namespace {

// Selects the number order for its life and puts the order it found back.
class NumberOrder {
 public:
  NumberOrder(dbf::Table& table, const QString& tag) : m_table(table), m_order(table.order()) {
    selectTag(table, tag);
  }
  // Also runs while another exception is in flight, when one leaving the destructor would end the
  // program.
  ~NumberOrder() {
    try {
      m_table.setOrder(m_order);
    } catch (const Failure&) {
      // Selecting an order that was there only reads; the next move reports
      // a table gone bad.
    }
  }
  NumberOrder(const NumberOrder&) = delete;
  NumberOrder& operator=(const NumberOrder&) = delete;

 private:
  dbf::Table& m_table;
  int m_order;
};

bool numberTaken(dbf::Table& table, const QString& number) {
  return table.seek(rowNumberKey(number)) && !table.isDeleted();
}

}  // namespace

// Padding on the left makes text order follow numeric order: "9" sorts before "10" once both are
// 10 wide.
QString rowNumberKey(QStringView typed) { return xPadLeft(typed.trimmed(), kRowNumberWidth); }

bool seekRowNumber(dbf::Table& table, const QString& numberTag, const QString& key) {
  const NumberOrder order(table, numberTag);
  return numberTaken(table, key);
}

ProposedNumber proposeRowNumber(dbf::Table& table, const QString& numberTag) {
  const NumberOrder order(table, numberTag);
  table.goBottom();
  // The tag's name is also used as the field's name here, so the two must be the same.
  ProposedNumber proposed{xNextCode(table.eof() ? QStringLiteral("0") : table.text(numberTag))};
  // With 120 as the last number, 121 is tested first. If 121 to 140 are all taken, the loop stops
  // at the twentieth with 140 and exhausted set.
  for (int tries = 1; numberTaken(table, proposed.number); ++tries) {
    if (tries == kRowNumberTries) {
      proposed.exhausted = true;
      break;
    }
    proposed.number = xNextCode(proposed.number);
  }
  return proposed;
}

QString numberingProblemMessage(const QString& subject) {
  return subject + QStringLiteral(" 부여에 문제가 발생하였습니다.\r고객지원실 ☏ ") + kSupportTelephone +
         QStringLiteral(" 로 연락하여 주십시오.");
}
