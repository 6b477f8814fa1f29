// The phrase book's picker and editor offscreen: phrases added, changed and
// deleted as python3-dbf reads them back, the order by group and text, the
// preview of the following phrases, rights, and writes that fail.
#include "tests/messaging/sms/sms_fixture.h"

#include "messaging/sms/phrases/phrase_editor.h"
#include "messaging/sms/phrases/phrase_picker.h"
#include "messaging/sms/sender/sms_message_pane.h"

#include "platform/dbf/environment.h"
#include "foundation/edit/masked_edit.h"
#include "tests/support/next_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// The tests look at the same phrase table in three ways: through the picker's widgets, through
// phraseRows for the group and text fields, and through memoOf for the full text in SMSMEM.
class PhraseBookTest : public SmsFolderTest {
 protected:
  QString phrasesPath() const { return dataPath(QStringLiteral("SLSMS.DBF")); }

  QList<QStringList> phraseRows() const {
    return peerRows(phrasesPath(), {QStringLiteral("SMSGRP"), QStringLiteral("SMSMSG")});
  }

  // Opens the table afresh on each call, so it reads what the file holds and not what the picker
  // shows. recNo counts records in the order they were added, from 1, and has nothing to do with
  // the row in the sorted grid.
  QString memoOf(qint64 recNo) const {
    dbf::Table table;
    table.setTableName(phrasesPath());
    table.open();
    table.go(recNo);
    return table.text(u"SMSMEM");
  }

  // Answers the editor that command opens with group and phrase, saved;
  // an editor that could not save is cancelled.
  static void edit(QPushButton* command, const QString& group, const QString& phrase) {
    // The handler has to be in place before the click, because the click is what opens the editor.
    // It captures group and phrase by reference, so it must also have run before edit returns.
    onNextDialog([&](QDialog& dialog) {
      auto& editor = static_cast<TFormSLSMSMsgGet&>(dialog);
      editor.groupEdit()->setText(group);
      editor.messagePane()->setText(phrase);
      editor.Save();
      // A saved editor has closed itself. One still visible was refused, and has to be rejected
      // here or the dialog would stay open behind the steps that follow.
      if (editor.isVisible()) editor.reject();
    });
    QTest::mouseClick(command, Qt::LeftButton);
  }

  static QString cell(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
  }

  ScriptedMessageBoxes boxes{true};
};

TEST_F(PhraseBookTest, PhrasesAreAddedChangedAndDeletedAsAnotherReaderSeesThem) {
  TFormSLSMSMessage picker;
  picker.show();
  picker.activateWindow();
  // The key steps below need the picker to be the active window, so the test stops here if it
  // never becomes one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
  EXPECT_EQ(picker.positionLabel()->text(), u"0 / 0");
  QTest::keyClick(&picker, Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");

  // The memo keeps this text unchanged, while SMSMSG gets a one-line form: each line trimmed, the
  // empty one dropped and the rest joined with a comma, giving "안녕하세요,감사합니다".
  edit(picker.addButton(), QStringLiteral("인사"), QStringLiteral("  안녕하세요  \r\n\r\n감사합니다"));
  edit(picker.addButton(), QStringLiteral("공지"), QStringLiteral("휴무 안내"));
  edit(picker.addButton(), QStringLiteral("인사"), QStringLiteral("가을 인사"));
  // These rows come in the order of adding, not in the order of the grid.
  EXPECT_EQ(phraseRows(), (QList<QStringList>{{QStringLiteral("인사"), QStringLiteral("안녕하세요,감사합니다")},
                                              {QStringLiteral("공지"), QStringLiteral("휴무 안내")},
                                              {QStringLiteral("인사"), QStringLiteral("가을 인사")}}));
  EXPECT_EQ(memoOf(1), u"  안녕하세요  \r\n\r\n감사합니다");
  // By group, then by text; the new phrase is the current one.
  EXPECT_EQ(cell(picker.grid(), 0, 1), u"휴무 안내");
  EXPECT_EQ(cell(picker.grid(), 1, 1), u"가을 인사");
  EXPECT_EQ(cell(picker.grid(), 2, 1), u"안녕하세요,감사합니다");
  // The phrase added last is record 3 but sorts second, after 공지 and before 안녕하세요, hence 2 of 3.
  EXPECT_EQ(picker.positionLabel()->text(), u"2 / 3");
  EXPECT_EQ(picker.preview(0)->toPlainText(), u"가을 인사");
  // QPlainTextEdit gives its line breaks back as a single \n, so the stored \r\n pairs are
  // compared in that form.
  EXPECT_EQ(picker.preview(1)->toPlainText(), u"  안녕하세요  \n\n감사합니다");
  EXPECT_EQ(picker.preview(2)->toPlainText(), u"");

  // Grid row 2 is record 1, which is why the change is looked for in phraseRows()[0] and
  // memoOf(1). Its new group 감사 sorts before 공지, so the phrase moves to grid row 0.
  picker.grid()->selectRow(2);
  edit(picker.changeButton(), QStringLiteral("감사"), QStringLiteral("고맙습니다"));
  EXPECT_EQ(phraseRows()[0], (QStringList{QStringLiteral("감사"), QStringLiteral("고맙습니다")}));
  EXPECT_EQ(memoOf(1), u"고맙습니다");
  EXPECT_EQ(cell(picker.grid(), 0, 1), u"고맙습니다");

  picker.grid()->selectRow(1);
  // Queued before the click, since the confirmation is asked while the click is still being
  // handled.
  boxes.queueAnswers({true});
  QTest::mouseClick(picker.deleteButton(), Qt::LeftButton);
  // The group is padded to 20 and the text to 84, counted in CP949 bytes: 공지 takes 4, and 휴무 안내
  // takes four times 2 plus a blank, 9.
  EXPECT_EQ(boxes.shown().last().message,
            QStringLiteral("메시지 그룹 : 공지") + QString(20 - 4, u' ') + QStringLiteral("\r\r메시지 내용 : 휴무 안내") +
                QString(84 - 9, u' ') +
                QStringLiteral("\r\r\r 확실히 삭제하겠습니까 ?"));
  // Deleting only marks the record, which the reader shows as a leading "-". The record keeps its
  // place, so the numbers of the others do not shift.
  EXPECT_EQ(phraseRows()[1], (QStringList{QStringLiteral("-공지"), QStringLiteral("휴무 안내")}));
  EXPECT_EQ(picker.positionLabel()->text(), u"2 / 2");

  // Closed with Esc, the picker still says which phrase was current.
  QTest::keyClick(&picker, Qt::Key_Escape);
  EXPECT_EQ(picker.result(), QDialog::Rejected);
  EXPECT_EQ(picker.SelectedText, u"가을 인사");
}

TEST_F(PhraseBookTest, ThePreviewStopsAtTheEndAndARefusedRightDisablesItsKey) {
  {
    // The block ends the table's life before the picker opens the same file.
    dbf::Table table;
    table.setTableName(phrasesPath());
    table.open();
    for (int i = 1; i <= 8; ++i) {
      table.append();
      table.setText(u"SMSGRP", QStringLiteral("G"));
      // One group and single-digit numbers make the sorted order the same as the order of adding.
      table.setText(u"SMSMSG", QStringLiteral("문구 %1").arg(i));
      table.setText(u"SMSMEM", QStringLiteral("문구 %1").arg(i));
      table.commit();
    }
  }
  writeFile(dataPath(QStringLiteral("LOG/SLUSER.INI")), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nDEL=N\r\n"));
  TFormSLSMSMessage picker;
  picker.show();
  picker.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
  EXPECT_TRUE(picker.addButton()->isEnabled());
  EXPECT_FALSE(picker.deleteButton()->isEnabled());
  QTest::keyClick(&picker, Qt::Key_F4);
  // With the right refused, F4 must stop before any box, be it the confirmation or the notice that
  // nothing can be deleted.
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(picker.preview(5)->toPlainText(), u"문구 6");

  // Row 5 counts from 0, so it is the sixth of 8. Previews 0 to 2 then hold phrases 6 to 8, and
  // preview 3 lies past the end and is empty.
  picker.grid()->selectRow(5);
  EXPECT_EQ(picker.positionLabel()->text(), u"6 / 8");
  EXPECT_EQ(picker.preview(2)->toPlainText(), u"문구 8");
  EXPECT_EQ(picker.preview(3)->toPlainText(), u"");
  QTest::keyClick(&picker, Qt::Key_F12);
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.SelectedText, u"문구 6");
}

TEST_F(PhraseBookTest, AWriteThatFailsLeavesNoRowBehindAndKeepsTheEditorOpen) {
  TFormSLSMSMessage picker;
  picker.show();
  // A group CP949 cannot hold, set past the edit's own check.
  onNextDialog([&](QDialog& dialog) {
    auto& editor = static_cast<TFormSLSMSMsgGet&>(dialog);
    editor.groupEdit()->setText(QStringLiteral("\U0001F600"));
    editor.messagePane()->setText(QStringLiteral("본문"));
    editor.Save();
    EXPECT_TRUE(editor.isVisible());
    editor.reject();
  });
  QTest::mouseClick(picker.addButton(), Qt::LeftButton);
  EXPECT_EQ(boxes.shown().size(), 1);
  // The record added for the failed phrase stays in the file, marked deleted and with empty
  // fields. The next phrase therefore becomes record 2.
  EXPECT_EQ(phraseRows(), (QList<QStringList>{{QStringLiteral("-"), QString()}}));

  // A phrase locked on another PC is not changed.
  edit(picker.addButton(), QStringLiteral("공지"), QStringLiteral("원문"));
  // The lock timeout is shared by all tables, so it is kept and put back after the refused change.
  // The 50 ms only shorten the wait for a lock that will not come free.
  const std::chrono::milliseconds timeout = dbf::Environment::lockTimeout();
  dbf::Environment::setLockTimeout(50ms);
  dbf::Table elsewhere;
  elsewhere.setTableName(phrasesPath());
  elsewhere.open();
  elsewhere.go(2);
  elsewhere.lockRecord();
  edit(picker.changeButton(), QStringLiteral("공지"), QStringLiteral("바뀐 글"));
  dbf::Environment::setLockTimeout(timeout);
  EXPECT_EQ(memoOf(2), u"원문");
  // One box for the group that could not be stored and one for the locked record; the phrase saved
  // in between raised none.
  EXPECT_EQ(boxes.shown().size(), 2);
}

// Types text as a keyboard with an input method delivers it: a key press
// carrying each character.
void type(QWidget& widget, const QString& text) {
  // Sends one event per UTF-16 unit, so a character outside the basic plane would arrive as two
  // halves. sendEvent handles the event before it returns, which lets it live on the stack.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&widget, &press);
  }
}

TEST(MessagePane, RefusesWhatCp949CannotHoldAndKeepsItsText) {
  ScriptedMessageBoxes boxes;
  SmsMessagePane pane;
  pane.setMaxLength(5);
  pane.show();
  type(pane, QStringLiteral("가나"));
  QTest::keyClick(&pane, Qt::Key_Return);
  type(pane, QStringLiteral("\u00E9"));  // é: not in CP949
  EXPECT_EQ(pane.text(), u"가나\r\n");
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"문자메시지에 쓸 수 없는 글자입니다: \u00E9");
  type(pane, QStringLiteral("다라마"));
  // The line break counts as one character towards the limit although text() gives it as \r\n: 가,
  // 나, the break, 다 and 라 make 5, so 마 is refused.
  EXPECT_EQ(pane.text(), u"가나\r\n다라");
}

}  // namespace
