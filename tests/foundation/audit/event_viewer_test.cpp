/*
 * Drives the audit log viewer through its grid, button, keys and export dialog, and compares what
 * it shows with what ends up in the SLEVENT table. Each test writes its rows before it creates the
 * viewer, which finds the log through the folder named in SLUSER.INI. Restoring and exporting are
 * handed to callbacks that the tests supply, so the tests see exactly which rows the viewer passes
 * on. Outcomes are read back through a separate table handle.
 */
#include "foundation/audit/event_viewer.h"

#include "foundation/audit/audit_log.h"
#include "tests/support/catalogue_fixture.h"
#include "foundation/edit/masked_edit.h"
#include "tests/support/next_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

struct LogRow {
  const char* date;
  const char* kind;
  const char* action;
  const char* code;
};

// The audit log in the data folder that SLUSER.INI names.
class EventViewerTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The INI file points the viewer at the test's data folder, so it must be written before a
    // viewer is opened.
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(dataFolder()));
    dbf::Table::create(dataPath(QStringLiteral("SLEVENT.DBF")), auditLogLayout().fields);
  }

  void writeLog(std::initializer_list<LogRow> rows) {
    dbf::Table log;
    xOpenSLEVENT(dataFolder(), log, false, false);
    for (const LogRow& row : rows) {
      log.append();
      log.setText(u"SLEVENT01", QString::fromUtf8(row.date));
      log.setText(u"SLEVENT03", QString::fromUtf8(row.kind));
      log.setText(u"SLEVENT04", QString::fromUtf8(row.action));
      log.setText(u"SLEVENT05", QString::fromUtf8(row.code));
      log.commit();
    }
  }

  // Opens its own handle so that the check reads the stored row and not the viewer's view of it.
  // Record numbers start at 1, whereas grid rows start at 0: grid row 3 is record 4 here.
  QString outcomeOf(qint64 recNo) {
    dbf::Table log;
    xOpenSLEVENT(dataFolder(), log, false, false);
    log.go(recNo);
    return log.text(u"SLEVENT06").trimmed();
  }
};

void selectRow(TFormSLEvent& viewer, int row) { viewer.grid()->setCurrentIndex(viewer.grid()->model()->index(row, 0)); }

TEST_F(EventViewerTest, RestoresOnlyDeletionsAndRecordsTheOutcome) {
  writeLog({{"2024.01.01", "ILM", "삭제", "12"},
            {"2024.01.02", "ILM", "수정", "13"},
            {"2024.01.03", "CRD", "삭제", "14"},
            {"2024.01.04", "ILY", "삭제", "15"}});
  ScriptedMessageBoxes boxes;
  QStringList calls;
  // The callback captures this by reference, so changing it later makes the next restore fail
  // without replacing the callback.
  bool answer = true;
  TFormSLEvent viewer;
  viewer.OnRestore = [&](const QString& code, const QString& kind) {
    calls.append(kind + u'|' + code.trimmed());
    return answer;
  };
  viewer.show();
  EXPECT_EQ(viewer.grid()->currentIndex().row(), 3);  // opens on the last row
  EXPECT_TRUE(viewer.restoreButton()->isEnabled());

  selectRow(viewer, 1);
  EXPECT_FALSE(viewer.restoreButton()->isEnabled());
  // Column 3 shows the action, coloured by its type: blue for the change in row 1, red for the
  // deletion in row 0.
  EXPECT_EQ(viewer.grid()->model()->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
  EXPECT_EQ(viewer.grid()->model()->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  // F2 is the keyboard way to restore. It must respect the same condition as the disabled button,
  // so nothing is called on a row that is not a deletion.
  QTest::keyClick(&viewer, Qt::Key_F2);
  EXPECT_TRUE(calls.isEmpty());

  selectRow(viewer, 0);
  QTest::keyClick(&viewer, Qt::Key_F2);
  EXPECT_EQ(viewer.grid()->currentIndex().row(), 1);  // moved to the next row

  selectRow(viewer, 2);
  viewer.restoreButton()->click();
  // A deletion of kind CRD leads to a message instead of a callback. The size is asserted because
  // the next line indexes the list.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"주차관리에서는 지원되지 않는 기능입니다");

  answer = false;
  selectRow(viewer, 3);
  viewer.restoreButton()->click();
  EXPECT_EQ(calls, (QStringList{QStringLiteral("ILM|12"), QStringLiteral("ILY|15")}));
  // The open grid already shows the new outcome in column 5, without reloading the viewer.
  EXPECT_EQ(viewer.grid()->model()->index(0, 5).data().toString(), u"복구성공");
  viewer.close();
  EXPECT_EQ(outcomeOf(1), u"복구성공");
  EXPECT_EQ(outcomeOf(2), u"");
  EXPECT_EQ(outcomeOf(3), u"");
  EXPECT_EQ(outcomeOf(4), u"복구실패");
}

// The month 2024.01 exports the rows of its first to its last day, in code
// order; afterwards the viewer is back in date order on its row.
TEST_F(EventViewerTest, ExportsAMonthInCodeOrder) {
  writeLog({{"2023.12.31", "ILM", "입력", "1"},
            {"2024.01.31", "ILM", "입력", "5"},
            {"2024.01.01", "ILM", "입력", "9"},
            {"2024.01.15", "ILM", "입력", "3"},
            {"2024.02.01", "ILM", "입력", "2"}});
  TFormSLEvent viewer;
  QStringList exported;
  viewer.setExport([&](QWidget*, dbf::Table& log) {
    // The loop does not call goTop(): the export callback expects the log to arrive on the first
    // row to export.
    for (; !log.eof(); log.skip()) exported.append(log.text(u"SLEVENT01") + u'|' + log.text(u"SLEVENT05").trimmed());
  });
  viewer.show();
  selectRow(viewer, 2);
  // The record number identifies the row whatever the sort order, so it can show that the viewer
  // returned to the same row after sorting by code.
  const qint64 recNo = viewer.log().recNo();
  // The handler has to be registered before exportRange(), which opens the dialog it answers.
  onNextDialog(
      [](QDialog& scope) {
        for (QRadioButton* option : scope.findChildren<QRadioButton*>())
          if (option->text() == u"월  별") option->click();
        scope.findChild<TxEdit*>(QStringLiteral("xEdit2_FDate"))->setText(QStringLiteral("2024.01"));
        QTest::keyClick(&scope, Qt::Key_F12);
      },
      &viewer);
  viewer.exportRange();
  // The codes 3, 5 and 9 set the order, not the dates. Codes 1 and 2 are missing because their
  // days lie just outside the month.
  EXPECT_EQ(exported, (QStringList{QStringLiteral("2024.01.15|3"), QStringLiteral("2024.01.31|5"),
                                   QStringLiteral("2024.01.01|9")}));
  EXPECT_EQ(viewer.log().orderTagName(), u"SLEVENT01");
  EXPECT_EQ(viewer.log().filter(), u"");
  EXPECT_EQ(viewer.log().recNo(), recNo);
}

}  // namespace
