// The call-log browser, the bulk delete and the customer re-check, over
// real call logs, and the call window's menu items that open them.
#include "callmark/browser/bulk_delete_dialog.h"
#include "callmark/browser/call_log_browser.h"
#include "callmark/browser/call_log_browser_model.h"
#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/call_recorder.h"
#include "foundation/edit/masked_edit.h"
#include "tests/support/next_dialog.h"
#include "tests/callmark/window/first_read.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using Model = CallLogBrowserModel;

constexpr int kArchiveCalls = 3000;

class CallLogBrowserTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    createArchiveLog();
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
  }

  // The archive's calls, one a day from 2020.01.01 on, appended newest
  // first: tag order is the reverse of the file's. Keys "D0", "D1", ... in
  // date order; CIDSTAT "S".
  static void fillArchive(int calls) {
    dbf::Table archive;
    archive.setTableName(dataPath(QStringLiteral("SLCID.DBF")));
    archive.setExclusive(true);
    archive.open();
    archive.setFastMode(true);
    const QDate first(2020, 1, 1);
    for (int n = calls - 1; n >= 0; --n) {
      archive.append();
      archive.setText(u"CIDDATE", first.addDays(n).toString(QStringLiteral("yyyy.MM.dd")));
      archive.setText(u"CIDTIME", QStringLiteral("10:00"));
      archive.setText(u"CIDSNUM", QStringLiteral("D%1").arg(n));
      archive.setText(u"CIDDATA", QStringLiteral("0299998888"));
      archive.setText(u"CIDTELE", QStringLiteral("02  -9999-8888"));
      archive.setText(u"CIDSTAT", QStringLiteral("S"));
    }
    archive.close();
  }

  // Two calls of the current log, the second already a customer's.
  static void fillCurrent() {
    addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2026.05.01")}, {"CIDTIME", QStringLiteral("09:00")},
                          {"CIDSNUM", QStringLiteral("T0")}, {"CIDDATA", QStringLiteral("0299998888")},
                          {"CIDGOTO", QStringLiteral("G")}});
    addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2026.05.02")}, {"CIDTIME", QStringLiteral("09:00")},
                          {"CIDSNUM", QStringLiteral("T1")}, {"CIDSERI", QStringLiteral("7")},
                          {"CIDGOTO", QStringLiteral("H")}});
  }

  static QString cell(const TFormSLCallerAll& browser, int row, int column) {
    return browser.model()->index(row, column).data().toString();
  }

  static QColor textColour(const TFormSLCallerAll& browser, int row, int column) {
    return browser.model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
  }

  static QStringList deletedKeys(const char* file) {
    QStringList keys;
    for (const QJsonValue& row : peerCallRows(file))
      if (row.toObject().value(u"deleted").toBool()) keys.append(row.toObject().value(u"CIDSNUM").toString());
    return keys;
  }

  // Answers the next bulk-delete dialog with the range from .. to.
  static void deleteRangeInNextDialog(const QString& from, const QString& to) {
    onNextDialog([from, to](QDialog& dialog) {
      auto* bulkDelete = dynamic_cast<TFormSLCallerComp*>(&dialog);
      ASSERT_NE(bulkDelete, nullptr);
      bulkDelete->fromEdit()->setText(from);
      bulkDelete->toEdit()->setText(to);
      keepPicture(dialog, "bulk_delete.png");
      bulkDelete->confirm();
    });
  }

  // With PLACEON_SCREENSHOT_DIR set, keeps a picture of window there.
  static void keepPicture(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("PLACEON_SCREENSHOT_DIR");
    if (!folder.isEmpty()) { EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QLatin1String(name)))); }
  }

  void denyDeleting() {
    writeFile(dataPath(QStringLiteral("LOG/SLUSER.INI")), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nDEL=N\r\n"));
  }

  ScriptedMessageBoxes m_boxes;
};

// Both logs in one grid, the archive first, each in date order; the grid
// reads only the rows it shows.
TEST_F(CallLogBrowserTest, OpensOverBothLogsReadingOnlyTheRowsItShows) {
  fillArchive(kArchiveCalls);
  fillCurrent();
  TFormSLCallerAll browser;
  browser.show();
  ASSERT_EQ(browser.model()->rowCount(), kArchiveCalls + 2);
  EXPECT_LT(browser.model()->rowsRead(), 300);
  const int last = kArchiveCalls + 1;
  EXPECT_EQ(browser.grid()->currentIndex().row(), last);
  EXPECT_EQ(cell(browser, 0, Model::kCallKey), u"D0");
  EXPECT_EQ(cell(browser, 0, Model::kDateTime), u"2020.01.01 10:00");
  EXPECT_EQ(cell(browser, 0, Model::kSequence), u"     1");
  EXPECT_EQ(cell(browser, kArchiveCalls - 1, Model::kCallKey), QStringLiteral("D%1").arg(kArchiveCalls - 1));
  // Column "S": CIDSTAT for the archive, CIDGOTO for the current log.
  EXPECT_EQ(cell(browser, kArchiveCalls - 1, Model::kStatus), u"S");
  EXPECT_EQ(cell(browser, kArchiveCalls - 1, Model::kSource), u"D");
  EXPECT_EQ(cell(browser, kArchiveCalls, Model::kStatus), u"G");
  EXPECT_EQ(cell(browser, last, Model::kStatus), u"H");
  EXPECT_EQ(cell(browser, last, Model::kSource), u"T");
  EXPECT_EQ(cell(browser, last, Model::kRecNo), u"2");
  EXPECT_LT(browser.model()->rowsRead(), 300);
  keepPicture(browser, "call_log_browser.png");
}

// A deleted row stays in place, red, and the rows after it keep theirs,
// until the next load hides it. Without the delete right nothing is asked.
// The columns fitted around the last row widen for the longer texts of
// the rows the user scrolls to.
TEST_F(CallLogBrowserTest, ColumnsWidenForTheRowsScrolledTo) {
  fillArchive(kArchiveCalls);
  {
    dbf::Table archive;  // the oldest call, appended last, gets a long remark
    archive.setTableName(dataPath(QStringLiteral("SLCID.DBF")));
    archive.open();
    archive.go(kArchiveCalls);
    archive.setText(u"CIDADDR", QStringLiteral("서울특별시 강남구 테헤란로 123 역삼빌딩"));
    archive.commit();
  }
  TFormSLCallerAll browser;
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  const int fitted = browser.grid()->columnWidth(Model::kAddress);
  browser.grid()->scrollToTop();
  ASSERT_EQ(cell(browser, 0, Model::kAddress), QStringLiteral("서울특별시 강남구 테헤란로 123 역삼빌딩"));
  const QFontMetrics metrics(browser.grid()->font());
  EXPECT_GT(browser.grid()->columnWidth(Model::kAddress), fitted);
  EXPECT_GE(browser.grid()->columnWidth(Model::kAddress),
            metrics.horizontalAdvance(cell(browser, 0, Model::kAddress)));
  browser.grid()->scrollToBottom();
  EXPECT_GT(browser.grid()->columnWidth(Model::kAddress), fitted);  // never narrowed
}

TEST_F(CallLogBrowserTest, ASingleDeletePaintsTheRowRedUntilTheNextLoad) {
  fillArchive(5);
  fillCurrent();
  TFormSLCallerAll browser;
  browser.show();
  browser.grid()->setCurrentIndex(browser.model()->index(1, Model::kDateTime));
  m_boxes.queueAnswers({false, true});
  browser.button(TFormSLCallerAll::Command::Delete)->click();  // no
  browser.button(TFormSLCallerAll::Command::Delete)->click();  // yes
  ASSERT_EQ(m_boxes.shown().size(), 2);
  EXPECT_TRUE(m_boxes.shown()[1].message.startsWith(QStringLiteral("확실히 자료를 삭제하겠습니까 ?\r\n\r\n수신일자: 2020.01.02")));
  EXPECT_EQ(deletedKeys("SLCID.DBF"), QStringList{"D1"});
  EXPECT_EQ(browser.model()->rowCount(), 7);
  for (int column : {Model::kSequence, Model::kNumber}) EXPECT_EQ(textColour(browser, 1, column), QColor(Qt::red));
  EXPECT_EQ(textColour(browser, 2, Model::kSequence), QColor(Qt::black));
  keepPicture(browser, "call_log_browser_deleted.png");
  const QStringList keys{cell(browser, 0, Model::kCallKey), cell(browser, 1, Model::kCallKey),
                         cell(browser, 2, Model::kCallKey), cell(browser, 6, Model::kCallKey)};
  EXPECT_EQ(keys, (QStringList{"D0", "D1", "D2", "T1"}));

  // A delete in the current log shifts nothing in the archive.
  browser.grid()->setCurrentIndex(browser.model()->index(5, Model::kDateTime));
  m_boxes.queueAnswers({true});
  QTest::keyClick(&browser, Qt::Key_F4);
  EXPECT_EQ(deletedKeys("SLCIDT.DBF"), QStringList{"T0"});
  EXPECT_EQ(cell(browser, 6, Model::kCallKey), u"T1");

  browser.LoadGrid();
  EXPECT_EQ(browser.model()->rowCount(), 5);
  EXPECT_EQ(cell(browser, 1, Model::kCallKey), u"D2");
  EXPECT_EQ(textColour(browser, 1, Model::kSequence), QColor(Qt::black));

  denyDeleting();
  TFormSLCallerAll refused;
  refused.show();
  EXPECT_FALSE(refused.button(TFormSLCallerAll::Command::Delete)->isEnabled());
  EXPECT_FALSE(refused.button(TFormSLCallerAll::Command::BulkDelete)->isEnabled());
  refused.DeleteClick();
  refused.BulkDeleteClick();
  EXPECT_EQ(m_boxes.shown().size(), 3);
  EXPECT_EQ(deletedKeys("SLCID.DBF"), QStringList{"D1"});
}

// The bulk delete of the browser cleans the archive, that of the call
// window the current log; neither touches the other log.
TEST_F(CallLogBrowserTest, BulkDeletesCleanOnlyTheirOwnLog) {
  fillArchive(5);
  fillCurrent();
  TFormSLCallerAll browser;
  browser.show();
  deleteRangeInNextDialog(QStringLiteral("2020.01.02"), QStringLiteral("2026.12.31"));
  browser.button(TFormSLCallerAll::Command::BulkDelete)->click();
  EXPECT_EQ(deletedKeys("SLCID.DBF"), (QStringList{"D4", "D3", "D2", "D1"}));
  EXPECT_TRUE(deletedKeys("SLCIDT.DBF").isEmpty());
  EXPECT_EQ(browser.model()->rowCount(), 3);  // reloaded

  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  QAction* showAll = nullptr;
  QAction* bulkDelete = nullptr;
  for (QAction* action : calls->gridMenu()->actions()) {
    if (action->text().startsWith(u"&3.")) showAll = action;
    if (action->text().startsWith(u"&7.")) bulkDelete = action;
  }
  ASSERT_NE(showAll, nullptr);
  ASSERT_NE(bulkDelete, nullptr);
  int shownRows = -1;
  onNextDialog([&shownRows](QDialog& dialog) {
    if (auto* browser = dynamic_cast<TFormSLCallerAll*>(&dialog)) shownRows = browser->model()->rowCount();
    dialog.reject();
  });
  showAll->trigger();
  EXPECT_EQ(shownRows, 3);
  emit calls->gridMenu()->aboutToShow();
  ASSERT_TRUE(bulkDelete->isEnabled());
  deleteRangeInNextDialog(QStringLiteral("2020.01.01"), QStringLiteral("2026.05.01"));
  bulkDelete->trigger();
  settle(*calls);
  EXPECT_EQ(deletedKeys("SLCIDT.DBF"), QStringList{"T0"});
  EXPECT_EQ(deletedKeys("SLCID.DBF"), (QStringList{"D4", "D3", "D2", "D1"}));
  EXPECT_EQ(calls->callGrid()->rowCount(), 1);

  // Leaving the start date fills a blank end date; a blank date, or an end
  // before the start, is refused with a message: the dialog stays open
  // with the cursor in the date to correct, and nothing more is deleted.
  onNextDialog([](QDialog& dialog) {
    auto* bulkDelete = dynamic_cast<TFormSLCallerComp*>(&dialog);
    ASSERT_NE(bulkDelete, nullptr);
    bulkDelete->fromEdit()->setText(QStringLiteral("2026.05.02"));
    QFocusEvent leaving(QEvent::FocusOut);
    QApplication::sendEvent(bulkDelete->fromEdit(), &leaving);
    EXPECT_EQ(bulkDelete->toEdit()->text(), u"2026.05.02");
    const struct {
      const char* from;
      const char* to;
      TxEdit* refused;
    } refusals[] = {{"", "2026.05.02", bulkDelete->fromEdit()},
                    {"2026.05.02", "2026.05.01", bulkDelete->toEdit()}};
    for (const auto& refusal : refusals) {
      SCOPED_TRACE(refusal.to);
      bulkDelete->fromEdit()->setText(QLatin1String(refusal.from));
      bulkDelete->toEdit()->setText(QLatin1String(refusal.to));
      bulkDelete->confirm();
      EXPECT_TRUE(bulkDelete->isVisible());
      EXPECT_EQ(bulkDelete->focusWidget(), refusal.refused);
    }
    dialog.reject();
  });
  bulkDelete->trigger();
  ASSERT_GE(m_boxes.shown().size(), 2);
  for (const auto& shown : m_boxes.shown().mid(m_boxes.shown().size() - 2))
    EXPECT_EQ(shown.message, QStringLiteral("삭제할 기간의 시작일자와 종료일자를 바르게 입력하십시오."));
  EXPECT_EQ(deletedKeys("SLCIDT.DBF"), QStringList{"T0"});

  denyDeleting();
  // The office's rights setting is read by the poll, off the window's thread.
  calls->TimerNetworkTimer();
  settle(*calls);
  emit calls->gridMenu()->aboutToShow();
  EXPECT_FALSE(bulkDelete->isEnabled());
  calls->BulkDeleteCalls();  // no dialog opens: the test would hang on it
}

// The re-check runs from the current row down, names the customers found,
// and its stop button ends it after the row in hand.
TEST_F(CallLogBrowserTest, TheRecheckNamesCustomersAndStops) {
  fillArchive(10);
  fillCurrent();
  TFormSLCallerAll browser;
  int lookups = 0;
  browser.OnLookup = [&lookups](const QString& number) {
    TCallerData found;
    found.CustomerNo = QStringLiteral("        42");
    found.Name = QStringLiteral("박구인");
    found.Mode = QStringLiteral("Y");
    if (++lookups == 3)
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = dynamic_cast<TFormProgressTerm*>(window); progress && progress->isVisible())
          progress->close();  // the stop button
    EXPECT_EQ(number, u"0299998888");
    return found;
  };
  browser.show();
  browser.grid()->setCurrentIndex(browser.model()->index(4, Model::kDateTime));
  m_boxes.queueAnswers({true});
  browser.button(TFormSLCallerAll::Command::Recheck)->click();
  EXPECT_EQ(lookups, 3);
  EXPECT_EQ(m_boxes.shown().last().message, QStringLiteral("3건의 자료가 갱신되었습니다."));
  EXPECT_EQ(cell(browser, 6, Model::kCustomerNo), u"42");
  EXPECT_EQ(cell(browser, 6, Model::kName), QStringLiteral("박구인"));
  EXPECT_TRUE(cell(browser, 7, Model::kCustomerNo).isEmpty());
  QStringList named;
  for (const QJsonValue& row : peerCallRows("SLCID.DBF"))
    if (!row.toObject().value(u"CIDSERI").toString().isEmpty()) named.append(row.toObject().value(u"CIDSNUM").toString());
  EXPECT_EQ(named, (QStringList{"D6", "D5", "D4"}));  // file order: newest first

  // From the current log's last row, which has a customer: nothing to do.
  lookups = 0;
  browser.grid()->setCurrentIndex(browser.model()->index(11, Model::kDateTime));
  m_boxes.queueAnswers({true});
  QTest::keyClick(&browser, Qt::Key_F6);
  EXPECT_EQ(lookups, 0);
  EXPECT_EQ(m_boxes.shown().last().message, QStringLiteral("0건의 자료가 갱신되었습니다."));
}

// The call window's re-check writes into the current log and its grid.
TEST_F(CallLogBrowserTest, TheCallWindowRechecksItsGrid) {
  fillCurrent();
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  CallerHooks hooks = calls->hooks();
  hooks.lookup = [](const QString&) {
    TCallerData found;
    found.CustomerNo = QStringLiteral("        42");
    found.Name = QStringLiteral("박구인");
    found.Mode = QStringLiteral("Y");
    return found;
  };
  calls->setHooks(hooks);
  calls->grid()->selectRow(0);
  settle(*calls);
  m_boxes.queueAnswers({true});
  emit calls->gridMenu()->aboutToShow();
  for (QAction* action : calls->gridMenu()->actions())
    if (action->text().startsWith(u"&4.")) action->trigger();
  ASSERT_FALSE(m_boxes.shown().isEmpty());
  EXPECT_EQ(m_boxes.shown().last().message, QStringLiteral("1건의 자료가 갱신되었습니다."));
  EXPECT_EQ(calls->callGrid()->index(0, CallGridModel::kCustomerNo).data().toString(), u"42");
  EXPECT_EQ(peerCallRows("SLCIDT.DBF")[0].toObject().value(u"CIDNAME").toString(), QStringLiteral("박구인"));
}

}  // namespace
