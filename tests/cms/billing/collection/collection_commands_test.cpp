/*
 * Checks what the collection screen decides before a command runs: the caption and place of each
 * menu item by tab, the refusal that a bill's state word brings, and the bills a report filter
 * lets through. Menu and refusals are plain functions of their arguments and need no data folder.
 * Only the report test writes a month of bills and reads it through an opened table.
 */
#include "cms/billing/collection/collection_commands.h"
#include "platform/dbf/table.h"
#include "tests/cms/billing/billing_fixture.h"

namespace {

using namespace Qt::StringLiterals;

// Each tab numbers the items it has from 1 to 9, then a to e.
TEST(CollectionMenu, EachTabNumbersItsOwnItemsInMenuOrder) {
  // A command has no fixed number; its place in the tab decides. AccountCheck is the 14th item of
  // tab 0, so nine digits and five letters give e, but the 12th of tab 1, which gives c.
  const std::tuple<int, CollectionCommand, const char*> cases[] = {
      {0, CollectionCommand::Import, "&7. "},      {0, CollectionCommand::Summary, "&a. "},
      {0, CollectionCommand::Manager, "&d. "},     {0, CollectionCommand::AccountCheck, "&e. "},
      {1, CollectionCommand::History, "&7. "},     {1, CollectionCommand::AccountCheck, "&c. "},
      {2, CollectionCommand::UntickBelow, "&b. "}, {2, CollectionCommand::CardCancel, "&d. "},
      {3, CollectionCommand::Memo, "&2. "},        {3, CollectionCommand::UntickBelow, "&8. "}};
  for (const auto& [tab, command, prefix] : cases) {
    // Stays empty when the tab lacks the command, and the prefix check then fails.
    QString caption;
    for (const CollectionMenuItem& item : collectionMenu(tab))
      if (item.command == command) caption = item.caption;
    EXPECT_TRUE(caption.startsWith(QString::fromLatin1(prefix))) << tab << ' ' << caption.toStdString();
  }
  const QList<int> sizes = {14, 12, 13, 8};
  for (int tab = 0; tab < 4; ++tab) EXPECT_EQ(collectionMenu(tab).size(), sizes[tab]) << tab;

  // Separators between the groups; none before the first item.
  QStringList fourth;
  // Four characters hold the whole prefix, such as "&1. ", and a dash before it stands for a
  // separator.
  for (const CollectionMenuItem& item : collectionMenu(3))
    fourth << (item.separatorBefore ? u"-"_s : QString()) + item.caption.left(4);
  EXPECT_EQ(fourth, QStringList({"&1. ", "-&2. ", "&3. ", "-&4. ", "&5. ", "&6. ", "-&7. ", "&8. "}));
  EXPECT_EQ(collectionMenu(3).last().caption, u"&8. 현재이하 전체체크해지 - 출금예정 전체를  제외 체크를 해지합니다"_s);
}

TEST(CollectionRefusals, TheStateWordDecides) {
  // An empty text means the command may go on. For extraEditRefusal the first flag tells whether
  // the bill is an extra withdrawal and the second whether it is deleted rather than changed; a
  // regular bill is refused even with a blank state.
  const std::tuple<const char*, QString, QString> cases[] = {
      {"adjust 접수", adjustRefusal(u"접수"_s), u"출금상태가 \"접수\"인 자료는 조정금액을 입력할 수 없습니다."_s},
      {"adjust 실패", adjustRefusal(u"실패"_s), QString()},
      {"change 완료", extraEditRefusal(u"완료"_s, true, false), u"입출금상태가 완료인 상태에서는\r변경이 안됩니다"_s},
      {"delete 수금", extraEditRefusal(u"수금"_s, true, true), u"입출금상태가 수금인 상태에서는\r삭제가 안됩니다"_s},
      {"delete regular", extraEditRefusal(QString(), false, true), u"추가출금자료가 아니라서 삭제가 안됩니다"_s},
      {"change extra", extraEditRefusal(u"실패"_s, true, false), QString()},
      {"single 완료", singleChargeRefusal(u"완료"_s), u"[완료] 추가출금 등록후 건별출금을 신청하세요"_s},
      {"single blank", singleChargeRefusal(QString()), QString()},
      {"single 오류", singleChargeRefusal(u"오류"_s), QString()}};
  for (const auto& [name, refusal, expected] : cases) EXPECT_EQ(refusal, expected) << name;
}

class CollectionReportTest : public BillingFolderTest {};

TEST_F(CollectionReportTest, AllBillsOfTheMonthUnderAllTheTransfersOfAFilterOtherwise) {
  const std::pair<const char*, const char*> bills[] = {{"1", "11"}, {"1", "12"}, {"1", "10"}, {"2", "11"},
                                                       {"3", "11"}, {"4", "10"}};
  int customer = 0;
  // Each bill gets its own customer number, so the rows differ in more than method and state.
  for (const auto& [method, state] : bills)
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(QString::number(++customer), 10)}, {"BCMS51", method}, {"BCMS21", state}});
  // Gives method and state joined, "111" being method 1 with state 11. A table that does not open
  // gives "none", which cannot be mistaken for a month without matching rows.
  const auto read = [](int filter) {
    dbf::Table table;
    QStringList rows;
    if (!openCollectionReportBills(table, dataFolder(), u"2014.03"_s, filter)) return QStringList{u"none"_s};
    for (; !table.eof(); table.skip()) rows << table.text(u"BCMS51") + table.text(u"BCMS21");
    return rows;
  };
  EXPECT_EQ(read(5), QStringList({"111", "112", "110", "211", "311", "410"}));  // 전체자료
  // Filter 4 drops 110 for its state, and 211 and 311 for their method although their state is 11.
  EXPECT_EQ(read(4), QStringList({"111", "112"}));                              // 출금완료
  EXPECT_EQ(collectionReportTitle(u"2014.03"_s, u"전체자료"_s), u"( 2014년 3월 / 전체자료 )"_s);
  dbf::Table none;
  // Asking for a month that has no bill file fails and must not create one.
  EXPECT_FALSE(openCollectionReportBills(none, dataFolder(), u"2014.04"_s, 5));
  EXPECT_FALSE(QFileInfo::exists(dataPath("BILL/M201404.DBF")));
}

}  // namespace
