// The book's dialogs driven as a user would, offscreen: the document and
// business searches, the sort order, the two range dialogs and the text
// input.
#include "foundation/edit/masked_edit.h"
#include "foundation/settings/settings.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_scope_dialogs.h"
#include "tax/invoices/tax_search_dialogs.h"
#include "tax/invoices/tax_text_dialog.h"
#include "tests/support/next_dialog.h"
#include "tests/tax/tax_fixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Runs the modal search, sort, range and text dialogs with simulated keys and clicks and checks
// what they hand back to their caller. Each test registers a callback through onNextDialog before
// it calls exec, because exec blocks until the dialog closes and only the callback can type into
// it meanwhile. What a callback reads from the widgets goes into locals captured by reference,
// which are compared once exec has returned. The document searches share the four documents added
// in SetUp, and the small helpers find widgets by object name or caption.
TxEdit* edit(QDialog& dialog) { return dialog.findChild<TxEdit*>(QStringLiteral("xEditData")); }
QString message(QDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text(); }
QTableView* grid(QDialog& dialog) { return dialog.findChild<QTableView*>(QStringLiteral("DBGrid1")); }

QStringList gridColumn(QDialog& dialog, int column) {
  const QAbstractItemModel* model = grid(dialog)->model();
  QStringList texts;
  for (int row = 0; row < model->rowCount(); ++row) texts << model->index(row, column).data().toString().trimmed();
  return texts;
}

// Types text with search key option (0-based) and presses Enter; a dialog
// still open afterwards is left with Esc, its message kept.
void searchAndLeave(QDialog& dialog, int option, const QString& text, QString& shown) {
  // Qt's digit key codes are consecutive, so option 0 presses Alt+1 and option 1, the date search,
  // presses Alt+2.
  QTest::keyClick(edit(dialog), Qt::Key(Qt::Key_1 + option), Qt::AltModifier);
  edit(dialog)->setText(text);
  QTest::keyClick(edit(dialog), Qt::Key_Return);
  shown = message(dialog);
  // A search that chose a record has already accepted and hidden the dialog; rejecting it then
  // would replace the Accepted result that exec returns.
  if (dialog.isVisible()) dialog.reject();
}

class TaxDialogsTest : public TaxFolderTest {
 protected:
  // The base SetUp comes first because it prepares the folder the documents go into. They are
  // added in the order 1 to 4, so n is also the record number the tests expect. Number 4 is dated
  // before number 3, and one name holds a double quote, the character that delimits texts in a
  // filter condition.
  void SetUp() override {
    TaxFolderTest::SetUp();
    document(1, "2024.03.05", "17", "123-45-67890", "한빛상사");
    document(2, "2024.03.20", "5", "111-11-11111", "O\"Neil's 상회");
    document(3, "2024.04.01", "6", "222-22-22222", "한빛정밀");
    document(4, "2024.03.28", "7", "333-33-33333", "한빛 물산");
  }

  // Stores a document numbered from n, so 1 becomes 1000-00001. The buyer number is
  // right-justified to ten characters, "17" getting eight leading blanks, and SLTAX65 gets the key
  // built from number, business number and name, which the key searches depend on.
  static void document(int n, const char* date, const char* buyer, const char* bizNo, const char* name) {
    const QString number = QStringLiteral("1000-%1").arg(n, 5, 10, QLatin1Char('0'));
    addDocument(number, {{"SLTAX02", QString::fromLatin1(date)},
                         {"SLTAX03", QString::fromLatin1(buyer).rightJustified(10)},
                         {"SLTAX04", QString::fromLatin1(bizNo)},
                         {"SLTAX05", QString::fromUtf8(name)},
                         {"SLTAX06", QStringLiteral(" 대표 ")},
                         {"SLTAX22", QStringLiteral("C")},
                         {"SLTAX65", taxSearchKey(number, QString::fromLatin1(bizNo), QString::fromUtf8(name))}});
  }
};

struct SearchCase {
  const char* input;
  int option;
  qint64 chosen;        // the record chosen at once; 0 when the dialog stays open
  const char* message;  // the message left when it stays open
};

// One hit closes the dialog with that record; none or several leave it open with a message. A
// leading slash looks up the buyer number, and blanks alone match all four documents. "한빛" stays
// open because numbers 1, 3 and 4 carry it, while "2024.03" under the date option counts 1, 2 and
// 4.
TEST_F(TaxDialogsTest, TheDocumentSearchFindsByKeyDateAndBuyerNumber) {
  const QList<SearchCase> cases = {
      {"/17", 0, 1, ""},
      {"/99", 0, 0, "업체번호가 없습니다. 찾을 자료를 다시 입력하세요"},
      {"  ", 0, 0, "해당자료가 4개 존재합니다."},
      {"정밀", 0, 3, ""},
      {"한빛", 0, 0, "해당자료가 3개 존재합니다."},
      {"222-22", 0, 3, ""},  // "-" is not part of the key
      {"O\"Neil's", 0, 2, ""},
      {"없는상호", 0, 0, "해당자료가 없습니다. 찾을 자료를 다시 입력하세요"},
      {"2024.03", 1, 0, "해당자료가 3개 존재합니다."},
      {"2024.04", 1, 3, ""},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.input);
    TFormSLTaxSeek seek;
    QString shown;
    onNextDialog([&](QDialog& dialog) { searchAndLeave(dialog, c.option, QString::fromUtf8(c.input), shown); });
    const int result = seek.exec();
    EXPECT_EQ(result, c.chosen ? QDialog::Accepted : QDialog::Rejected);
    if (c.chosen) {
      EXPECT_EQ(seek.ChosenRecNo, c.chosen);
      ASSERT_EQ(seek.Results.size(), 15);
    } else {
      EXPECT_EQ(shown, QString::fromUtf8(c.message));
    }
  }
}

TEST_F(TaxDialogsTest, TheDocumentSearchStartsOnTheRangeAndSearchesEveryDocument) {
  TFormSLTaxSeek seek;
  seek.RangeRows = 2;
  // Dates are stored as year.month.day with fixed widths, so comparing them as texts follows the
  // calendar. The range holds numbers 2 and 4, which is why RangeRows is 2.
  seek.RangeCondition = QStringLiteral("SLTAX02 >= \"2024.03.20\" .and. SLTAX02 <= \"2024.03.31\"");
  QStringList first;
  QString shown;
  onNextDialog([&](QDialog& dialog) {
    first = gridColumn(dialog, 0);
    edit(dialog)->setText(QStringLiteral("한빛"));
    QTest::keyClick(edit(dialog), Qt::Key_Return);
    shown = message(dialog);
    QTest::keyClick(grid(dialog), Qt::Key_Return);  // the first of the list, in number order
  });
  ASSERT_EQ(seek.exec(), QDialog::Accepted);
  EXPECT_EQ(first, (QStringList{"1000-00002", "1000-00004"}));
  EXPECT_EQ(shown, u"해당자료가 3개 존재합니다.");
  // Record 1 is dated 2024.03.05, outside the opening range, so choosing it shows that a typed
  // search is not confined to that range.
  EXPECT_EQ(seek.ChosenRecNo, 1);
  // SLTAX03, SLTAX04 as stored; SLTAX05 and SLTAX06 trimmed; SLTAX22 as stored.
  EXPECT_EQ(seek.Results.mid(0, 4), (QStringList{"        17", "123-45-67890", "한빛상사", "대표"}));
  EXPECT_EQ(seek.Results[10], u"C");
}

TEST_F(TaxDialogsTest, TheBusinessSearchHandsBackTheFourteenTextsInTheLookupsOrder) {
  dbf::Table::create(dataPath("ASDOC.DBF"),
                     fieldList({"ASDOC01 C10", "ASDOC03 C32", "ASDOC04 C16", "ASDOC05 C50", "ASDOC06 C50",
                                "ASDOC07 C32", "ASDOC09 C32", "ASDOC12 C12", "ASDOC24 C30", "ASDOC25 C20",
                                "ASDOC26 C40", "ASDOC31 C4", "ASDOC32 C20", "ASDOC34 C12", "ASDOC35 C1",
                                "ASDOC65 C54"}));
  // Both rows get the same ASDOC04 and ASDOC12; only the number, the name and the key in ASDOC65
  // differ. A search by person or business number can therefore tell them apart only through the
  // key.
  const auto business = [](const char* number, const char* name, const char* key) {
    addRow("ASDOC.DBF", {{"ASDOC01", QString::fromLatin1(number).rightJustified(10)},
                         {"ASDOC03", QString::fromUtf8(name)},
                         {"ASDOC04", QStringLiteral("홍길동")},
                         {"ASDOC12", QStringLiteral("123-45-67890")},
                         {"ASDOC25", QStringLiteral("010-1 ")},
                         {"ASDOC31", QStringLiteral("법인")},
                         {"ASDOC32", QStringLiteral(" 77 ")},
                         {"ASDOC65", QString::fromUtf8(key)}});
  };
  // Added against the trade-name order, so that a grid in record order would fail the check on
  // names.
  business("12M", "나중상사", "1234567890홍길동나중상사");
  business("13M", "가나상사", "2222222222김철수가나상사");

  const QList<std::pair<QString, QString>> hits = {{"/12M", "나중상사"}, {"김철수", "가나상사"}};
  for (const auto& [input, name] : hits) {
    TFormSLSaupSeek seek;
    QStringList names;
    onNextDialog([&](QDialog& dialog) {
      // Read before anything is typed, while the grid still lists both businesses.
      names = gridColumn(dialog, 0);
      edit(dialog)->setText(input);
      QTest::keyClick(edit(dialog), Qt::Key_Return);
    });
    ASSERT_EQ(seek.exec(), QDialog::Accepted);
    EXPECT_EQ(names, (QStringList{"가나상사", "나중상사"}));  // trade-name order
    EXPECT_EQ(seek.Results[4], name);
  }
  TFormSLSaupSeek seek;
  onNextDialog([](QDialog& dialog) {
    // Both rows store 123-45-67890 in ASDOC12, but only the key of 12M contains 12345, so this is
    // a single hit and Enter accepts it.
    edit(dialog)->setText(QStringLiteral("123-45"));
    QTest::keyClick(edit(dialog), Qt::Key_Return);
  });
  ASSERT_EQ(seek.exec(), QDialog::Accepted);
  // Some texts keep their field width and others are trimmed: the number stays ten wide, the third
  // text is twelve blanks and "010-1" is padded to twenty, while " 77 " comes back as "77".
  const BusinessRegistration expected = {"       12M", "123-45-67890", QString(12, u' '), "홍길동", "나중상사", "", "", "",
                                         "", "", QStringLiteral("010-1").leftJustified(20), "", "법인", "77"};
  EXPECT_EQ(seek.Results, expected);
}

// Table orders count from 1 and the dialog's items from 0, so order 3 shows as item 2. Key 5 sets
// order 5 on the caller's own table, reached through the DataSet pointer, so book has to outlive
// the dialog.
TEST_F(TaxDialogsTest, TheSortOrderShowsTheCurrentOrderAndAKeySwitchesAndCloses) {
  dbf::Table book;
  xOpenSLTAX(dataFolder(), book, false, false);
  book.setOrder(3);
  TFormSLTaxSort sort(nullptr);
  sort.DataSet = &book;
  int shown = -1;
  onNextDialog([&](QDialog& dialog) {
    shown = sort.selectedItem();
    QTest::keyClick(&dialog, Qt::Key_5);
  });
  sort.exec();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(book.order(), 5);
  EXPECT_EQ(sort.item(2)->text(), u"3.업체번호순");
}

// Matches the whole caption exactly, the two blanks inside "월  별" included. The result is null
// when no button has that caption, and callers use it at once, so ask only for captions the dialog
// shows.
QRadioButton* option(QDialog& dialog, const QString& text) {
  for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

TEST_F(TaxDialogsTest, TheReportRangeRemembersItsOptionsAndTheCompanyVariantLeavesTheDetailAlone) {
  xIniWrite(QStringLiteral("SLScope43"), QStringLiteral("GUBUN"), QStringLiteral("9"));
  xIniWrite(QStringLiteral("SLScope43"), QStringLiteral("PFORM"), QStringLiteral("2"));
  TFormSLScope43 scope(nullptr, QDate(2024, 3, 15));
  scope.PresetName = QStringLiteral(" 한빛 ");
  bool businessNoChecked = false;
  onNextDialog([&](QDialog& dialog) {
    // Taken before the clicks below, since choosing the company name option unchecks this one.
    businessNoChecked = option(dialog, QStringLiteral("아래의 사업자번호로 지정"))->isChecked();
    option(dialog, QStringLiteral("월  별"))->click();
    option(dialog, QStringLiteral("아래의 업체명으로 지정"))->click();
    option(dialog, QStringLiteral("세금계산서를 발행한 자료만으로 합니다"))->click();
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  ASSERT_EQ(scope.exec(), QDialog::Accepted);
  EXPECT_TRUE(businessNoChecked);  // an unknown GUBUN checks the third option
  EXPECT_EQ(scope.DateMode, 2);
  // The month mode cuts the date given to the constructor, 15 March 2024, down to "2024.03".
  EXPECT_EQ(scope.FromDate, u"2024.03");
  EXPECT_EQ(scope.CompanyMode, 2);
  EXPECT_EQ(scope.CompanyText, u"한빛");
  EXPECT_EQ(scope.IssueScope, 3);
  EXPECT_EQ(scope.DetailMode, 2);
  EXPECT_EQ(xIniRead(QStringLiteral("SLScope43"), QStringLiteral("GUBUN"), QString()), u"2");
  EXPECT_EQ(xIniRead(QStringLiteral("SLScope43"), QStringLiteral("SCOPE"), QString()), u"3");

  // With DetailAllowed off, DetailMode is 1 although PFORM still holds 2. The stored 2 must
  // survive, or opening this variant would change what the full dialog remembers.
  TFormSLScope43 company(nullptr, QDate(2024, 3, 15));
  company.DetailAllowed = false;
  onNextDialog([&](QDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(company.exec(), QDialog::Rejected);
  EXPECT_EQ(company.DateMode, 0);
  EXPECT_EQ(company.DetailMode, 1);
  EXPECT_EQ(xIniRead(QStringLiteral("SLScope43"), QStringLiteral("PFORM"), QString()), u"2");
}

// The chosen SCOPE is kept in the section SLScope45, apart from the entry of the same name that
// the other range dialog keeps under SLScope43.
TEST_F(TaxDialogsTest, TheFilterRangeOffersNoDateAsItsFourthMode) {
  TFormSLScope45 scope(nullptr, QDate(2024, 3, 15));
  onNextDialog([&](QDialog& dialog) {
    option(dialog, QStringLiteral("지정안함"))->click();
    option(dialog, QStringLiteral("전자세금계산서 발행안한 자료만으로 합니다"))->click();
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  ASSERT_EQ(scope.exec(), QDialog::Accepted);
  EXPECT_EQ(scope.DateMode, 4);
  EXPECT_EQ(scope.SendScope, 2);
  EXPECT_EQ(xIniRead(QStringLiteral("SLScope45"), QStringLiteral("SCOPE"), QString()), u"2");
}

// F12 confirms with result 1 and Esc leaves with 2, so callers cannot test for QDialog::Rejected,
// which is 0. The window title gets a leading blank before Title.
TEST_F(TaxDialogsTest, TheTextInputGivesItsTextTrimmedOnlyWhenConfirmed) {
  TFormSLStatGet input;
  input.Title = QStringLiteral("메모");
  input.Text = QStringLiteral("  처음  ");
  QString caption;
  onNextDialog([&](QDialog& dialog) {
    caption = dialog.windowTitle();
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  EXPECT_EQ(input.exec(), 1);
  EXPECT_EQ(caption, u" 메모");
  EXPECT_EQ(input.Result, u"처음");

  TFormSLStatGet cancelled;
  onNextDialog([&](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(cancelled.exec(), 2);
  EXPECT_TRUE(cancelled.Result.isEmpty());
}

}  // namespace
