// The entry screen driven offscreen as a user types: a new document, a
// modified one with a blanked row and a new number, the duplicate
// question (also when another PC takes the number meanwhile), the amount
// limit and the totals. Tables read back with python3-dbf.
#include "tax/invoices/tax_item_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "tax/invoices/tax_numbering.h"
#include "tests/support/next_dialog.h"
#include "tests/support/small_screen.h"
#include "tests/tax/tax_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QApplication>
#include <QDialog>

#include <memory>

namespace {

class TaxItemScreenTest : public TaxFolderTest {
 protected:
  void SetUp() override {
    TaxFolderTest::SetUp();
    xOpenSLTAX(dataFolder(), headers, true, false);
    xOpenSLTAXB(dataFolder(), lines, true, false);
    lines.setOrder(1);
  }

  void open(const QString& mode) {
    entry = std::make_unique<TFormSLTaxItem>(nullptr);
    entry->Mode = mode;
    entry->Headers = &headers;
    entry->Lines = &lines;
    entry->Settings.SGS_BUGAOK = QStringLiteral("Y");
    entry->Settings.SGS_BUGAPER = QStringLiteral("10");
    entry->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry.get()));
  }

  // Types an item row as the user does: item, price, quantity, each box
  // left in turn.
  void typeRow(int row, const QString& item, qint64 price, qint64 quantity) {
    type(entry->rowBox(row, QStringLiteral("SLTAXB04")), item);
    type(entry->rowBox(row, QStringLiteral("SLTAXB06")), QString::number(price));
    type(entry->rowBox(row, QStringLiteral("SLTAXB07")), QString::number(quantity));
  }
  void type(TxEdit* box, const QString& text) {
    box->setText(text);
    entry->leaveBox(box);
  }
  qint64 amount(const QString& field) const {
    return entry->box(field)->text().remove(u',').trimmed().toLongLong();
  }

  // The live lines as python3-dbf reads them: number|code|item|amount.
  static QStringList liveLines() {
    const QJsonDocument dump = peerDump("SLTAXB.DBF");
    QStringList rows;
    for (const QJsonValue& row : dump["rows"].toArray())
      if (!row[u"deleted"].toBool())
        rows << row[u"values"][0].toString().trimmed() + u'|' + row[u"values"][1].toString() + u'|' +
                    row[u"values"][3].toString().trimmed() + u'|' + QString::number(row[u"values"][7].toDouble());
    return rows;
  }

  void closeTables() {
    headers.close();
    lines.close();
  }

  ScriptedMessageBoxes boxes;
  dbf::Table headers;
  dbf::Table lines;
  std::unique_ptr<TFormSLTaxItem> entry;
};

TEST_F(TaxItemScreenTest, ANewDocumentOnAnEmptyBookIsProposedAndSaved) {
  open(TFormSLTaxItem::kNew);
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX01"))->text().trimmed(), QStringLiteral("1000-00001"));
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX02"))->text(), QDate::currentDate().toString(u"yyyy.MM.dd"));
  EXPECT_EQ(entry->list(QStringLiteral("SLTAX21"))->currentText(), QStringLiteral("청구"));
  EXPECT_EQ(entry->list(QStringLiteral("SLTAX29"))->currentText(), QStringLiteral("연동예정"));
  EXPECT_EQ(entry->buyerKindCaption()->text(), QStringLiteral("업체번호"));
  type(entry->box(QStringLiteral("SLTAX05")), QStringLiteral("한빛 상사"));
  typeRow(1, QStringLiteral("볼트"), 1005, 1);
  EXPECT_EQ(entry->rowBox(1, QStringLiteral("SLTAXB03"))->text(), entry->box(QStringLiteral("SLTAX02"))->text());
  EXPECT_EQ(amount(QStringLiteral("SLTAX14")), 100);  // 1,005 at 10 %, halves to even
  EXPECT_EQ(amount(QStringLiteral("SLTAX15")), 1105);
  const QString screenshot = qEnvironmentVariable("PLACEON_SCREENSHOT");
  if (!screenshot.isEmpty()) { EXPECT_TRUE(entry->grab().save(screenshot + QStringLiteral("-entry.png"))); }
  ASSERT_TRUE(entry->save());
  EXPECT_EQ(entry->result(), 1);
  EXPECT_FALSE(entry->button(QStringLiteral("BitBtnSave"))->isEnabled());
  closeTables();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", QStringList{"SLTAX01", "SLTAX05", "SLTAX21", "SLTAX22", "SLTAX29"}),
            QStringList{QStringLiteral("+1000-00001|한빛 상사|청구|C|연동예정")});
  EXPECT_EQ(liveLines(), QStringList{QStringLiteral("1000-00001|1|볼트|1005")});
}

// The error a wrong business number shows has its room from the start: the
// window keeps its size, and that size fits a 1280-pixel screen.
TEST_F(TaxItemScreenTest, AWrongBusinessNumberLeavesTheWindowItsSize) {
  open(TFormSLTaxItem::kNew);
  // On a screen smaller than the window its content scrolls: the content is
  // what is measured.
  const auto* scroll = entry->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  const QWidget* content = scroll ? scroll->widget() : entry.get();
  const QSize needed = content->sizeHint();
  EXPECT_LE(needed.width(), 1280 - 20);
  type(entry->box(QStringLiteral("SLTAX04")), QStringLiteral("123-45-67890"));  // its check digit is 1
  const auto* error = entry->findChild<QLabel*>(QStringLiteral("SLTAX04Error"));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(content->sizeHint(), needed);
}

// On an 800x600 screen the entry scrolls across; each box that takes the
// keyboard is shown whole, a line's amounts (an amount typed is read as it
// is typed) and each header box with its caption beside it.
TEST_F(TaxItemScreenTest, OnASmallScreenTheBoxWithTheKeyboardIsShownWholeWithItsCaption) {
  SKIP_UNLESS_ON_A_SMALL_SCREEN();
  open(TFormSLTaxItem::kNew);
  ASSERT_TRUE(QTest::qWaitForWindowActive(entry.get()));
  ASSERT_NE(entry->findChild<QScrollArea*>(), nullptr) << "the entry fits the screen: nothing is looked at";
  // The caption standing left of a box in the form's grid of captions and boxes.
  const auto captionOf = [this](QWidget* box) -> QWidget* {
    for (const QGridLayout* grid : entry->findChildren<QGridLayout*>()) {
      const int index = grid->indexOf(box);
      if (index < 0) continue;
      int row = 0, column = 0, rows = 0, columns = 0;
      grid->getItemPosition(index, &row, &column, &rows, &columns);
      const QLayoutItem* left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
      return left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
    }
    return nullptr;
  };
  QList<QWidget*> boxes;
  for (TxEdit* box : entry->findChildren<TxEdit*>())
    if (!box->objectName().contains(u'_') && box->isEnabled()) boxes.append(box);
  for (const char* field : {"SLTAXB04", "SLTAXB08", "SLTAXB10"})
    boxes.append(entry->rowBox(kTaxLineCount, QString::fromLatin1(field)));
  // Each box is come to from the box farthest right, so that one left of
  // the view comes into it with its caption.
  QWidget* farthestRight = boxes.last();
  for (QWidget* box : boxes) {
    SCOPED_TRACE(box->objectName().toStdString());
    farthestRight->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(shownWhole(farthestRight)); }, 3000));
    box->setFocus(Qt::TabFocusReason);
    QWidget* caption = captionOf(box);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWhole(box) && (!caption || shownWhole(caption)); }, 3000))
        << "the box " << shownWhole(box).message() << ", its caption "
        << (caption ? shownWhole(caption).message() : "none");
  }
}

TEST_F(TaxItemScreenTest, ModifyingStoresDenseCodesAndMovesTheLinesToANewNumber) {
  addDocument(QStringLiteral("1000-00001"), {{"SLTAX22", QStringLiteral("C")}, {"SLTAX29", QStringLiteral("연동예정")}});
  for (const char* code : {"1", "2", "3"}) addLine(QStringLiteral("1000-00001"), {QString::fromLatin1(code), 100});
  headers.goTop();
  open(TFormSLTaxItem::kModify);
  EXPECT_EQ(entry->rowBox(3, QStringLiteral("SLTAXB04"))->text(), QStringLiteral("품목3"));
  type(entry->rowBox(2, QStringLiteral("SLTAXB04")), QString());
  type(entry->box(QStringLiteral("SLTAX01")), QStringLiteral("1000-00077"));
  ASSERT_TRUE(entry->save());
  closeTables();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"), QStringList{QStringLiteral("+1000-00077")});
  EXPECT_EQ(liveLines(), (QStringList{"1000-00077|1|품목1|100", "1000-00077|2|품목3|100"}));
}

TEST_F(TaxItemScreenTest, ADuplicateNumberIsAskedAboutAlsoWhenAnotherPCTookTheProposedOne) {
  addDocument(QStringLiteral("1000-00001"));
  headers.goTop();
  open(TFormSLTaxItem::kNew);
  const QString proposed = entry->box(QStringLiteral("SLTAX01"))->text().trimmed();
  EXPECT_EQ(proposed, QStringLiteral("1000-00002"));
  typeRow(1, QStringLiteral("볼트"), 10, 1);
  type(entry->box(QStringLiteral("SLTAX01")), QStringLiteral("1000-00001"));
  boxes.queueAnswers({false});  // No: nothing saved, the screen stays
  EXPECT_FALSE(entry->save());
  EXPECT_TRUE(entry->isVisible());
  EXPECT_EQ(headers.recordCount(), 1);
  // Another PC stores the proposed number while the screen is open; Yes
  // gives the next free one.
  type(entry->box(QStringLiteral("SLTAX01")), proposed);
  dbf::Table other;
  xOpenSLTAX(dataFolder(), other, true, false);
  ASSERT_TRUE(appendTaxDocumentAs(other, proposed, [](dbf::Table&) {}));
  boxes.queueAnswers({true});
  ASSERT_TRUE(entry->save());
  int asked = 0;
  for (const auto& shown : boxes.shown()) asked += shown.message.startsWith(u"문서번호는\r중복되어서는") ? 1 : 0;
  EXPECT_EQ(asked, 2);
  other.close();
  closeTables();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"), (QStringList{"+1000-00001", "+1000-00002", "+1000-00003"}));
  EXPECT_EQ(liveLines(), QStringList{QStringLiteral("1000-00003|1|볼트|10")});
}

TEST_F(TaxItemScreenTest, ABlankNumberAndADuplicateInModifyKeepTheScreenOpen) {
  addDocument(QStringLiteral("1000-00001"));
  addDocument(QStringLiteral("1000-00002"));
  headers.goTop();
  open(TFormSLTaxItem::kModify);
  type(entry->box(QStringLiteral("SLTAX01")), QStringLiteral("  "));
  EXPECT_FALSE(entry->save());
  type(entry->box(QStringLiteral("SLTAX01")), QStringLiteral("1000-00002"));
  EXPECT_FALSE(entry->save());
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("문서번호가\r공백이면 안됩니다.!"));
  EXPECT_EQ(boxes.shown()[1].message, QStringLiteral("문서번호는\r중복되어서는 안됩니다.!"));
  EXPECT_TRUE(entry->isVisible());
  EXPECT_TRUE(entry->button(QStringLiteral("BitBtnSave"))->isEnabled());
}

TEST_F(TaxItemScreenTest, TheAmountLimitAndARowWithoutItemStayOutOfTheTotals) {
  open(TFormSLTaxItem::kNew);
  typeRow(1, QStringLiteral("대형"), 999999999, 3);  // 2,999,999,997 is past the limit
  const QString past = QStringLiteral("공급가액의 최대범위(2,140,000,000원)를 넘어섰습니다: 2,999,999,997원");
  EXPECT_EQ(boxes.shown().last().message, past);
  // Shown whole, and refused.
  EXPECT_EQ(amount(QStringLiteral("SLTAX13")), 2'999'999'997);
  EXPECT_FALSE(entry->save());
  EXPECT_EQ(boxes.shown().last().message, past + QStringLiteral("\r\r저장할 수 없습니다."));
  EXPECT_EQ(headers.recordCount(), 0);
  typeRow(1, QStringLiteral("대형"), 11000, 1);
  entry->grossBox(1)->click();  // 11,000 gross: supply 10,000, VAT 1,000
  typeRow(2, QString(), 5000, 1);  // no item: no line, in no total
  EXPECT_EQ(amount(QStringLiteral("SLTAX13")), 10000);
  EXPECT_EQ(amount(QStringLiteral("SLTAX14")), 1000);
  EXPECT_EQ(amount(QStringLiteral("SLTAX15")), 11000);
  ASSERT_TRUE(entry->save());
  closeTables();
  const QJsonDocument header = peerDump("SLTAX.DBF");
  EXPECT_EQ(header["rows"][0]["values"][10].toDouble(), 10000);  // SLTAX13
  EXPECT_EQ(header["rows"][0]["values"][12].toDouble(), 11000);  // SLTAX15
  EXPECT_EQ(liveLines(), QStringList{QStringLiteral("1000-00001|1|대형|11000")});
}

// A price past its limit, typed and left with Tab, is told once, naming
// the price, though each message box takes the keyboard from the box Tab
// went to; tabbing on through the row tells nothing more.
TEST_F(TaxItemScreenTest, APricePastItsLimitIsToldOnce) {
  open(TFormSLTaxItem::kNew);
  entry->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(entry.get()));
  type(entry->rowBox(1, QStringLiteral("SLTAXB04")), QStringLiteral("품목"));
  QStringList told;
  // Boxes as a person meets them: each has the keyboard while it is open.
  const MessageBoxAnswerer scripted = installMessageBoxAnswerer([&told, this](MessageBoxKind, const QString& message) {
    told << message;
    QDialog box(entry.get());
    auto* ok = new QPushButton(QStringLiteral("확인"), &box);
    box.show();
    QApplication::setActiveWindow(&box);
    ok->setFocus();
    QCoreApplication::processEvents();
    box.close();
    QApplication::setActiveWindow(entry.get());
    QCoreApplication::processEvents();
    return true;
  });
  TxEdit* price = entry->rowBox(1, QStringLiteral("SLTAXB06"));
  price->setFocus();
  price->selectAll();
  QTest::keyClicks(price, QStringLiteral("2140000001"));
  for (int box = 0; box < 3; ++box) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  installMessageBoxAnswerer(scripted);
  EXPECT_EQ(told, QStringList{QStringLiteral("단가의 최대범위(2,140,000,000원)를 넘어섰습니다: 2,140,000,001원")});
}

// Six lines of 999,999,999 x 2: the totals show whole and the save is
// refused with the limit, nothing stored; a blanked row leaves the totals
// at once.
TEST_F(TaxItemScreenTest, TotalsShowWholeAndAreRefusedPastTheirLimit) {
  open(TFormSLTaxItem::kNew);
  for (int n = 1; n <= 6; ++n) typeRow(n, QStringLiteral("대형"), 999'999'999, 2);
  EXPECT_EQ(amount(QStringLiteral("SLTAX13")), 11'999'999'988);
  EXPECT_EQ(amount(QStringLiteral("SLTAX15")), 13'199'999'988);
  EXPECT_FALSE(entry->save());
  EXPECT_EQ(boxes.shown().last().message,
            QStringLiteral("공급가 합계의 최대범위(9,999,999,999원)를 넘어섰습니다: 11,999,999,988원\r\r저장할 수 없습니다."));
  EXPECT_TRUE(entry->isVisible());
  EXPECT_EQ(headers.recordCount(), 0);
  type(entry->rowBox(6, QStringLiteral("SLTAXB04")), QString());
  type(entry->rowBox(5, QStringLiteral("SLTAXB04")), QString());
  type(entry->rowBox(4, QStringLiteral("SLTAXB04")), QString());
  EXPECT_EQ(amount(QStringLiteral("SLTAX13")), 5'999'999'994);
  ASSERT_TRUE(entry->save());
  closeTables();
  const QJsonDocument header = peerDump("SLTAX.DBF");
  EXPECT_EQ(header["rows"][0]["values"][10].toDouble(), 5'999'999'994.0);  // SLTAX13
  EXPECT_EQ(header["rows"][0]["values"][11].toDouble(), 600'000'000.0);    // SLTAX14
  EXPECT_EQ(header["rows"][0]["values"][12].toDouble(), 6'599'999'994.0);  // SLTAX15
}

// What is typed last, into any box, and saved at once with F12 is stored
// whole or refused with its limit before anything is written; the table
// read back as another PC reads it.
TEST_F(TaxItemScreenTest, AmountsTypedLastAndSavedWithF12AreStoredWholeOrRefused) {
  struct Case {
    const char* what;
    const char* price;
    const char* quantity;
    const char* box;    // the box typed in last ("" for none)
    const char* typed;  // into it
    const char* refusal;  // empty: saved
    qint64 supply, vat, arrears;
  } cases[] = {
      {"price typed last", "", "1", "SLTAXB06", "5000", "", 5000, 500, 0},
      {"minus ten digits", "-999999999", "", "SLTAXB07", "2", "", -1'999'999'998, -200'000'000, 0},
      {"past the line limit", "999999999", "", "SLTAXB07", "3",
       "공급가액의 최대범위(2,140,000,000원)를 넘어섰습니다: 2,999,999,997원", 0, 0, 0},
      {"minus ten-digit arrears", "1000", "1", "SLTAX16", "-5000000000", "", 1000, 100, -5'000'000'000},
      {"arrears past their limit", "1000", "1", "SLTAX16", "-10000000000",
       "이전미수의 최대범위(9,999,999,999원)를 넘어섰습니다: -10,000,000,000원", 0, 0, 0},
      {"a price past its limit", "", "1", "SLTAXB06", "2140000001",
       "단가의 최대범위(2,140,000,000원)를 넘어섰습니다: 2,140,000,001원", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(TFormSLTaxItem::kNew);
    entry->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(entry.get()));
    type(entry->rowBox(1, QStringLiteral("SLTAXB04")), QStringLiteral("품목"));
    if (*c.price) type(entry->rowBox(1, QStringLiteral("SLTAXB06")), QString::fromLatin1(c.price));
    if (*c.quantity) type(entry->rowBox(1, QStringLiteral("SLTAXB07")), QString::fromLatin1(c.quantity));
    const QString field = QString::fromLatin1(c.box);
    TxEdit* last = field.startsWith(u"SLTAXB") ? entry->rowBox(1, field) : entry->box(field);
    last->setFocus();
    last->selectAll();
    QTest::keyClicks(last, QString::fromLatin1(c.typed));
    const qsizetype rows = headers.recordCount();
    QTest::keyClick(entry.get(), Qt::Key_F12);
    if (*c.refusal) {
      EXPECT_TRUE(entry->isVisible());
      EXPECT_EQ(boxes.shown().last().message, QString::fromUtf8(c.refusal) + QStringLiteral("\r\r저장할 수 없습니다."));
      EXPECT_EQ(headers.recordCount(), rows);
      entry->close();
      continue;
    }
    ASSERT_EQ(entry->result(), 1);
    headers.goBottom();
    EXPECT_EQ(qint64(headers.number(u"SLTAX13")), c.supply);
    EXPECT_EQ(qint64(headers.number(u"SLTAX14")), c.vat);
    EXPECT_EQ(qint64(headers.number(u"SLTAX16")), c.arrears);
    const QString number = headers.text(u"SLTAX01");
    lines.setOrder(lines.orderOf(u"SLTAXB01"));
    ASSERT_TRUE(lines.seek(number + u'1'));
    EXPECT_EQ(qint64(lines.number(u"SLTAXB08")), c.supply);
  }
  closeTables();
  // Every saved row as another program reads the file: SLTAX13|SLTAX16.
  QStringList stored;
  for (const QJsonValue& row : peerDump("SLTAX.DBF")["rows"].toArray())
    stored << QStringLiteral("%1|%2").arg(qint64(row[u"values"][10].toDouble())).arg(qint64(row[u"values"][13].toDouble()));
  EXPECT_EQ(stored, (QStringList{"5000|0", "-1999999998|0", "1000|-5000000000"}));
}

// A minus line including VAT is the mirror of the same plus line.
TEST_F(TaxItemScreenTest, AMinusGrossLineIsTheMirrorOfItsPlusLine) {
  open(TFormSLTaxItem::kNew);
  for (const auto& [row, price] : {std::pair{1, 1000}, std::pair{2, -1000}, std::pair{3, 12}, std::pair{4, -12}}) {
    typeRow(row, QStringLiteral("품목"), price, 1);
    entry->grossBox(row)->click();
  }
  EXPECT_EQ(entry->rowBox(1, QStringLiteral("SLTAXB10"))->text().trimmed(), QStringLiteral("90"));
  EXPECT_EQ(entry->rowBox(2, QStringLiteral("SLTAXB10"))->text().trimmed(), QStringLiteral("-90"));
  EXPECT_EQ(entry->rowBox(3, QStringLiteral("SLTAXB10"))->text().trimmed(), QStringLiteral("1"));
  EXPECT_EQ(entry->rowBox(4, QStringLiteral("SLTAXB10"))->text().trimmed(), QStringLiteral("-1"));
  EXPECT_EQ(amount(QStringLiteral("SLTAX14")), 0);
}

// A line is entered VAT-included by keys alone: Tab goes from the unit
// price on through the computed amount to its 포함 tick, Space ticks it and
// the VAT is the gross line's; the next Tab reaches the VAT.
TEST_F(TaxItemScreenTest, ALineIsEnteredVatIncludedByKeysAlone) {
  open(TFormSLTaxItem::kNew);
  type(entry->rowBox(1, QStringLiteral("SLTAXB04")), QStringLiteral("품목"));
  TxEdit* price = entry->rowBox(1, QStringLiteral("SLTAXB06"));
  price->setFocus();
  price->selectAll();
  QTest::keyClicks(price, QStringLiteral("11000"));
  const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
  tab();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  tab();  // the unit
  tab();
  EXPECT_EQ(QApplication::focusWidget(), entry->rowBox(1, QStringLiteral("SLTAXB08")));
  tab();
  ASSERT_EQ(QApplication::focusWidget(), entry->grossBox(1));
  QTest::keyClick(entry->grossBox(1), Qt::Key_Space);
  EXPECT_TRUE(entry->grossBox(1)->isChecked());
  EXPECT_EQ(entry->rowBox(1, QStringLiteral("SLTAXB10"))->text().trimmed(), QStringLiteral("1,000"));
  tab();
  EXPECT_EQ(QApplication::focusWidget(), entry->rowBox(1, QStringLiteral("SLTAXB10")));
}

// A document the e-tax service has issued is not changed in place, even
// when it was issued after the screen opened.
TEST_F(TaxItemScreenTest, AnIssuedDocumentIsNotChangedInPlace) {
  addDocument(QStringLiteral("1000-00001"), {{"SLTAX22", QStringLiteral("C")}, {"SLTAX29", QStringLiteral("연동완료")}});
  addLine(QStringLiteral("1000-00001"), {QStringLiteral("1"), 100});
  headers.goTop();
  open(TFormSLTaxItem::kModify);
  {
    dbf::Table other;
    xOpenSLTAX(dataFolder(), other, true, false);
    other.goTop();
    other.lockRecord();
    other.setText(u"SLTAX29", u"발행완료");
    other.commit();
    other.unlockRecord();
  }
  type(entry->rowBox(1, QStringLiteral("SLTAXB06")), QStringLiteral("200"));
  EXPECT_FALSE(entry->save());
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("전자세금계산서 서비스에 발행된 자료는 수정할 수 없습니다.")));
  closeTables();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", QStringList{"SLTAX29"}), QStringList{QStringLiteral("+발행완료")});
  EXPECT_EQ(liveLines(), QStringList{QStringLiteral("1000-00001|1|품목1|100")});
}

TEST_F(TaxItemScreenTest, TheBusinessLookupMakesTheBuyerAManagedBusiness) {
  open(TFormSLTaxItem::kNew);
  EXPECT_FALSE(entry->button(QStringLiteral("BitBtnSaup"))->isEnabled());
  entry->close();
  entry = std::make_unique<TFormSLTaxItem>(nullptr);
  entry->Headers = &headers;
  entry->Lines = &lines;
  entry->BusinessLookup = [](BusinessRegistration& found) {
    found = {"P000000012", "123-45-67890", "", "홍길동", "한빛상사", "서울", "중구", "도매", "공구",
             "김담당", "010-1234-5678", "a@b.kr", "1", ""};
    return true;
  };
  QStringList hooked;
  entry->RenumberHook = [&](const QString& oldNumber, const QString& newNumber, const QStringList& texts) {
    hooked << oldNumber.trimmed() << newNumber.trimmed() << texts[0].trimmed() << texts[4].trimmed();
  };
  entry->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(entry.get()));
  entry->button(QStringLiteral("BitBtnSaup"))->click();
  EXPECT_EQ(entry->buyerKindCaption()->text(), QStringLiteral("관리번호"));
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX05"))->text(), QStringLiteral("한빛상사"));
  ASSERT_TRUE(entry->save());
  EXPECT_EQ(hooked, (QStringList{"1000-00001", "1000-00001", "P000000012", "한빛상사"}));
  closeTables();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", QStringList{"SLTAX03", "SLTAX22", "SLTAX25"}),
            QStringList{QStringLiteral("+P000000012|P|010-1234-5678")});
}

TEST_F(TaxItemScreenTest, AnEarlierDocumentGivesItsBuyerAndKindButNoItems) {
  addDocument(QStringLiteral("1000-00001"),
              {{"SLTAX03", QStringLiteral("        17")}, {"SLTAX04", QStringLiteral("123-45-67890")},
               {"SLTAX05", QStringLiteral("한빛상사")}, {"SLTAX07", QStringLiteral(" 서울 중구 ")},
               {"SLTAX22", QStringLiteral("P")}, {"SLTAX26", QStringLiteral("a@b.kr")},
               {"SLTAX34", QStringLiteral("000-00-00001")}});
  addLine(QStringLiteral("1000-00001"), {"1", 100});
  open(TFormSLTaxItem::kNew);
  onNextDialog([](QDialog& seek) {
    auto* box = seek.findChild<TxEdit*>(QStringLiteral("xEditData"));
    box->setText(QStringLiteral("/17"));
    QTest::keyClick(box, Qt::Key_Return);
  });
  entry->button(QStringLiteral("BitBtnTaxSeek"))->click();
  EXPECT_EQ(entry->buyerKindCaption()->text(), QStringLiteral("관리번호"));
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX03"))->text().trimmed(), QStringLiteral("17"));
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX05"))->text(), QStringLiteral("한빛상사"));
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX07"))->text(), QStringLiteral("서울 중구"));
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX26"))->text(), QStringLiteral("a@b.kr"));
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX34"))->text(), QStringLiteral("000-00-00001"));
  EXPECT_EQ(entry->box(QStringLiteral("SLTAX01"))->text().trimmed(), QStringLiteral("1000-00002"));
  EXPECT_TRUE(entry->rowBox(1, QStringLiteral("SLTAXB04"))->text().isEmpty());
}

}  // namespace
