/*
 * Runs TxPrtOn::Setup against the page setup dialog and checks both places where the outcome
 * lands: the fields of prt, with Target naming the chosen command, and the section of
 * LOG/SLPRINT.INI named by the key. The dialog is answered in one of three ways: by an installed
 * function that inspects and presses it, by a queue of scripted answers used up one per Setup, or
 * by its own timer when AutoPrint is set. Most expected numbers belong to the page assumed when no
 * printer is present.
 */
#include "foundation/print/line_printer.h"
#include "foundation/print/page_setup_dialog.h"
#include "foundation/print/template_editor.h"

#include "tests/support/program_folder_fixture.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/ini/ini_file.h"
#include "platform/print/printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class PageSetupTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // A real printer would bring its own page size and change the grid, so the tests are skipped
    // instead of failing on such a machine.
    if (hasPrinters())
      GTEST_SKIP() << "this machine has printers; the tests expect none";
    prt.ScopeMode = QStringLiteral("ALL");
    prt.ScopeChoosable = true;
    prt.ExcelAllowed = true;
  }
  QString ini(const QString& key, const QString& name) {
    // The "?" fallback keeps an entry that was never written apart from one stored empty.
    return ini::readValue(home() + QStringLiteral("LOG/SLPRINT.INI"), key, name, QStringLiteral("?"));
  }

  TxPrtOn prt;
};

TEST_F(PageSetupTest, NewKeyOpensWithTheDefaultsOnTheNoPrinterPage) {
  // The expectations inside the answerer would pass unnoticed if it were never called; this flag
  // proves that it ran.
  bool inspected = false;
  PageSetupAnswerer previous = installPageSetupAnswerer([&](TFormPrtPageSetUp& d) {
    inspected = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" 인쇄작업 SLPRT#04"));
    EXPECT_EQ(d.lpiBox()->currentText(), QStringLiteral("8"));
    EXPECT_EQ(d.cpiBox()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(d.fontBox()->currentText(), QStringLiteral("굴림체"));
    EXPECT_EQ(d.fontSizeEdit()->text(), QStringLiteral("7"));
    EXPECT_EQ(d.scopeBox()->currentText(), QStringLiteral("처음부터"));
    EXPECT_TRUE(d.lpiBox()->isEnabled());
    EXPECT_FALSE(d.landscapeBox()->isChecked());
    EXPECT_FALSE(d.button(QStringLiteral("양식변경[F8]"))->isEnabled());  // no template file
    EXPECT_TRUE(d.pageInfo().contains(QStringLiteral("  90 Line")));
    d.pressPreview();
  });
  EXPECT_EQ(prt.Setup(QStringLiteral("SLPRT#04")), 1);
  // The answerer refers to locals of this test, so the earlier one must be put back before they go
  // out of scope.
  installPageSetupAnswerer(previous);
  ASSERT_TRUE(inspected);
  EXPECT_EQ(prt.Target, QStringLiteral("SCR"));
  EXPECT_EQ(prt.Scope, QStringLiteral("처음부터"));
  EXPECT_EQ(prt.Copies, 1);
  EXPECT_EQ(prt.TopMargin, 2);
  EXPECT_EQ(prt.LeftMargin, 2);
  EXPECT_EQ(prt.BottomMargin, 0);
  // 6744 pixels over 11.24 inches is 600 to the inch. Lines are rounded (89.92 gives 90) but
  // characters are truncated (93.5 gives 93), so the two results must not be computed alike.
  EXPECT_EQ(prt.PageHeightPx, 6744);
  EXPECT_EQ(prt.PageWidthPx, 4676);
  EXPECT_EQ(prt.LinesPerPage, 90);  // 11.24 inches x 8 = 89.92
  // The bottom margin is 0 and nothing else is deducted, not even the top margin of 2.
  EXPECT_EQ(prt.UsableLines, 90);
  EXPECT_EQ(prt.CharsPerLine, 93);  // 7.79 inches x 12, truncated
  EXPECT_EQ(prt.Printer, nullptr);
  EXPECT_EQ(ini(QStringLiteral("SLPRT#04"), QStringLiteral("TARGETMODE")), QStringLiteral("처음부터"));
}

TEST_F(PageSetupTest, ForcedValuesAreLockedStoredAndStayForcedOnTheNextRound) {
  // Values set on prt before Setup are forced: the dialog shows them and disables their fields.
  prt.LPI = 6;
  // A margin of -1 forces zero; the dialog shows 0 and prt holds 0 afterwards.
  prt.LeftMargin = -1;
  prt.ScopeChoosable = false;
  int rounds = 0;
  PageSetupAnswerer previous = installPageSetupAnswerer([&](TFormPrtPageSetUp& d) {
    ++rounds;
    EXPECT_EQ(d.lpiBox()->currentText(), QStringLiteral("6"));
    EXPECT_FALSE(d.lpiBox()->isEnabled());
    EXPECT_EQ(d.marginEdit(1)->text(), QStringLiteral("0"));
    EXPECT_FALSE(d.marginEdit(1)->isEnabled());
    EXPECT_TRUE(d.marginEdit(0)->isEnabled());  // the top margin is not forced
    EXPECT_FALSE(d.scopeBox()->isEnabled());
    d.marginEdit(0)->setText(QStringLiteral("5"));
    // Cancelling still stores the values: Target becomes EXIT, yet the edited top margin of 5
    // reaches both prt and the INI file.
    d.pressCancel();
  });
  prt.Setup(QStringLiteral("IKPRT#A1"));
  // Setup has by now written results into the same fields it takes forced values from. The same
  // checks must hold again: the left margin, now 0, stays locked, and the top margin stays
  // editable.
  prt.Setup(QStringLiteral("IKPRT#A1"));
  installPageSetupAnswerer(previous);
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(prt.Target, QStringLiteral("EXIT"));
  EXPECT_EQ(prt.LeftMargin, 0);
  EXPECT_EQ(prt.TopMargin, 5);
  EXPECT_EQ(ini(QStringLiteral("IKPRT#A1"), QStringLiteral("LPI")), QStringLiteral("6"));
  EXPECT_EQ(ini(QStringLiteral("IKPRT#A1"), QStringLiteral("LEFTMARGIN")), QStringLiteral("0"));
  EXPECT_EQ(ini(QStringLiteral("IKPRT#A1"), QStringLiteral("TOPMARGIN")), QStringLiteral("5"));
}

TEST_F(PageSetupTest, CommandsWithoutAPrinter) {
  ScriptedMessageBoxes boxes;
  ScriptedPageSetup script;
  script.queue({QStringLiteral("PRT"), {}, {}, 0, false});
  script.queue({QStringLiteral("TXT"), {}, {}, 0, false});  // save dialog cancelled
  script.queue({QStringLiteral("TXT"), root() + QStringLiteral("/list.txt"), QStringLiteral("현재이하"), 3, true});
  // Set before the first Setup, so it holds for all four rounds, but only the last one asks for a
  // preview.
  prt.NoPreview = true;
  script.queue({QStringLiteral("SCR"), {}, {}, 0, false});  // disabled: nothing happens

  // Without a printer, PRT shows a message and ends in EXIT.
  prt.Setup(QStringLiteral("K"));
  EXPECT_EQ(prt.Target, QStringLiteral("EXIT"));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message,
            QStringLiteral("현재 설치되어있는 프린터가 없으므로 프린터로의 인쇄는 불가능합니다"));
  // A text target without a file name gives LOOP, not EXIT, so a caller can tell it from a
  // cancelled dialog.
  prt.Setup(QStringLiteral("K"));
  EXPECT_EQ(prt.Target, QStringLiteral("LOOP"));
  prt.Setup(QStringLiteral("K"));
  EXPECT_EQ(prt.Target, QStringLiteral("TXT"));
  EXPECT_EQ(prt.TextFileName, root() + QStringLiteral("/list.txt"));
  EXPECT_EQ(prt.Scope, QStringLiteral("현재이하"));
  EXPECT_EQ(prt.Copies, 3);
  EXPECT_EQ(prt.LoopMenu, QStringLiteral("Y"));
  prt.Setup(QStringLiteral("K"));
  EXPECT_EQ(prt.Target, QString());  // closed by the window, no target
  EXPECT_EQ(script.shown().size(), 4);

  TFormPrtPageSetUp dialog(QStringLiteral("K"), PageSetupRequest{});
  dialog.prepare();
  dialog.pressPrinterSetup();
  // The first box came from the PRT round, so neither the cancelled save nor the disabled preview
  // showed one.
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(boxes.shown()[1].message.endsWith(
      QStringLiteral("\r미리보기 기능은 가능하므로 출력상태를 확인하려면 미리보기를 하세요")));
}

TEST_F(PageSetupTest, StoredPrinterIsFoundByNameAndAutoPrintPressesPrint) {
  const QString pdf = root() + QStringLiteral("/out.pdf");
  usePdfPrinter(pdf);
  writeFile(home() + QStringLiteral("LOG/SLPRINT.INI"),
            QStringLiteral("[K]\r\nPRINTERINDEX=7\r\nPRINTERNAME=PDF\r\nORIENTATIONS=2\r\n"));
  // Index 7 in the stored section fits no printer here; the name PDF decides, and the index is
  // written back as 0.
  prt.AutoPrint = true;
  prt.Setup(QStringLiteral("K"));  // the real window; its timer presses F5
  // Called ahead of the checks because a failed ASSERT returns at once and would skip it further
  // down.
  usePdfPrinter(QString());
  EXPECT_EQ(prt.Target, QStringLiteral("PRT"));
  EXPECT_EQ(prt.PrinterName, QStringLiteral("PDF"));
  ASSERT_NE(prt.Printer, nullptr);
  EXPECT_GT(prt.PageWidthPx, prt.PageHeightPx);  // landscape
  EXPECT_EQ(ini(QStringLiteral("K"), QStringLiteral("PRINTERINDEX")), QStringLiteral("0"));
}

TEST_F(PageSetupTest, TemplateButtonOpensTheCp949Editor) {
  const QString file = home() + QStringLiteral("sys/SLPRT#04.TXT");
  writeFile(file, QStringLiteral(".TITLE\r\n성명  .NAME\r\n"));
  ScriptedPageSetup script;
  script.queue({QStringLiteral("EDIT"), {}, {}, 0, false});
  // The key names the template: SLPRT#04 leads to sys/SLPRT#04.TXT. Setup returns EXIT while the
  // editor stays open as a window of its own.
  prt.Setup(QStringLiteral("SLPRT#04"));
  EXPECT_EQ(prt.Target, QStringLiteral("EXIT"));

  TemplateEditor* editor = nullptr;
  // Setup hands back no pointer to the editor, so it is looked up among the top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<TemplateEditor*>(w))
      editor = e;
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->editor()->toPlainText(), QStringLiteral(".TITLE\n성명  .NAME\n"));
  editor->editor()->setPlainText(QStringLiteral(".TITLE\n주소  .ADDR\n"));
  // The editor works with plain line feeds; saving restores CRLF and encodes as CP949.
  ASSERT_TRUE(editor->save());
  EXPECT_EQ(bytesOf(file), cp949::encode(QStringLiteral(".TITLE\r\n주소  .ADDR\r\n")));

  ScriptedMessageBoxes boxes;
  // This character has no CP949 form. Saving must report it and leave the file as the previous
  // save wrote it, not store a partial text.
  editor->editor()->setPlainText(QStringLiteral("😀"));
  EXPECT_FALSE(editor->save());
  EXPECT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(bytesOf(file), cp949::encode(QStringLiteral(".TITLE\r\n주소  .ADDR\r\n")));
  delete editor;
}

}  // namespace
