#include "platform/dbf/table.h"
#include "foundation/excel/excel_export.h"
#include "foundation/excel/excel_import.h"
#include "foundation/excel/import_batch.h"
#include "foundation/screens/data_screen.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/print/report_work_file.h"
#include "platform/sheet/sheet_writer.h"
#include "platform/sheet/xlsx_stream.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/message_forms.h"
#include "foundation/widgets/progress_windows.h"

#include "tests/support/program_folder_fixture.h"
#include "tests/support/run_program.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <optional>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

namespace {

QString fixture(const char* name) {
  return QStringLiteral(PLACEON_SOURCE_DIR "/tests/foundation/excel/fixtures/") +
         QLatin1String(name);
}

// The first sheet as openpyxl reads it, each row as a list of texts.
QList<QStringList> openpyxlRows(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral(
                    "import json, sys, openpyxl\n"
                    "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                    "print(json.dumps([[c or '' for c in r] for r in sheet.iter_rows(values_only=True)]))\n"),
                path});
  EXPECT_TRUE(finishedProgram(python));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  QList<QStringList> rows;
  for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
    QStringList cells;
    for (const QJsonValue& cell : row.toArray()) cells.append(cell.toString());
    rows.append(cells);
  }
  return rows;
}

class ExcelForms : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    dbf::Table::create(home() + QStringLiteral("SLC.DBF"),
                       {{QStringLiteral("CODE"), 'C', 5, 0}, {QStringLiteral("NAME"), 'C', 20, 0}});
    m_table.setFolder(home());
    m_table.setTableName(QStringLiteral("SLC.DBF"));
    m_table.open();
    for (const auto& [code, name] : {std::pair{"007", "홍길동"}, std::pair{"0100", "김민수"}}) {
      m_table.append();
      m_table.setText(QStringLiteral("CODE"), QString::fromLatin1(code));
      m_table.setText(QStringLiteral("NAME"), QString::fromUtf8(name));
      m_table.commit();
    }
  }
  void TearDown() override {
    m_table.close();
    ProgramFolderTest::TearDown();
  }

  void prepare(TFormDBF2Excel& form, const QString& target, const QList<ExportField>& extra = {}) {
    form.SourceKind = QStringLiteral("DBF");
    form.Table = &m_table;
    form.Fields = {{QStringLiteral("CODE"), QStringLiteral("코드")},
                   {QStringLiteral("NAME"), QStringLiteral("성명")}};
    form.Fields += extra;
    form.ExportName = QStringLiteral("SLC.DBF");
    form.TargetFileName = target;
    form.show();
  }

  QString target() const { return home() + QStringLiteral("DOC/out.xlsx"); }

  dbf::Table m_table;
};

TEST_F(ExcelForms, ExportsTheChosenColumnsAndRemembersTheChoice) {
  ScriptedMessageBoxes boxes;
  {
    TFormDBF2Excel form;
    prepare(form, target());
    EXPECT_EQ(boxes.shown().first().message, QStringLiteral("해당자료가 2개 존재합니다"));
    // The file written is an .xlsx: the button does not promise an .xls.
    QStringList captions;
    for (const QPushButton* button : form.findChildren<QPushButton*>()) captions << button->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("   엑셀로 저장하기[F6] "))) << captions.join(u'|').toStdString();
    // No choice yet: the boxes show every column, as the file would take them.
    EXPECT_EQ(form.columnBox(0)->currentText(), QStringLiteral("코드"));
    EXPECT_EQ(form.columnBox(1)->currentText(), QStringLiteral("성명"));
    EXPECT_EQ(form.columnBox(2)->currentText(), QString());
    form.columnBox(0)->setCurrentText(QStringLiteral("성명"));
    form.columnBox(1)->setCurrentIndex(0);
    form.columnBox(2)->setCurrentText(QStringLiteral("코드"));
    EXPECT_TRUE(form.SaveToExcel());
    EXPECT_EQ(boxes.shown().last().message, QStringLiteral("작업을 정상적으로 완료하였습니다.\r\r") +
                                                target() +
                                                QStringLiteral(" 엑셀파일을 지금 열어보겠습니까 ?"));
    form.reject();
  }
  EXPECT_EQ(openpyxlRows(target()),
            (QList<QStringList>{{"성명", "코드"}, {"홍길동", "007"}, {"김민수", "0100"}}));
  const QString ini = home() + QStringLiteral("LOG/DBF2XLS.INI");
  // A table's columns are kept by their fields.
  EXPECT_EQ(ini::readValue(ini, QStringLiteral("SLC"), QStringLiteral("F01"), {}), QStringLiteral("NAME"));
  EXPECT_EQ(ini::readValue(ini, QStringLiteral("SLC"), QStringLiteral("F02"), {}), QStringLiteral("_"));
  EXPECT_EQ(ini::readValue(ini, QStringLiteral("SLC"), QStringLiteral("F03"), {}), QStringLiteral("CODE"));

  TFormDBF2Excel again;
  prepare(again, target());
  EXPECT_EQ(again.columnBox(0)->currentText(), QStringLiteral("성명"));
  EXPECT_EQ(again.columnBox(1)->currentText(), QString());
  EXPECT_EQ(again.columnBox(2)->currentText(), QStringLiteral("코드"));
}

// Two fields of one caption each reach the file, under that caption, from a
// choice an earlier version kept by captions and from the one kept now.
TEST_F(ExcelForms, TwoFieldsOfOneCaptionEachReachTheFile) {
  const QString ini = home() + QStringLiteral("LOG/DBF2XLS.INI");
  QDir().mkpath(home() + QStringLiteral("LOG"));
  ini::writeValue(ini, QStringLiteral("SLC"), QStringLiteral("F01"), QStringLiteral("관계"));
  ini::writeValue(ini, QStringLiteral("SLC"), QStringLiteral("F02"), QStringLiteral("관계"));
  ScriptedMessageBoxes boxes(true);
  for (const char* kept : {"captions", "fields"}) {
    SCOPED_TRACE(kept);
    TFormDBF2Excel form;
    form.SourceKind = QStringLiteral("DBF");
    form.Table = &m_table;
    form.Fields = {{QStringLiteral("CODE"), QStringLiteral("관계")}, {QStringLiteral("NAME"), QStringLiteral("관계")}};
    form.ExportName = QStringLiteral("SLC.DBF");
    form.TargetFileName = target();
    form.show();
    EXPECT_EQ(form.columnBox(1)->currentText(), QStringLiteral("관계 (2)"));
    ASSERT_TRUE(form.SaveToExcel());
    form.reject();
    EXPECT_EQ(openpyxlRows(target()),
              (QList<QStringList>{{"관계", "관계"}, {"007", "홍길동"}, {"0100", "김민수"}}));
  }
  EXPECT_EQ(ini::readValue(ini, QStringLiteral("SLC"), QStringLiteral("F02"), {}), QStringLiteral("NAME"));
}

// The offer to open the file just written is passed over with Escape, in
// the program's own boxes (no answerer): OK boxes close, the offer answers
// No.
TEST_F(ExcelForms, EscapePassesOverTheOfferToOpenTheFile) {
  TFormDBF2Excel form;
  {
    ScriptedMessageBoxes quiet;  // the count shown when the form opens
    prepare(form, target());
  }
  bool offered = false;
  bool offerStayed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = dynamic_cast<MessageForm*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    const bool offer = dynamic_cast<TFormSLMessageYN*>(box) != nullptr;
    QTest::keyClick(box, Qt::Key_Escape);
    if (!offer) return;
    offered = true;
    offerStayed = box->isVisible();
    if (offerStayed) QTest::keyClick(box, Qt::Key_N);  // not to hang the test
  });
  poll.start(20);
  EXPECT_TRUE(form.SaveToExcel());
  poll.stop();
  EXPECT_TRUE(offered);
  EXPECT_FALSE(offerStayed);
  form.reject();
}

TEST_F(ExcelForms, AStoppedExportWritesNothingAndReportsNoSuccess) {
  ScriptedMessageBoxes boxes;
  TFormDBF2Excel form;
  form.UdfFunction = [](const QString&, int, dbf::Table&, QString&, int) {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = dynamic_cast<TFormProgressTerm*>(window)) progress->close();  // the stop key
  };
  prepare(form, target(), {{QStringLiteral("UDF-01"), QStringLiteral("기타")}});
  EXPECT_FALSE(form.SaveToExcel());
  EXPECT_FALSE(QFileInfo::exists(target()));
  EXPECT_EQ(boxes.shown().last().message,
            QStringLiteral("작업을 중단하였으므로 엑셀파일을 저장하지 않았습니다."));
  for (const auto& shown : boxes.shown()) EXPECT_FALSE(shown.message.contains(QStringLiteral("정상적으로")));
}

// A file standing at the target is replaced only when the user says so,
// asked before a single row is made; the rows are written beside the
// target, so whatever the user answers, or when the export is stopped,
// nothing but the target is left in its folder.
TEST_F(ExcelForms, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  writeFile(target(), QStringLiteral("old"));
  const auto docFiles = [this] { return QDir(home() + QStringLiteral("DOC")).entryList(QDir::Files | QDir::Hidden); };
  bool stop = false;
  int rowsMade = 0;
  ScriptedMessageBoxes boxes;
  TFormDBF2Excel form;
  form.UdfFunction = [&](const QString&, int, dbf::Table&, QString&, int) {
    ++rowsMade;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = dynamic_cast<TFormProgressTerm*>(window); progress && stop) progress->close();
  };
  prepare(form, target(), {{QStringLiteral("UDF-01"), QStringLiteral("기타")}});
  form.columnBox(0)->setCurrentText(QStringLiteral("코드"));
  form.columnBox(1)->setCurrentText(QStringLiteral("기타"));
  form.columnBox(2)->setCurrentIndex(0);

  EXPECT_FALSE(form.SaveToExcel());  // the question answered No
  EXPECT_EQ(boxes.shown().last().message,
            QStringLiteral("파일 %1 이미 존재합니다. 덮어쓰시겠습니까  ?").arg(target()));
  EXPECT_EQ(rowsMade, 0);
  stop = true;
  boxes.queueAnswers({true});
  EXPECT_FALSE(form.SaveToExcel());
  EXPECT_EQ(boxes.shown().last().message,
            QStringLiteral("작업을 중단하였으므로 엑셀파일을 저장하지 않았습니다."));
  EXPECT_EQ(bytesOf(target()), QByteArray("old"));
  EXPECT_EQ(docFiles(), QStringList{"out.xlsx"});

  stop = false;
  boxes.queueAnswers({true});
  EXPECT_TRUE(form.SaveToExcel());
  EXPECT_EQ(openpyxlRows(target()), (QList<QStringList>{{"코드", "기타"}, {"007", "UDF"}, {"0100", "UDF"}}));
  EXPECT_EQ(docFiles(), QStringList{"out.xlsx"});
}

TEST_F(ExcelForms, ATargetThatCannotBeWrittenIsReported) {
  writeFile(home() + QStringLiteral("DOC"), QStringLiteral("a file where the folder should be"));
  ScriptedMessageBoxes boxes;
  TFormDBF2Excel form;
  prepare(form, target());
  EXPECT_FALSE(form.SaveToExcel());
  EXPECT_TRUE(
      boxes.shown().last().message.startsWith(QStringLiteral("문제가 발생하여 자료를 저장할 수 없습니다.")));
  EXPECT_TRUE(form.savedFileName().isEmpty());
}

TEST_F(ExcelForms, AnEmptyWorkFileDisablesSaving) {
  const QString work = home() + QStringLiteral("DOC/PELNOR.TXT");
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("DOC")));
  ReportWorkFileWriter writer;
  writer.open(work);
  writer.close();
  ScriptedMessageBoxes boxes;
  TFormDBF2Excel form;
  form.WorkFileName = work;
  form.TargetFileName = target();
  form.show();
  EXPECT_FALSE(form.saveEnabled());
  EXPECT_EQ(boxes.shown().last().message,
            QStringLiteral("엑셀로 전환할 자료가 존재하지 않아서 더 이상의 진행이 불가능합니다."));
  EXPECT_FALSE(form.SaveToExcel());
}

TEST_F(ExcelForms, AReportWorkFileBecomesASheet) {
  const QString work = home() + QStringLiteral("DOC/PELNOR.TXT");
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("DOC")));
  ReportWorkFileWriter writer;
  writer.open(work);
  writer.writeRecord({QStringLiteral("시간||성명||")});
  writer.writeRecord({QStringLiteral("09:30||홍길동||")});
  writer.close();
  ScriptedMessageBoxes boxes;
  TFormDBF2Excel form;
  form.WorkFileName = work;
  form.TargetFileName = target();
  form.show();
  EXPECT_EQ(boxes.shown().size(), 0);  // a work file shows no count on show
  ASSERT_TRUE(form.SaveToExcel());
  EXPECT_EQ(boxes.shown().first().message, QStringLiteral("해당자료가 1개 존재합니다"));
  EXPECT_EQ(openpyxlRows(target()), (QList<QStringList>{{"시간", "성명"}, {"\"09:30\"", "홍길동"}}));
}

TEST_F(ExcelForms, AScreenGridExportsItsHeaderAndCells) {
  QStandardItemModel grid(2, 2);
  grid.setHorizontalHeaderLabels({QStringLiteral(" 코드 "), QStringLiteral("성명")});
  grid.setItem(0, 0, new QStandardItem(QStringLiteral("0001")));
  grid.setItem(0, 1, new QStandardItem(QStringLiteral(" 김민수 ")));
  grid.setItem(1, 1, new QStandardItem(QStringLiteral("=x")));
  ScriptedMessageBoxes boxes;
  TFormDBF2Excel form;
  form.SourceKind = QStringLiteral("ADV");
  form.SourceGrid = &grid;
  form.TargetFileName = target();
  form.show();
  form.columnBox(0)->setCurrentText(QStringLiteral("성명"));
  form.columnBox(1)->setCurrentText(QStringLiteral("코드"));
  ASSERT_TRUE(form.SaveToExcel());
  EXPECT_EQ(openpyxlRows(target()), (QList<QStringList>{{"성명", "코드"}, {"김민수", "0001"}, {"=x", ""}}));
}

// A source of more than forty columns gets a box for each: with no choice,
// or every box blanked, the boxes show every column and the file holds
// them all, one column a box.
TEST_F(ExcelForms, EveryColumnTheFileTakesStandsInABox) {
  constexpr int kColumns = 41;
  QStandardItemModel grid(1, kColumns);
  QStringList captions;
  for (int column = 0; column < kColumns; ++column) {
    captions << QStringLiteral("칸%1").arg(column + 1);
    grid.setItem(0, column, new QStandardItem(QString::number(column + 1)));
  }
  grid.setHorizontalHeaderLabels(captions);
  ScriptedMessageBoxes boxes;
  for (const bool blanked : {false, true}) {
    SCOPED_TRACE(blanked ? "every box blanked" : "no choice");
    TFormDBF2Excel form;
    form.SourceKind = QStringLiteral("ADV");
    form.SourceGrid = &grid;
    form.ExportName = QStringLiteral("WIDE");
    form.TargetFileName = target();
    form.show();
    ASSERT_EQ(form.columnBoxCount(), kColumns);
    if (blanked)
      for (int column = 0; column < kColumns; ++column) form.columnBox(column)->setCurrentIndex(0);
    if (blanked) boxes.queueAnswers({true});  // the file of the first round is replaced
    ASSERT_TRUE(form.SaveToExcel());
    QStringList shown;
    for (int column = 0; column < kColumns; ++column) shown << form.columnBox(column)->currentText();
    EXPECT_EQ(shown, captions);
    EXPECT_EQ(openpyxlRows(target()).value(0), captions);
    form.reject();
  }
}

// The form keeps the size of its boxes and buttons: a larger size asked of
// it (a window manager's, a stored one) leaves no blank bands around them.
TEST_F(ExcelForms, TheFormKeepsTheSizeOfItsBoxes) {
  QStandardItemModel grid(1, 1);
  ScriptedMessageBoxes boxes;
  TFormDBF2Excel form;
  form.SourceKind = QStringLiteral("ADV");
  form.SourceGrid = &grid;
  form.show();
  const QSize fitted = form.size();
  form.resize(fitted + QSize(300, 300));
  EXPECT_EQ(form.size(), fitted);
  EXPECT_EQ(fitted, form.sizeHint());
}

// --- Import ----------------------------------------------------------------------

TEST_F(ExcelForms, ASheetThatCannotBeReadLeavesSavingDisabled) {
  ScriptedMessageBoxes boxes;
  TFormExcel2DBF form;
  form.InitialFile = fixture("damaged.xlsx");
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().isEmpty(); }));
  // The refusal names its real reason, and that only.
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("엑셀 파일이 손상되어 읽을 수 없습니다: damaged.xlsx"));
  EXPECT_FALSE(form.saveEnabled());

  EXPECT_TRUE(form.LoadFile(fixture("seekers.xls")));
  EXPECT_TRUE(form.saveEnabled());
  EXPECT_EQ(form.rows().size(), 11);
  EXPECT_FALSE(form.LoadFile(fixture("not_a_sheet.xlsx")));
  EXPECT_FALSE(form.saveEnabled());
  EXPECT_TRUE(form.rows().isEmpty());
}

TEST_F(ExcelForms, InitIsRefusedOnAnEmptyGridAndWhenTheUserSaysNo) {
  const QString captionsOnly = home() + QStringLiteral("captions.xlsx");
  sheet::writeXlsx(captionsOnly, {{QStringLiteral("코드"), QStringLiteral("성명")}});
  int calls = 0;
  TFormExcel2DBF form;
  form.TargetTable = &m_table;
  form.OnImportRow = [&](const QString&, const QStringList&) {
    ++calls;
    return QStringLiteral("N");
  };
  ScriptedMessageBoxes boxes;  // answers No
  ASSERT_TRUE(form.LoadFile(captionsOnly));
  form.SaveWithMode(QStringLiteral("init"));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  // Nor are there data rows under an export's caption row that a title
  // and an empty row stand above.
  SheetImport import;
  import.importRow = form.OnImportRow;
  import.target = &m_table;
  import.initAllowed = true;
  import.ownCaptions = [](const QStringList& row) { return row.value(0) == QStringLiteral("코드"); };
  form.setImport(import);
  sheet::writeXlsx(captionsOnly, {{QStringLiteral("구직자 명단")}, {}, {QStringLiteral("코드"), QStringLiteral("성명")}});
  ASSERT_TRUE(form.LoadFile(captionsOnly));
  form.SaveWithMode(QStringLiteral("init"));
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].message, QStringLiteral("저장할 자료가 없어서 기존 자료를 삭제하지 않았습니다."));

  ASSERT_TRUE(form.LoadFile(fixture("seekers.xlsx")));
  form.SaveWithMode(QStringLiteral("init"));
  ASSERT_EQ(boxes.shown().size(), 3);
  EXPECT_EQ(boxes.shown()[2].message,
            QStringLiteral("기존 자료를 모두 삭제하고 초기화합니다.\r\r확실히 진행하겠습니까 ?"));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(m_table.recordCount(), 2);
  EXPECT_TRUE(m_table.isOpen());
}

// A screen of this program holding the table (not the importer's own
// cursor) keeps mode "init" from replacing it: the user is told which
// screen to close, and the table stays as it was.
class HoldingScreen : public DataScreen {
 public:
  explicit HoldingScreen(const QString& folder)
      : DataScreen({.columns = {{QStringLiteral("CODE"), QStringLiteral("코드")}}}), m_folder(folder) {
    setWindowTitle(QStringLiteral(" 구직 원장관리"));
  }
  void openTables() override {
    table().setFolder(m_folder);
    table().setTableName(QStringLiteral("SLC.DBF"));
    table().open();
  }
  void loadRecord() override {}
  bool saveRecord(ScreenMode) override { return true; }

 private:
  QString m_folder;
};

TEST_F(ExcelForms, AnInitImportWhileAScreenHoldsTheTableNamesTheScreen) {
  HoldingScreen screen(home());
  screen.show();
  ASSERT_TRUE(screen.table().isOpen());
  TFormExcel2DBF form;
  form.TargetTable = &m_table;
  int calls = 0;
  form.OnImportRow = [&](const QString&, const QStringList&) {
    ++calls;
    return QStringLiteral("N");
  };
  ScriptedMessageBoxes boxes(true);
  ASSERT_TRUE(form.LoadFile(fixture("seekers.xlsx")));
  form.SaveWithMode(QStringLiteral("init"));
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("[구직 원장관리] 화면이 같은 자료를 열고 있어")))
      << boxes.shown().last().message.toStdString();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(m_table.recordCount(), 2);
  screen.close();
}

// A program elsewhere (another PC, another window) holding the table keeps
// mode "init" from replacing it: the user is told which table, and what
// that program is doing when it is bringing a sheet in, never to restart
// the computer; the table stays as it was.
TEST_F(ExcelForms, AnInitImportWhileAnotherProgramHoldsTheTableNamesItsWork) {
  for (const bool importing : {false, true}) {
    SCOPED_TRACE(importing ? "importing" : "holding");
    dbf::Table elsewhere;
    elsewhere.setFolder(home());
    elsewhere.setTableName(QStringLiteral("SLC.DBF"));
    elsewhere.open();
    std::optional<ImportBatchLog> running;
    if (importing) {
      running.emplace(home());
      ASSERT_TRUE(running->begin({QStringLiteral("거래처"), QStringLiteral("SLC.DBF"), QStringLiteral("ab")}, std::nullopt,
                                 QStringLiteral("김직원")));
    }
    TFormExcel2DBF form;
    form.DataFolder = home();
    form.TargetTable = &m_table;
    form.OnImportRow = [](const QString&, const QStringList&) { return QStringLiteral("N"); };
    ScriptedMessageBoxes boxes(true);
    ASSERT_TRUE(form.LoadFile(fixture("seekers.xlsx")));
    form.SaveWithMode(QStringLiteral("init"));
    ASSERT_FALSE(boxes.shown().isEmpty());
    const QString told = boxes.shown().last().message;
    EXPECT_TRUE(told.startsWith(QStringLiteral("SLC.DBF 자료를 다른 PC나 다른 창의 프로그램이 쓰고 있어"))) << told.toStdString();
    EXPECT_EQ(told.contains(QStringLiteral("김직원 사용자가")), importing) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("컴퓨터를"))) << told.toStdString();
    EXPECT_EQ(m_table.recordCount(), 2);
  }
}

TEST_F(ExcelForms, AnInitImportEmptiesTheTableOrPutsItBack) {
  dbf::Table target;
  target.setFolder(home());
  target.setTableName(QStringLiteral("SLC.DBF"));
  target.open();
  for (const bool fail : {true, false}) {
    SCOPED_TRACE(fail);
    TFormExcel2DBF form;
    form.TargetTable = &target;
    form.LinkedDataSet = &m_table;  // the screen's own cursor over the table
    form.OnImportRow = [&](const QString&, const QStringList& cells) {
      if (fail && cells[0] == QLatin1StringView("0005"))
        throw Failure(Failure::Kind::IoError, QStringLiteral("쓰기 실패"));
      target.append();
      target.setText(QStringLiteral("CODE"), cells[0]);
      target.commit();
      return QStringLiteral("N");
    };
    // Yes to emptying, and to the sheet the failed run brought before.
    ScriptedMessageBoxes boxes(true);
    ASSERT_TRUE(form.LoadFile(fixture("seekers.xlsx")));
    form.SaveWithMode(QStringLiteral("init"));
    QStringList messages;
    for (const auto& shown : boxes.shown()) messages.append(shown.message);
    // The table is said to be emptied only when the import is kept.
    EXPECT_EQ(messages.contains(QStringLiteral("관련 자료를 삭제하였습니다")), !fail);
    EXPECT_TRUE(m_table.isOpen());
    EXPECT_FALSE(target.isExclusive());
    if (fail) {
      EXPECT_TRUE(
          boxes.shown().last().message.endsWith(QStringLiteral("기존 자료는 바뀌지 않았습니다.")));
      EXPECT_EQ(target.recordCount(), 2);
      EXPECT_EQ(target.text(QStringLiteral("NAME")).trimmed(), QStringLiteral("홍길동"));
    } else {
      EXPECT_EQ(target.recordCount(), 10);
      EXPECT_EQ(form.result(), QDialog::Accepted);
    }
  }
}

TEST_F(ExcelForms, ASkipImportReportsTheCountsAndCloses) {
  TFormExcel2DBF form;
  QStringList modes;
  form.OnImportRow = [&](const QString& mode, const QStringList& cells) {
    modes.append(mode);
    return cells[0].isEmpty()                   ? QStringLiteral("E")
           : cells[0] <= QStringLiteral("0003") ? QStringLiteral("D")
                                                : QStringLiteral("N");
  };
  ScriptedMessageBoxes boxes;
  ASSERT_TRUE(form.LoadFile(fixture("seekers.xlsx")));
  form.SaveWithMode(QStringLiteral("skip"));
  EXPECT_EQ(modes.size(), 10);
  EXPECT_EQ(modes.first(), QStringLiteral("skip"));
  EXPECT_TRUE(
      boxes.shown().last().message.endsWith(QStringLiteral("정상적으로 5개의 자료가 처리되었습니다.")));
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The screen hands the run the import it was given whole: the rows the
// books held before (a result sheet downloaded again) are asked about, and
// the importer's end is called, through the screen as through the run.
TEST_F(ExcelForms, TheScreenHandsTheRunEveryPartOfItsImport) {
  // The closing box counts the row whose payment the books held apart, as
  // the user answered the question about it.
  for (const auto& [again, told] : {std::pair{false, "물어본 뒤 건너뛴 자료가 1개"},
                                    std::pair{true, "물어본 뒤 다시 반영한 자료가 1개"}}) {
    SCOPED_TRACE(told);
    TFormExcel2DBF form;
    SheetImport import;
    import.name = again ? QStringLiteral("결과 다시") : QStringLiteral("결과");  // each a sheet not brought before
    import.importRow = [](const QString&, const QStringList&) { return QStringLiteral("N"); };
    bool askedAboutEarlierRows = false;
    import.appliedBefore = [&](const SheetRows&, int) {
      askedAboutEarlierRows = true;
      return QList<int>{2};
    };
    bool finished = false;
    import.finish = [&] { finished = true; };
    form.setImport(import);
    ScriptedMessageBoxes boxes;
    boxes.queueAnswers({again});
    ASSERT_TRUE(form.LoadFile(fixture("seekers.xlsx")));
    form.SaveWithMode(QStringLiteral("skip"));
    EXPECT_TRUE(askedAboutEarlierRows);
    EXPECT_TRUE(finished);
    ASSERT_FALSE(boxes.shown().isEmpty());
    const QString closing = boxes.shown().last().message;
    EXPECT_TRUE(closing.contains(QString::fromUtf8(told))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(again ? u"정상적으로 10개" : u"정상적으로 9개")) << closing.toStdString();
    EXPECT_TRUE(closing.contains(u"기존에 존재하는 자료라서 제외된 자료가 0개")) << closing.toStdString();
  }
}

// Esc pressed while the rows are written does not take the window away
// under the import: the import ends as it would have, then closes it.
TEST_F(ExcelForms, EscWaitsForTheImportsEnd) {
  ScriptedMessageBoxes boxes;
  TFormExcel2DBF form;
  form.InitialFile = fixture("seekers.xlsx");
  form.show();
  QCoreApplication::processEvents();  // the sheet loads once the window stands
  ASSERT_TRUE(form.saveEnabled());
  QStringList shownWhileWriting;
  form.OnImportRow = [&](const QString&, const QStringList&) {
    QTest::keyClick(&form, Qt::Key_Escape);
    shownWhileWriting.append(QString::number(form.isVisible()));
    return QStringLiteral("N");
  };
  form.SaveWithMode(QStringLiteral("skip"));
  EXPECT_EQ(shownWhileWriting, QStringList(10, QStringLiteral("1")));
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Rows a sheet hides are imported like the others and named in the
// closing box; an empty hidden row is not named.
TEST_F(ExcelForms, HiddenRowsAreImportedAndNamedInTheClosingBox) {
  const QString path = home() + QStringLiteral("hidden.xlsx");
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook()\nsheet = book.active\n"
                               "for r, v in enumerate(['코드', '001', '002', '003', None, '005'], 1):\n"
                               "    sheet.cell(row=r, column=1, value=v)\n"
                               "for r in (3, 5, 6): sheet.row_dimensions[r].hidden = True\n"
                               "book.save(sys.argv[1])\n"),
                path});
  ASSERT_TRUE(finishedProgram(python));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  TFormExcel2DBF form;
  QStringList imported;
  form.OnImportRow = [&](const QString&, const QStringList& cells) {
    if (cells[0].isEmpty()) return QStringLiteral("E");
    imported.append(cells[0]);
    return QStringLiteral("N");
  };
  ScriptedMessageBoxes boxes;
  ASSERT_TRUE(form.LoadFile(path));
  form.SaveWithMode(QStringLiteral("skip"));
  EXPECT_EQ(imported, (QStringList{"001", "002", "003", "005"}));
  EXPECT_TRUE(boxes.shown().last().message.contains(
      QStringLiteral("엑셀에서 숨겨진 행이 2개 있어서 다른 행과 같이 처리하였습니다. (엑셀 행: 3, 6)")))
      << boxes.shown().last().message.toStdString();
}

// A sheet of more rows than the old spreadsheets held, as a ledger's export
// of many records writes it, is read and imported whole; the grid shows
// its first rows.
TEST_F(ExcelForms, ALargeExportIsImportedWhole) {
  constexpr int kRecords = 70000;
  const QString path = home() + QStringLiteral("large.xlsx");
  {
    sheet::XlsxStream stream(path);
    stream.addRow({QStringLiteral("관리번호"), QStringLiteral("성명")});
    for (int i = 1; i <= kRecords; ++i) stream.addRow({QString::number(i), QStringLiteral("구직자%1").arg(i)});
    stream.complete();
  }
  TFormExcel2DBF form;
  int imported = 0;
  QString last;
  form.OnImportRow = [&](const QString&, const QStringList& cells) {
    ++imported;
    last = cells[0] + u'/' + cells[1];
    return QStringLiteral("N");
  };
  ScriptedMessageBoxes boxes;
  ASSERT_TRUE(form.LoadFile(path));
  EXPECT_EQ(form.sheetRowCount(), kRecords + 1);
  EXPECT_EQ(form.rows().size(), TFormExcel2DBF::kShownRows);
  EXPECT_EQ(form.rows().first(), (QStringList{QStringLiteral("관리번호"), QStringLiteral("성명")}));
  form.SaveWithMode(QStringLiteral("skip"));
  EXPECT_EQ(imported, kRecords);
  EXPECT_EQ(last, QStringLiteral("70000/구직자70000"));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("전체 자료갯수 70000중에")));
  EXPECT_TRUE(boxes.shown()[0].message.endsWith(QStringLiteral("정상적으로 70000개의 자료가 처리되었습니다.")));
}

// The cells of the first sheet as openpyxl reads them, numbers as numbers.
QJsonArray openpyxlValues(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, openpyxl\n"
                               "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "print(json.dumps([list(r) for r in sheet.iter_rows(values_only=True)]))\n"),
                path});
  EXPECT_TRUE(finishedProgram(python));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Saves what the form, its source set by setSource, exports to path.
bool saveExportTo(const QString& path, const std::function<void(TFormDBF2Excel& form)>& setSource) {
  ScriptedMessageBoxes boxes;
  TFormDBF2Excel form;
  setSource(form);
  form.ExportName = QFileInfo(path).baseName();
  form.TargetFileName = path;
  form.show();
  const bool saved = form.SaveToExcel();
  form.reject();
  return saved;
}

// Amounts become number cells a sheet can sum, in each kind of export: the
// fields a table export declares as amounts, and the columns of a screen
// grid or a report that show amounts with separators; codes and phone
// numbers stay text.
TEST_F(ExcelForms, AmountsAreWrittenAsNumbersAndCodesAsText) {
  {
    dbf::Table::create(home() + QStringLiteral("PAY.DBF"), {{QStringLiteral("CODE"), 'C', 5, 0},
                                                           {QStringLiteral("AMOUNT"), 'C', 12, 0}});
    dbf::Table pay;
    pay.setFolder(home());
    pay.setTableName(QStringLiteral("PAY.DBF"));
    pay.open();
    for (const auto& [code, amount] : {std::pair{"007", "5500"}, std::pair{"0100", "-20000"}}) {
      pay.append();
      pay.setText(QStringLiteral("CODE"), QString::fromLatin1(code));
      pay.setText(QStringLiteral("AMOUNT"), QString::fromLatin1(amount));
      pay.commit();
    }
    const QString path = home() + QStringLiteral("DOC/table.xlsx");
    ASSERT_TRUE(saveExportTo(path, [&pay](TFormDBF2Excel& form) {
      form.SourceKind = QStringLiteral("DBF");
      form.Table = &pay;
      form.Fields = {{QStringLiteral("CODE"), QStringLiteral("코드")},
                     {QStringLiteral("AMOUNT"), QStringLiteral("금액"), sheet::CellKind::Number}};
    }));
    EXPECT_EQ(openpyxlValues(path), QJsonDocument::fromJson(R"([["코드","금액"],["007",5500],["0100",-20000]])").array());
  }
  {
    QStandardItemModel grid(3, 3);
    grid.setHorizontalHeaderLabels({QStringLiteral("전화"), QStringLiteral("입금액"), QStringLiteral("건수")});
    const char* cells[3][3] = {{"010-1234-5678", "1,250,000", "3"}, {"0212345678", "", "12"}, {"", "980", "7"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QStandardItem(QString::fromUtf8(cells[r][c])));
    const QString path = home() + QStringLiteral("DOC/grid.xlsx");
    ASSERT_TRUE(saveExportTo(path, [&grid](TFormDBF2Excel& form) {
      form.SourceKind = QStringLiteral("ADV");
      form.SourceGrid = &grid;
    }));
    EXPECT_EQ(openpyxlValues(path),
              QJsonDocument::fromJson(R"([["전화","입금액","건수"],["010-1234-5678",1250000,"3"],)"
                                      R"(["0212345678",null,"12"],[null,980,"7"]])")
                  .array());
  }
  {
    const QString work = home() + QStringLiteral("DOC/PELNOR.TXT");
    ReportWorkFileWriter writer;
    writer.open(work);
    writer.writeRecord({QStringLiteral("일자||적요||금액||")});
    writer.writeRecord({QStringLiteral("2025.03.01||교통비||    12,345||")});
    writer.writeRecord({QStringLiteral("2025.03.02||식대||       900||")});
    writer.close();
    const QString path = home() + QStringLiteral("DOC/report.xlsx");
    ASSERT_TRUE(saveExportTo(path, [&work](TFormDBF2Excel& form) {
      form.SourceKind = QStringLiteral("SDF");
      form.WorkFileName = work;
    }));
    EXPECT_EQ(openpyxlValues(path),
              QJsonDocument::fromJson(R"([["일자","적요","금액"],["2025.03.01","교통비",12345],)"
                                      R"(["2025.03.02","식대",900]])")
                  .array());
  }
}

// The rows imported are the rows loaded and shown, whatever became of the
// file between the load and F12; the batch knows the sheet by those rows,
// so the same rows loaded again are asked about as a sheet brought again.
TEST_F(ExcelForms, TheRowsImportedAreTheRowsLoadedWhateverBecameOfTheFile) {
  struct Change {
    const char* name;
    std::function<void(const QString& path)> make;
  };
  const Change changes[] = {
      {"written anew with other rows",
       [](const QString& path) { sheet::writeXlsx(path, {{QStringLiteral("코드")}, {QStringLiteral("999")}}); }},
      {"removed", [](const QString& path) { QFile::remove(path); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const QString path = home() + QStringLiteral("changing.xlsx");
    // A sheet of its own for each change: none was brought before.
    const QList<QStringList> loadedRows{{QStringLiteral("코드")}, {QStringLiteral("001")}, {QString::fromUtf8(change.name)}};
    sheet::writeXlsx(path, loadedRows);
    QStringList imported;
    const auto importer = [&imported](const QString&, const QStringList& cells) {
      imported.append(cells[0]);
      return QStringLiteral("N");
    };
    TFormExcel2DBF form;
    form.OnImportRow = importer;
    ScriptedMessageBoxes boxes(true);
    ASSERT_TRUE(form.LoadFile(path));
    change.make(path);
    form.SaveWithMode(QStringLiteral("skip"));
    EXPECT_EQ(imported, (QStringList{QStringLiteral("001"), QString::fromUtf8(change.name)}));

    sheet::writeXlsx(path, loadedRows);
    TFormExcel2DBF again;
    again.OnImportRow = importer;
    ASSERT_TRUE(again.LoadFile(path));
    again.SaveWithMode(QStringLiteral("skip"));
    ASSERT_GE(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[1].kind, MessageBoxKind::YesNo) << boxes.shown()[1].message.toStdString();
  }
}

// An importer that decides the first row is data gets it as the sheet's
// row 1; every row comes with its own sheet row number.
TEST_F(ExcelForms, AFirstRowThatIsNoCaptionRowIsImportedUnderItsOwnNumber) {
  for (const bool captions : {true, false}) {
    SCOPED_TRACE(captions);
    TFormExcel2DBF form;
    QList<int> sheetRows;
    QStringList firstSeen;
    form.FirstRowIsCaptions = [&](const QStringList& first) {
      firstSeen = first.mid(0, 2);
      return captions;
    };
    form.OnImportRow = [&](const QString&, const QStringList&) {
      sheetRows.append(form.importingSheetRow());
      return QStringLiteral("N");
    };
    // Yes to the same sheet brought in again.
    ScriptedMessageBoxes boxes(true);
    ASSERT_TRUE(form.LoadFile(fixture("seekers.xlsx")));
    form.SaveWithMode(QStringLiteral("skip"));
    EXPECT_EQ(firstSeen, form.rows().first().mid(0, 2));
    ASSERT_EQ(sheetRows.size(), form.rows().size() - (captions ? 1 : 0));
    EXPECT_EQ(sheetRows.first(), captions ? 2 : 1);
    EXPECT_EQ(sheetRows.last(), form.rows().size());
    EXPECT_TRUE(boxes.shown().last().message.startsWith(
        QStringLiteral("전체 자료갯수 %1중에").arg(sheetRows.size())));
    EXPECT_EQ(form.importingSheetRow(), 0);
  }
}

TEST_F(ExcelForms, TheModeDialogGivesTheCheckedModeOrStop) {
  TFormExcel2Stat stat;
  stat.show();
  EXPECT_EQ(stat.ImportMode, QStringLiteral("stop"));
  EXPECT_TRUE(stat.modeButton(0)->isChecked());
  stat.modeButton(2)->setChecked(true);
  stat.findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)->click();  // "선택[F12]"
  EXPECT_EQ(stat.ImportMode, QStringLiteral("init"));

  TFormExcel2Stat cancelled;
  cancelled.show();
  QTest::keyClick(&cancelled, Qt::Key_Escape);
  EXPECT_EQ(cancelled.ImportMode, QStringLiteral("stop"));
  EXPECT_FALSE(cancelled.isVisible());
}

}  // namespace
