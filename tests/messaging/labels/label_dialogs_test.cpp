// The label dialog, its page setup and sender dialogs, offscreen; sheets
// printed to PDF and read back with pdftotext -bbox.
#include "messaging/labels/label_dialog.h"
#include "messaging/labels/label_dialog_handover.h"
#include "messaging/labels/label_page_setup.h"
#include "messaging/labels/label_row_reader.h"
#include "messaging/labels/label_sample_view.h"
#include "messaging/labels/label_sender_dialog.h"

#include "tests/messaging/labels/label_fixture.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"

#include "foundation/edit/masked_edit.h"
#include "platform/print/printer.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <cmath>

namespace {

// Drives the label dialog, its page setup and its sender dialog by key presses, signals and direct
// calls, then checks what they leave in the settings file, the table and a PDF. The fixture turns
// the printer into a PDF under the test folder. A print command opens the page setup while it
// runs, so its answer is registered before the command is given. Printed sheets are checked by
// computing the expected positions with the label geometry functions and finding the same words in
// the PDF, so those checks prove that print and geometry agree, not that the geometry is right.
class LabelDialogTest : public LabelTableTest {
 protected:
  // The base set-up comes first because pdf() is built on root(), which belongs to the base
  // fixture.
  void SetUp() override {
    LabelTableTest::SetUp();
    usePdfPrinter(pdf());
  }
  // The printer choice is made through a free function and would outlive this object, so it is
  // taken back here, in the reverse order of SetUp.
  void TearDown() override {
    usePdfPrinter(QString());
    LabelTableTest::TearDown();
  }
  QString pdf() const { return root() + QStringLiteral("/labels.pdf"); }
  // The file is decoded from code page 949 before comparing, since the expected Korean text is
  // held as Unicode.
  QString settingsText() const { return cp949::decode(bytesOf(home() + QStringLiteral("LOG/SLDM.INI"))); }

  // Answers the label page setup that the next print opens with "인쇄시작[F5]".
  static void startPrintingWhenAsked(QWidget* skip) {
    // Call this before the print command, which does not return until the page setup is answered.
    // The cast holds only if the next dialog is the page setup, so skip names the label dialog
    // that is already open.
    onNextDialog([](QDialog& d) { static_cast<TFormSLDMPageSetUp&>(d).pressPrint(); }, skip);
  }
};

TEST_F(LabelDialogTest, OpensOnTheStoredPaperAndKeepsEveryPaperVisited) {
  addRows(1);
  writeFile(home() + QStringLiteral("LOG/SLDM.INI"), QStringLiteral("[SET]\r\nPAPERNO=30\r\n"));
  {
    // The inner block ends the dialog's life before the file is read below, so whatever closing it
    // writes is already on disk.
    TFormSLDM dialog(request());
    dialog.show();
    EXPECT_EQ(dialog.paperNo(), 1);  // 30 is no paper
    EXPECT_EQ(dialog.paperList()->currentText(), QStringLiteral(" 1. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )"));
    // Options without their fields stay off; a sheet carries no sender.
    EXPECT_TRUE(dialog.option("SEQOK")->isEnabled());
    for (const char* key : {"DAMDANGOK", "INFOOK", "CHANINFOOK", "REVEOK", "COMPOK", "SENDOK"})
      EXPECT_FALSE(dialog.option(key)->isEnabled()) << key;
    EXPECT_FALSE(dialog.edit("PCOLMARGIN")->isEnabled());
    EXPECT_FALSE(dialog.sample()->line(4)->isVisibleTo(&dialog));

    // These two edits belong to paper 1 and are followed by a change of paper without a save.
    // Reading them back from the file at the end proves that leaving a paper keeps its values.
    dialog.edit("TOPMARGIN")->setText(QStringLiteral("7"));
    dialog.option("SEQOK")->setChecked(true);
    // The list counts from 0 and papers from 1, so index 11 is paper 12. The top margin then reads
    // 0, not 7, because the fields now show the new paper's own values.
    dialog.paperList()->setCurrentIndex(11);  // strip 2 x 1: sender and strip gap
    EXPECT_EQ(dialog.paperNo(), 12);
    EXPECT_EQ(dialog.edit("TOPMARGIN")->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog.edit("PCOLMARGIN")->isEnabled());
    EXPECT_TRUE(dialog.option("SENDOK")->isEnabled());
    EXPECT_TRUE(dialog.sample()->line(4)->isVisibleTo(&dialog));
    dialog.edit("PCOLMARGIN")->setText(QStringLiteral("abc"));  // not a number: 0
    dialog.edit("COLMARGIN")->setText(QStringLiteral("5"));

    // A right click on the postcode line picks its font.
    onNextDialog([](QDialog& d) {
      d.findChild<QSpinBox*>(QStringLiteral("SizeSpin"))->setValue(16);
      d.accept();
    });
    // The signal runs its handler before emit returns, so the font dialog has been answered with
    // size 16 by the time the next line looks at the paper.
    emit dialog.sample()->line(3)->customContextMenuRequested({});
    EXPECT_EQ(dialog.currentPaper().T[3].size, QStringLiteral("16"));
    dialog.reject();  // "완료[Esc]"
  }
  // The list read from the file counts from 0: papers[0] is paper 1 and papers[11] is paper 12,
  // the two edited above.
  const QList<TPaperData> papers = readPapers();
  EXPECT_EQ(papers[0].TOPMARGIN, QStringLiteral("7"));
  EXPECT_EQ(papers[0].SEQOK, QStringLiteral("Y"));
  EXPECT_EQ(papers[11].COLMARGIN, QStringLiteral("5"));
  EXPECT_EQ(papers[11].PCOLMARGIN, QStringLiteral("0"));
  EXPECT_EQ(papers[11].T[3].size, QStringLiteral("16"));
  EXPECT_EQ(readPaperNo(), 12);
  const QString text = settingsText();
  for (const TPaperData& paper : builtInPapers())  // every paper written, visited or not
    EXPECT_TRUE(text.contains(QStringLiteral("[%1]\r\n").arg(paper.Code))) << paper.Code.toStdString();
}

TEST_F(LabelDialogTest, F9WithoutMarkedRowsPrintsNothingAndSaysSo) {
  // Row 2 does carry a mark, but \"0001\" is not the \"0412\" asked for below. The test thus
  // covers a mark filter that matches nothing, not just a table without marks.
  addRows(5, [](int n, AddressRow& row) { row.mark = n == 2 ? QStringLiteral("0001") : QString(); });
  table.setFilter(QStringLiteral("CODE <> \"0004\""));
  table.go(3);
  // Stands before the key press so that the message is recorded and can be compared by text.
  ScriptedMessageBoxes boxes;
  TFormSLDM dialog(request(false, QStringLiteral("0412")));
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_F9);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, TFormSLDM::noMarkedRowsMessage());
  EXPECT_FALSE(dialog.printed());
  EXPECT_TRUE(dialog.isVisible());  // no page setup was asked for, the dialog stays
  EXPECT_FALSE(QFileInfo::exists(pdf()));
  // The search for marked rows narrows the filter and moves the cursor; both must be back even
  // though nothing was printed.
  EXPECT_EQ(table.filter(), QStringLiteral("CODE <> \"0004\""));
  EXPECT_EQ(table.recNo(), 3);

  // F7 on a row the user excluded: the same, with its own message.
  table.go(2);
  // The choice is changed after the dialog was built, so the F7 command has to read the row when
  // it is pressed. A choice of \"0\" yields no address and therefore no label.
  table.setText(u"SLM39", QStringLiteral("0"));
  table.commit();
  QTest::keyClick(&dialog, Qt::Key_F7);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].message, TFormSLDM::noLabelsMessage());
  EXPECT_FALSE(QFileInfo::exists(pdf()));
}

// A word of pdftotext -bbox: its text and top-left corner in points.
struct Word {
  QString text;
  double x, y;
  // Counts from 1, since wordsOf raises its counter at a page tag before it meets that page's
  // words.
  int page;
};

QList<Word> wordsOf(const QString& pdf) {
  // The last argument \"-\" sends the result to standard output, so no file has to be read or
  // removed.
  const QString html = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  QList<Word> words;
  int page = 0;
  // One pattern matches both page tags and words, so the matches come in document order and each
  // word falls under the page tag before it. Groups 1 to 3 are left edge, top edge and text; the
  // right and bottom edges are matched but not kept.
  static const QRegularExpression kPattern(
      QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  for (auto match = kPattern.globalMatch(html); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    if (m.captured(0) == u"<page ") {
      ++page;
      continue;
    }
    words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble(), page});
  }
  return words;
}

// Where the printer's pixel (0, 0) lies on the PDF page, in points: the
// corner of the printable area of a portrait A4 page.
QPointF printableCorner() {
  // The corner comes from a fresh QPrinter, not from the printer under test, so the comparison
  // relies on both having the same page margins.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  return printer.pageLayout().paintRectPoints().topLeft();
}

// Checks that every line of every label stands where the geometry puts it:
// the line's first word within a point and a half of the computed corner
// (the glyphs' own top lies a little below the text cell's top).
void expectLinesAt(const QList<Word>& words, const QList<QList<PlacedText>>& pages, const LabelPage& page) {
  const QPointF corner = printableCorner();
  // A point is 1/72 inch, so at 600 dots per inch 600 pixels become 72 points. The vertical
  // resolution serves for x as well, which assumes equal resolution on both axes.
  const double scale = 72.0 / page.dpiY;
  int checked = 0;
  for (int p = 0; p < pages.size(); ++p)
    for (const PlacedText& line : pages[p]) {
      if (line.text.trimmed().isEmpty()) continue;  // blanks leave no word
      // pdftotext splits a line at its blanks, so only the first word can be looked up: \"1 2 3 -
      // 4 5 6\" is sought as \"1\". Leading blanks are skipped.
      const QString first = line.text.section(u' ', 0, 0, QString::SectionSkipEmpty);
      const double x = corner.x() + line.x * scale, y = corner.y() + line.y * scale;
      // The same first word stands on many labels, so the nearest one counts. The huge start value
      // makes a word that is missing altogether fail like one that is misplaced.
      double nearest = 1e9;
      for (const Word& w : words)
        if (w.page == p + 1 && w.text == first) nearest = std::min(nearest, std::hypot(w.x - x, w.y - y));
      EXPECT_LT(nearest, 1.5) << "page " << p + 1 << ": " << line.text.toStdString() << " at " << x << ", " << y;
      ++checked;
    }
  // Without this, an empty list of expected lines would pass with nothing compared.
  EXPECT_GT(checked, 0);
}

TEST_F(LabelDialogTest, SheetOfPaper1OnThePrinter) {
  addRows(12, [](int n, AddressRow& row) {
    // The walk starts at row 2, so rows 2 to 12 are eleven, and leaving out row 5 gives exactly
    // the ten cells of a 2 x 5 sheet.
    if (n == 5) row.choice = QStringLiteral("0");
  });
  table.go(2);
  TFormSLDM dialog(request());
  dialog.show();
  startPrintingWhenAsked(&dialog);
  QTest::keyClick(&dialog, Qt::Key_F8);
  ASSERT_TRUE(dialog.printed());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(table.recNo(), 2);

  // Rows 2 to 12 but 5: ten labels, one full sheet.
  const TPaperData paper = builtInPapers()[0];
  // The expected places are computed from the measures of the printer in use, so the test does not
  // depend on one resolution.
  Printer probe;
  const LabelPage page = measureLabelPage(probe.pageWidthPx(), probe.pageHeightPx(), probe.dpiX(), probe.dpiY());
  const LabelGeometry geometry = computeLabelGeometry(paper, page);
  QList<PlacedText> expected;
  const LabelRowReader reader(request());
  int cell = 0;
  // Repeats the dialog's walk by hand. Row 5 gives an empty list of labels, so cell does not
  // advance and row 6 takes the cell after row 4, with no gap on the sheet.
  for (table.go(2); !table.eof(); table.skip())
    for (const LabelLines& label : labelsOfRow(reader.read(), paper))
      expected += placeCell(geometry, paper, cell++, label, {});
  ASSERT_EQ(cell, 10);
  const QList<Word> words = wordsOf(pdf());
  EXPECT_EQ(words.last().page, 1);
  expectLinesAt(words, {expected}, page);
  EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const Word& w) { return w.text == u"성명05"; }), 0);

  // The page as a picture: labels in both columns, top to bottom.
  const QString png = root() + QStringLiteral("/sheet");
  // With -singlefile pdftoppm adds no page number to the name, only the extension, which is why
  // the picture is found under png plus \".png\".
  programOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                             QStringLiteral("-singlefile"), pdf(), png});
  const QImage image(png + QStringLiteral(".png"));
  ASSERT_FALSE(image.isNull());
  // Counts the pixels darker than middle grey. QRect's bottom() and right() are the last pixels
  // inside the area, hence the <= in both loops.
  const auto darkIn = [&](QRect area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
  };
  const int w = image.width(), h = image.height();
  // Each cell must hold some ink. Multiplying before dividing spreads the remainder: in a picture
  // 702 pixels high the last row starts at 4 * 702 / 5 = 561 and ends at 700, still inside the
  // picture.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 2; ++c)
      EXPECT_GT(darkIn(QRect(c * w / 2, r * h / 5, w / 2, h / 5)), 50) << "cell " << r << ", " << c;
  // Copies for looking at are kept only when this variable is set. QFile::copy does not replace an
  // existing file, so older samples have to be removed first.
  const QString keep = qEnvironmentVariable("PLACEON_PRINT_SAMPLE_DIR");
  if (!keep.isEmpty()) {
    QFile::copy(pdf(), keep + QStringLiteral("/labels_paper1.pdf"));
    QFile::copy(png + QStringLiteral(".png"), keep + QStringLiteral("/labels_paper1.png"));
  }
}

TEST_F(LabelDialogTest, EnvelopeOfPaper14WithTheSenderBlock) {
  addRows(3);
  writeLabelSender({QStringLiteral("서울시 종로구 종로 1"), QStringLiteral("교보빌딩 12층"), QStringLiteral("펠노르직업소개소"),
                    QStringLiteral("03154"), QStringLiteral("02-123-4567")});
  // The text already in the file is put in front of the new sections, so the sender written just
  // above is kept. The dialog is built afterwards because it must find all of this stored.
  writeFile(home() + QStringLiteral("LOG/SLDM.INI"),
            cp949::decode(bytesOf(home() + QStringLiteral("LOG/SLDM.INI"))) +
                QStringLiteral("[SET]\r\nPAPERNO=14\r\n[FRE]\r\nSENDOK=Y\r\nTOPMARGIN=20\r\nLEFTMARGIN=15\r\n"
                               "CROWMARGIN=1\r\nNAMECOLMARGIN=60\r\nPOSTCOLMARGIN=20\r\n"));
  table.go(2);
  TFormSLDM dialog(request(true));
  dialog.show();
  ASSERT_EQ(dialog.paperNo(), 14);
  startPrintingWhenAsked(&dialog);
  dialog.PrintCurrent();
  ASSERT_TRUE(dialog.printed());

  // Taken from the dialog and not from builtInPapers(), so that the expected places use the
  // margins stored above.
  const TPaperData paper = dialog.currentPaper();
  Printer probe;
  const LabelPage page = measureLabelPage(probe.pageWidthPx(), probe.pageHeightPx(), probe.dpiX(), probe.dpiY());
  const LabelRowReader reader(request(true));
  const QList<LabelLines> labels = labelsOfRow(reader.read(), paper);
  // The request names two addresses, but the rows carry the choice \"1\", which selects only the
  // first, so one label comes out.
  ASSERT_EQ(labels.size(), 1);
  const QList<PlacedText> expected =
      placeCell(computeLabelGeometry(paper, page), paper, 0, labels[0], senderLines(readLabelSender(), paper));
  // The request names no company field, so the receiver's third line is a lone blank. It still
  // counts as a placed line here, while expectLinesAt passes over it.
  ASSERT_EQ(expected.size(), 9);  // four sender lines, five receiver lines
  const QList<Word> words = wordsOf(pdf());
  expectLinesAt(words, {expected}, page);
  EXPECT_EQ(words.last().page, 1);
  const QString keep = qEnvironmentVariable("PLACEON_PRINT_SAMPLE_DIR");
  if (!keep.isEmpty()) QFile::copy(pdf(), keep + QStringLiteral("/labels_paper14.pdf"));
}

// The registers' road: the hand-over shows the dialog, F9 prints the marked
// rows within the register's filter, and the register's table is back on
// its filter and row.
TEST_F(LabelDialogTest, HandOverPrintsTheMarkedRowsAndGivesTheTableBack) {
  addRows(30, [](int n, AddressRow& row) {
    if (n % 3 == 0) row.mark = QStringLiteral("0412");
  });
  // Codes are padded to four digits, so comparing them as text agrees with their numeric order. Of
  // the marked rows 3, 6 ... 30 the filter leaves 12 to 30, seven labels.
  table.setFilter(QStringLiteral("CODE >= \"0010\""));
  table.go(17);
  QWidget owner;
  LabelDialogHandover handover(&owner);
  // Two answers are nested: this one runs when the label dialog appears, and it registers the
  // answer to the page setup before PrintMarked opens that second dialog.
  onNextDialog([](QDialog& d) {
    auto& labels = static_cast<TFormSLDM&>(d);
    startPrintingWhenAsked(&labels);
    labels.PrintMarked();
  });
  EXPECT_TRUE(handover.PrintLabels(request()));
  EXPECT_EQ(table.filter(), QStringLiteral("CODE >= \"0010\""));
  EXPECT_EQ(table.recNo(), 17);
  QStringList names;
  for (const Word& w : wordsOf(pdf()))
    if (w.text.startsWith(QStringLiteral("성명"))) names << w.text;
  EXPECT_EQ(names, QStringList({"성명12", "성명15", "성명18", "성명21", "성명24", "성명27", "성명30"}));
}

TEST_F(LabelDialogTest, PageSetupFallsBackFromAPrinterThatIsGone) {
  // Three printers have the indexes 0 to 2, so the stored index 7 names none of them.
  usePdfPrinter(pdf(), {QStringLiteral("사무실"), QStringLiteral("창고"), QStringLiteral("라벨")});
  writeFile(home() + QStringLiteral("LOG/SLDM.INI"), QStringLiteral("[DMPRINT]\r\nORIENTATIONS=1\r\nPRINTERINDEX=7\r\n"));
  {
    TFormSLDMPageSetUp setup;
    setup.show();
    EXPECT_EQ(setup.printerNameEdit()->text(), QStringLiteral("사무실"));  // the default printer
    // The index stays -1, meaning no chosen printer, although the name field shows the default
    // one.
    EXPECT_EQ(setup.choice().PrinterIndex, -1);
    EXPECT_EQ(setup.millimetreEdit(Qt::Vertical)->text().toInt(), setup.page().heightMm);
    EXPECT_GT(setup.page().heightMm, setup.page().widthMm);
    // The page is measured again at once, so width and height change places before the dialog is
    // closed.
    setup.landscapeBox()->click();
    EXPECT_GT(setup.page().widthMm, setup.page().heightMm);
    QTest::keyClick(&setup, Qt::Key_Escape);  // cancelled, yet the choice is kept
    EXPECT_EQ(setup.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(settingsText().contains(QStringLiteral("ORIENTATIONS=0\r\nPRINTERINDEX=-1\r\nPRINTERNAME=\r\n")))
      << settingsText().toStdString();

  // A printer kept by name is found where the list now puts it.
  writeFile(home() + QStringLiteral("LOG/SLDM.INI"),
            QStringLiteral("[DMPRINT]\r\nORIENTATIONS=1\r\nPRINTERINDEX=0\r\nPRINTERNAME=라벨\r\n"));
  TFormSLDMPageSetUp setup;
  setup.show();
  EXPECT_EQ(setup.printerNameEdit()->text(), QStringLiteral("라벨"));
  QTest::keyClick(&setup, Qt::Key_F5);
  EXPECT_EQ(setup.result(), QDialog::Accepted);
  EXPECT_TRUE(settingsText().contains(QStringLiteral("PRINTERINDEX=2\r\nPRINTERNAME=라벨\r\n")));
  // Accepting also switches the program's printer, not just the stored choice.
  EXPECT_EQ(systemPrinter().name(), QStringLiteral("라벨"));
}

// The resolution's box shows the printer's dots per inch; the page's pixels
// stand with its other measures under the page size.
TEST_F(LabelDialogTest, PageSetupShowsDotsPerInchAsResolutionAndPixelsAsPageSize) {
  TFormSLDMPageSetUp setup;
  setup.show();
  // Looks only at the direct parent. An edit placed elsewhere gives an empty title, and the
  // comparison below fails.
  const auto boxOf = [](const QWidget* edit) {
    const auto* box = qobject_cast<const QGroupBox*>(edit->parentWidget());
    return box ? box->title() : QString();
  };
  const struct {
    Qt::Orientation axis;
    int dpi;
    int pixels;
  } axes[] = {{Qt::Vertical, setup.page().dpiY, setup.page().heightPx},
              {Qt::Horizontal, setup.page().dpiX, setup.page().widthPx}};
  // Value and box title are checked together, so exchanging the two kinds of field or the two
  // axes' boxes shows up.
  for (const auto& axis : axes) {
    EXPECT_EQ(setup.dpiEdit(axis.axis)->text(), QString::number(axis.dpi));
    EXPECT_EQ(boxOf(setup.dpiEdit(axis.axis)), QStringLiteral("프린트 해상도(DPI)"));
    EXPECT_EQ(setup.pixelEdit(axis.axis)->text(), QString::number(axis.pixels));
    EXPECT_EQ(boxOf(setup.pixelEdit(axis.axis)), QStringLiteral("용지크기"));
  }
  // A portrait A4 page is about 11.7 inches high, so its pixel count exceeds ten times the
  // resolution.
  EXPECT_GT(setup.page().heightPx, 10 * setup.page().dpiY);  // pixels of a page, not dots per inch
}

TEST_F(LabelDialogTest, SenderDialogWritesOnlyWhenSaved) {
  {
    TFormSLDMSet sender;
    sender.show();
    EXPECT_EQ(sender.edit(0)->text(), QStringLiteral("_"));
    EXPECT_EQ(sender.edit(4)->text(), QStringLiteral("02-xxx-xxxx"));
    sender.edit(0)->setText(QStringLiteral("서울시 중구"));
    // Escape after an edit must leave the stored sender alone; the read after this block still
    // finds the default \"_\".
    QTest::keyClick(&sender, Qt::Key_Escape);
  }
  EXPECT_EQ(readLabelSender().UserAddr1, QStringLiteral("_"));
  TFormSLDMSet sender;
  sender.show();
  sender.edit(0)->setText(QStringLiteral("서울시 중구"));
  sender.edit(3)->setText(QStringLiteral("04524"));
  QTest::keyClick(&sender, Qt::Key_F12);
  EXPECT_EQ(sender.result(), QDialog::Accepted);
  const LabelSender back = readLabelSender();
  EXPECT_EQ(back.UserAddr1, QStringLiteral("서울시 중구"));
  EXPECT_EQ(back.UserCall, QStringLiteral("04524"));
  // A field left untouched is saved with the default it showed.
  EXPECT_EQ(back.UserAddr2, QStringLiteral("_"));
}

}  // namespace
