/*
 * Reads, totals, formats and deletes a member's rows in the SLCMSP history. Reading and totalling
 * share one walk over the customer's group on the SLCMSP01 tag, steered by a callback that can
 * stop it. Rows become trimmed HistoryRow values, which are filtered, added up and later turned
 * into cells that match the headings of the same view. The record number kept in each row is what
 * a deletion is asked for with.
 */
#include "cms/members/member/member_history.h"

#include "foundation/routines/mask_routines.h"
#include "cms/members/records/bookings_in_flight.h"
#include "cms/members/records/bill_states.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/records/member_amounts.h"
#include "cms/members/reports/cms_report_settings.h"
#include "foundation/audit/audit_log.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/table_openers.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The key is padded to ten characters, the form SLCMSP01 and SLCMS01 are compared in; an unpadded
// number would not equal the stored text.
QString customerKey(const QString& customerNo) { return xPadLeft(customerNo.trimmed(), 10); }

// Walks the member's events in billing-month order until visit says stop.
void walkMember(dbf::Table& history, const QString& customerNo, const std::function<bool()>& visit) {
  // The walk moves the table and sets its order, and visit reads the row it stands on, so visit
  // must not move the table itself.
  const QString key = customerKey(customerNo);
  history.setOrder(history.orderOf(u"SLCMSP01"));
  for (bool more = history.seek(key); more && !history.eof(); history.skip()) {
    if (history.text(u"SLCMSP01") != key) return;
    if (!visit()) return;
  }
}

// The values are matched to HistoryRow's members by position, so reordering either side would
// silently put texts in the wrong fields.
HistoryRow rowOf(const dbf::Table& h) {
  const auto text = [&h](QStringView field) { return h.text(field).trimmed(); };
  return {h.recNo(),        text(u"SLCMSP07"), text(u"SLCMSP51"), text(u"SLCMSP04"), text(u"SLCMSP03"),
          text(u"SLCMSP02"), text(u"SLCMSP06"), text(u"SLCMSP11"), text(u"SLCMSP12"), text(u"SLCMSP13"),
          qint64(h.number(u"SLCMSP05"))};
}

bool listed(const HistoryRow& row, HistoryView view, HistoryFilter filter) {
  // Apart from All, a view's enumerator value is the method code itself, compared as text: a view
  // of value 2 lists the rows whose method is "2".
  if (view != HistoryView::All && row.method != QString::number(int(view))) return false;
  if (filter.amountsOnly && row.amount == 0) return false;
  if (filter.completedOnly && !bill_state::isPaid(row.code)) return false;
  return true;
}

// The Virtual and Card views add up each listed row whatever its state, so a negative amount
// lowers the total. The other views add paid rows only.
bool countsInTotal(const HistoryRow& row, HistoryView view) {
  return view == HistoryView::Virtual || view == HistoryView::Card || bill_state::isPaid(row.code);
}

// "1234567890123456" becomes "****567890123456". An empty number stays empty, so no stars appear
// where there is no card.
QString maskedCard(const QString& number) { return number.isEmpty() ? number : u"****"_s + number.mid(4); }

// The amounts of all the member's paid events, however many.
qint64 paidInHistory(const QString& dataFolder, const QString& customerNo) {
  qint64 total = 0;
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  walkMember(history, customerNo, [&] {
    if (bill_state::isPaid(history.text(u"SLCMSP04"))) total += qint64(history.number(u"SLCMSP05"));
    return true;
  });
  return total;
}

}  // namespace

HistoryList readMemberHistory(const QString& dataFolder, const QString& customerNo, HistoryView view,
                              HistoryFilter filter) {
  HistoryList list;
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  walkMember(history, customerNo, [&] {
    const HistoryRow row = rowOf(history);
    if (!listed(row, view, filter)) return true;
    list.rows.append(row);
    if (countsInTotal(row, view)) list.total += row.amount;
    // The row that reaches the limit is still listed and ends the walk. The total then covers the
    // listed rows only, which is why storeTotalPaid adds up the history by itself.
    return list.rows.size() < historyRowLimit;
  });
  return list;
}

// Brings the total in SLCMS16 in line with the history and returns the figure to show. Without a
// member row the sum is returned and nothing is stored.
qint64 storeTotalPaid(const QString& dataFolder, const QString& customerNo) {
  const qint64 total = paidInHistory(dataFolder, customerNo);
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  const QString key = customerKey(customerNo);
  if (!members.seek(key) || members.text(u"SLCMS01") != key) return total;
  const qint64 stored = qint64(members.number(u"SLCMS16"));
  // Equal totals end here, so the bookings in flight are looked up and the row locked only when
  // there is a difference to write.
  if (stored == total) return total;
  // A card booking in flight sets the total on its redo: the stored one
  // stands, and is what the screen goes on showing.
  if (BookingsInFlight(dataFolder).has(customerNo)) return stored;
  RowLock row(members);
  members.setNumber(u"SLCMS16", double(total));
  members.commit();
  return total;
}

// The headings must match historyCells in number and order for each view: 12 for All, 10 for
// Virtual and Card, 11 for Bank and Cash.
QStringList historyColumns(HistoryView view) {
  const QString amount = QStringLiteral("      금액");
  switch (view) {
    case HistoryView::All:
      return {u"순번"_s, u"해당년월"_s, u"수납"_s, u"구분"_s, amount, u"처리일자"_s, u"납부자번호"_s,
              u"참고사항"_s, u"은행명"_s, u"계좌번호"_s, u"예금주명"_s, u"자료위치"_s};
    case HistoryView::Virtual:
      return {u"순번"_s, u"해당년월"_s, u"구분"_s, amount, u"처리일자"_s, u"참고사항"_s, u"가상계좌은행"_s,
              u"가상계좌번호"_s, u"가상계좌예금주"_s, u"자료위치"_s};
    case HistoryView::Card:
      return {u"순번"_s, u"해당년월"_s, u"구분"_s, amount, u"처리일자"_s, u"참고사항"_s, u"카드명"_s,
              u"카드번호"_s, u"카드사용자명"_s, u"자료위치"_s};
    case HistoryView::Bank:
    case HistoryView::Cash:
      break;
  }
  return {u"순번"_s, u"해당년월"_s, u"구분"_s, amount, u"처리일자"_s, u"납부자번호"_s, u"참고사항"_s,
          u"은행명"_s, u"계좌번호"_s, u"예금주명"_s, u"자료위치"_s};
}

// Cards and bank accounts are masked by different rules, so the row's own method decides, not the
// view: All mixes both.
QString maskedHistoryNumber(const HistoryRow& row) {
  return row.method == kCardMethod ? maskedCard(row.account) : maskedHead(row.account);
}

QString historyAmount(qint64 amount) { return amountInMask(amount, QStringLiteral("99,999,999")); }

QStringList historyCells(HistoryView view, const HistoryRow& row, int seq, bool masked) {
  const QString number = masked ? maskedHistoryNumber(row) : row.account;
  const QString head = rightAligned(seq, 4);
  const QString amount = historyAmount(row.amount);
  const QString word = cmsHistoryWord(row.code);
  // The record number, shown in the last column, is the value deleteHistoryRow takes.
  const QString place = QString::number(row.recNo);
  switch (view) {
    case HistoryView::All:
      return {head,    row.month, cmsMethodWord(row.method), word,   amount,     row.date,
              row.payer, row.remark, row.bank,               number, row.holder, place};
    case HistoryView::Virtual:
    case HistoryView::Card:
      return {head, row.month, word, amount, row.date, row.remark, row.bank, number, row.holder, place};
    case HistoryView::Bank:
    case HistoryView::Cash:
      break;
  }
  return {head, row.month, word, amount, row.date, row.payer, row.remark, row.bank, number, row.holder, place};
}

// Checks the right first, then the row, and logs before deleting. The member's stored total is not
// touched here; storeTotalPaid recomputes it.
HistoryDelete deleteHistoryRow(const QString& dataFolder, qint64 recNo) {
  if (!xCanDelete()) return HistoryDelete::NoRight;
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  // Record numbers run from 1 to recordCount, so the range is tested before go. A row already
  // deleted also counts as no row.
  if (recNo <= 0 || recNo > history.recordCount()) return HistoryDelete::NoRow;
  history.go(recNo);
  if (history.isDeleted()) return HistoryDelete::NoRow;
  {
    // Logged while the row is still intact, with its customer number and date. The block closes
    // the audit table before the history row is locked.
    dbf::Table audit;
    xOpenSLEVENT(dataFolder, audit, true, false);
    // The kind field holds three bytes: "SLCMSP" would read as the
    // companies' "SLC", whose rows the audit viewer restores as companies.
    xLogEvent(QStringLiteral("CMS"), QStringLiteral("삭제"), history.text(u"SLCMSP01").trimmed(),
              history.text(u"SLCMSP03").trimmed(), audit);
  }
  RowLock row(history);
  // In a DBF table this only marks the record, so the record numbers of the other rows in an open
  // list stay valid.
  history.deleteRecord();
  history.unlockRecord();
  history.commit();
  return HistoryDelete::Deleted;
}
