/*
 * Lists the payment history rows of one collection method and keeps the user's range for them in
 * an INI file. The loader walks the history once in index order, lets either
 * PaymentHistoryRange::passes or the fixed paid test choose the rows, and adds the member's name
 * and information to each. Reading and writing the range share one key table, so a part added
 * there is stored and restored alike.
 */
#include "cms/billing/collection/payment_history.h"

#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/ini/ini_file.h"

#include <QDir>

#include <QHash>

namespace {

using namespace Qt::StringLiterals;

// Both texts stay blank for a customer without a member record, so a default Member doubles as the
// not-found answer.
struct Member {
  QString name, information;
};

const QString kPaymentHistorySet = u"SET"_s;

QString rangeFile(const QString& dataFolder) { return dataFolder + u"/LOG/SLScope06.INI"_s; }

// The keys of the range and the members that hold them.
const std::pair<const char16_t*, QString PaymentHistoryRange::*> kRangeKeys[] = {
    {u"F07", &PaymentHistoryRange::F07},   {u"T07", &PaymentHistoryRange::T07},   {u"F03", &PaymentHistoryRange::F03},
    {u"T03", &PaymentHistoryRange::T03},   {u"C07", &PaymentHistoryRange::C07},   {u"C03", &PaymentHistoryRange::C03},
    {u"C041", &PaymentHistoryRange::C041}, {u"C042", &PaymentHistoryRange::C042}, {u"C043", &PaymentHistoryRange::C043}};

}  // namespace

PaymentHistoryRange readPaymentHistoryRange(const QString& dataFolder, QDate today) {
  PaymentHistoryRange range;
  range.F07 = range.T07 = today.toString(u"yyyy.MM"_s);
  range.F03 = range.T03 = today.toString(u"yyyy.MM.dd"_s);
  QList<ini::Assignment> keys;
  // The defaults travel as the third part of each key. Values are matched back by position, so
  // values[i] belongs to kRangeKeys[i].
  for (const auto& [key, member] : kRangeKeys) keys.append({kPaymentHistorySet, QString::fromUtf16(key), range.*member});
  const QStringList values = ini::readValues(rangeFile(dataFolder), keys);
  for (qsizetype i = 0; i < values.size(); ++i) range.*(kRangeKeys[i].second) = values[i];
  return range;
}

void writePaymentHistoryRange(const QString& dataFolder, const PaymentHistoryRange& range) {
  QDir().mkpath(dataFolder + u"/LOG"_s);
  QList<ini::Assignment> values;
  for (const auto& [key, member] : kRangeKeys) values.append({kPaymentHistorySet, QString::fromUtf16(key), range.*member});
  ini::writeValues(rangeFile(dataFolder), values);
}

// Both bounds are included. Plain text comparison gives calendar order because years, months and
// days have fixed widths with leading zeros: "2024.09" sorts before "2024.10". A blank month or
// date sorts before a filled lower bound and so fails a part that is on.
bool PaymentHistoryRange::passes(const QString& month, const QString& date, const QString& state) const {
  if (C07 == u"Y" && (month < F07 || month > T07)) return false;
  if (C03 == u"Y" && (date < F03 || date > T03)) return false;
  // With no state ticked the state does not count: rows of every state pass, not none.
  if (C041 != u"Y" && C042 != u"Y" && C043 != u"Y") return true;
  return (state == bill_state::kWithdrawn && C041 == u"Y") || (state == bill_state::kCollected && C042 == u"Y") ||
         (state == bill_state::kFailed && C043 == u"Y");
}

QList<PaymentHistoryRow> loadPaymentHistory(const QString& dataFolder, const QString& method,
                                            const std::optional<PaymentHistoryRange>& range, int limit) {
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, false, false);
  history.setOrder(history.orderOf(u"SLCMSP03"));
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  QHash<QString, Member> seen;

  QList<PaymentHistoryRow> rows;
  history.goTop();
  history.walk([&] {
    // Returning true goes on to the next record. Skipped rows do not count towards the limit; only
    // a full list ends the walk early.
    if (fieldText(history, u"SLCMSP51") != method) return true;
    const QString state = fieldText(history, u"SLCMSP04");
    const bool listed = range ? range->passes(fieldText(history, u"SLCMSP07"), fieldText(history, u"SLCMSP03"), state)
                              : bill_state::isPaid(state);
    if (!listed) return true;
    PaymentHistoryRow row{history.recNo(),         fieldText(history, u"SLCMSP01"), fieldText(history, u"SLCMSP02"),
                          fieldText(history, u"SLCMSP03"), state,                    fieldText(history, u"SLCMSP06"),
                          fieldText(history, u"SLCMSP07"), fieldText(history, u"SLCMSP11"), fieldText(history, u"SLCMSP12"),
                          fieldText(history, u"SLCMSP13"), qint64(history.number(u"SLCMSP05")),
                          fieldText(history, u"SLCMSP91"), {}, {}};
    auto member = seen.find(row.customerNo);
    if (member == seen.end()) {
      Member found;
      if (members.seek(xPadRight(row.customerNo, 10)))
        found = {fieldText(members, u"SLCMS03"), fieldText(members, u"SLCMS04")};
      // A customer whose seek failed is stored too, with blanks, so later rows of that number need
      // no second seek.
      member = seen.insert(row.customerNo, found);
    }
    row.name = member->name;
    row.information = member->information;
    rows.append(std::move(row));
    return rows.size() < limit;
  });
  return rows;
}

QString paymentHistoryWord(const QString& state, bool receipt) {
  if (state == bill_state::kWithdrawn) return u"완료"_s;
  if (state == bill_state::kCollected) return u"수금"_s;
  if (state == bill_state::kFailed) return u"실패"_s;
  if (receipt && state == bill_state::kReceived) return u"접수"_s;
  return u"기타"_s;
}
