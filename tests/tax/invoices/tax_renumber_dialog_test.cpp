// The renumbering dialog: a width that would make two numbers equal is
// refused with the dialog kept open; another runs with its progress window
// and closes with result 1.
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"
#include "tax/invoices/tax_renumber_dialog.h"
#include "tests/support/next_dialog.h"
#include "tests/tax/tax_fixture.h"

#include <QComboBox>
#include <QTest>

namespace {

using TaxRenumberDialogTest = TaxFolderTest;

TEST_F(TaxRenumberDialogTest, RefusesAClashAndOtherwisePads) {
  ScriptedMessageBoxes boxes;
  // At width 4 "9" would become the "0009" already stored; at width 3 it becomes "009", which
  // clashes with nothing.
  for (const char* number : {"9", "0009", "10"}) addDocument(QString::fromLatin1(number));
  addLine(QStringLiteral("10"), {QStringLiteral("1"), 100});
  dbf::Table headers, lines;
  xOpenSLTAX(dataFolder(), headers, true, false);
  xOpenSLTAXB(dataFolder(), lines, true, false);
  TFormSLTaxChange dialog;
  dialog.Headers = &headers;
  dialog.Lines = &lines;
  EXPECT_EQ(dialog.widthBox()->currentText(), u"10");

  bool stillOpen = false;
  // Queued before exec(), which blocks until the dialog closes.
  onNextDialog([&](QDialog&) {
    dialog.widthBox()->setCurrentText(QStringLiteral("4"));
    QTest::keyClick(&dialog, Qt::Key_F12);
    // Taken before reject(), which hides the dialog and would make the check meaningless.
    stillOpen = dialog.isVisible();
    dialog.reject();
  });
  // A rejected dialog answers 2 here, not QDialog's usual 0.
  EXPECT_EQ(dialog.exec(), 2);
  EXPECT_TRUE(stillOpen);
  // Fatal on a mismatch, because the next check indexes the first box.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("0009")));

  onNextDialog([&](QDialog&) {
    dialog.widthBox()->setCurrentText(QStringLiteral("3"));
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  EXPECT_EQ(dialog.exec(), 1);
  EXPECT_EQ(boxes.shown().last().message, u"작업을 완료하였습니다.");
  headers.close();
  lines.close();
  // The leading + marks a live row. "0009" is already longer than 3 and keeps its zeros, as
  // padding never shortens a number.
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"), QStringList({"+009", "+0009", "+010"}));
  // The line stored under "10" follows its document to "010", so the two still match.
  EXPECT_EQ(rowsAsPeerReads("SLTAXB.DBF", "SLTAXB01"), QStringList({"+010"}));
}

}  // namespace
