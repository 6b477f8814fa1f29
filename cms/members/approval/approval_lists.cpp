/*
 * Turns the approval tables into rows of display text for the screens, and makes the small updates
 * that go with them. Each function opens the tables it needs from the data folder, apart from the
 * countDayRows overload that is given an open day table. The list loaders walk a table in index
 * order and stop adding rows at a fixed limit. Day counts are worked out by countDayRows and put
 * into the date's request history by storeDayCounts, where loadRequestHistory shows them.
 */
#include "cms/members/approval/approval_lists.h"

#include "foundation/journal/document_marks.h"
#include "foundation/routines/mask_routines.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/records/member_amounts.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

#include <QHash>

using namespace approval;

namespace {

const QString kAmountMask = QStringLiteral("9,999,999");

// The cast drops any fraction before the mask is applied: 1234.7 is shown as 1234.
QString amount(double value) { return amountInMask(qint64(value), kAmountMask); }
QString number(int row) { return xPadLeft(QString::number(row), 4); }

QString approvalListsKindWord(const QString& kind) {
  if (kind == u"N") return QStringLiteral("신규");
  if (kind == u"U") return QStringLiteral("변경");
  if (kind == u"D") return QStringLiteral("해지");
  return QStringLiteral("기타");
}

QString rowStateWord(const QString& state) {
  if (state == kApproved) return QStringLiteral("완료");
  if (state == kReceived) return QStringLiteral("접수");
  if (state == kRefused) return QStringLiteral("실패");
  return QStringLiteral("기타");
}

// Both conditions must hold: SLCMS51 is "1" and the state is a planned one. Once a request is
// received ("N2", "U2", "D2") the member leaves the list.
bool isPending(const dbf::Table& members) {
  const QString state = members.text(u"SLCMS21");
  return members.text(u"SLCMS51") == u"1" && (state == u"N1" || state == u"U1" || state == u"D1");
}

}  // namespace

QString approvalRequestDate(const QDateTime& now) {
  // The limit is 11:59:59.000: up to then the search for a workday starts today, while
  // 11:59:59.500 or 12:00 starts it tomorrow.
  const QDateTime start = now.time() > QTime(11, 59, 59) ? now.addDays(1) : now;
  return xDateToStr(xNextWorkday(start).date());
}

// An unknown state gives an empty text, unlike the kind and row state words, which fall back to a
// general word.
QString approvalStateWord(const QString& state) {
  static const QList<std::pair<const char*, const char*>> kWords{
      {"N1", "신규예정"}, {"U1", "변경예정"}, {"D1", "해지예정"}, {"N2", "신규접수"}, {"U2", "변경접수"},
      {"D2", "해지접수"}, {"11", "승인완료"}, {"12", "해지회원"}, {"13", "보류회원"}};
  for (const auto& [code, word] : kWords)
    if (state == QLatin1String(code)) return QString::fromUtf8(word);
  return {};
}

PendingMembers loadPendingMembers(const QString& dataFolder) {
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  PendingMembers list;
  for (members.goTop(); !members.eof(); members.skip()) {
    if (!isPending(members)) continue;
    // Counted before the limit is tested, so matching covers all pending members while rows stops
    // growing. With a limit of 3 and 5 pending members, matching ends at 5 and rows holds 3.
    if (++list.matching > kApprovalGridRows) continue;
    PendingMember member;
    // The field is stored the other way round: "0" means excluded. setMemberExcluded writes it by
    // the same rule.
    member.excluded = members.text(u"SLCMS20") == u"0";
    member.cells = QStringList{number(int(list.matching)),
                               QStringLiteral("제외"),
                               members.text(u"SLCMS01"),
                               members.text(u"SLCMS03").trimmed(),
                               approvalStateWord(members.text(u"SLCMS21")),
                               amount(members.number(u"SLCMS07")),
                               textWithoutMark(members.text(u"SLCMS79")),
                               members.text(u"SLCMS42").trimmed(),
                               members.text(u"SLCMS43").trimmed(),
                               members.text(u"SLCMS44").trimmed(),
                               members.text(u"SLCMS45").trimmed(),
                               members.text(u"SLCMS02"),
                               QString::number(members.recNo())};
    list.rows.append(member);
  }
  return list;
}

// Returns false, with nothing written, when no member has this customer number.
bool setMemberExcluded(const QString& dataFolder, const QString& customer, bool excluded) {
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  if (!seekMember(members, QStringLiteral("SLCMS01"), customer)) return false;
  writeRow(members, [&] { members.setText(u"SLCMS20", excluded ? u"0" : u"1"); });
  return true;
}

QList<QStringList> loadRequestHistory(const QString& dataFolder) {
  dbf::Table requests;
  xOpenSLCMSH(dataFolder, requests, false, false);
  requests.setOrder(requests.orderOf(u"SLCMSH01"));
  QList<QStringList> rows;
  // The limit keeps the first rows in SLCMSH01 order; later ones are not read.
  for (requests.goTop(); !requests.eof() && rows.size() < kApprovalGridRows; requests.skip())
    rows.append({number(int(rows.size()) + 1), QStringLiteral("  ") + requests.text(u"SLCMSH01"),
                 QStringLiteral("  ") + requests.text(u"SLCMSH03"), amount(requests.number(u"SLCMSH04")),
                 amount(requests.number(u"SLCMSH05")), amount(requests.number(u"SLCMSH07")),
                 QStringLiteral("  ") + requests.text(u"SLCMSH08") + QStringLiteral("  "),
                 QStringLiteral("  ") + textWithoutMark(requests.text(u"SLCMSH09")) + QStringLiteral("  ")});
  return rows;
}

DayCounts countDayRows(dbf::Table& day) {
  // A request sent again the same day is a row of its own beside the
  // refusal it follows: the member counts by its latest row (the one
  // appended last), a row without a payer number by itself.
  QHash<QString, std::pair<qint64, bool>> latest;  // payer: row, refused
  for (day.goTop(); !day.eof(); day.skip()) {
    const QString payer = day.text(u"DMEM02").trimmed();
    // The "#" keeps a row number apart from a payer number: row 12 without a payer becomes "#12",
    // which cannot meet payer "12".
    const QString member = payer.isEmpty() ? u'#' + QString::number(day.recNo()) : payer;
    // A payer not met before starts at row 0, so its first row always replaces the start value.
    std::pair<qint64, bool>& at = latest[member];  // rows count from 1
    // Row numbers are compared because the walk may follow an index instead of the order of
    // appending. If a payer has row 3 refused and row 8 received, row 8 wins and the member counts
    // once, as a success.
    if (day.recNo() > at.first) at = {day.recNo(), day.text(u"DMEM11") == kRefused};
  }
  DayCounts counts;
  for (const auto& [row, refused] : std::as_const(latest)) {
    ++counts.all;
    // Success means not refused, so requests still waiting for a result count here too, and
    // success plus failure equals all.
    refused ? ++counts.failure : ++counts.success;
  }
  return counts;
}

DayCounts countDayRows(const QString& dataFolder, const QString& date) {
  dbf::Table day;
  openDay(dataFolder, date, day);
  return countDayRows(day);
}

void storeDayCounts(const QString& dataFolder, const QString& date, const DayCounts& counts) {
  dbf::Table requests;
  xOpenSLCMSH(dataFolder, requests, true, false);
  // A date without a request history row is left alone; no row is added for it.
  if (!seekRequestDay(requests, date)) return;
  writeRow(requests, [&] {
    requests.setNumber(u"SLCMSH04", counts.all);
    requests.setNumber(u"SLCMSH05", counts.success);
    requests.setNumber(u"SLCMSH07", counts.failure);
  });
}

QList<QStringList> loadDayRows(const QString& dataFolder, const QString& date, const QString& filter) {
  dbf::Table day;
  openDay(dataFolder, date, day);
  day.setOrder(day.orderOf(u"DMem01"));
  QList<QStringList> rows;
  for (day.goTop(); !day.eof() && rows.size() < kApprovalGridRows; day.skip()) {
    const bool refused = day.text(u"DMEM11") == kRefused;
    // "CM" leaves out refused rows, "EM" keeps only those, and any other filter shows all. This
    // goes row by row, not by member: a refusal that was sent again still appears under "EM",
    // though countDayRows no longer counts it as a failure.
    if ((filter == u"CM" && refused) || (filter == u"EM" && !refused)) continue;
    rows.append({xPadLeft(day.text(u"DMEM04").trimmed(), 4), approvalListsKindWord(day.text(u"DMEM13").trimmed()),
                 rowStateWord(day.text(u"DMEM11")), day.text(u"DMEM12").trimmed(), day.text(u"DMEM01"),
                 day.text(u"DMEM03").trimmed(), amount(day.number(u"DMEM05")), day.text(u"DMEM07").trimmed(),
                 day.text(u"DMEM08").trimmed(), day.text(u"DMEM09").trimmed(), day.text(u"DMEM10").trimmed(),
                 day.text(u"DMEM02")});
  }
  return rows;
}

// Finds the member by payer number and gives its customer number, or an empty text when there is
// none.
QString customerOfPayer(const QString& dataFolder, const QString& payer) {
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  return seekMember(members, QStringLiteral("SLCMS02"), payer) ? members.text(u"SLCMS01").trimmed() : QString();
}

QList<CmsBank> loadCmsBanks(const QString& dataFolder, bool virtualOnly) {
  dbf::Table banks;
  xOpenSLCMSBK(dataFolder, banks, false, false);
  banks.setOrder(banks.orderOf(u"CMSBK01"));
  QList<CmsBank> list;
  for (banks.goTop(); !banks.eof() && list.size() < kBankPickerRows; banks.skip()) {
    // Skipped banks do not use up the picker's limit, since it is tested against the banks already
    // listed.
    if (virtualOnly && banks.text(u"CMSBK12").trimmed() != u"1") continue;
    list.append({banks.text(u"CMSBK01").trimmed(), banks.text(u"CMSBK02").trimmed()});
  }
  return list;
}

QString maskedNumber(const QString& number) {
  const QString trimmed = number.trimmed();
  // Hides the first two characters: "1234567" becomes "**34567". A single character becomes "**",
  // as mid(2) past the end is empty, and a blank stays blank so empty cells show no stars.
  return trimmed.isEmpty() ? trimmed : QStringLiteral("**") + trimmed.mid(2);
}
