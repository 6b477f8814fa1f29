#include "companies/postcode/postcode_table.h"

#include "companies/postcode/postcode_rules.h"
#include "foundation/routines/text_routines.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"

namespace {

// Puts the cursor back on its order and row when a pass over the table
// ends, however it ends.
class CursorKeeper {
 public:
  explicit CursorKeeper(dbf::Table& table)
      : m_table(table), m_order(table.order()), m_recNo(table.eof() ? 0 : table.recNo()) {}
  ~CursorKeeper() {
    try {
      m_table.setOrder(m_order);
      if (m_recNo > 0)
        m_table.go(m_recNo);
      else
        m_table.goBottom();
    } catch (const Failure&) {
      // The pass's own failure, if any, is the one reported; the screen
      // shows the cursor wherever it stands.
    }
  }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  dbf::Table& m_table;
  int m_order;
  qint64 m_recNo;
};

QString rebuiltAreaCode(const dbf::Table& table) {
  // Three Hangul letters tell the four cities the area codes single out.
  return postcodeAreaCode(table.text(u"SIDO"), xCopyPad(table.text(u"GUGUN"), 1, 6));
}

QString rebuiltEtc(const dbf::Table& table) {
  return buildPostcodeEtc(table.text(u"SIDO"), table.text(u"GUGUN"), table.text(u"DONG"), table.text(u"BUNJI"));
}

}  // namespace

PostcodeEntry readPostcodeEntry(const dbf::Table& table) {
  if (table.eof()) return {};
  return {table.text(u"ZIPCODE"),        table.text(u"SIDO").trimmed(),  table.text(u"GUGUN").trimmed(),
          table.text(u"DONG").trimmed(), table.text(u"BUNJI").trimmed(), table.text(u"DDD")};
}

void writePostcodeEntry(dbf::Table& table, const PostcodeEntry& entry) {
  table.lockRecord();
  table.setText(u"ZIPCODE", entry.zipCode);
  table.setText(u"SIDO", entry.sido);
  table.setText(u"GUGUN", entry.gugun);
  table.setText(u"DONG", entry.dong);
  table.setText(u"BUNJI", entry.bunji);
  table.setText(u"DDD", entry.ddd);
  table.setText(u"ETC", buildPostcodeEtc(entry.sido, entry.gugun, entry.dong, entry.bunji));
  table.unlockRecord();
  table.commit();
}

QString postcodeDeleteQuestion(const dbf::Table& table) {
  return table.text(u"ZIPCODE") + QStringLiteral("\r\r") + table.text(u"ETC").trimmed() +
         QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

void rebuildPostcodeTable(dbf::Table& table, const std::function<void(qint64 recNo)>& progress) {
  const CursorKeeper keeper(table);
  table.setOrder(0);
  for (table.goTop(); !table.eof(); table.skip()) {
    const qint64 recNo = table.recNo();
    if (recNo % 99 == 1) progress(recNo);
    if (table.text(u"DDD").trimmed() == rebuiltAreaCode(table) && table.text(u"ETC").trimmed() == rebuiltEtc(table))
      continue;
    // Read again under the lock: another user may have changed the row.
    table.lockRecord();
    table.setText(u"DDD", rebuiltAreaCode(table));
    table.setText(u"ETC", rebuiltEtc(table));
    table.unlockRecord();
    table.commit();
  }
}
