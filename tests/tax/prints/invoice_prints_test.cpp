// The tax-invoice prints: the official layout's labels and pages (to PDF),
// its preview, the four pre-printed forms against golden files, and the
// book's F7 choosing between them.
#include "foundation/print/page_setup_dialog.h"
#include "platform/failure.h"
#include "platform/print/printer.h"
#include "tax/invoices/tax_book_receivers.h"
#include "tax/prints/form_sheet.h"
#include "tax/prints/invoice_page.h"
#include "tax/prints/official_invoice_form.h"
#include "tax/prints/official_invoice_print.h"
#include "tax/prints/official_invoice_texts.h"
#include "tax/prints/preprinted_invoice_print.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/sent_under.h"
#include "tax/etax/etax_requests.h"
#include "tax/etax/etax_settings.h"
#include "tax/etax/supplier_sent.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"
#include "tests/tax/prints/tax_print_fixture.h"

#include <QMap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWidget>

namespace {

class InvoicePrintTest : public TaxPrintTest {
 protected:
  static TSGSet invoiceSettings(const char* form) {
    TSGSet set = supplier("1");
    set.SGS_SFORM = QString::fromLatin1(form);
    set.SGS_FRNOJONG = QStringLiteral("0001");
    set.SGS_DETOK = QStringLiteral("Y");
    set.SGS_SSPCOK = QStringLiteral("N");
    set.SGS_SLINEOK = QStringLiteral("Y");
    set.SGS_SLINE = QStringLiteral("입금계좌 국민 123-45");
    return set;
  }

  void openTables() {
    xOpenSLTAX(dataFolder(), headers, false, false);
    xOpenSLTAXB(dataFolder(), lines, false, false);
    headers.setOrder(headers.orderOf(u"SLTAX01"));
  }

  // The official layout's labels of document number, by name.
  QMap<QString, QString> labels(const QString& number, const TSGSet& settings) {
    EXPECT_TRUE(headers.seek(number)) << number.toStdString();
    QMap<QString, QString> byName;
    for (const FormText& text : officialInvoiceTexts(readInvoicePage(headers, lines, settings), settings))
      byName.insert(text.name, text.text);
    return byName;
  }

  // Document number printed on a pre-printed form to a text file.
  QByteArray printedOnForm(const QString& number, const TSGSet& settings) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = QStringLiteral("현재위치");
    job.linesPerPage = 100;
    job.textFileName = root() + QStringLiteral("/invoice.txt");
    QFile::remove(job.textFileName);
    jobs.queue(job);
    EXPECT_TRUE(headers.seek(number));
    TSLPrt3S print;
    print.Headers = &headers;
    print.Lines = &lines;
    print.Settings = settings;
    useSupplier(settings);
    print.Print(QStringLiteral("세금계산서 인쇄"));
    return bytesOf(job.textFileName);
  }

  // The invoice headers stands on printed on the official form to the PDF
  // file name in the test's folder; the file's path.
  QString printedOfficial(const QString& name, const TSGSet& settings) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = root() + u'/' + name;
    printer.setOutputFileName(pdf);
    TFormSLPrt3SQuick form;
    form.Headers = &headers;
    form.Lines = &lines;
    form.Settings = settings;
    useSupplier(settings);
    EXPECT_EQ(form.Print(printer), 1);
    return pdf;
  }

  QString pdfText(const QString& pdf) {
    return programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  }

  dbf::Table headers, lines;
};

// Each case: a document, the settings that differ, and labels with the
// texts they must show.
TEST_F(InvoicePrintTest, TheOfficialLabelsFollowTheInvoiceAndTheSettings) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"),
               {{"1", "2024.03.05", QStringLiteral("복사용지"), 10, 123'450, 1'234'500, 123'450}});
  addStatement(QStringLiteral("1000-00002"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.06"), plainLines(6));
  addStatement(QStringLiteral("1000-00003"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.07"),
               {{"1", "2024.03.01", QStringLiteral("토너"), 1, 1000, 1000, 100},
                {"3", "2024.03.02", QStringLiteral("면세품"), 2, 1000, 2000, 0},
                {"4", "2024.03.03", QStringLiteral("배송"), 1, 3000, 3000, 300}});
  addStatement(QStringLiteral("1000-00004"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.08"), {{"1", "2024.03.08", QStringLiteral("무상교체"), 1, 0, 0, 0}});
  addStatement(QStringLiteral("1000-00005"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.09"),
               {{"1", "2024.03.09", QStringLiteral("나사"), 1'234'567, 1, 1'234'567, 123'457},
                {"2", "2024.03.09", QStringLiteral("볼트"), 99'999'999, 0, 0, 0}});
  openTables();

  using Labels = QList<std::pair<const char*, QString>>;
  const QString none;
  const struct Case {
    const char* what;
    const char* number;
    std::function<void(TSGSet&)> change;
    Labels expected;
  } cases[] = {
      {"supply and VAT over their cells", "1000-00001", {},
       {{"CntGong", "3"}, {"Gong01", none}, {"Gong03", none}, {"Gong04", "1"}, {"Gong05", "2"}, {"Gong08", "5"},
        {"Gong10", "0"}, {"Saes02", none}, {"Saes04", none}, {"Saes05", "1"}, {"Saes09", "5"}, {"Saes10", "0"},
        {"SumTotal", "1,357,950"}, {"Doc01", "1000-00001"}, {"Doc12", "2 1 1 - 8 6 - 1 2 3 4 5"},
        {"Tax02Y", "2024"}, {"Tax02M", "03"}, {"Tax02D", "05"}, {"Tax21", "청구"}, {"Pum01", "복사용지"},
        {"Eas01", "10"}, {"Dan01", "123,450"}, {"Gon01", "1,234,500"}, {"Sae01", "123,450"},
        {"SLine", "입금계좌 국민 123-45"}, {"Doc071", "도소매업과 서비스업"}, {"Doc072", none}}},
      {"six lines: four rows, the document's totals", "1000-00002", {},
       {{"Pum04", "품목4"}, {"Gon04", "4,000"}, {"SumTotal", "23,100"}, {"CntGong", "5"}, {"Gong06", "2"},
        {"Gong07", "1"}, {"Gong08", "0"}}},
      {"summary of three lines", "1000-00003", [](TSGSet& s) { s.SGS_DETOK = QStringLiteral("N"); },
       {{"Mon01", "03"}, {"Day01", "07"}, {"Pum01", "토너 외2건"}, {"Eas01", none}, {"Dan01", none},
        {"Gon01", "6,000"}, {"Sae01", "400"}, {"Pum02", none}, {"SumTotal", "6,400"}}},
      {"codes with gaps, the end marker, zero VAT hidden", "1000-00003",
       [](TSGSet& s) {
         s.SGS_SSPCOK = QStringLiteral("Y");
         s.SGS_ZEROBUGA = QStringLiteral("Y");
       },
       {{"Pum02", "면세품"}, {"Gon02", none}, {"Sae02", none}, {"Gon03", "3,000"}, {"Mon04", none},
        {"Pum04", kInvoiceEndMarker}, {"SumTotal", "6,400"}}},
      {"grand total 0 under SGS_ZEROBUGA, no serial under SGS_SEQOK", "1000-00004",
       [](TSGSet& s) {
         s.SGS_ZEROBUGA = QStringLiteral("Y");
         s.SGS_SEQOK = QStringLiteral("Y");
       },
       {{"CntGong", none}, {"Gong10", none}, {"Saes10", none}, {"SumTotal", none}, {"Doc01", none},
        {"Gon01", none}}},
      {"no VAT digits without SGS_BUGAOK", "1000-00001", [](TSGSet& s) { s.SGS_BUGAOK = QStringLiteral("N"); },
       {{"Saes10", none}, {"Sae01", none}, {"Gong10", "0"}}},
      {"quantities keep every digit", "1000-00005", {},
       {{"Eas01", "1,234,567"}, {"Eas02", "99,999,999"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSGSet settings = invoiceSettings("5");
    if (c.change) c.change(settings);
    const QMap<QString, QString> shown = labels(QString::fromLatin1(c.number), settings);
    for (const auto& [name, text] : c.expected)
      EXPECT_EQ(shown.value(QString::fromLatin1(name)), text) << name;
  }
}

// A registration number box left blank (its hyphens only) prints nothing,
// and the supplier's whole sub-business number fits its box on one line.
TEST_F(InvoicePrintTest, RegistrationNumbersPrintWholeOrNotAtAll) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("   -  -     "), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(1));
  {
    dbf::Table table;
    table.setTableName(dataPath("SLTAX.DBF"));
    table.open();
    table.goTop();
    table.lockRecord();
    table.setText(u"SLTAX34", u"   -  -     ");
    table.commit();
    table.unlockRecord();
  }
  openTables();
  TSGSet settings = invoiceSettings("5");
  settings.SGS_FRNOJONG = QStringLiteral("100-00-00001");
  const QMap<QString, QString> shown = labels(QStringLiteral("1000-00001"), settings);
  EXPECT_EQ(shown.value(QStringLiteral("DOC34")), QString());
  EXPECT_EQ(shown.value(QStringLiteral("Doc12")).trimmed(), QString());
  EXPECT_EQ(shown.value(QStringLiteral("FrNoJong")), QStringLiteral("100-00-00001"));

  const QString text = pdfText(printedOfficial(QStringLiteral("numbers.pdf"), settings));
  EXPECT_EQ(text.count(QStringLiteral("100-00-00001")), 2) << text.toStdString();
  EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("-\\s+-")))) << text.toStdString();
}

// Both copies carry every data label under its copy's prefix, and the item
// rows are found by prefix and row number.
TEST_F(InvoicePrintTest, BothCopiesOfTheFormCarryTheDataLabels) {
  const FormSheet form = officialInvoiceForm();
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(1));
  openTables();
  for (const auto& [name, text] : labels(QStringLiteral("1000-00001"), invoiceSettings("5")).asKeyValueRange()) {
    EXPECT_NE(form.find(kBuyerCopyPrefix + name), nullptr) << name.toStdString();
    EXPECT_NE(form.find(kSupplierCopyPrefix + name), nullptr) << name.toStdString();
  }
  for (const char* prefix : {"QRLabelMon", "QRLabel_Sae"})
    for (int row = 1; row <= 4; ++row) EXPECT_NE(form.find(numberedLabel(QString::fromLatin1(prefix), row)), nullptr);
  EXPECT_EQ(form.find(QStringLiteral("QRLabelMon05")), nullptr);
  const FormSheet::Label* lower = form.find(QStringLiteral("QRLabel_Doc01"));
  ASSERT_NE(lower, nullptr);
  EXPECT_NEAR(lower->mm.top() - form.find(QStringLiteral("QRLabelDoc01"))->mm.top(), kOfficialLowerCopyMm, 1e-9);
  for (const FormSheet::Label& label : form.labels()) {
    EXPECT_LE(label.mm.right(), kOfficialBandWidthMm + 1e-9) << label.name.toStdString();
    EXPECT_LE(label.mm.bottom(), kOfficialBandHeightMm) << label.name.toStdString();
  }
}

// Three marked invoices give three pages, in every run; one not marked
// gives its page and leaves the cursor where it was.
TEST_F(InvoicePrintTest, TheOfficialLayoutPrintsOnePagePerInvoice) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"),
               {{"1", "2024.03.05", QStringLiteral("복사용지"), 10, 123'450, 1'234'500, 123'450}});
  addStatement(QStringLiteral("1000-00002"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.06"), plainLines(6));
  addStatement(QStringLiteral("1000-00003"), QStringLiteral("105-81-00001"), QStringLiteral("나래물산"),
               QStringLiteral("2024.03.07"), plainLines(3));
  openTables();
  const auto print = [&](const QString& pdf, bool marked, int count, const TSGSet& settings) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    TFormSLPrt3SQuick form;
    form.Headers = &headers;
    form.Lines = &lines;
    form.Marked = marked;
    form.InvoiceCount = count;
    form.Settings = settings;
    useSupplier(settings);
    return form.Print(printer);
  };

  headers.goBottom();
  const QString all = root() + QStringLiteral("/all.pdf");
  EXPECT_EQ(print(all, true, 3, invoiceSettings("5")), 3);
  const QString text = pdfText(all);
  EXPECT_EQ(text.count(u'\f'), 3);
  for (const char* company : {"한빛상사", "가람테크", "나래물산"})
    EXPECT_EQ(text.count(QString::fromUtf8(company)), 2) << company;
  EXPECT_EQ(text.count(QStringLiteral("1,357,950")), 2) << text.toStdString();
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("1\\s+2\\s+3\\s+4\\s+5\\s+0\\s+0"))), 2);
  EXPECT_EQ(text.count(QStringLiteral("23,100")), 2);  // six lines: the document's total
  EXPECT_FALSE(text.contains(QStringLiteral("품목5")));
  for (const char* caption : {"세금계산서", "공급받는자", "( 청색 )", "( 적색 )", "공급가액", "이 금액을"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
  EXPECT_EQ(print(root() + QStringLiteral("/again.pdf"), true, 3, invoiceSettings("5")), 3);
  EXPECT_EQ(pdfText(root() + QStringLiteral("/again.pdf")), text);

  ASSERT_TRUE(headers.seek(QStringLiteral("1000-00003")));
  const qint64 on = headers.recNo();
  TSGSet summary = invoiceSettings("5");
  summary.SGS_DETOK = QStringLiteral("N");
  const QString one = root() + QStringLiteral("/one.pdf");
  EXPECT_EQ(print(one, false, 1, summary), 1);
  EXPECT_EQ(headers.recNo(), on);
  const QString oneText = pdfText(one);
  EXPECT_EQ(oneText.count(QStringLiteral("외2건")), 2) << oneText.toStdString();
  EXPECT_EQ(oneText.count(u'\f'), 1);
}

// The pre-printed forms on the text target: form 1 with its business lines
// split at 16 bytes in two copies, form 2 in one copy with the whole
// lines, form 3 with the 14-byte name split and a quantity wider than its
// three cells printed whole, form 4 with the buyer's number cell by cell and
// "○" beside the kind of issue. A unit price wider than its cell's mask
// prints whole, ending where the cell ends, and the quantity beside it
// moves left instead of being hidden.
TEST_F(InvoicePrintTest, ThePrePrintedFormsPlaceTheirValues) {
  addStatement(QStringLiteral("1000-00007"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사AB"),
               QStringLiteral("2024.03.05"),
               {{"1", "2024.03.05", QStringLiteral("복사용지"), 1250, 1000, 1'250'000, 125'000},
                {"3", "2024.03.06", QStringLiteral("토너"), 1, 1'500'000'000, 1'500'000'000, 150'000'000}});
  openTables();
  TSGSet settings;
  const struct {
    const char* form;
    const char* golden;
  } cases[] = {{"1", "invoice_form1.txt"}, {"2", "invoice_form2.txt"}, {"3", "invoice_form3.txt"},
               {"4", "invoice_form4.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    settings = invoiceSettings(c.form);
    settings.SGS_FRCOMP = QStringLiteral("우리직업소개소본사AB");  // 20 bytes
    settings.SGS_SSPCOK = QStringLiteral("Y");
    expectGolden(printedOnForm(QStringLiteral("1000-00007"), settings), QString::fromLatin1(c.golden));
  }
  EXPECT_EQ(jobs.keysAsked(), QStringList({QStringLiteral("SLPRT#S2.TXT"), QStringLiteral("SLPRT#S3.TXT"),
                                           QStringLiteral("SLPRT#S4.TXT"), QStringLiteral("SLPRT#S5.TXT")}));
  EXPECT_TRUE(printedOnForm(QStringLiteral("1000-00007"), invoiceSettings("7")).isEmpty());
  EXPECT_EQ(jobs.keysAsked().last(), QString());
}

// Marked invoices print from the first, each on its own page.
TEST_F(InvoicePrintTest, MarkedInvoicesEachStartAPage) {
  for (const char* number : {"1000-00001", "1000-00002", "1000-00003"})
    addStatement(QString::fromLatin1(number), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
                 QStringLiteral("2024.03.05"), plainLines(2));
  openTables();
  headers.goBottom();
  ReportJobChoice job{QStringLiteral("SCR")};
  job.linesPerPage = 100;
  jobs.queue(job);
  TSLPrt3S print;
  print.Headers = &headers;
  print.Lines = &lines;
  print.Marked = true;
  print.Settings = invoiceSettings("4");
  useSupplier(print.Settings);
  print.Print(QStringLiteral("세금계산서 인쇄"));
  ASSERT_EQ(jobs.handed().size(), 1);
  EXPECT_EQ(jobs.handed().first().pageCount, 3);
  const QString text = cp949::decode(jobs.handed().first().bytes);
  EXPECT_EQ(text.count(QStringLiteral("품목2")), 6) << text.toStdString();  // two copies of three invoices
}

// Form 1 on the printer, here a PDF file: one sheet with both copies.
TEST_F(InvoicePrintTest, FormOneGoesToThePrinter) {
  const QString pdf = root() + QStringLiteral("/form1.pdf");
  usePdfPrinter(pdf);
  const auto restore = qScopeGuard([] { usePdfPrinter(QString()); });
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(3));
  openTables();
  jobs.useSystemSetup();
  ScriptedPageSetup setup;
  setup.queue({QStringLiteral("PRT"), {}, QStringLiteral("현재위치"), 0, false});
  headers.goTop();
  TSLPrt3S print;
  print.Headers = &headers;
  print.Lines = &lines;
  print.Settings = invoiceSettings("1");
  useSupplier(print.Settings);
  print.Print(QStringLiteral("세금계산서 인쇄"));
  const QString text = pdfText(pdf);
  EXPECT_EQ(text.count(QStringLiteral("한빛상사")), 2) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("품목3")), 2);
  EXPECT_EQ(text.count(u'\f'), 1);
}

// F7 prints form "5" in the preview, owned by the book, and the other forms
// through the line printer.
TEST_F(InvoicePrintTest, TheBooksPrintChoosesByTheForm) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(2));
  openTables();
  ASSERT_TRUE(headers.seek(QStringLiteral("1000-00001")));
  TaxBookServices services;
  addTaxBookPrintReceivers(services);
  ASSERT_TRUE(services.printInvoices);
  QWidget book;
  book.show();
  TaxPrintRequest request;
  request.headers = &headers;
  request.lines = &lines;
  request.settings = invoiceSettings("5");
  useSupplier(request.settings);

  QString shown;
  QSize size;
  QWidget* parent = nullptr;
  double zoom = 0;
  onNextDialog([&](QDialog& dialog) {
    shown = QString::fromLatin1(dialog.metaObject()->className()) + dialog.windowTitle();
    size = dialog.size();
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) zoom = view->zoomFactor();
    parent = dialog.parentWidget();
    dialog.reject();
  });
  services.printInvoices(&book, request);
  EXPECT_EQ(shown, QStringLiteral("QPrintPreviewDialog 세금계산서"));
  EXPECT_EQ(size, QSize(1024, 768));
  EXPECT_EQ(parent, &book);
  EXPECT_DOUBLE_EQ(zoom, 1.0);
  EXPECT_TRUE(jobs.keysAsked().isEmpty());

  ReportJobChoice job{QStringLiteral("TXT")};
  job.scope = QStringLiteral("현재위치");
  job.textFileName = root() + QStringLiteral("/f7.txt");
  jobs.queue(job);
  request.settings = invoiceSettings("2");
  services.printInvoices(&book, request);
  EXPECT_EQ(jobs.keysAsked(), QStringList({QStringLiteral("SLPRT#S3.TXT")}));
  EXPECT_TRUE(cp949::decode(bytesOf(job.textFileName)).contains(QStringLiteral("품목2")));
}

// A failure while the preview draws closes the preview and ends the
// command after it, not inside the preview's event loop.
TEST_F(InvoicePrintTest, AFailureInThePreviewEndsTheCommand) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(2));
  openTables();
  ASSERT_TRUE(headers.seek(QStringLiteral("1000-00001")));
  dbf::Table closed;
  TFormSLPrt3SQuick form;
  form.Headers = &headers;
  form.Lines = &closed;
  form.Settings = invoiceSettings("5");
  useSupplier(form.Settings);
  EXPECT_THROW(form.Preview(), Failure);
}

// Every total of every invoice form prints with its sign and every digit
// in the form's cells, or the print refuses, naming the invoice, the total
// and the cells: a minus nine-digit VAT keeps its minus, a minus ten-digit
// supply never prints as "#" or cut. Read back from the PDF of the official
// form and the text of the pre-printed ones.
TEST_F(InvoicePrintTest, EveryTotalPrintsWithItsSignAndEveryDigitOrTheFormRefuses) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), {{"1", "2024.03.05", QStringLiteral("반품"), -1, 123'456'789, -123'456'789, -12'345'678}});
  addStatement(QStringLiteral("1000-00002"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), {{"1", "2024.03.05", QStringLiteral("반품"), -1, 999'999'999, -999'999'999, -514'000'000}});
  addStatement(QStringLiteral("1000-00003"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"),
               {{"1", "2024.03.05", QStringLiteral("반품"), -1, 1'234'567'890, -1'234'567'890, -123'456'789}});
  openTables();
  // What a form's cells read, whitespace aside, or the words of its refusal.
  const QString fits;
  const struct {
    const char* number;
    const char* form;
    QString cells;    // the supply's then the VAT's cells as read; empty: refused
    QString refusal;  // what the refusal names
  } cases[] = {
      {"1000-00001", "5", QStringLiteral("-123456789-12345678"), fits},
      {"1000-00001", "1", QStringLiteral("-123456789-12345678"), fits},
      {"1000-00001", "2", QStringLiteral("-123456789-12345678"), fits},
      {"1000-00001", "3", QStringLiteral("-123456789-12345678"), fits},
      {"1000-00001", "4", QStringLiteral("-123456789-12345678"), fits},
      {"1000-00002", "5", {}, QStringLiteral("세금계산서 1000-00002의 세액 -514,000,000원")},
      {"1000-00002", "1", {}, QStringLiteral("세금계산서 1000-00002의 세액 -514,000,000원")},
      {"1000-00002", "2", {}, QStringLiteral("세금계산서 1000-00002의 세액 -514,000,000원")},
      {"1000-00002", "3", QStringLiteral("-999999999-514000000"), fits},
      {"1000-00002", "4", QStringLiteral("-999999999-514000000"), fits},
      {"1000-00003", "5", {}, QStringLiteral("세금계산서 1000-00003의 공급가액 -1,234,567,890원")},
      {"1000-00003", "1", {}, QStringLiteral("세금계산서 1000-00003의 공급가액 -1,234,567,890원")},
      {"1000-00003", "2", {}, QStringLiteral("세금계산서 1000-00003의 공급가액 -1,234,567,890원")},
      {"1000-00003", "3", {}, QStringLiteral("세금계산서 1000-00003의 공급가액 -1,234,567,890원")},
      {"1000-00003", "4", QStringLiteral("-1234567890-123456789"), fits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " on form " + c.form);
    const TSGSet settings = invoiceSettings(c.form);
    QString printed, refusal;
    try {
      if (QByteArrayView(c.form) == "5") {
        EXPECT_TRUE(headers.seek(QString::fromLatin1(c.number)));
        printed = pdfText(printedOfficial(QStringLiteral("signs.pdf"), settings));
      } else {
        printed = cp949::decode(printedOnForm(QString::fromLatin1(c.number), settings));
      }
    } catch (const Failure& failure) {
      refusal = failure.text();
    }
    if (c.cells.isEmpty()) {
      EXPECT_TRUE(refusal.contains(c.refusal)) << refusal.toStdString();
      EXPECT_TRUE(refusal.contains(u"칸")) << refusal.toStdString();
    } else {
      EXPECT_EQ(refusal, QString());
      EXPECT_TRUE(QString(printed).remove(QRegularExpression(QStringLiteral("\\s"))).contains(c.cells))
          << printed.toStdString();
      EXPECT_FALSE(printed.contains(u'#')) << printed.toStdString();
    }
  }
}

// Each line cell of the official form at the entry screen's limits (unit
// price and amount 21억 either way, quantity seven digits, VAT nine),
// read back from the PDF with each word's place: every value stands whole
// inside its own cell on both copies, never run into its neighbour ("1-2,140,000,000")
// nor wrapped ("2," over "140,000,000").
TEST_F(InvoicePrintTest, TheOfficialFormsLineCellsHoldTheEntryLimitsWhole) {
  addStatement(QStringLiteral("1000-00011"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"),
               {{"1", "2024.03.05", QStringLiteral("반품"), -9'999'999, -2'140'000'000, -2'140'000'000, -999'999'999},
                {"2", "2024.03.05", QStringLiteral("납품"), 9'999'999, 2'140'000'000, 2'140'000'000, 999'999'999}});
  openTables();
  ASSERT_TRUE(headers.seek(QStringLiteral("1000-00011")));
  const QString pdf = printedOfficial(QStringLiteral("limits.pdf"), invoiceSettings("5"));
  // Every word of the page with its left and right edge, in points.
  struct Word {
    double left, right;
    QString text;
  };
  QList<Word> words;
  static const QRegularExpression kWord(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  const QString boxes = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  for (auto match = kWord.globalMatch(boxes); match.hasNext();) {
    const QRegularExpressionMatch word = match.next();
    words.append({word.captured(1).toDouble(), word.captured(2).toDouble(), word.captured(3)});
  }
  // The cells by their left and right edge on the form, in millimetres
  // from the band's left, which lies 10 mm in from the paper's edge.
  const struct {
    const char* cell;
    double left, right;
    const char* value;
  } cells[] = {{"수량", 92, 110, "-9,999,999"},         {"수량", 92, 110, "9,999,999"},
               {"단가", 110, 132, "-2,140,000,000"},    {"단가", 110, 132, "2,140,000,000"},
               {"공급가액", 132, 160, "-2,140,000,000"}, {"공급가액", 132, 160, "2,140,000,000"},
               {"세액", 160, 190, "-999,999,999"},      {"세액", 160, 190, "999,999,999"}};
  const auto points = [](double mm) { return (10 + mm) * 72 / 25.4; };
  for (const auto& c : cells) {
    SCOPED_TRACE(std::string(c.cell) + " " + c.value);
    int inside = 0;
    for (const Word& word : words)
      if (word.text == QLatin1String(c.value) && word.left >= points(c.left) && word.right <= points(c.right)) ++inside;
    EXPECT_EQ(inside, 2) << boxes.toStdString();  // the buyer's copy and the supplier's
  }
  // The pre-printed forms print each value whole, a blank on either side.
  for (const char* preprinted : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(std::string("form ") + preprinted);
    const QStringList printed = cp949::decode(printedOnForm(QStringLiteral("1000-00011"), invoiceSettings(preprinted)))
                                    .split(QRegularExpression(QStringLiteral("\\s+")));
    for (const auto& c : cells) EXPECT_TRUE(printed.contains(QLatin1String(c.value))) << c.cell << " " << c.value;
  }
}

// A one-line label takes its text whole in its box, in smaller type where
// it must; one whose text fits at no size down to the smallest is named
// before anything is drawn, and so is nothing else.
TEST_F(InvoicePrintTest, AnAmountTooWideForItsCellAtAnySizeIsNamed) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(root() + QStringLiteral("/cells.pdf"));
  const double pixelsPerMm = printer.resolution() / 25.4;
  const struct {
    const char* name;
    double widthMm;
    const char* text;
    bool oneLine;
    bool named;
  } cases[] = {{"fits at its size", 40, "-2,140,000,000", true, false},
               {"fits in smaller type", 22, "-2,140,000,000", true, false},
               {"fits at no size", 8, "-2,140,000,000", true, true},
               {"empty", 1, "", true, false},
               {"a text that may wrap", 8, "-2,140,000,000", false, false}};
  FormSheet sheet;
  QStringList named;
  for (const auto& c : cases) {
    sheet.addLabel({QString::fromLatin1(c.name), QRectF(0, 0, c.widthMm, 8), QString::fromLatin1(c.text), Qt::black,
                    QStringLiteral("Arial Narrow"), 9, Qt::AlignRight | Qt::AlignVCenter, true, c.oneLine});
    if (c.named) named.append(QString::fromLatin1(c.name));
  }
  EXPECT_EQ(sheet.overflowing(printer, pixelsPerMm), named);
}

// Printed again after the office became a new corporation and saved another
// name, representative and address, an invoice that went out names on every
// form the whole supplier it went out as; one that went out under an earlier
// version (which kept only the numbers) names the numbers it went out under
// beside the supplier of now; one that never went out names the office's of
// now.
TEST_F(InvoicePrintTest, AReprintNamesTheSupplierTheInvoiceWentOutAs) {
  for (const char* number : {"1000-00001", "1000-00002", "1000-00003"})
    addStatement(QString::fromLatin1(number), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
                 QStringLiteral("2024.03.05"), plainLines(1));
  TSGSet then = invoiceSettings("5");
  then.SGS_FRCOMP = QStringLiteral("옛|소개소%41");  // what the folder's list escapes reads back as it was
  then.SGS_FRNAME = QStringLiteral("김옛대표");
  then.SGS_FRADDR1 = QStringLiteral("부산시  옛길 1");
  useSupplier(then);
  {
    // As the e-tax link sends: the supplier kept whole, then the code of
    // the identity with the invoice.
    const EtaxSettings sent = readEtaxSettings(dataFolder(), perPcSettingsFolder());
    makeFolderIdentity(dataFolder());
    keepEtaxSupplier(dataFolder(), sent);
    const QString identity = etaxRequestIdentity(sent);
    const QString earlier = identity.left(identity.indexOf(QStringLiteral(";C=")));
    dbf::Table table;
    xOpenSLTAX(dataFolder(), table, true, false);
    table.setOrder(table.orderOf(u"SLTAX01"));
    for (const auto& [number, under] : {std::pair{"1000-00001", identity}, std::pair{"1000-00002", earlier}}) {
      ASSERT_TRUE(table.seek(QString::fromLatin1(number)));
      table.lockRecord();
      table.setText(u"SLTAX27", QStringLiteral("2024.03.05"));
      setUnderKeepingText(table, u"SLTAX27", keepSentUnder(dataFolder(), etaxServiceName(), under));
      table.commit();
      table.unlockRecord();
    }
  }
  TSGSet now = then;
  now.SGS_FRNO = QStringLiteral("211-81-00007");
  now.SGS_FRNOJONG = QStringLiteral("0002");
  now.SGS_FRCOMP = QStringLiteral("새법인소개소");
  now.SGS_FRNAME = QStringLiteral("박새대표");
  now.SGS_FRADDR1 = QStringLiteral("서울시 새길 2");
  openTables();
  const struct {
    const char* number;
    const char* no;      // the supplier's number printed
    const char* branch;  // the 종사업장 number printed
    const TSGSet& supplier;
  } cases[] = {{"1000-00001", "1234567891", "0001", then},
               {"1000-00002", "1234567891", "0001", now},
               {"1000-00003", "211-81-00007", "0002", now}};
  const auto withoutBlanks = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const QString number = QString::fromLatin1(c.number);
    ASSERT_TRUE(headers.seek(number));
    QStringList prints{pdfText(printedOfficial(QStringLiteral("reprint.pdf"), now)),
                       cp949::decode(printedStatement(number, now))};
    // Each pre-printed form (PrintFormA4, PrintFormContinuous, PrintForm183, PrintForm182).
    for (const char* form : {"1", "2", "3", "4"}) {
      TSGSet onForm = now;
      onForm.SGS_SFORM = QString::fromLatin1(form);
      prints.append(cp949::decode(printedOnForm(number, onForm)));
    }
    for (const QString& printed : prints) {
      const QString shown = withoutBlanks(printed);
      EXPECT_TRUE(shown.contains(QString::fromLatin1(c.no))) << printed.toStdString();
      for (const QString& text : {c.supplier.SGS_FRCOMP, c.supplier.SGS_FRNAME, c.supplier.SGS_FRADDR1})
        EXPECT_TRUE(shown.contains(withoutBlanks(text))) << text.toStdString() << "\n" << printed.toStdString();
      const TSGSet& other = &c.supplier == &then ? now : then;
      EXPECT_FALSE(shown.contains(withoutBlanks(other.SGS_FRCOMP))) << printed.toStdString();
    }
    ASSERT_TRUE(headers.seek(number));
    TSGSet printing = now;
    takeOfficeSupplier(printing);
    EXPECT_EQ(labels(number, supplierAsSent(headers, printing)).value(QStringLiteral("FrNoJong")),
              QString::fromLatin1(c.branch));
  }
}

// The official form reads the supplier at every run of the report: a print
// made from a preview opened before another PC changed the supplier names
// the new one, as every other print does.
TEST_F(InvoicePrintTest, APrintFromAnOpenPreviewNamesTheSupplierOfNow) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(1));
  openTables();
  ASSERT_TRUE(headers.seek(QStringLiteral("1000-00001")));
  TFormSLPrt3SQuick form;
  form.Headers = &headers;
  form.Lines = &lines;
  form.Settings = invoiceSettings("5");
  useSupplier(form.Settings);
  const QString pdf = root() + QStringLiteral("/from-preview.pdf");
  onNextDialog([&](QDialog& dialog) {
    TSGSet changed = invoiceSettings("5");
    changed.SGS_FRCOMP = QStringLiteral("새상호직업소개소");  // another PC saves it
    useSupplier(changed);
    auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
    ASSERT_NE(preview, nullptr);
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(pdf);
    dialog.findChild<QPrintPreviewWidget*>()->print();
    dialog.reject();
  });
  form.Preview();
  const QString text = pdfText(pdf);
  EXPECT_EQ(text.count(QStringLiteral("새상호직업소개소")), 2) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("우리직업소개소")));
}

}  // namespace
