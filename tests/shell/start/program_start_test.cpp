#include "shell/start/data_folder_start.h"
#include "shell/start/program_start.h"
#include "shell/window/main_window.h"

#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/widgets/message_boxes.h"
#include "office/backup/swap_journal.h"
#include "tests/support/program_folder_fixture.h"

namespace {

class ProgramStartTest : public ProgramFolderTest {};

// A restore killed while it had moved every table aside leaves a data
// folder without tables and a journal. The start puts the tables back
// before it looks for them, so it never offers to make the folder anew.
TEST_F(ProgramStartTest, ARestoreCutShortIsSettledBeforeTheTablesAreMissed) {
  {
    ScriptedMessageBoxes boxes(true);
    prepareDataFolderAtStart();
  }
  const QStringList tables = QDir(home()).entryList({QStringLiteral("*.DBF")}, QDir::Files, QDir::Name);
  ASSERT_FALSE(tables.isEmpty());
  ASSERT_TRUE(QDir(home()).mkpath(QStringLiteral(".restore-cut/old")));
  SwapJournal journal;
  journal.workFolder = QStringLiteral(".restore-cut");
  journal.asideFolder = QStringLiteral(".restore-cut/old");
  for (const QString& table : tables) {
    ASSERT_TRUE(QFile::rename(home() + table, home() + QStringLiteral(".restore-cut/old/") + table));
    journal.moves.append({table, table, true});
  }
  writeSwapJournal(home(), journal);

  ScriptedMessageBoxes boxes(false);
  const std::unique_ptr<TFormMainIK> window = startPlaceon();
  ASSERT_FALSE(boxes.shown().isEmpty());
  for (const ScriptedMessageBoxes::Shown& shown : boxes.shown())
    EXPECT_NE(shown.message, newDataFolderQuestion(openerDataFolder()));
  EXPECT_TRUE(boxes.shown().first().message.contains(u"복구 전 그대로 되돌렸습니다")) << boxes.shown().first().message.toStdString();
  EXPECT_EQ(QDir(home()).entryList({QStringLiteral("*.DBF")}, QDir::Files, QDir::Name), tables);
  EXPECT_FALSE(QFileInfo::exists(home() + swapJournalName()));
}

}  // namespace
