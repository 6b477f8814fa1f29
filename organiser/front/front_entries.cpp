/*
 * Carries a consultation entry between its struct and the table's current row, and works out the
 * values derived from it or shown around it. readFrontEntry and writeFrontEntry cover the same
 * fields and must be changed together; writing also fills SLFRONT99 and the search key, which
 * reading leaves out. Neither moves the cursor, locks or commits, so that is left to the caller.
 */
#include "organiser/front/front_entries.h"

#include "platform/dbf/table.h"
#include "foundation/routines/text_routines.h"
#include "foundation/routines/date_routines.h"

namespace {

const QString kDone = QStringLiteral("완료");
constexpr int kNarrowest = 1022;
constexpr int kWidest = 1154;

// Takes its text by value because remove() changes it in place.
QString stripped(QString text) { return text.remove(u' ').remove(u'-'); }

}  // namespace

const QStringList& frontFurtherFields() {
  // Place i here belongs to further[i] in reading and writing alike. SLFRONT12 is left out because
  // it holds the mobile number.
  static const QStringList fields = {QStringLiteral("SLFRONT11"), QStringLiteral("SLFRONT13"),
                                     QStringLiteral("SLFRONT14"), QStringLiteral("SLFRONT15"),
                                     QStringLiteral("SLFRONT16")};
  return fields;
}

FrontEntry newFrontEntry(const FrontCaller& caller, const QString& counsellor, const QDateTime& now) {
  FrontEntry entry;
  entry.date = xDateToStr(now.date());
  entry.time = now.time().toString(QStringLiteral("HH:mm"));
  entry.counsellor = counsellor;
  entry.customer = caller.customer;
  // The "01" stays unless the caller's number replaces it: "02-123-4567" goes to the phone and
  // leaves "01" here, while "010-1234-5678" goes to the mobile and leaves the phone empty.
  entry.mobile = QStringLiteral("01");
  if (caller.number.startsWith(u"01"))
    entry.mobile = caller.number;
  else
    entry.phone = caller.number;
  entry.customerNo = caller.customerNo;
  return entry;
}

FrontEntry readFrontEntry(const dbf::Table& table) {
  const auto text = [&table](const char16_t* field) { return table.text(QStringView(field)); };
  FrontEntry entry;
  entry.date = text(u"SLFRONT01");
  entry.time = text(u"SLFRONT02");
  entry.counsellor = text(u"SLFRONT03").trimmed();
  entry.customer = text(u"SLFRONT04").trimmed();
  entry.phone = text(u"SLFRONT05");
  entry.subject = text(u"SLFRONT06").trimmed();
  entry.doneDate = text(u"SLFRONT07");
  entry.doneTime = text(u"SLFRONT08");
  entry.handler = text(u"SLFRONT09").trimmed();
  entry.customerNo = text(u"SLFRONT10");
  entry.mobile = text(u"SLFRONT12");
  for (int i = 0; i < 5; ++i) entry.further[i] = table.text(frontFurtherFields()[i]).trimmed();
  // Only the exact mark counts as done; a blank or any other text reads as open.
  entry.done = text(u"SLFRONT77") == kDone;
  entry.memo = text(u"SLFRONT88");
  return entry;
}

void writeFrontEntry(dbf::Table& table, const FrontEntry& entry) {
  table.setText(u"SLFRONT01", entry.date);
  table.setText(u"SLFRONT02", entry.time);
  table.setText(u"SLFRONT03", entry.counsellor);
  table.setText(u"SLFRONT04", entry.customer);
  table.setText(u"SLFRONT05", entry.phone);
  table.setText(u"SLFRONT06", entry.subject);
  table.setText(u"SLFRONT07", entry.doneDate);
  table.setText(u"SLFRONT08", entry.doneTime);
  table.setText(u"SLFRONT09", entry.handler);
  table.setText(u"SLFRONT10", entry.customerNo);
  table.setText(u"SLFRONT12", entry.mobile);
  for (int i = 0; i < 5; ++i) table.setText(frontFurtherFields()[i], entry.further[i]);
  // An entry set back to open has its mark emptied, or it would read as done again.
  table.setText(u"SLFRONT77", entry.done ? kDone : QString());
  table.setText(u"SLFRONT99", u"good");
  // The key is made of the fields as stored, so a text cut to its field
  // is searched as it was kept.
  table.setText(u"SLFRONT65", frontSearchKey(table.text(u"SLFRONT04"), table.text(u"SLFRONT06"),
                                             table.text(u"SLFRONT05"), table.text(u"SLFRONT12")));
  table.setText(u"SLFRONT88", xCrLfLines(entry.memo));  // typed in a box with LF
}

QString frontSearchKey(const QString& customer, const QString& subject, const QString& phone, const QString& mobile) {
  // "서울 상사", "견적 문의", "02-123-4567" and "010-1234-5678" give "서울상사견적문의021234567,01012345678". The
  // comma keeps a search for digits from matching across the end of one number and the start of
  // the next. A searched text must be stripped of blanks and hyphens too, or it cannot match.
  return stripped(customer + subject + phone + u',' + mobile);
}

int frontWindowWidth(const QString& stored) {
  // toInt() gives 0 for text that is no number, which the bounds then raise to the narrowest
  // width; "1100" stays and "2000" becomes 1154.
  const int width = stored.trimmed().toInt();
  return qBound(kNarrowest, width, kWidest);
}

QString frontClockPrefix(QDate today) {
  return QStringLiteral("【 ") + xDateToStr(today) + u'/' + xWeekdayName(today) + QStringLiteral(" 】 ");
}

QList<dbf::GridColumn> frontGridColumns() {
  // The list order is the column order. Two columns share the title "시간": SLFRONT02 is the
  // consultation's time and SLFRONT08 the handling's, so tell columns apart by field, not by
  // title.
  const QList<std::pair<const char*, const char16_t*>> columns = {
      {"SLFRONT01", u"상담일자"}, {"SLFRONT02", u"시간"},       {"SLFRONT03", u"상 담 자"},  {"SLFRONT04", u"고객정보"},
      {"SLFRONT10", u"고객번호"}, {"SLFRONT05", u"전화번호"},   {"SLFRONT12", u"휴대폰번호"}, {"SLFRONT06", u"상담제목"},
      {"SLFRONT77", u"구분"},     {"SLFRONT07", u"처리일자"},   {"SLFRONT09", u"처 리 자"},  {"SLFRONT08", u"시간"},
      {"SLFRONT11", u"기타사항1"}, {"SLFRONT13", u"기타사항2"}, {"SLFRONT14", u"기타사항3"}, {"SLFRONT15", u"기타사항4"},
      {"SLFRONT16", u"기타사항5"}};
  QList<dbf::GridColumn> grid;
  for (const auto& [field, title] : columns) grid.append({QLatin1String(field), QString::fromUtf16(title)});
  return grid;
}
