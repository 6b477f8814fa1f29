// The settings dialog driven offscreen: what it shows without a file, what
// its save writes, and that cancelling writes nothing.
#include "tax/invoices/tax_settings_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"
#include "tax/etax/etax_settings.h"
#include "tax/prints/invoice_page.h"
#include "tax/prints/official_invoice_texts.h"
#include "tests/support/next_dialog.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/tax/office_identity_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

using TaxSettingsDialogTest = ProgramFolderTest;

QCheckBox* box(QDialog& dialog, const QString& caption) {
  for (QCheckBox* check : dialog.findChildren<QCheckBox*>())
    if (check->text() == caption) return check;
  return nullptr;
}

// A number failing its check digit is marked where it is typed and
// refused at the save, naming it, with nothing written: every print would
// refuse it. Corrected, the page saves.
TEST_F(TaxSettingsDialogTest, AFirstSaveWritesThePlaceholdersThatTheBookThenReads) {
  EXPECT_EQ(LoadTaxSettings().SGS_SLINEOK, u"Y");  // the book's default before any save
  ScriptedMessageBoxes boxes;
  TFormSLTaxSet dialog;
  bool marginLine = true;
  QString company;
  bool errorShown = false;
  bool refusedStaysOpen = false;
  QString writtenWhenRefused;
  onNextDialog([&](QDialog& shown) {
    marginLine = box(shown, QStringLiteral("2. 세금계산서 하단 여백에 다음과 같이 인쇄합니다"))->isChecked();
    company = shown.findChild<TxEdit*>(QStringLiteral("xEditFrComp"))->text();
    auto* number = shown.findChild<TxEdit*>(QStringLiteral("xEditFrNo"));
    number->setText(QStringLiteral("123-45-67890"));
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(number, &leaving);
    errorShown = !shown.findChild<QLabel*>(QStringLiteral("LabelFrNoError"))->isHidden();
    box(shown, QStringLiteral("7. 저장된 문서번호를 변경하지 못하게 합니다"))->setChecked(true);
    shown.findChild<TxEdit*>(QStringLiteral("xEditBugaPer"))->setText(QString());
    QTest::keyClick(&shown, Qt::Key_F12);
    refusedStaysOpen = shown.isVisible();
    writtenWhenRefused = QString::fromLatin1(bytesOf(taxSettingsFile())) +
                         QString::fromLatin1(bytesOf(etaxSettingsFile(xDataPath())));
    number->setText(QStringLiteral("123-45-67891"));
    QTest::keyClick(&shown, Qt::Key_F12);
  });
  EXPECT_EQ(dialog.exec(), 1);
  EXPECT_FALSE(marginLine);
  EXPECT_EQ(company, u"업체명");
  EXPECT_TRUE(errorShown);
  EXPECT_TRUE(refusedStaysOpen);
  EXPECT_EQ(writtenWhenRefused, QString());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("등록번호 123-45-67890: 사업자등록번호에 오류가 있습니다")))
      << boxes.shown()[0].message.toStdString();

  const TSGSet book = LoadTaxSettings();
  EXPECT_EQ(book.SGS_SLINEOK, u"N");
  EXPECT_EQ(book.SGS_SLINE, u"하단여백");
  EXPECT_EQ(book.SGS_FRCOMP, u"");  // the box's own name saved is no supplier
  EXPECT_EQ(book.SGS_FRNO, u"123-45-67891");
  // The supplier went to the data folder's shared file, not this PC's.
  EXPECT_EQ(ini::readValue(etaxSettingsFile(xDataPath()), QStringLiteral("ETAX"), QStringLiteral("NO"), QString()),
            u"123-45-67891");
  EXPECT_EQ(ini::readValue(taxSettingsFile(), QStringLiteral("SGS"), QStringLiteral("SGS_FRNO"), QStringLiteral("none")),
            u"none");
  EXPECT_EQ(book.SGS_ChangeNo, u"Y");
  EXPECT_EQ(book.SGS_BUGAPER.trimmed(), u"");
  EXPECT_EQ(book.SGS_SFORM, u"1");
  EXPECT_EQ(book.SGS_GMISMODE, u"0");
  EXPECT_EQ(book.SGS_DETOK, u"Y");
  EXPECT_EQ(readTaxSettingsPage().SGS_FRTEL2, u"전화번호2");
}

// The supplier page shows the 종사업장 number as the data folder holds it
// (the four digits the e-tax service knows, or a number in the
// registration number's form), a save for the e-mail alone leaves it as it
// was, and the book and the official form read it back; a number typed is
// saved as typed.
TEST_F(TaxSettingsDialogTest, TheSupplierPageKeepsThe종사업장NumberAsStored) {
  setTestOfficeIdentity(xDataPath(), perPcSettingsFolder());
  const QString file = etaxSettingsFile(xDataPath());
  const auto stored = [&] { return ini::readValue(file, QStringLiteral("ETAX"), QStringLiteral("NOJONG"), QStringLiteral("<none>")); };
  // Saves the page with box set to text, and gives what the 종사업장 box showed.
  const auto save = [](const char* box, const QString& text) {
    TFormSLTaxSet dialog;
    QString shown;
    onNextDialog([&](QDialog& page) {
      shown = page.findChild<TxEdit*>(QStringLiteral("xEditFrNoJong"))->text();
      page.findChild<TxEdit*>(QString::fromLatin1(box))->setText(text);
      QTest::keyClick(&page, Qt::Key_F12);
    });
    EXPECT_EQ(dialog.exec(), 1);
    return shown;
  };
  const struct {
    const char* stored;
    const char* printed;  // on the official form
  } cases[] = {{"0002", "0002"}, {"100-00-00001", "100-00-00001"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ini::writeValue(file, QStringLiteral("ETAX"), QStringLiteral("NOJONG"), QString::fromLatin1(c.stored));
    EXPECT_EQ(save("xEditFrEmail", QStringLiteral("office@example.kr")), QString::fromLatin1(c.stored));
    EXPECT_EQ(stored(), QString::fromLatin1(c.stored));
    EXPECT_EQ(ini::readValue(file, QStringLiteral("ETAX"), QStringLiteral("EMAIL"), {}), u"office@example.kr");
    TSGSet book = LoadTaxSettings();
    takeOfficeSupplier(book);
    EXPECT_EQ(book.SGS_FRNOJONG, QString::fromLatin1(c.stored));
    QString printed;
    for (const FormText& text : officialInvoiceTexts(InvoicePage(), book))
      if (text.name == u"FrNoJong") printed = text.text;
    EXPECT_EQ(printed, QString::fromLatin1(c.printed));
  }
  save("xEditFrNoJong", QStringLiteral("0003"));
  EXPECT_EQ(stored(), u"0003");

  // Leaving the box names a wrong number only.
  for (const auto& [typed, wrong] : {std::pair{"0002", false}, {"123-45-67891", false}, {"123-45-67890", true},
                                     {"02", true}}) {
    SCOPED_TRACE(typed);
    TFormSLTaxSet dialog;
    bool shown = false;
    onNextDialog([&](QDialog& page) {
      auto* box = page.findChild<TxEdit*>(QStringLiteral("xEditFrNoJong"));
      box->setText(QString::fromLatin1(typed));
      QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(box, &leaving);
      shown = !page.findChild<QLabel*>(QStringLiteral("LabelFrNoJongError"))->isHidden();
      QTest::keyClick(&page, Qt::Key_Escape);
    });
    dialog.exec();
    EXPECT_EQ(shown, wrong);
  }
}

TEST_F(TaxSettingsDialogTest, CancellingWritesNothing) {
  TFormSLTaxSet dialog;
  onNextDialog([](QDialog& shown) {
    box(shown, QStringLiteral("7. 저장된 문서번호를 변경하지 못하게 합니다"))->setChecked(true);
    QTest::keyClick(&shown, Qt::Key_Escape);
  });
  EXPECT_NE(dialog.exec(), 1);
  EXPECT_FALSE(QFile::exists(taxSettingsFile()));
}

}  // namespace
