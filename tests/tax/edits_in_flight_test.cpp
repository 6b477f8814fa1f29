// Every command of the tax screens that saves, deletes or renumbers an
// invoice or a cash receipt, walked as a user runs it while a money request
// carries the document (its mark stands on it): each is refused naming the
// request, answers to its questions being yes, and the book stays as it was.
#include "foundation/audit/audit_log.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/journal/document_marks.h"
#include "foundation/widgets/message_boxes.h"
#include "tax/cash_receipts/cash_receipt_book_screen.h"
#include "tax/cash_receipts/cash_receipt_entry_dialog.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tax/invoices/tax_book_screen.h"
#include "tax/invoices/tax_item_screen.h"
#include "tax/invoices/tax_renumber_dialog.h"
#include "tests/support/next_dialog.h"
#include "tests/tax/tax_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// The tests write this mark themselves and then look for it in the refusal, so it must be a text
// that no other message would contain by chance.
const QString kInFlightMark = u"#AB12"_s;

// The helpers are public because the commands reach them through an EditsInFlightTest reference,
// and C++ refuses a derived test class access to protected members that way.
class EditsInFlightTest : public TaxFolderTest {
 public:
  void SetUp() override {
    TaxFolderTest::SetUp();
    // The registration comes before the lookup below, whose result is dereferenced at once.
    registerCashReceiptTables();
    dbf::Table::create(dataPath("SLECASH.DBF"), findTableLayout(u"SLECASH.DBF")->fields);
    dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
    addDocument(u"1"_s, {{"SLTAX29", u"연동예정"_s}, {"SLTAX05", u"한빛상사"_s}, {"SLTAX21", u"청구"_s}});
    addLine(u"1"_s, {u"1"_s, 10000, false, 1000, 1, 10000});
    dbf::Table receipts;
    receipts.setTableName(dataPath("SLECASH.DBF"));
    receipts.open();
    receipts.append();
    receipts.setText(u"SLEC18", u"1000-00001");
    receipts.setText(u"SLEC04", u"010-1111-2222");
    receipts.setText(u"SLEC03", u"개인");
    receipts.setNumber(u"SLEC06", 10000);
    receipts.setNumber(u"SLEC07", 1000);
    receipts.setNumber(u"SLEC09", 11000);
    receipts.commit();
  }

  static void mark(const QString& document) {
    // The swap expects an empty mark, so it fails if one already stands. A failed ASSERT leaves
    // only this function; the calling command goes on.
    ASSERT_EQ(swapDocumentMark(dataFolder(), document, QString(), kInFlightMark), MarkSwap::Done);
  }

  // The books as another reader finds them.
  static QStringList books() {
    // The rows of the three tables form one list, so a changed figure, a missing row or a new
    // number all make it differ from an earlier reading.
    return rowsAsPeerReads("SLTAX.DBF", QStringList{"SLTAX01", "SLTAX15", "SLTAX27", "SLTAX29"}) +
           rowsAsPeerReads("SLTAXB.DBF", QStringList{"SLTAXB01", "SLTAXB06", "SLTAXB08"}) +
           rowsAsPeerReads("SLECASH.DBF", QStringList{"SLEC18", "SLEC06", "SLEC09", "SLEC10", "SLEC15"});
  }

  std::unique_ptr<TFormSLTaxMain> showBook() {
    auto book = std::make_unique<TFormSLTaxMain>();
    TaxBookServices services;
    // The book calls this service in place of its own dialog opening. It passes the book's tables
    // and hook to the real renumber dialog, so a refusal still travels the real path.
    services.renumber = [](QWidget* owner, dbf::Table& headers, dbf::Table& lines, const TaxRenumberHook& hook) {
      TFormSLTaxChange dialog(owner);
      dialog.Headers = &headers;
      dialog.Lines = &lines;
      dialog.RenumberHook = hook;
      // Registered before exec(), which blocks until the dialog closes. The reject() after F12
      // lets exec() return even when the renumbering was refused.
      onNextDialog([&](QDialog&) {
        dialog.widthBox()->setCurrentText(u"5"_s);
        QTest::keyClick(&dialog, Qt::Key_F12);
        dialog.reject();
      });
      dialog.exec();
    };
    book->setServices(services);
    book->show();
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(book.get()));
    return book;
  }

  // Questions are answered yes, so a command cannot leave the book alone merely because its
  // confirmation was declined.
  ScriptedMessageBoxes boxes{true};
};

// Each command sets the mark itself, at the moment that suits its case, and the loop below removes
// it. The document is the table's prefix and the number, as in SLTAX|1, and stays plain ASCII
// because it is read as Latin-1.
struct EditCommand {
  const char* name;
  const char* document;
  std::function<void(EditsInFlightTest&)> run;
};

// The screens, opened before the request went out where the user may keep
// them open (the entry screens), or after.
TEST_F(EditsInFlightTest, EveryCommandThatChangesAMoneyDocumentIsRefusedWhileARequestCarriesIt) {
  const QList<EditCommand> commands = {
      {"세금계산서 입력 화면의 저장[F12]", "SLTAX|1",
       [](EditsInFlightTest& test) {
         // Declared before the entry screen, so they are destroyed after it and its pointers to
         // them stay valid.
         dbf::Table headers, lines;
         xOpenSLTAX(test.dataFolder(), headers, true, false);
         xOpenSLTAXB(test.dataFolder(), lines, true, false);
         headers.goTop();
         TFormSLTaxItem entry(nullptr);
         entry.Mode = TFormSLTaxItem::kModify;
         entry.Headers = &headers;
         entry.Lines = &lines;
         entry.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
         // The mark arrives once the screen is already open, so a check made only at opening would
         // miss it; the save itself has to look.
         mark(u"SLTAX|1"_s);
         TxEdit* price = entry.rowBox(1, u"SLTAXB06"_s);
         // The new price differs from the stored 10000, so a save that got through would show in
         // SLTAXB06.
         price->setText(u"999000"_s);
         entry.leaveBox(price);
         QTest::keyClick(&entry, Qt::Key_F12);
       }},
      {"세금계산서 장부의 자료수정[F3]", "SLTAX|1",
       [](EditsInFlightTest& test) {
         mark(u"SLTAX|1"_s);
         const auto book = test.showBook();
         bool opened = false;
         // If F3 opens a dialog, the key click does not return until it closes, so this runs
         // inside its event loop and closes it. Otherwise it runs in the wait below, which must
         // stay because the lambda holds a reference to a local.
         QTimer::singleShot(0, [&] {
           if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
             opened = true;
             dialog->reject();
           }
         });
         QTest::keyClick(book.get(), Qt::Key_F3);
         QTest::qWait(20);  // the look runs here when nothing opened
         EXPECT_FALSE(opened) << "the entry screen opened on a document in flight";
       }},
      {"세금계산서 장부의 삭제[Ctrl+D]", "SLTAX|1",
       [](EditsInFlightTest& test) {
         mark(u"SLTAX|1"_s);
         const auto book = test.showBook();
         QTest::keyClick(book->grid(), Qt::Key_D, Qt::ControlModifier);
       }},
      {"세금계산서 장부의 문서번호정리", "SLTAX|1",
       [](EditsInFlightTest& test) {
         mark(u"SLTAX|1"_s);
         const auto book = test.showBook();
         // This reaches the service set in showBook, which types the width 5 and presses F12.
         book->renumber();
       }},
      {"현금영수증 입력 창의 저장[F12]", "SLEC|1000-00001",
       [](EditsInFlightTest&) {
         TFormSLECash book;
         book.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&book));
         book.table().goTop();
         // Set up before F3, which blocks while the entry is open. The mark is placed inside the
         // callback, so here too the save must notice a request that went out after the screen
         // opened.
         onNextDialog([](QDialog& dialog) {
           auto& entry = static_cast<TFormSLECashData&>(dialog);
           mark(u"SLEC|1000-00001"_s);
           entry.field("xEditName")->setText(u"고친이름"_s);
           entry.field("xEditSupply")->setText(u"90000"_s);
           QTest::keyClick(&entry, Qt::Key_F12);
           entry.reject();
         });
         QTest::keyClick(&book, Qt::Key_F3);
       }},
      {"현금영수증 장부의 삭제[Ctrl+D]", "SLEC|1000-00001",
       [](EditsInFlightTest&) {
         mark(u"SLEC|1000-00001"_s);
         TFormSLECash book;
         book.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&book));
         book.table().goTop();
         QTest::keyClick(book.grid(), Qt::Key_D, Qt::ControlModifier);
       }},
  };
  // Read once, before the first command, so each command is held against the untouched book and a
  // change cannot become the next one's starting point.
  const QStringList before = books();
  for (const EditCommand& command : commands) {
    SCOPED_TRACE(command.name);
    ASSERT_TRUE(readDocumentMark(dataFolder(), QString::fromLatin1(command.document)).mark.isEmpty());
    // The boxes keep the messages of all the commands, so only those from this index on count;
    // otherwise an earlier refusal could satisfy a later command.
    const qsizetype shown = boxes.shown().size();
    command.run(*this);
    QStringList told;
    for (qsizetype i = shown; i < boxes.shown().size(); ++i) told.append(boxes.shown()[i].message);
    EXPECT_TRUE(told.join(u'\n').contains(u"진행 중인 요청("_s + kInFlightMark + u')')) << told.join(u'\n').toStdString();
    // The swap succeeds only if the mark still stands, which proves the command did not clear it,
    // and it leaves the document unmarked for the next command.
    ASSERT_EQ(swapDocumentMark(dataFolder(), QString::fromLatin1(command.document), kInFlightMark, QString()),
              MarkSwap::Done);
    EXPECT_EQ(books(), before);
  }
}

}  // namespace
