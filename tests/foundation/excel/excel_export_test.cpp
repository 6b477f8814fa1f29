/*
 * Tests the steps that turn a source into the rows of an export sheet: choosing columns, guarding
 * cell texts, forming names, and collecting rows from a DBF table or a report work file. A choice
 * is a list of source column indexes in box order, with -1 for a box that has none. The row
 * builders take the chosen indexes and return a caption row followed by the data rows, while
 * sourceRows counts data rows alone. The table tests share a fixture with a small table in a
 * temporary folder.
 */
#include "platform/dbf/table.h"
#include "foundation/excel/export_rows.h"
#include "foundation/print/report_work_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ExcelExportColumns, BoxesPickSourceColumnsInBoxOrder) {
  struct Case {
    QList<int> boxes;
    QList<int> chosen;
  };
  const Case cases[] = {
      {{}, {0, 1, 2, 3}},             // a new export name: every column
      {{-1, -1, -1}, {0, 1, 2, 3}},   // only boxes without a column
      {{2, -1, 0}, {2, 0}},           // boxes A and C: two columns, box order
      {{7, 1, -1}, {1}},              // a column the source lacks is skipped
  };
  for (const Case& c : cases) EXPECT_EQ(chosenColumns(c.boxes, 4), c.chosen);
}

// Two fields may share a caption: each is listed, kept and read back as a
// column of its own, whether the choice was kept by its field's name, by
// its name in the list, or by an earlier version that kept captions.
TEST(ExcelExportColumns, AKeptChoiceNamesItsOwnColumnWhenCaptionsRepeat) {
  const QStringList captions = {"구인자명", "관계", "비상전화", "관계"};
  const QStringList fields = {"ILY03", "ILY16", "ILY10", "ILY09"};
  EXPECT_EQ(columnEntries(captions), (QStringList{"구인자명", "관계", "비상전화", "관계 (2)"}));
  struct Case {
    const char* what;
    QStringList kept;
    QStringList fieldNames;
    QList<int> columns;
  };
  // A caption kept twice takes the next column bearing it each time: 관계, 비상전화, 관계 gives 1, 2, 3,
  // while a third 관계 finds no column left and gives -1.
  const Case cases[] = {
      {"field names", {"ILY09", "_", "ILY16"}, fields, {3, -1, 1}},
      {"entry names of a grid", {"관계 (2)", "관계"}, {}, {3, 1}},
      {"captions kept by an earlier version", {"관계", "비상전화", "관계"}, fields, {1, 2, 3}},
      {"a caption kept more often than it stands", {"관계", "관계", "관계"}, fields, {1, 3, -1}},
      {"blanks and names not found", {"", " ", "없는열", " 구인자명 "}, fields, {-1, -1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keptChoiceColumns(c.kept, c.fieldNames, captions), c.columns);
  }
  // What is kept names the column again, also of a field listed twice.
  for (const QStringList& names : {fields, QStringList(), QStringList{"ILY03", "ILY16", "ILY03", "ILY09"}})
    for (int column = 0; column < captions.size(); ++column)
      EXPECT_EQ(keptChoiceColumns({keptChoiceName(column, names, captions)}, names, captions), QList<int>{column});
}

TEST(ExcelExportCells, GuardsFormulasAndTimes) {
  // The guard puts one blank before a text starting with = or @, even if blanks already precede
  // the sign, so that taking one off restores the value. 09:30 is put in quotes but 9:30 is not,
  // and guardReportCell() does this where guardFormula() leaves times alone.
  const QList<QPair<QString, QString>> report = {
      {"=SUM(A1)", " =SUM(A1)"}, {"@합계", " @합계"}, {"09:30", "\"09:30\""},
      {"9:30", "9:30"},          {"0930", "0930"},    {"김민수", "김민수"},
      {" =합계", "  =합계"},
  };
  for (const auto& [cell, written] : report) EXPECT_EQ(guardReportCell(cell), written) << cell.toStdString();
  EXPECT_EQ(guardFormula(QStringLiteral("09:30")), QStringLiteral("09:30"));
  // A guarded value is read back as it was, leading blanks and all.
  for (const char* value : {"=합계", " =합계", "  @이름", " 앞공백", "", " ", "a=b"})
    EXPECT_EQ(unguardFormula(guardFormula(QString::fromUtf8(value))), QString::fromUtf8(value)) << value;
}

TEST(ExcelExportNames, SectionAndDefaultFile) {
  EXPECT_EQ(exportSection(QStringLiteral("SLC.DBF")), QStringLiteral("SLC"));
  EXPECT_EQ(exportSection(QStringLiteral("uSLEvent")), QStringLiteral("uSLEvent"));
  EXPECT_EQ(defaultExportFileName(QStringLiteral("SDF"), QDate(2024, 1, 5)),
            QStringLiteral("PELNOR-SDF-24-01-05.xlsx"));
}

class TableExport : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    dbf::Table::create(m_dir.filePath(QStringLiteral("SLC.DBF")), {{QStringLiteral("CODE"), 'C', 5, 0},
                                                                   {QStringLiteral("NAME"), 'C', 20, 0},
                                                                   {QStringLiteral("AGE"), 'N', 3, 0}});
    m_table.setFolder(m_dir.path());
    m_table.setTableName(QStringLiteral("SLC.DBF"));
    m_table.open();
  }

  void add(const QString& code, const QString& name, int age) {
    m_table.append();
    m_table.setText(QStringLiteral("CODE"), code);
    m_table.setText(QStringLiteral("NAME"), name);
    m_table.setNumber(QStringLiteral("AGE"), age);
    m_table.commit();
  }

  // Declared before m_table, so the table is destroyed first and the folder, which is removed by
  // its destructor, outlasts it.
  QTemporaryDir m_dir;
  dbf::Table m_table;
};

TEST_F(TableExport, CopiesTheChosenFieldsOfTheFilteredRows) {
  add(QStringLiteral("007"), QStringLiteral("=1+1"), 31);
  add(QStringLiteral("008"), QStringLiteral("빠짐"), 40);
  add(QStringLiteral("009"), QStringLiteral("@홍길동"), 5);
  m_table.setFilter(QStringLiteral("CODE <> \"008\""));
  // Record 2 is 008, which the filter leaves out; the export walks the other rows and must still
  // return to it.
  m_table.go(2);
  // UDF-07 names a computed column. The blank name ends the list, so AGE behind it is not a column
  // of the export.
  const QList<ExportField> fields = {
      {"CODE", "코드"}, {"NAME", "성명"}, {"UDF-07", "나이+1"}, {"", "끝"}, {"AGE", "나이"}};
  UdfContext udf;
  udf.tag = 9;
  // value arrives holding UDF and is added to: with nn 7 from the field name, tag 9 and age 31 it
  // becomes UDF-7-9-32.
  udf.function = [](const QString&, int nn, dbf::Table& table, QString& value, int tag) {
    value += QStringLiteral("-%1-%2-%3").arg(nn).arg(tag).arg(table.number(QStringLiteral("AGE")) + 1);
  };
  EXPECT_EQ(fieldCaptions(fields),
            (QStringList{"코드", "성명", "나이+1"}));  // the list ends at the blank name

  const ExportRows rows = tableExportRows(m_table, fields, {2, 1, 0}, udf, {});
  EXPECT_FALSE(rows.stopped);
  EXPECT_EQ(rows.sourceRows, 2);
  ASSERT_EQ(rows.rows.size(), 3);
  EXPECT_EQ(rows.rows[0], (QStringList{"나이+1", "성명", "코드"}));
  EXPECT_EQ(rows.rows[1], (QStringList{"UDF-7-9-32", " =1+1", "007"}));
  EXPECT_EQ(rows.rows[2], (QStringList{"UDF-7-9-6", " @홍길동", "009"}));
  EXPECT_EQ(m_table.recNo(), 2);  // the grid's row is put back
}

// An .xlsx export takes every row past the old .xls limit; a limit given
// cuts there.
TEST_F(TableExport, StopsWhenAskedAndCutsAtTheSpreadsheetLimit) {
  m_table.setFastMode(true);
  // Five rows past the limit, with CODE counting from 0. The uncut export has one row more for the
  // captions; the cut one ends at code kMaxXlsExportRows - 1, because the caption row does not
  // count against the limit.
  for (int i = 0; i < kMaxXlsExportRows + 5; ++i) {
    m_table.append();
    m_table.setText(QStringLiteral("CODE"), QString::number(i));
  }
  m_table.setFastMode(false);
  const QList<ExportField> fields = {{"CODE", "코드"}};
  const ExportRows every = tableExportRows(m_table, fields, {0}, {}, {});
  EXPECT_EQ(every.rows.size(), kMaxXlsExportRows + 6);
  EXPECT_EQ(every.rows.last(), QStringList{QString::number(kMaxXlsExportRows + 4)});
  const ExportRows all = tableExportRows(m_table, fields, {0}, {}, {}, kMaxXlsExportRows);
  EXPECT_EQ(all.sourceRows, kMaxXlsExportRows + 5);
  EXPECT_EQ(all.rows.size(), kMaxXlsExportRows + 1);
  EXPECT_EQ(all.rows.last(), QStringList{QString::number(kMaxXlsExportRows - 1)});

  // The callback stops the copy by returning false. What was copied until then is still returned,
  // here the caption row and three records.
  const ExportRows stopped = tableExportRows(m_table, fields, {0}, {}, [](int row) { return row < 3; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.rows.size(), 4);
}

TEST(WorkFileExport, SplitsRecordsIntoCells) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("PELNOR.TXT"));
  ReportWorkFileWriter writer;
  writer.open(path);
  // The strings of one record are joined and || ends a cell, so these two make a single row of
  // three cells.
  writer.writeRecord({QStringLiteral("코드||성명||"), QStringLiteral("시간||")});
  writer.writeRecord({QStringLiteral("0001||김민수||09:30||")});
  writer.writeRecord({QStringLiteral("=A1||"), QStringLiteral("홍||9:30||")});
  writer.close();

  const QList<QStringList> cells = workFileCells(path);
  EXPECT_EQ(workFileCaptions(cells), (QStringList{"코드", "성명", "시간"}));
  // Columns 2 and 0 swap the order, and the cells get the report guards: 09:30 is quoted and =A1
  // gets its blank.
  const ExportRows rows = workFileExportRows(cells, {2, 0}, {});
  EXPECT_EQ(rows.sourceRows, 2);
  ASSERT_EQ(rows.rows.size(), 3);
  EXPECT_EQ(rows.rows[0], (QStringList{"시간", "코드"}));
  EXPECT_EQ(rows.rows[1], (QStringList{"\"09:30\"", "0001"}));
  EXPECT_EQ(rows.rows[2], (QStringList{"9:30", " =A1"}));
}

}  // namespace
