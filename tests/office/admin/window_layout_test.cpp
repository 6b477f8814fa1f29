// Windows laid out at the program's fonts: no field covers its neighbour's
// column once the data is shown, and no tab caption is cut.
#include "office/admin/system_check_screen.h"
#include "office/agency/shell_table_layouts.h"
#include "tests/support/catalogue_fixture.h"
#include "office/users/user_registry_dialog.h"

#include <QScrollArea>
#include <QTabBar>
#include <QTest>

namespace {

// Shows each window for real, waits until it is exposed and then measures the laid-out widgets.
// SetUp prepares what the windows read: the registered layouts, a user table and an INI file
// naming the data folder.
class WindowLayoutTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    registerShellTables();
    // findTableLayout is dereferenced unchecked, so the layouts must be registered before this
    // line.
    dbf::Table::create(dataPath(QStringLiteral("SLPASS21.DBF")), findTableLayout(u"SLPASS21.DBF")->fields);
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(dataFolder()));
  }
};

TEST_F(WindowLayoutTest, TheUserRegistryShowsEveryColumnAndItsFieldsKeepToThem) {
  TFormSLPass21 dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QScrollArea* scroll = dialog.findChild<QScrollArea*>();
  const QWidget* grid = scroll->widget();
  // Every column in view, none behind a horizontal scroll bar.
  EXPECT_GE(scroll->viewport()->width(), grid->sizeHint().width());
  // Direct children only: their geometries share the grid's coordinates, while those of deeper
  // widgets are relative to another parent and could not be compared.
  const QList<QWidget*> fields = grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Keeps the pair check below from passing on an empty or half-built grid.
  ASSERT_GT(fields.size(), 100);
  for (qsizetype i = 0; i < fields.size(); ++i)
    for (qsizetype j = i + 1; j < fields.size(); ++j)
      EXPECT_FALSE(fields[i]->geometry().intersects(fields[j]->geometry()))
          << fields[i]->objectName().toStdString() << " covers " << fields[j]->objectName().toStdString();
}

TEST_F(WindowLayoutTest, TheSystemChecksTabCaptionsAreWhole) {
  TFormSLSystem dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QTabBar* tabs = dialog.findChild<QTabBar*>();
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_GT(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
        << tabs->tabText(i).toStdString();
    // The tab must lie wholly inside the bar, so one pushed past its edge fails even if wide
    // enough.
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
  }
}

}  // namespace
