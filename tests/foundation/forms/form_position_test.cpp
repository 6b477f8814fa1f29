// Run under a window manager (with_window_manager.sh): a window placed from
// its stored position and closed comes back to the same place, opening
// after opening, whether its owner stores the place it shows or passes
// its own default corner.
#include "foundation/forms/form_memory.h"

#include "tests/support/program_folder_fixture.h"

#include <QDir>
#include <QTest>
#include <QWidget>

namespace {

class FormPositionTest : public ProgramFolderTest {};

// Opens a window as a screen does (placed, then shown), waits until the
// window manager has framed it, and closes it as a screen does (its place
// stored, then hidden). Returns where it stood while open.
QRect openAndClose(QWidget& form, const QString& key) {
  xReadPosition(&form, key, 140, 121);
  form.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(200);  // the frame arrives after the window is mapped
  const QRect shown = form.geometry();
  xWritePosition(&form, key);
  form.hide();
  QTest::qWait(50);
  return shown;
}

TEST_F(FormPositionTest, AWindowReopenedComesBackWhereItWasClosed) {
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
  QWidget reused;  // a screen hidden and shown again
  reused.resize(500, 300);
  const QRect first = openAndClose(reused, QStringLiteral("SLCashBillx12"));
  EXPECT_EQ(first.topLeft(), QPoint(121, 140));
  EXPECT_EQ(openAndClose(reused, QStringLiteral("SLCashBillx12")), first) << "shown again";
  QWidget restarted;  // the same screen after a restart
  EXPECT_EQ(openAndClose(restarted, QStringLiteral("SLCashBillx12")), first) << "after a restart";

  // Moved by the user: that place is the one kept.
  QWidget moved;
  moved.resize(400, 200);
  xReadPosition(&moved, QStringLiteral("moved"), 100, 100);
  moved.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&moved));
  QTest::qWait(200);
  moved.move(moved.pos() + QPoint(50, 70));
  QTest::qWait(200);
  const QRect left = moved.geometry();
  xWritePosition(&moved, QStringLiteral("moved"));
  moved.hide();
  QWidget again;
  EXPECT_EQ(openAndClose(again, QStringLiteral("moved")).topLeft(), left.topLeft());
}

}  // namespace
