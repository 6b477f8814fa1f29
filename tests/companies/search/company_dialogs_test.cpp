// The company dialogs driven as a user would: the quick search and what it
// keeps for its next showing, the sort keys, the all-companies grid and the
// duplicate list.
#include "companies/search/company_all_dialog.h"
#include "companies/search/company_dupe_dialog.h"
#include "tests/companies/search/company_search_fixture.h"
#include "companies/search/company_seek_dialog.h"
#include "companies/search/company_sort_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "tests/support/next_dialog.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Modal dialogs block in exec(), so each test hands its key presses to onNextDialog first and
// checks the dialog's public results once exec() returns. The sort and all-companies dialogs are
// shown without exec() and work on the fixture's open table through DataSet, so their effect is
// read back from that table.
class CompanyDialogsTest : public CompanySearchFolderTest {
 protected:
  // The base SetUp must run first: it prepares the data folder that the table is then opened from.
  void SetUp() override {
    CompanySearchFolderTest::SetUp();
    xOpenSLC(dataFolder(), companies, false, false);
  }

  // These helpers look children up by object name. findChild gives null for an unknown name and
  // the callers use the result at once, so a renamed widget crashes the test instead of failing a
  // check.
  static TxEdit* edit(QDialog& dialog) { return dialog.findChild<TxEdit*>(QStringLiteral("xEditData")); }
  static QString message(QDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text(); }
  static QTableView* grid(QDialog& dialog) { return dialog.findChild<QTableView*>(QStringLiteral("DBGrid1")); }

  // Reads column 1 through the view's own model, so the names come in the order the grid shows
  // them.
  static QStringList gridNames(QDialog& dialog) {
    const QAbstractItemModel* model = grid(dialog)->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, 1).data().toString();
    return names;
  }

  // setText replaces what the box held, including text restored from an earlier showing. Return
  // may close the dialog, as "/7" does, or leave it open on a list of several matches.
  static void search(QDialog& dialog, const QString& text) {
    edit(dialog)->setText(text);
    QTest::keyClick(edit(dialog), Qt::Key_Return);
  }

  // Shared with the dialogs that get its address: they move its position and change its order.
  dbf::Table companies;
  ScriptedMessageBoxes boxes;
};

// The number after the slash is the company's number, not its record: "/7" finds record 3. FoundNo
// keeps the stored form, right-aligned in ten characters.
TEST_F(CompanyDialogsTest, SlashNumberClosesWithTheCompany) {
  TFormCorpSeek seek;
  onNextDialog([](QDialog& dialog) { search(dialog, QStringLiteral("/7")); });
  ASSERT_EQ(seek.exec(), QDialog::Accepted);
  EXPECT_EQ(seek.FoundRecNo, 3);
  EXPECT_EQ(seek.FoundNo, QStringLiteral("         7"));
  EXPECT_EQ(seek.FoundName, QStringLiteral("O\"Neil Trading"));
  EXPECT_EQ(seek.windowTitle(), QStringLiteral(" 빠른검색"));
}

// The dialog comes back on the last list and row, whoever runs it next,
// until a new search replaces the list.
TEST_F(CompanyDialogsTest, LastSearchIsShownAgainUntilANewOne) {
  // Declared outside the block because the third dialog is compared with it after the first two
  // are destroyed.
  QStringList firstList;
  {
    TFormCorpSeek seek;
    seek.UseQuery = 1;
    seek.ExtraQuery = QStringLiteral("SLM99 = \"1234\"");
    onNextDialog([&](QDialog& dialog) {
      EXPECT_EQ(gridNames(dialog), QStringList({"한빛상사", "ACME Korea"}));  // the selection, in number order
      QTest::keyClick(edit(dialog), Qt::Key_2, Qt::AltModifier);
      search(dialog, QStringLiteral("tower"));  // one company: chosen at once
    });
    ASSERT_EQ(seek.exec(), QDialog::Accepted);
    EXPECT_EQ(seek.FoundName, QStringLiteral("한빛상사"));

    TFormCorpSeek again;
    onNextDialog([&](QDialog& dialog) {
      // The dialog before was switched with Alt+2, so Alt+1 is pressed before searching; the query
      // kept afterwards is on SLM65.
      QTest::keyClick(edit(dialog), Qt::Key_1, Qt::AltModifier);
      search(dialog, QStringLiteral("한빛"));
      EXPECT_EQ(message(dialog), QStringLiteral("해당자료가 2개 존재합니다."));
      firstList = gridNames(dialog);
      // Down moves from 한빛상사 to 한빛정밀 and F12 accepts that row, which makes the second row the one
      // to be restored later.
      QTest::keyClick(&dialog, Qt::Key_Down);
      QTest::keyClick(grid(dialog), Qt::Key_F12);
    });
    ASSERT_EQ(again.exec(), QDialog::Accepted);
    EXPECT_EQ(again.FoundName, QStringLiteral("한빛정밀"));
  }
  EXPECT_EQ(firstList, QStringList({"한빛상사", "한빛정밀"}));
  EXPECT_EQ(xIniRead(QStringLiteral("CorpSeek"), QStringLiteral("COUNT"), QString()), QStringLiteral("2"));
  EXPECT_EQ(xIniRead(QStringLiteral("CorpSeek"), QStringLiteral("QUERY"), QString()),
            QStringLiteral("\"한빛\" $ UPPER(SLM65)"));
  EXPECT_EQ(xIniRead(QStringLiteral("CorpSeek"), QStringLiteral("SORT"), QString()), QStringLiteral("N"));
  EXPECT_EQ(xFoundRead(QStringLiteral("CorpSeek")), 0);

  // Neither a query nor a search is given here, so the list, the text and the row can only come
  // from what the previous showing kept.
  TFormCorpSeek third;
  onNextDialog([&](QDialog& dialog) {
    EXPECT_EQ(gridNames(dialog), firstList);
    EXPECT_EQ(edit(dialog)->text(), QStringLiteral("한빛"));
    QTest::keyClick(&dialog, Qt::Key_F12);  // the row it was left on
  });
  ASSERT_EQ(third.exec(), QDialog::Accepted);
  EXPECT_EQ(third.FoundName, QStringLiteral("한빛정밀"));
}

// A first showing starts on the last company by number, name order unticked.
TEST_F(CompanyDialogsTest, FirstShowingStartsOnTheLastNumber) {
  TFormCorpSeek seek;
  // Starts as true so that the check below passes only if the lambda really read an unticked box.
  bool nameOrder = true;
  onNextDialog([&](QDialog& dialog) {
    nameOrder = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxSort1"))->isChecked();
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  ASSERT_EQ(seek.exec(), QDialog::Accepted);
  EXPECT_FALSE(nameOrder);
  // The highest number is not the last record: company 7 is record 3, while record 4 exists too.
  EXPECT_EQ(seek.FoundNo.trimmed(), QStringLiteral("7"));
}

// "1" to "9" pick their order, "A" to "E" the last; anything else stays.
TEST_F(CompanyDialogsTest, SortKeysPickTheirOrder) {
  struct Case {
    char key;
    const char* tag;
    bool closes;
  };
  // The refused keys sit just outside the accepted ranges: ':' follows '9' and 'F' follows 'E' in
  // ASCII, and 'a' shows that lower case is not taken.
  for (const Case& c : {Case{'1', "SLM01", true}, {'2', "SLM04", true}, {'3', "SLM05", true}, {'4', "SLC06", true},
                        {'5', "SLM07", true}, {'6', "SLM17", true}, {'7', "SLM21", true}, {'8', "SLM31", true},
                        {'9', "SLC41", true}, {'A', "SLC41", true}, {'B', "SLC41", true}, {'C', "SLC41", true},
                        {'D', "SLC41", true}, {'E', "SLC41", true}, {':', "SLM07", false}, {'F', "SLM07", false},
                        {'a', "SLM07", false}}) {
    SCOPED_TRACE(std::string(1, c.key));
    // Every case starts from order 5, tag SLM07, which the dialog shows as item 4, counting from
    // zero. A refused key must leave that tag; for '5' the tag is the same either way, so only the
    // closing proves the key was taken.
    companies.setOrder(5);
    TFormCorpSort dialog(nullptr);
    dialog.DataSet = &companies;
    dialog.show();
    EXPECT_EQ(dialog.selectedItem(), 4);
    // The key goes to the first item whatever the case, so the character decides the order, not
    // the item that receives it.
    QTest::keyClick(dialog.item(0), c.key);
    EXPECT_EQ(companies.orderTagName(), QLatin1String(c.tag));
    EXPECT_EQ(dialog.isVisible(), !c.closes);
  }
  TFormCorpSort dialog(nullptr);
  EXPECT_EQ(dialog.item(8)->text(), QStringLiteral("9.기타사항순"));
}

// The steps build on each other: the search moves the table to 한빛정밀, the sort must keep that row,
// and the card is then printed for it. Reordering them changes the expected values.
TEST_F(CompanyDialogsTest, AllCompaniesSearchSortAndCard) {
  writeFile(dataFolder() + QStringLiteral("/sys/SLPRT#21.txt"), QStringLiteral("카드 .SLM01|\r\n"));
  ScriptedReportJobs jobs;
  ReportJobChoice card{QStringLiteral("TXT")};
  card.scope = QStringLiteral("현재위치");
  card.textFileName = root() + QStringLiteral("/card.txt");
  // The answer to the report's choices must be queued before F9 asks for it; its scope is the
  // current position.
  jobs.queue(card);
  companies.goTop();
  TFormCorpAll all(nullptr);
  all.DataSet = &companies;
  all.show();
  EXPECT_EQ(all.windowTitle(), QStringLiteral(" 전체자료보기"));
  EXPECT_EQ(all.counter()->text(), QStringLiteral("1 / 5"));
  EXPECT_TRUE(all.button(QStringLiteral("BitBtnDel"))->isHidden());
  QTest::keyClick(all.grid(), Qt::Key_F4);
  EXPECT_TRUE(boxes.shown().isEmpty());

  // F5 does not return until the search dialog closes, so the script has to be set up before the
  // key is sent.
  onNextDialog([](QDialog& dialog) { search(dialog, QStringLiteral("/4")); }, &all);
  QTest::keyClick(all.grid(), Qt::Key_F5);
  EXPECT_EQ(companies.text(u"SLM01").trimmed(), QStringLiteral("한빛정밀"));

  onNextDialog([](QDialog& dialog) { QTest::keyClick(&dialog, '1'); }, &all);
  QTest::keyClick(all.grid(), Qt::Key_F6);
  EXPECT_EQ(companies.orderTagName(), QStringLiteral("SLM01"));
  // Rows count from zero: 한빛정밀 is fourth by name, so the grid followed the record into the new
  // order.
  EXPECT_EQ(all.grid()->currentIndex().row(), 3);  // ACME, O"Neil, 한빛상사, 한빛정밀

  QTest::keyClick(all.grid(), Qt::Key_F9);
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("SLPRT#21")});
  // The name fills 30 bytes on the card: four Hangul letters take 8 in CP949, and 22 blanks follow
  // before the bar.
  EXPECT_TRUE(cp949::decode(bytesOf(card.textFileName)).startsWith(QStringLiteral("카드 한빛정밀") + xSpaces(22) + u'|'));

  QTest::keyClick(all.grid(), Qt::Key_Escape);
  EXPECT_TRUE(cp949::decode(bytesOf(home() + QStringLiteral("LOG/SLPOSITION.INI"))).contains(u"[SLCorpAll]"));
}

// Unlike the quick search, this dialog stays open on a single match, so the second half has to
// leave it with Escape.
TEST_F(CompanyDialogsTest, DuplicateListShowsTheCompaniesHoldingTheValue) {
  TFormCorpDupe dupe;
  dupe.SeekText = QStringLiteral("한빛");
  onNextDialog([](QDialog& dialog) {
    EXPECT_EQ(gridNames(dialog), QStringList({"한빛상사", "한빛정밀"}));
    const QAbstractItemModel* model = grid(dialog)->model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("업체명"));
    EXPECT_EQ(model->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(218, 237, 250));
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));  // the order
    QTest::keyClick(grid(dialog), Qt::Key_Down);
    QTest::keyClick(grid(dialog), Qt::Key_Return);
  });
  ASSERT_EQ(dupe.exec(), QDialog::Accepted);
  // Down and Return choose the second row, and the result is its record number, not its place in
  // the list.
  EXPECT_EQ(dupe.ChosenRecNo, 4);

  TFormCorpDupe cancelled;
  cancelled.SeekText = QStringLiteral("02-555 1234");
  onNextDialog([](QDialog& dialog) {
    EXPECT_EQ(gridNames(dialog), QStringList{"한빛상사"});
    QTest::keyClick(grid(dialog), Qt::Key_Escape);
  });
  EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
  // DBF records count from 1, so 0 can't be mistaken for a chosen row.
  EXPECT_EQ(cancelled.ChosenRecNo, 0);
}

}  // namespace
