/*
 * Holds the rules of the collection screen as plain functions: which menu items a tab offers,
 * which state words stop a command, and which bills and title a report gets. The refusal functions
 * return the message to show, or an empty string when the command may go on, and judge only the
 * word they are given, without reading the bill. Tabs are counted from 0 in the calls, but the
 * menu table writes them from '1'.
 */
#include "cms/billing/collection/collection_commands.h"

#include "cms/billing/collection/collection_tabs.h"
#include "foundation/tables/period_tables.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <QFileInfo>

namespace {

using namespace Qt::StringLiterals;

struct MenuEntry {
  CollectionCommand command;
  const char16_t* text;
  const char* tabs;  // the tabs that have it, "1234"
  int group;
};

// Every item in menu order; a tab numbers the items it has from 1.
const MenuEntry kMenu[] = {
    {CollectionCommand::Settings, u"환경설정 - 엑셀양식, 보고서양식, 계산서발행 등의 업무환경을 설정합니다", "1234", 0},
    {CollectionCommand::ExtraAdd, u"추가출금 등록하기 - 정상출금 외에 추가출금을 새로 등록합니다", "123", 1},
    {CollectionCommand::ExtraChange, u"추가출금 변경하기 - 현재 위치의 추가출금 내용을 변경합니다", "123", 1},
    {CollectionCommand::ExtraDelete, u"추가출금 삭제하기 - 현재 위치의 추가출금 내용을 삭제합니다", "123", 1},
    {CollectionCommand::Memo, u"참고사항기록하기 - 금월 수납관리 참고사항에 보여집니다", "1234", 2},
    {CollectionCommand::Excel, u"엑셀저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다", "1234", 2},
    {CollectionCommand::Import, u"엑셀붙여넣기 - 외부의 엑셀파일을 불러옵니다", "1", 2},
    {CollectionCommand::History, u"전체 수납내역보기 - 자동이체,가상계좌,신용카드 수납내역을 보여줍니다", "1234", 3},
    {CollectionCommand::Notices, u"문자전송이력 - 현재 고객의 문자전송이력을 조회합니다", "1234", 3},
    {CollectionCommand::Summary, u"금월집계 - 금월 집계표를 보여줍니다", "1234", 3},
    {CollectionCommand::TickBelow, u"현재이하 전체체크 - 출금예정 전체를 제외로 체크합니다", "1234", 4},
    {CollectionCommand::UntickBelow, u"현재이하 전체체크해지 - 출금예정 전체를  제외 체크를 해지합니다", "1234", 4},
    {CollectionCommand::Manager, u"관리자모드 - 관리자모드로 화면을 전환합니다.", "1", 5},
    {CollectionCommand::AccountCheck, u"계좌조회 - 가상계좌 발급정보가 정확한지 조회합니다", "12", 5},
    {CollectionCommand::CardQuery, u"출금조회 - 신용카드 출금정보가 정확한지 조회합니다", "3", 5},
    {CollectionCommand::CardCancel, u"승인취소 - 신용카드 출금완료를 승인취소합니다", "3", 5},
};

// One character for each place in a menu. The first tab has the fullest menu, with 14 items, and
// uses them all, so another item there needs another character here.
constexpr char kPositions[] = "123456789abcde";

}  // namespace

QList<CollectionMenuItem> collectionMenu(int tab) {
  QList<CollectionMenuItem> items;
  // Tab 2 looks for '3' in the tabs text.
  const char own = char('1' + tab);
  int lastGroup = -1;
  for (const MenuEntry& entry : kMenu) {
    if (!QByteArrayView(entry.tabs).contains(own)) continue;
    // The number is the place among the items already taken, not in kMenu: Excel is item 6 on tab
    // 2, and as Import is left out there, History becomes item 7.
    const QString prefix = u'&' + QChar::fromLatin1(kPositions[items.size()]) + u". "_s;
    // The group is compared with that of the last item taken, so a tab that lacks a whole group
    // still gets a single separator, and none comes before the first item.
    items.append({entry.command, prefix + QString::fromUtf16(entry.text), lastGroup >= 0 && entry.group != lastGroup});
    lastGroup = entry.group;
  }
  return items;
}

QStringList collectionImportItems() {
  return {u"&1. 수납관리 엑셀파일을 불러옵니다"_s, u"&2. 납기내금액 엑섹파일을 불러옵니다"_s};
}

QString adjustRefusal(const QString& word) {
  if (!QStringList{u"접수"_s, u"완료"_s, u"수금"_s, u"이월"_s, u"전월"_s}.contains(word)) return {};
  return u"출금상태가 \""_s + word + u"\"인 자료는 조정금액을 입력할 수 없습니다."_s;
}

// The state is judged before the kind of row, so a settled ordinary bill is refused for its state.
QString extraEditRefusal(const QString& word, bool extraRow, bool remove) {
  const QString verb = remove ? u"삭제가 안됩니다"_s : u"변경이 안됩니다"_s;
  if (QStringList{u"완료"_s, u"수금"_s, u"접수"_s}.contains(word)) return u"입출금상태가 "_s + word + u"인 상태에서는\r"_s + verb;
  if (!extraRow) return u"추가출금자료가 아니라서 "_s + verb;
  return {};
}

// Accepts only the words listed and refuses others, while adjustRefusal refuses only those listed.
// A new state word is therefore refused here but accepted there until it is added.
QString singleChargeRefusal(const QString& word) {
  if (word.isEmpty() || word == u"실패" || word == u"오류") return {};
  return u'[' + word + u"] 추가출금 등록후 건별출금을 신청하세요"_s;
}

QString collectionReportTitle(const QString& month, const QString& filterWord) {
  // The first day is added only to make a full date to parse; "2024.05" gives year 2024 and month
  // 5, without a leading zero.
  const QDate first = QDate::fromString(month + u".01"_s, u"yyyy.MM.dd"_s);
  return u"( "_s + QString::number(first.year()) + u"년 "_s + QString::number(first.month()) + u"월"_s + u" / "_s +
         filterWord + u" )"_s;
}

// filter is used as an index without a check.
bool openCollectionReportBills(dbf::Table& bills, const QString& dataFolder, const QString& month, int filter) {
  const QString period = QString(month).remove(u'.');
  if (!QFileInfo::exists(dataFolder + u"/BILL/M"_s + period + u".DBF"_s)) return false;
  xOpenBillM(dataFolder, bills, false, false, period);
  bills.setOrder(bills.orderOf(u"BCMS01"));
  const CollectionTab& transfers = collectionTab(0);
  const CollectionFilter& chosen = transfers.filters.at(filter);
  if (!chosen.all()) {
    QStringList states;
    for (const QString& state : chosen.states) states << u"BCMS21 = \""_s + state + u'"';
    // The brackets keep the .OR. chain together, so that the method applies to each state and not
    // just to the first.
    bills.setFilter(u"BCMS51 = \""_s + transfers.method + u"\" .AND. ( "_s + states.join(u" .OR. "_s) + u" )"_s);
  }
  // Comes after the filter so that the cursor starts on a row that passes it.
  bills.goTop();
  return true;
}

// tab indexes the array directly, so it must be 0 to 3.
CollectionSmsKind collectionSmsKind(int tab) {
  static const CollectionSmsKind kinds[] = {{u"10"_s, u"1"_s}, {u"13"_s, u"2"_s}, {u"10"_s, u"3"_s}, {u"10"_s, u"4"_s}};
  return kinds[tab];
}
