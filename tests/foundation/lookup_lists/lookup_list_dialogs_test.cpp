/*
 * Drives the list picker, the maintenance dialog and the spreadsheet import through their widgets
 * and keys, then checks what reached the table file. The fixture fills one table through its own
 * cursor, and column() reads that table back after a dialog has changed it. A picker or import
 * dialog opens inside a call that returns after it closes, so its script is queued with
 * onNextDialog before that call. Message boxes are caught by a ScriptedMessageBoxes object, which
 * has to exist before the step that raises one.
 */
#include "foundation/lookup_lists/lookup_list_dialogs.h"

#include "tests/support/catalogue_fixture.h"
#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/lookup_lists/lookup_list_layout.h"
#include "foundation/lookup_lists/lookup_lists.h"
#include "tests/support/next_dialog.h"
#include "foundation/settings/settings.h"
#include "platform/sheet/sheet_writer.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTableView>
#include <QTest>

namespace {

// SLWITH.DBF in the data folder that SLUSER.INI names, with five entries
// in SLM04 ("사원", "대리", "과장", "차장", "부장") and the cash list
// ("식대"/"지출", "이자"/"수입" ...).
class LookupListDialogsTest : public CatalogueTest {
 protected:
  // The settings file has to be in place before any dialog opens: the picker and the maintenance
  // dialog get only a list name from the tests, and find the table through the folder written
  // here.
  void SetUp() override {
    CatalogueTest::SetUp();
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(dataFolder()));
    dbf::Table::create(dataPath(QStringLiteral("SLWITH.DBF")), lookupListLayout().fields);
    m_table.setFolder(dataFolder());
    m_table.setTableName(QStringLiteral("SLWITH.DBF"));
    m_table.open();
    const QStringList titles = {QStringLiteral("사원"), QStringLiteral("대리"), QStringLiteral("과장"),
                                QStringLiteral("차장"), QStringLiteral("부장")};
    const QStringList cash = {QStringLiteral("식대"), QStringLiteral("이자"), QStringLiteral("교통비")};
    const QStringList kinds = {QStringLiteral("지출"), QStringLiteral("수입"), QStringLiteral("지출")};
    // The cash list is shorter than the titles: value(n) gives an empty string past its end, so
    // rows 4 and 5 get a blank SLB0211 and SLB0212. The picker test relies on row 5 being blank.
    for (int n = 0; n < titles.size(); ++n) {
      m_table.append();
      m_table.setText(u"SLM04", titles[n]);
      m_table.setText(u"SLB0211", cash.value(n));
      m_table.setText(u"SLB0212", kinds.value(n));
      m_table.commit();
    }
    // Locks left from the appends would get in the way of the dialogs, since an insert or delete
    // waits for the whole table and gives up while another cursor holds a row.
    m_table.unlockAll();
  }

  // Reads one field from the first record to the last, so the index in the result is the record
  // number less one. Trimming makes a blank entry compare equal to an empty string. The fixture's
  // cursor is left on the last record.
  QStringList column(const QString& field) {
    QStringList values;
    for (qint64 n = 1; n <= m_table.recordCount(); ++n) {
      m_table.go(n);
      values.append(m_table.text(field).trimmed());
    }
    return values;
  }

  dbf::Table m_table;
};

// Model rows count from 0 and entries from 1, hence the addition. With no current row, row() is -1
// and the result is 0, which matches no entry.
qint64 currentOf(QDialog& dialog) {
  auto* grid = dialog.findChild<QTableView*>(QStringLiteral("DBGrid1"));
  return grid->currentIndex().row() + 1;
}

// Replaces the whole text before the key is sent, so nothing of an earlier search remains. With
// blank text, Return chooses the current entry instead of searching.
void search(QDialog& dialog, const QString& text, Qt::Key key = Qt::Key_Return) {
  auto* box = dialog.findChild<TxEdit*>(QStringLiteral("EditSearch"));
  box->setText(text);
  QTest::keyClick(box, key);
}

TEST_F(LookupListDialogsTest, SelectReturnsTheChosenEntryAndTheCashKind) {
  TxTable table;
  onNextDialog([](QDialog& picker) {
    EXPECT_EQ(picker.windowTitle(), u" 금전적요");
    EXPECT_EQ(currentOf(picker), 1);
    // A slash with a number goes to that entry: "/2" lands on 이자, and the 수입 stored in the same
    // row comes back as Kind.
    search(picker, QStringLiteral("/2"));
    EXPECT_EQ(currentOf(picker), 2);
    QTest::keyClick(picker.findChild<QTableView*>(QStringLiteral("DBGrid1")), Qt::Key_Return);
  });
  ASSERT_TRUE(table.Select(QStringLiteral("SLB021")));
  EXPECT_EQ(table.Value, u"이자");
  EXPECT_EQ(table.Kind, u"수입");

  TxTable blank;
  onNextDialog([](QDialog& picker) {
    // Entry 5 lies past the three filled cash entries. Select still returns true, so a caller must
    // tell a cancel by the return value and not by an empty Value.
    search(picker, QStringLiteral("/5"));
    picker.findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->click();
  });
  ASSERT_TRUE(blank.Select(QStringLiteral("SLB021")));
  EXPECT_EQ(blank.Value, u"");  // a blank entry is chosen like any other

  TxTable cancelled;
  onNextDialog([](QDialog& picker) {
    EXPECT_EQ(picker.windowTitle(), u" 테이블");
    QTest::keyClick(&picker, Qt::Key_Escape);
  });
  EXPECT_FALSE(cancelled.Select(QStringLiteral("SLMS04")));
}

TEST_F(LookupListDialogsTest, PickerSearchesAnywhereOrAtTheStartAndKeepsTheChoice) {
  TxTable table;
  onNextDialog([](QDialog& picker) {
    // The search matches inside the text and stops at the first hit, 과장 in row 3, although 차장 and
    // 부장 match too. ButtonNext then goes on below the current row, which gives 4.
    search(picker, QStringLiteral("장"));
    EXPECT_EQ(currentOf(picker), 3);  // 과장
    picker.findChild<QPushButton*>(QStringLiteral("ButtonNext"))->click();
    EXPECT_EQ(currentOf(picker), 4);  // 차장
    // From here on an entry has to begin with the text, which 부장 does for 부. 장 stands only at the
    // end of titles, so the search after that finds nothing.
    picker.findChild<QCheckBox*>(QStringLiteral("CheckBoxNoSeek"))->setChecked(true);
    search(picker, QStringLiteral("부"));
    EXPECT_EQ(currentOf(picker), 5);
    search(picker, QStringLiteral("장"));
    EXPECT_EQ(currentOf(picker), 5);      // no entry begins with it: the end
    search(picker, QStringLiteral(" "));  // Enter in a blank box chooses
  });
  ASSERT_TRUE(table.Select(QStringLiteral("SLM04")));
  EXPECT_EQ(table.Value, u"부장");
  // The fallback passed to xIniRead is N, so reading Y proves that the picker stored the ticked
  // box.
  EXPECT_EQ(xIniRead(QStringLiteral("SLTable"), QStringLiteral("NOSEEK"), QStringLiteral("N")), u"Y");
}

// The maintenance dialog over SLM04: insert a blank below entry 2 and type
// into it, delete entry 1 after the question, and an empty list refuses.
TEST_F(LookupListDialogsTest, MaintenanceInsertsSavesAndDeletes) {
  ScriptedMessageBoxes boxes;
  // The answers are used in order: the first F4 below gets No and the second gets Yes.
  boxes.queueAnswers({false, true});
  TFormSLTableData dialog;
  dialog.FieldName = QStringLiteral("SLM04");
  dialog.show();
  ASSERT_EQ(dialog.modeCaption(), u"자료조회");
  // Model row 1 is entry 2. F2 inserts below the current entry, so the blank becomes record 3 and
  // waits for input there.
  dialog.grid()->setCurrentIndex(dialog.grid()->model()->index(1, 1));
  QTest::keyClick(&dialog, Qt::Key_F2);
  EXPECT_EQ(dialog.modeCaption(), u"신규입력");
  EXPECT_EQ(dialog.currentRecNo(), 3);
  auto* edit = dialog.findChild<TxEdit*>(QStringLiteral("xEdit1"));
  edit->setText(QStringLiteral("주임"));
  // Return in the edit saves the text and ends input mode. 주임 stays in row 3, and the old entries
  // 3 to 5 now stand in rows 4 to 6.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dialog.modeCaption(), u"자료조회");
  EXPECT_EQ(column(QStringLiteral("SLM04")),
            (QStringList{QStringLiteral("사원"), QStringLiteral("대리"), QStringLiteral("주임"), QStringLiteral("과장"),
                         QStringLiteral("차장"), QStringLiteral("부장")}));
  EXPECT_EQ(column(QStringLiteral("SLB0211")).last(), u"");  // the other lists got a blank row

  // The insert left the dialog on entry 3, so entry 1 has to be made current again before
  // deleting.
  dialog.grid()->setCurrentIndex(dialog.grid()->model()->index(0, 1));
  QTest::keyClick(&dialog, Qt::Key_F4);  // answered No
  EXPECT_EQ(column(QStringLiteral("SLM04")).first(), u"사원");
  QTest::keyClick(&dialog, Qt::Key_F4);  // answered Yes
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].message, u"확실히 삭제하겠습니까 ?");
  // Deleting moves the later entries up by one but keeps the row count: five titles are left in
  // six rows, the last one blank.
  EXPECT_EQ(column(QStringLiteral("SLM04")),
            (QStringList{QStringLiteral("대리"), QStringLiteral("주임"), QStringLiteral("과장"), QStringLiteral("차장"),
                         QStringLiteral("부장"), QString()}));
  // The edit has to follow the shift and show the entry that moved into the deleted place, not the
  // deleted text.
  EXPECT_EQ(dialog.findChild<TxEdit*>(QStringLiteral("xEdit1"))->text(), u"대리");
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LookupListDialogsTest, MaintenanceExportsTheListsFields) {
  TFormSLTableData dialog;
  dialog.FieldName = QStringLiteral("SLB0211");
  QStringList exported;
  // Stands in for the real export, so the test sees which fields and which table would be handed
  // over, and no file is written.
  dialog.setExport([&](QWidget*, dbf::Table& table, const QStringList& fields) {
    exported = fields;
    exported.append(table.tableName());
  });
  dialog.show();
  // SLB0211 is the first column of the two-column cash list. Naming it alone must still bring up
  // the second edit and put SLB0212 into the export.
  EXPECT_TRUE(dialog.findChild<TxEdit*>(QStringLiteral("xEdit2"))->isVisible());
  dialog.findChild<QPushButton*>(QStringLiteral("BitBtnExport"))->click();
  EXPECT_EQ(exported,
            (QStringList{QStringLiteral("SLB0211"), QStringLiteral("SLB0212"), QStringLiteral("SLWITH.DBF")}));
}

TEST_F(LookupListDialogsTest, PasteFromASpreadsheetWritesItsRows) {
  const QString path = root() + QStringLiteral("/list.xlsx");
  sheet::writeXlsx(
      path, {{QStringLiteral("회비"), QStringLiteral("수입")}, {QStringLiteral("임대료"), QStringLiteral("지출")}});
  TFormSLTableData dialog;
  dialog.FieldName = QStringLiteral("SLB0211");
  dialog.show();
  // Queued before pasteFromExcel, which opens the import dialog. F12 there saves the loaded rows.
  onNextDialog(
      [](QDialog& import) {
        EXPECT_EQ(import.windowTitle(), u" 엑셀(EXCEL)에서 불러오기");
        QTest::keyClick(&import, Qt::Key_F12);
      },
      &dialog);
  dialog.pasteFromExcel(path);
  // The sheet's two rows overwrite entries 1 and 2 in place. Entry 3 keeps 교통비, so an import
  // neither appends below the list nor clears what lies past its last row.
  EXPECT_EQ(column(QStringLiteral("SLB0211")), (QStringList{QStringLiteral("회비"), QStringLiteral("임대료"),
                                                            QStringLiteral("교통비"), QString(), QString()}));
  EXPECT_EQ(column(QStringLiteral("SLB0212")).mid(0, 3),
            (QStringList{QStringLiteral("수입"), QStringLiteral("지출"), QStringLiteral("지출")}));
  EXPECT_EQ(dialog.modeCaption(), u"자료조회");
}

// The import is a batch of the table's data folder: the same sheet again
// asks, naming when and on which PC it came, and changes nothing on No; a
// sheet with a row that cannot be stored is refused whole, naming the row.
TEST_F(LookupListDialogsTest, ImportAsksBeforeTheSameSheetAgainAndRefusesABadSheetWhole) {
  // Writes the rows to the same path each time and uses a new import object per call, so what is
  // remembered between calls cannot come from the object. The dialog is never shown, and the
  // result is that of saveToTable.
  const auto importFile = [this](const QList<QStringList>& rows) {
    const QString path = root() + QStringLiteral("/list.xlsx");
    sheet::writeXlsx(path, rows);
    TFormSLTableImport import;
    import.Table = &m_table;
    import.FieldName1 = QStringLiteral("SLM04");
    // Loading is expected to succeed even for the sheet with the unstorable character, which is
    // refused only when saving.
    EXPECT_TRUE(import.loadFile(path));
    return import.saveToTable();
  };
  const QList<QStringList> sheet = {{QStringLiteral("인턴")}, {QStringLiteral("주임")}};
  ScriptedMessageBoxes boxes;
  ASSERT_TRUE(importFile(sheet));
  EXPECT_TRUE(boxes.shown().isEmpty());
  // Entry 1 is changed back by hand after the first import. If the second import wrote anything,
  // 인턴 would replace 사원 again and the comparison with edited would fail.
  m_table.go(1);
  saveLookupEntry(m_table, {QStringLiteral("SLM04")}, {QStringLiteral("사원")});
  const QStringList edited = {QStringLiteral("사원"), QStringLiteral("주임"), QStringLiteral("과장"),
                              QStringLiteral("차장"), QStringLiteral("부장")};

  // Two boxes appear: first the question, and after it a further message. The question names this
  // machine because the first import ran here.
  EXPECT_FALSE(importFile(sheet));
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::YesNo);
  EXPECT_TRUE(boxes.shown()[0].message.contains(u"이미 가져왔습니다"));
  EXPECT_TRUE(boxes.shown()[0].message.contains(QSysInfo::machineHostName()));
  EXPECT_EQ(column(QStringLiteral("SLM04")), edited);

  // Rows 1 and 3 could be stored, so a save that went row by row would leave 가 in entry 1. The
  // message counts sheet rows from 1 and names row 2.
  EXPECT_FALSE(importFile({{QStringLiteral("가")}, {QStringLiteral("웃음😀")}, {QStringLiteral("나")}}));
  EXPECT_EQ(boxes.shown().last().message, u"엑셀의 1개 행은 저장할 수 없습니다.\r  엑셀 2행 저장할 수 없는 글자가 있습니다\r\r아무것도 저장하지 않았습니다.");
  EXPECT_EQ(column(QStringLiteral("SLM04")), edited);
}

TEST_F(LookupListDialogsTest, ImportOfAFileThatIsNotASheetSaysSoAndWritesNothing) {
  const QString path = root() + QStringLiteral("/list.xls");
  // The name ends like a spreadsheet but the content is plain text, so the refusal has to come
  // from reading the file.
  writeFile(path, QStringLiteral("이것은 엑셀이 아닙니다"));
  ScriptedMessageBoxes boxes;
  TFormSLTableImport import;
  import.FileName = path;
  import.Table = &m_table;
  import.FieldName1 = QStringLiteral("SLM04");
  // No script is queued to close this dialog: exec has to come back as Rejected by itself once the
  // load fails.
  EXPECT_EQ(import.exec(), QDialog::Rejected);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"엑셀 파일이 아니어서 읽을 수 없습니다: list.xls");  // its real reason only
  EXPECT_FALSE(import.saveEnabled());
  // Calling the save directly, past the disabled button, must also write nothing after a failed
  // load.
  EXPECT_FALSE(import.saveToTable());
  EXPECT_EQ(column(QStringLiteral("SLM04")).first(), u"사원");
}

}  // namespace
