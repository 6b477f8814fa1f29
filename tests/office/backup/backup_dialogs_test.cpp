#include "office/backup/backup_dialog.h"
#include "office/backup/backup_password_dialog.h"
#include "office/backup/backup_restore_dialog.h"
#include "office/backup/restore_question.h"
#include "tests/office/backup/backup_fixture.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace backup_fixture;

namespace {

class BackupDialogTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  }

  QString makeArchive() {
    RecordingView view;
    return localBackup(view).archivePath;
  }

  QString ilm() const { return data() + QStringLiteral("/ILM.DBF"); }
};

TEST_F(BackupDialogTest, RestoreListsTheArchiveAndRestoresIt) {
  const QString archivePath = makeArchive();
  const QByteArray original = bytesOf(ilm());
  writeFile(ilm(), QStringLiteral("changed"));
  // The office's form changed since: the archive's is named, never taken.
  writeFile(data() + QStringLiteral("/SYS/IKPRT#02.TXT"), QStringLiteral("changed form"));

  ScriptedMessageBoxes boxes;
  TFormSLBackHard dialog;
  dialog.openArchive(archivePath);
  EXPECT_EQ(dialog.entryList()->count(), 12);
  EXPECT_TRUE(dialog.entryList()->item(0)->text().startsWith(QStringLiteral("ILM.DBF           20")));
  ASSERT_TRUE(dialog.restoreButton()->isEnabled());

  // The question first, naming the archive's date: No changes nothing.
  const QString question = restoreQuestion(archivePath, archiveDataTime(archive::listZip(archivePath)), data());
  EXPECT_TRUE(question.contains(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"))))
      << question.toStdString();
  dialog.restoreArchive();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::YesNo);
  EXPECT_EQ(boxes.shown()[0].message, question);
  EXPECT_EQ(bytesOf(ilm()), QByteArray("changed"));
  EXPECT_EQ(dialog.result(), 0);

  boxes.queueAnswers({true});
  dialog.restoreArchive();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(bytesOf(ilm()), original);
  ASSERT_EQ(boxes.shown().size(), 3);
  // Every file but the print form, which is the office's own and named.
  EXPECT_TRUE(boxes.shown()[2].message.startsWith(archivePath +
                                                  QStringLiteral("으로부터 \r11개의 파일을 복구하였습니다.\r")));
  EXPECT_TRUE(boxes.shown()[2].message.contains(QStringLiteral("\r  SYS/IKPRT#02.TXT")));
  EXPECT_EQ(dialog.statusLabel()->text(), archivePath + QStringLiteral("  파일복구 갯수:  11개"));
}

// Esc while the archive is unpacked stops the restore before the data
// folder is touched: nothing changes, no work folder is left, no second
// restore starts meanwhile, and the dialog stays open until the next Esc.
TEST_F(BackupDialogTest, EscStopsARunningRestoreAndThenClosesTheDialog) {
  const QString archivePath = makeArchive();
  writeFile(ilm(), QStringLiteral("changed"));
  const QStringList before = QDir(data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  ScriptedMessageBoxes boxes;
  boxes.queueAnswers({true});
  TFormSLBackHard dialog;
  dialog.show();
  dialog.openArchive(archivePath);
  QTimer::singleShot(0, &dialog, [&dialog] {
    QTest::keyClick(&dialog, Qt::Key_F12);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  dialog.restoreArchive();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(bytesOf(ilm()), QByteArray("changed"));
  EXPECT_EQ(QDir(data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].message,
            archivePath + QStringLiteral("\r\r작업을 중단하였습니다\r자료를 복구하지 않았습니다."));
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(BackupDialogTest, RefusedRestoreRejectsAndChangesNothing) {
  const QString archivePath = makeArchive();
  writeFile(ilm(), QStringLiteral("changed"));
  const Snapshot before = snapshot(data());

  secrets().setValue(kBackupPasswordKey, QStringLiteral("another"));
  ScriptedMessageBoxes boxes(true);
  TFormSLBackHard wrongPassword;
  int asked = 0;
  wrongPassword.setPasswordAsker([&]() -> std::optional<QString> {
    if (++asked == 1) return QStringLiteral("a guess");
    return std::nullopt;
  });
  wrongPassword.openArchive(archivePath);
  wrongPassword.restoreArchive();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(wrongPassword.result(), QDialog::Rejected);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(boxes.shown()[1].message.contains(QStringLiteral("암호가 맞지 않습니다")));

  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nServerName=//server/data\r\n"));
  TFormSLBackHard client;
  client.openArchive(archivePath);
  client.restoreArchive();
  EXPECT_EQ(client.result(), QDialog::Rejected);
  ASSERT_EQ(boxes.shown().size(), 3);  // no question on a client: the refusal at once
  EXPECT_TRUE(boxes.shown()[2].message.startsWith(QStringLiteral("이 작업은 서버(Server)에서만 가능합니다.")));
  EXPECT_EQ(snapshot(data()), before);
}

// An archive of another office (or of this one before its password
// changed) opens with the password asked for; the built-in one is tried
// before asking.
TEST_F(BackupDialogTest, RestoreAsksForThePasswordThePcDoesNotHave) {
  for (const QString& made : {kPassword, kBuiltInBackupPassword}) {
    SCOPED_TRACE(made.toStdString());
    secrets().setValue(kBackupPasswordKey, made);
    const QString archivePath = makeArchive();
    writeFile(ilm(), QStringLiteral("changed"));
    secrets().setValue(kBackupPasswordKey, QStringLiteral("this office's new one"));
    ScriptedMessageBoxes boxes(true);  // yes to the question before the restore
    TFormSLBackHard dialog;
    QStringList asked;
    dialog.setPasswordAsker([&]() -> std::optional<QString> {
      asked.append(made);
      return kPassword;
    });
    dialog.openArchive(archivePath);
    dialog.restoreArchive();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(asked.size(), made == kPassword ? 1 : 0);
    EXPECT_NE(bytesOf(ilm()), QByteArray("changed"));
    QFile::remove(archivePath);
  }
}

TEST_F(BackupDialogTest, TheBackupDialogWarnsWhileTheBuiltInPasswordIsInForce) {
  const struct {
    QString stored;
    bool warned;
  } cases[] = {{kBuiltInBackupPassword, true}, {kPassword, false}};
  for (const auto& c : cases) {
    secrets().setValue(kBackupPasswordKey, c.stored);
    TFormSLBackDisk dialog;
    dialog.show();
    EXPECT_EQ(dialog.passwordWarning()->isVisible(), c.warned) << c.stored.toStdString();
    EXPECT_EQ(backupPasswordIsBuiltIn(), c.warned);
    dialog.reject();
  }
  ScriptedMessageBoxes boxes;
  BackupPasswordDialog password;
  EXPECT_FALSE(password.store(QStringLiteral("office-1"), QStringLiteral("office-2")));
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("두 번 입력한 암호가 서로 다릅니다."));
  EXPECT_EQ(backupArchivePassword(), kPassword);
  EXPECT_TRUE(password.store(QStringLiteral("office-1"), QStringLiteral("office-1")));
  EXPECT_EQ(backupArchivePassword(), QStringLiteral("office-1"));
  EXPECT_FALSE(backupPasswordIsBuiltIn());
  BackupPasswordDialog back;
  EXPECT_TRUE(back.store(QString(), QString()));
  EXPECT_TRUE(backupPasswordIsBuiltIn());
}

TEST_F(BackupDialogTest, RestoreNeedsTheAdministratorRight) {
  const QString archivePath = makeArchive();
  writeFile(data() + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nSUP=N\r\n"));
  TFormSLBackHard dialog;
  dialog.openArchive(archivePath);
  EXPECT_EQ(dialog.entryList()->count(), 12);
  EXPECT_FALSE(dialog.restoreButton()->isEnabled());
}

// The dialog closes as the backup ends: it says first where the archive is
// kept (the report server took the report, so nothing else was said).
TEST_F(BackupDialogTest, TheBackupSaysWhereItIsKeptAsTheDialogCloses) {
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[uBackDiskette]\r\nSKIP=Y\r\n"));
  const auto server = startReportServer(QStringLiteral("9|접수|0"));
  ScriptedMessageBoxes boxes;
  TFormSLBackDisk dialog;
  dialog.show();
  dialog.runBackup();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("저장위치 [ ") + data()))
      << boxes.shown()[0].message.toStdString();
  EXPECT_TRUE(boxes.shown()[0].message.endsWith(QStringLiteral(" ] 파일을 보관하였습니다.")));
}

// Esc while the backup runs stops it: the dialog stays open and says so,
// nothing is written, a second F12 meanwhile starts no second run; Esc
// then closes the dialog.
TEST_F(BackupDialogTest, EscStopsARunningBackupAndThenClosesTheDialog) {
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[uBackDiskette]\r\nSKIP=Y\r\n"));
  ScriptedMessageBoxes boxes;
  TFormSLBackDisk dialog;
  dialog.show();
  // Keys pressed as the run lets events in.
  QTimer::singleShot(0, &dialog, [&dialog] {
    QTest::keyClick(&dialog, Qt::Key_F12);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  dialog.runBackup();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.statusLabel()->text(), QStringLiteral("작업을 중단하였습니다"));
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_TRUE(historyRows().isEmpty());
  EXPECT_TRUE(QDir(data()).entryList({QStringLiteral("*.zip*")}).isEmpty());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(BackupDialogTest, BackupDialogRunsWithItsOptionsAndKeepsThem) {
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[uBackDiskette]\r\nSKIP=Y\r\n"));
  ScriptedMessageBoxes boxes;
  {
    TFormSLBackDisk dialog;
    dialog.show();
    EXPECT_TRUE(dialog.skipDialogOption()->isChecked());
    EXPECT_FALSE(dialog.webBackupOption()->isChecked());
    EXPECT_EQ(dialog.historyGrid()->model()->rowCount(), 0);
    dialog.runBackup();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // No SLBACK.INI and no question: the archive is in the data folder's
  // BackUp, never among the tables.
  const QDir backUp(data() + QStringLiteral("/BackUp"));
  EXPECT_TRUE(QDir(data()).entryList({QStringLiteral("placeon-*.zip")}).isEmpty());
  EXPECT_EQ(backUp.entryList({QStringLiteral("placeon-*.zip")}).size(), 1);
  EXPECT_EQ(historyRows().size(), 1);
  ASSERT_EQ(boxes.shown().size(), 1);
  // It says where the archive went, and only that: a backup kept here tells
  // no server, though a report site is set.
  const QString kept = backUp.absoluteFilePath(backUp.entryList({QStringLiteral("placeon-*.zip")}).value(0));
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("저장위치 [ %1 ] 파일을 보관하였습니다.").arg(kept));
  EXPECT_EQ(xIniRead(QStringLiteral("uBackDiskette"), QStringLiteral("SKIP"), QString()), QStringLiteral("Y"));
  EXPECT_EQ(xIniRead(QStringLiteral("uBackDiskette"), QStringLiteral("WEB"), QString()), QStringLiteral("N"));

  // The pop-up's delete asks first, then removes the row from the grid.
  TFormSLBackDisk dialog;
  dialog.show();
  ASSERT_EQ(dialog.historyGrid()->model()->rowCount(), 1);
  boxes.queueAnswers({true});
  dialog.deleteHistoryRow();
  EXPECT_EQ(dialog.historyGrid()->model()->rowCount(), 0);
  dialog.deleteHistoryRow();
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
  dialog.reject();
}

}  // namespace
