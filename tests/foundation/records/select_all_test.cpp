/*
 * Marks the rows that a filter finds and checks the message box that reports them. Because the box
 * is modal, its text and the cursor state are read from inside its own event loop and compared
 * after the call returns.
 */
#include "foundation/records/select_all.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(SelectAll, MarksTheFoundRowsAndReportsThemInTheStandardBox) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + QStringLiteral("/SLC.DBF");
  dbf::Table::create(path, {{QStringLiteral("CODE"), 'C', 4, 0}, {QStringLiteral("SLM99"), 'C', 4, 0}});
  dbf::Table table;
  table.setTableName(path);
  table.open();
  for (const char* code : {"1", "2", "3"}) {
    table.append();
    table.setText(u"CODE", QString::fromLatin1(code));
    table.commit();
  }

  QString shown;
  // Starts as true, so the test also fails if the timer never reaches the box.
  bool cursorWhileShown = true;
  // Must be queued before xSelectAll, which blocks until the box is closed. The timer fires in the
  // box's event loop, reads it and accepts it.
  QTimer::singleShot(0, qApp, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    cursorWhileShown = QApplication::overrideCursor() != nullptr;
    box->accept();
  });
  QString mark, query;
  int count = 0, flag = 0;
  ASSERT_TRUE(xSelectAll(table, QStringLiteral("SLM99"), QStringLiteral("CODE <> \"2\""), mark, count, query, flag));
  EXPECT_EQ(shown, u"전체 3개중에\n\n2개의 자료가 선택되었습니다.\n");
  EXPECT_FALSE(cursorWhileShown);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(count, 2);

  table.close();
  // A closed table has to be refused before a box appears, since no timer is waiting to close one
  // here.
  EXPECT_FALSE(xSelectAll(table, QStringLiteral("SLM99"), QString(), mark, count, query, flag));
}

}  // namespace
