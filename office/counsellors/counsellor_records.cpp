/*
 * Holds the rules for a counsellor's row in one place: the grid columns, how the fields are read
 * and written, the search key and its filter, the SMS requests, and the stored order settings. The
 * row functions work on the table's current row, so the caller positions the cursor first. Writing
 * and searching depend on each other: writeCounsellor() stores the key that
 * counsellorSearchFilter() later looks in, and both put their text in ASCII capitals.
 */
#include "office/counsellors/counsellor_records.h"

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <array>

namespace {

// The position here is also the index into CounsellorRecord::spare and, plus one, the number in
// the title: ILN41 is spare[0] and "기타1". The order must stay, and the size must match the
// record's six entries.
const std::array<const char*, 6> kSpareFields = {"ILN41", "ILN42", "ILN43", "ILN44", "ILN45", "ILN46"};

// The name column stays in this light blue (0x00BBGGRR 16444890) in every
// order, so the eye finds the name at once.
constexpr quint32 kNameColumnBackground = 0xDAEBFA;

QString field(const char* name) { return QString::fromLatin1(name); }

QString text(const dbf::Table& table, const char* name) { return table.text(field(name)); }

QString spareTitle(int index) { return QStringLiteral("기타%1").arg(index + 1); }

}  // namespace

QList<dbf::GridColumn> counsellorScreenColumns() {
  QList<dbf::GridColumn> columns = {
      {field("ILN01"), QStringLiteral("관리번호"), Qt::AlignRight | Qt::AlignVCenter},
      {field("ILN02"), QStringLiteral("등록일자")},
      {field("ILN03"), QStringLiteral("상담원"), Qt::AlignLeft | Qt::AlignVCenter, {}, kNameColumnBackground},
      {field("ILN34"), QStringLiteral("전화번호")},
      {field("ILN35"), QStringLiteral("휴대폰")},
      {field("ILN49"), QStringLiteral("문자"), Qt::AlignCenter,
       [](const QString& value) { return value == u"0" ? QStringLiteral("제외") : QString(); }},
      {field("ILN31"), QStringLiteral("우편번호")},
      {field("ILN32"), QStringLiteral("주소(행정구역)")},
      {field("ILN33"), QStringLiteral("주소(상세주소)")},
  };
  for (int i = 0; i < int(kSpareFields.size()); ++i) columns.append({field(kSpareFields[i]), spareTitle(i)});
  return columns;
}

QList<dbf::GridColumn> counsellorPickerColumns() {
  QList<dbf::GridColumn> columns = {
      {field("ILN01"), QStringLiteral("관리번호"), Qt::AlignRight | Qt::AlignVCenter},
      {field("ILN02"), QStringLiteral("등록일자")},
      {field("ILN03"), QStringLiteral("상담원")},
      {field("ILN31"), QStringLiteral("우편번호")},
      {field("ILN32"), QStringLiteral("주소(행정구역)")},
      {field("ILN33"), QStringLiteral("주소(상세주소)")},
      {field("ILN34"), QStringLiteral("전화번호")},
      {field("ILN35"), QStringLiteral("휴대폰")},
  };
  for (int i = 0; i < int(kSpareFields.size()); ++i) columns.append({field(kSpareFields[i]), spareTitle(i)});
  // Here ILN49 appears as stored, "0" or "1"; the wording for a left-out row belongs to the
  // screen's columns.
  columns.append({field("ILN49"), QStringLiteral("문자")});
  columns.append({field("ILN65"), QStringLiteral("검색")});
  columns.append({field("ILN88"), QStringLiteral("메모장")});
  return columns;
}

CounsellorRecord readCounsellor(const dbf::Table& table) {
  CounsellorRecord record;
  // The record returned at the end still has six empty spare texts, so callers can index them
  // without a check.
  if (table.eof()) return record;
  record.number = text(table, "ILN01");
  record.registered = text(table, "ILN02");
  record.name = text(table, "ILN03");
  record.postcode = text(table, "ILN31");
  record.address = text(table, "ILN32");
  record.detail = text(table, "ILN33");
  record.phone = text(table, "ILN34");
  record.mobile = text(table, "ILN35");
  for (int i = 0; i < int(kSpareFields.size()); ++i) record.spare[i] = text(table, kSpareFields[i]);
  record.leftOutOfGroupSms = text(table, "ILN49") == u"0";
  record.memo = text(table, "ILN88");
  return record;
}

// For example " a12 " becomes "A12" with seven blanks before it. Right-justifying makes text order
// follow the size of plain numbers: "9" sorts before "10", because a blank sorts before a digit.
// Text already in this form comes out unchanged, so it may be applied on leaving the field and
// again on saving.
QString counsellorNumberText(QStringView typed) { return xPadLeft(toUpperAscii(typed.trimmed()), 10); }

// For example "ab c", "02-123" and "010-55" give "ABC,02-123,010-55". The commas stay even when a
// part is empty, and keep the end of one part from running into the next.
QString counsellorSearchKey(QStringView name, QStringView phone, QStringView mobile) {
  const QString joined = QStringList{name.toString(), phone.toString(), mobile.toString()}.join(u',');
  return toUpperAscii(xReplaceAll(joined, u" ", u""));
}

// ILN65 is rebuilt from the same record in the same write, so the search key cannot lag behind the
// name and numbers. The commit comes before the unlock, while the row is still held.
void writeCounsellor(dbf::Table& table, const CounsellorRecord& record) {
  table.lockRecord();
  const auto set = [&table](const char* name, const QString& value) { table.setText(field(name), value); };
  set("ILN01", counsellorNumberText(record.number));
  set("ILN02", record.registered);
  set("ILN03", record.name);
  set("ILN31", record.postcode);
  set("ILN32", record.address);
  set("ILN33", record.detail);
  set("ILN34", record.phone);
  set("ILN35", record.mobile);
  // value(i) gives an empty text past the end of a shorter list, so missing spare texts blank
  // their fields.
  for (int i = 0; i < int(kSpareFields.size()); ++i) set(kSpareFields[i], record.spare.value(i));
  set("ILN49", record.leftOutOfGroupSms ? QStringLiteral("0") : QStringLiteral("1"));
  set("ILN65", counsellorSearchKey(record.name, record.phone, record.mobile));
  set("ILN88", record.memo);
  table.commit();
  table.unlockRecord();
}

QString counsellorDeleteQuestion(const dbf::Table& table) {
  return QStringLiteral("관리번호: ") + text(table, "ILN01") + QStringLiteral("\r성      명: ") + text(table, "ILN03") +
         QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

void deleteCounsellor(dbf::Table& table) {
  table.lockRecord();
  table.deleteRecord();
  table.unlockRecord();
  table.commit();
}

// Typed " ab " gives the quoted literal AB followed by "$ ILN65", which holds for rows whose key
// contains AB. Capitals are needed because the key is stored that way.
QString counsellorSearchFilter(QStringView typed) {
  const QString wanted = toUpperAscii(typed.trimmed());
  if (wanted.isEmpty()) return {};
  return dbf::quoteLiteral(wanted) + QStringLiteral(" $ ILN65");
}

TxSMS counsellorSmsToOne(dbf::Table& table) {
  TxSMS request;
  request.DataSet = &table;
  request.Mode = QStringLiteral("P");
  request.Name1 = text(table, "ILN03");
  request.Phone1 = text(table, "ILN35");
  return request;
}

// Name1 and Phone1 carry field names here, to be looked up for each row, whereas
// counsellorSmsToOne() puts the current row's values in them. FlagField is set only in this
// request.
TxSMS counsellorSmsToAll(dbf::Table& table) {
  TxSMS request;
  request.DataSet = &table;
  request.Mode = QStringLiteral("A");
  request.Name1 = field("ILN03");
  request.Phone1 = field("ILN35");
  request.FlagField = field("ILN49");
  return request;
}

int readCounsellorOrder() {
  // A missing setting reads as "1". A stored "3" gives 3, while "0" or "4" falls outside the range
  // and gives 1.
  const QString stored = xIniRead(QStringLiteral("IKDriver"), QStringLiteral("SORT"), QStringLiteral("1"));
  int order = 1;
  try {
    order = xToInt(stored);
  } catch (const Failure&) {
    // A number beyond the integer range is no order either: the default
    // below applies.
  }
  // An order the table lacks would keep the screen from opening at all.
  return order >= 1 && order <= 3 ? order : 1;
}

// The number is written unchecked; readCounsellorOrder() does the range check on the way back.
void writeCounsellorOrder(int order) {
  xIniWrite(QStringLiteral("IKDriver"), QStringLiteral("SORT"), QString::number(order));
}

// The comparison is exact: a stored "N", "y" or blank text means number order.
bool readPickerNameOrder() {
  return xIniRead(QStringLiteral("IKDriverTable"), QStringLiteral("NAMESORT"), QStringLiteral("Y")) == u"Y";
}

void writePickerNameOrder(bool byName) {
  xIniWrite(QStringLiteral("IKDriverTable"), QStringLiteral("NAMESORT"),
            byName ? QStringLiteral("Y") : QStringLiteral("N"));
}

