/*
 * Puts documents into a data folder, prints them and returns the printed bytes. addStatement
 * totals its lines into one header record and stores the lines in SLTAXB.DBF under the same
 * number. printedStatement and printedList each queue a job with a text file as target before they
 * print, then read that file back for expectGolden or a test's own checks. Documents, and the
 * template if the form needs one, must be in place before the print call.
 */
#pragma once

// The tax book's prints printed to the text-file target or a PDF file: a
// data folder with documents and their item lines, a supplier's settings,
// and golden files to compare with.
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/settings/settings.h"
#include "platform/dbf/table.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp949.h"
#include "tax/etax/etax_settings.h"
#include "tax/invoices/tax_settings.h"
#include "tax/prints/statement_print.h"
#include "tests/support/scripted_report_jobs.h"
#include "tests/tax/tax_fixture.h"

#include <gtest/gtest.h>

// Points into the source tree, not the build folder. The closing slash lets a file name be
// appended as it is.
inline const QString kGolden = QStringLiteral(PLACEON_SOURCE_DIR "/tests/tax/prints/golden/");

// Filled by brace lists, so the order of the members matters. Code, date and item alone give a
// line of quantity 1 with no amounts.
struct ItemLine {
  const char* code;
  const char* date;
  QString item;
  qint64 quantity = 1;
  qint64 price = 0;
  qint64 amount = 0;
  qint64 vat = 0;
  bool gross = false;
};

// GoogleTest builds a new object for each test, so the message boxes and report jobs below start
// anew every time.
class TaxPrintTest : public TaxFolderTest {
 protected:
  // A document of company (business number, name) with its lines.
  static void addStatement(const QString& number, const QString& businessNo, const QString& company,
                           const QString& date, const QList<ItemLine>& lines, qint64 arrears = 0) {
    qint64 supply = 0, vat = 0;
    for (const ItemLine& line : lines) {
      // A gross amount includes its VAT: 11,000 with 1,000 VAT adds 10,000 to the supply, while
      // the same line not gross adds 11,000.
      supply += line.gross ? line.amount - line.vat : line.amount;
      vat += line.vat;
    }
    // SLTAX18 is the arrears plus this document's total: supply 6,000, VAT 600 and arrears 50,000
    // give 6,600 in SLTAX15 and 56,600 in SLTAX18.
    addDocument(number, {{"SLTAX02", date},
                         {"SLTAX04", businessNo},
                         {"SLTAX05", company},
                         {"SLTAX06", QStringLiteral("김대표")},
                         {"SLTAX07", QStringLiteral("서울시 중구 세종대로 110")},
                         {"SLTAX08", QStringLiteral("3층")},
                         {"SLTAX09", QStringLiteral("도소매업과 서비스업")},
                         {"SLTAX10", QStringLiteral("사무용품 및 소모품")},
                         {"SLTAX13", QString::number(supply)},
                         {"SLTAX14", QString::number(vat)},
                         {"SLTAX15", QString::number(supply + vat)},
                         {"SLTAX16", QString::number(arrears)},
                         {"SLTAX18", QString::number(arrears + supply + vat)},
                         {"SLTAX21", QStringLiteral("청구")}});
    dbf::Table table;
    table.setTableName(dataPath("SLTAXB.DBF"));
    table.open();
    // An empty list adds no records and leaves a header without lines.
    for (const ItemLine& line : lines) {
      table.append();
      table.setText(u"SLTAXB01", number);
      table.setText(u"SLTAXB02", QString::fromLatin1(line.code));
      table.setText(u"SLTAXB03", QString::fromLatin1(line.date));
      table.setText(u"SLTAXB04", line.item);
      table.setText(u"SLTAXB05", QStringLiteral("규격") + QString::fromLatin1(line.code));
      // A double holds whole numbers exactly up to 2^53, far beyond amounts of ten digits.
      table.setNumber(u"SLTAXB06", double(line.price));
      table.setNumber(u"SLTAXB07", double(line.quantity));
      table.setNumber(u"SLTAXB08", double(line.amount));
      table.setText(u"SLTAXB09", line.gross ? u"Y" : u"N");
      table.setNumber(u"SLTAXB10", double(line.vat));
      table.setText(u"SLTAXB11", QStringLiteral("EA"));
      table.commit();
    }
  }

  // count plain lines under the codes 1 to 9, A to K.
  static QList<ItemLine> plainLines(int count) {
    // Digits come before letters, so code order is line order. count can be at most 20; a larger
    // one would read past the array.
    static const char* const kCodes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A",
                                         "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    QList<ItemLine> lines;
    for (int n = 1; n <= count; ++n)
      lines.append({kCodes[n - 1], "2024.03.05", QStringLiteral("품목%1").arg(n), n, 1000, n * 1000, n * 100});
    return lines;
  }

  static TSGSet supplier(const char* form) {
    TSGSet set;
    set.SGS_GFORM = QString::fromLatin1(form);
    set.SGS_FRNO = QStringLiteral("123-45-67891");
    set.SGS_FRCOMP = QStringLiteral("우리직업소개소");
    set.SGS_FRNAME = QStringLiteral("이소장");
    set.SGS_FRADDR1 = QStringLiteral("부산시 중앙대로 9");
    set.SGS_FRUP = QStringLiteral("서비스");
    set.SGS_FRJONG = QStringLiteral("직업소개");
    set.SGS_NODANS = QStringLiteral("N");
    set.SGS_BUGAOK = QStringLiteral("Y");
    set.SGS_GMISMODE = QStringLiteral("1");
    set.SGS_GLINEOK = QStringLiteral("Y");
    set.SGS_GLINE = QStringLiteral("항상 감사합니다");
    return set;
  }

  // Makes the supplier of set the office's: the prints read it from the
  // data folder when they print, whatever their settings hold.
  static void useSupplier(const TSGSet& set) {
    const QString section = QStringLiteral("ETAX");
    ini::writeValues(etaxSettingsFile(xDataPath()), {{section, QStringLiteral("NO"), set.SGS_FRNO},
                                                     {section, QStringLiteral("NOJONG"), set.SGS_FRNOJONG},
                                                     {section, QStringLiteral("COMP"), set.SGS_FRCOMP},
                                                     {section, QStringLiteral("NAME"), set.SGS_FRNAME},
                                                     {section, QStringLiteral("ADDR1"), set.SGS_FRADDR1},
                                                     {section, QStringLiteral("ADDR2"), set.SGS_FRADDR2},
                                                     {section, QStringLiteral("UP"), set.SGS_FRUP},
                                                     {section, QStringLiteral("JONG"), set.SGS_FRJONG}});
  }

  void useTemplate(const char* name, const QStringList& lines) {
    writeFile(dataFolder() + QStringLiteral("/sys/") + QString::fromLatin1(name), lines.join(QStringLiteral("\r\n")));
  }

  // The statement of document number printed to a text file.
  QByteArray printedStatement(const QString& number, const TSGSet& settings) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = QStringLiteral("현재위치");
    job.linesPerPage = 100;
    job.textFileName = root() + QStringLiteral("/statement.txt");
    jobs.queue(job);
    dbf::Table headers, lines;
    xOpenSLTAX(dataFolder(), headers, false, false);
    xOpenSLTAXB(dataFolder(), lines, false, false);
    // The seek by number needs the order on SLTAX01. It leaves the cursor on the document, the
    // record meant by the job's current-position scope.
    headers.setOrder(headers.orderOf(u"SLTAX01"));
    // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(headers.seek(number));
    // Declared after the tables, so it is destroyed before them and its pointers do not outlive
    // them.
    TSLPrt3T print;
    print.Headers = &headers;
    print.Lines = &lines;
    print.Settings = settings;
    useSupplier(settings);
    print.Print(QStringLiteral("거래명세서 인쇄"));
    return bytesOf(job.textFileName);
  }

  // A list report printed to a text file.
  template <typename Report>
  QByteArray printedList(Report& report, const QString& title) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.textFileName = root() + QStringLiteral("/list.txt");
    jobs.queue(job);
    // A fixed day keeps the printed date equal to the golden file's on every run.
    report.Today = QDate(2024, 4, 2);
    report.Print(title);
    return bytesOf(job.textFileName);
  }

  static void expectGolden(const QByteArray& bytes, const QString& golden) {
    // Compares the raw bytes, so spacing and line ends count too; the decoding serves only the
    // failure text.
    EXPECT_EQ(bytes, bytesOf(kGolden + golden)) << golden.toStdString() << "\n" << cp949::decode(bytes).toStdString();
  }

  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};
