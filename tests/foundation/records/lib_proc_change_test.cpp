/*
 * Checks renumbering of records through its modal dialogs, for one record with ChangeOne and for a
 * run of records with ChangeAll. Both calls block while their dialog is open, so a test first
 * schedules its answer with onNextDialog and only then makes the call. The outcome is read from
 * three places: the codes in the register, the rows in the audit table and the calls made to the
 * owner. Reading codes or audit rows moves those tables, so checks of the current record come
 * first.
 */
#include "foundation/records/lib_proc_change.h"

#include "foundation/audit/audit_log.h"
#include "tests/support/catalogue_fixture.h"
#include "platform/dbf/environment.h"
#include "foundation/records/renumbering_dialogs.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs answer on the next modal dialog as soon as it is shown.
void onNextDialog(std::function<void(QDialog&)> answer) {
  // The function holds a pointer to itself, so it stays alive between timer shots after
  // onNextDialog has returned.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [poll, answer] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      answer(*dialog);
      *poll = nullptr;  // breaks the cycle
      return;
    }
    // No dialog is up yet, so it looks again in 10 ms. If none ever opens, the answer never runs.
    QTimer::singleShot(10, *poll);
  };
  // Fires only once an event loop runs, which is the dialog's own loop inside the blocking call.
  QTimer::singleShot(0, *poll);
}

// Clears the old code before typing, then confirms with F12. An empty code therefore confirms a
// blank field, and a refused code leaves the dialog open for another try.
void typeCode(QDialog& dialog, const QString& code) {
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("xEditANo"));
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, code);
  QTest::keyClick(edit, Qt::Key_F12);
}

QString resultOf(QDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("LabelResult"))->text(); }

// A register of three seekers (codes 1, 2, 3, names " 이름1" ...) and the
// audit log; the owner's calls are recorded.
class LibProcChangeTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    dbf::Table::create(dataPath(QStringLiteral("SLEVENT.DBF")), auditLogLayout().fields);
    xOpenSLEVENT(dataFolder(), m_audit, true, false);
    dbf::Table::create(dataPath(QStringLiteral("ILM.DBF")), {{QStringLiteral("ILM01"), 'C', 10, 0},
                                                            {QStringLiteral("ILM02"), 'C', 10, 0}});
    m_register.setFolder(dataFolder());
    m_register.setTableName(QStringLiteral("ILM.DBF"));
    m_register.setExclusive(true);
    m_register.open();
    dbf::TagDef tag;
    tag.name = tag.key = QStringLiteral("ILM01");
    m_register.createTag(tag);
    for (const char* code : {"1", "2", "3"}) {
      m_register.append();
      // Codes are stored right-aligned in ten columns, so 1 becomes nine blanks and a 1. The
      // callbacks receive this padded form.
      m_register.setText(u"ILM01", renumberingCode(QString::fromLatin1(code)));
      // The leading blank shows later which values are trimmed and which are passed on as stored.
      m_register.setText(u"ILM02", QStringLiteral(" 이름") + QString::fromLatin1(code));
      m_register.commit();
    }
    m_change.Table = &m_register;
    m_change.EventTable = &m_audit;
    m_change.KeyField = QStringLiteral("ILM01");
    m_change.OnChange = [this](const QString& oldCode, const QString& newCode) {
      m_calls.append(oldCode + u'>' + newCode);
    };
  }

  // Reads in record order, not by code, so a changed code keeps its place in the list. It leaves
  // the table at its end and without its order.
  QStringList codes() {
    QStringList values;
    m_register.setOrder(0);
    for (m_register.goTop(); !m_register.eof(); m_register.skip()) values.append(m_register.text(u"ILM01").trimmed());
    return values;
  }

  // Gives each row as kind, old code and new code, such as ONE|1|4.
  QStringList auditRows() {
    QStringList rows;
    m_audit.setOrder(0);
    for (m_audit.goTop(); !m_audit.eof(); m_audit.skip())
      rows.append(m_audit.text(u"SLEVENT03").trimmed() + u'|' + m_audit.text(u"SLEVENT05").trimmed() + u'|' +
                  m_audit.text(u"SLEVENT06").trimmed());
    return rows;
  }

  dbf::Table m_audit;
  dbf::Table m_register;
  TLibProcChange m_change;
  QStringList m_calls;
};

// A deleted record's code stays taken: a recall would otherwise make two
// records of one code.
TEST_F(LibProcChangeTest, ChangeOneRefusesBlankTakenAndDeletedRecordsCodes) {
  m_register.go(3);
  m_register.deleteRecord();
  m_register.go(1);
  // The stored setting decides whether the check box opens checked, and so whether the change
  // moves on to the next record.
  xFoundWrite(QStringLiteral("xChangeNo"), 1);
  QStringList refusals;
  // One dialog takes all four tries: blank, then 2, then 3 of the deleted record are refused, and
  // 4 is accepted and closes it.
  onNextDialog([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 고유번호(관리번호,고객번호,접수번호)변경"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("xEditBNo"))->text().trimmed(), u"1");
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxPos"))->isChecked());
    EXPECT_EQ(dialog.size(), dialog.sizeHint()) << "opens at its layout's size, not a resizable window's";
    typeCode(dialog, QStringLiteral("  "));
    refusals.append(resultOf(dialog));
    typeCode(dialog, QStringLiteral("2"));
    refusals.append(resultOf(dialog));
    typeCode(dialog, QStringLiteral("3"));
    refusals.append(resultOf(dialog));
    typeCode(dialog, QStringLiteral("4"));
  });
  m_change.ChangeOne();

  EXPECT_EQ(refusals, QStringList({QStringLiteral("변경후 고유번호가 공백이므로 작업이 불가능합니다."),
                                   QStringLiteral("변경후 고유번호가 이미 존재하므로 작업이 불가능합니다."),
                                   QStringLiteral("변경후 고유번호가 이미 존재하므로 작업이 불가능합니다.")}));
  EXPECT_EQ(m_register.recNo(), 2);  // moved on, as the check box asked
  EXPECT_EQ(m_calls, QStringList({QStringLiteral("         1>         4")}));
  EXPECT_EQ(auditRows(), QStringList({QStringLiteral("ONE|1|4")}));
  // While this object lives, deleted records are visible, so the list shows that record 3 still
  // holds its code.
  dbf::ShowDeletedRows shown;
  EXPECT_EQ(codes(), QStringList({QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(LibProcChangeTest, ChangeOneOnTheLastRecordStaysThereAndEscapeChangesNothing) {
  xFoundWrite(QStringLiteral("xChangeNo"), 1);
  m_register.go(3);
  onNextDialog([](QDialog& dialog) { typeCode(dialog, QStringLiteral("9")); });
  m_change.ChangeOne();
  // Moving on was asked for, but there is no record after the third, so the position stays.
  EXPECT_EQ(m_register.recNo(), 3);
  EXPECT_EQ(m_register.text(u"ILM01"), u"         9");

  onNextDialog([](QDialog& dialog) {
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxPos"));
    box->setChecked(false);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  m_change.ChangeOne();
  EXPECT_EQ(xFoundRead(QStringLiteral("xChangeNo")), 0);  // kept even when cancelled
  EXPECT_EQ(codes(), QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")}));
  // The one call comes from the first dialog; Escape added none.
  EXPECT_EQ(m_calls.size(), 1);
}

TEST_F(LibProcChangeTest, ChangeOneWithASecondFieldWritesBothAndCallsTheExtendedCallback) {
  m_change.SecondField = QStringLiteral("ILM02");
  QStringList extended;
  m_change.OnChangeEx = [&](const QString& oldCode, const QString& oldSecond, bool secondChanged,
                            const QString& newSecond, const QString& newCode) {
    extended.append(QStringList({oldCode, oldSecond, secondChanged ? QStringLiteral("T") : QStringLiteral("F"),
                                 newSecond, newCode})
                        .join(u'|'));
  };
  m_register.go(2);
  onNextDialog([](QDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("xEditAName"));
    EXPECT_EQ(name->text(), QStringLiteral("이름2"));  // the old value, trimmed
    QTest::keyClicks(name, QStringLiteral("X"));
    typeCode(dialog, QStringLiteral("20"));
  });
  m_change.ChangeOne();

  EXPECT_EQ(m_register.text(u"ILM01"), u"        20");
  EXPECT_EQ(m_register.text(u"ILM02").trimmed(), u"이름2X");
  // The old name arrives as stored: a blank, two Korean letters of two bytes each and the digit
  // make six bytes, and four blanks fill the field of ten. The new name arrives trimmed.
  EXPECT_EQ(extended, QStringList({QStringLiteral("         2| 이름2    |T|이름2X|        20")}));
  // With the extended callback set, the plain one is not called as well.
  EXPECT_TRUE(m_calls.isEmpty());
}

TEST_F(LibProcChangeTest, AnEngineFailureInTheDialogIsShownAndTheDialogStaysOpen) {
  ScriptedMessageBoxes boxes;
  m_change.KeyField = QStringLiteral("ILM02");  // a field without a tag
  m_register.go(1);
  bool stayed = false;
  onNextDialog([&](QDialog& dialog) {
    typeCode(dialog, QStringLiteral("5"));
    // Read straight after F12 and before Escape, while a dialog closed by the failure would
    // already be hidden.
    stayed = dialog.isVisible();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  m_change.ChangeOne();
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("ILM02")));
  EXPECT_EQ(codes(), QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  EXPECT_TRUE(auditRows().isEmpty());
}

TEST_F(LibProcChangeTest, ChangeAllFromTheFirstRecordRunsToTheEndOfTheTable) {
  ScriptedMessageBoxes boxes;
  m_register.go(1);
  onNextDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 고유번호 자동변경(관리번호,고객번호,접수번호)변경"));
    EXPECT_EQ(dialog.size(), dialog.sizeHint()) << "opens at its layout's size, not a resizable window's";
    typeCode(dialog, QString());
    EXPECT_EQ(resultOf(dialog), QStringLiteral("변경후 고유번호가 공백이므로 작업이 불가능합니다."));
    typeCode(dialog, QStringLiteral("100"));
  });
  m_change.ChangeAll();

  EXPECT_EQ(codes(), QStringList({QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("102")}));
  // One ALL row records the start of the run with its first old and new code; then each record
  // changed adds its own ONE row.
  EXPECT_EQ(auditRows(), QStringList({QStringLiteral("ALL|1|100"), QStringLiteral("ONE|1|100"),
                                      QStringLiteral("ONE|2|101"), QStringLiteral("ONE|3|102")}));
  EXPECT_EQ(m_calls.size(), 3);
  ASSERT_EQ(boxes.shown().size(), 1);
  // Reaching the end of the table is reported with the same opening words as a stop, although all
  // three records were changed.
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("작업을 중단합니다.\r\r자료의 마지막에 도달하였습니다."));
}

TEST_F(LibProcChangeTest, ChangeAllStopsBeforeARecordWhoseNewCodeIsTaken) {
  ScriptedMessageBoxes boxes;
  m_register.go(1);
  onNextDialog([](QDialog& dialog) { typeCode(dialog, QStringLiteral("2")); });
  m_change.ChangeAll();
  EXPECT_EQ(codes(), QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  // Record 1 should become 2, which record 2 holds, so the run ends before its first change. The
  // ALL row is already written by then and stays.
  EXPECT_EQ(auditRows(), QStringList({QStringLiteral("ALL|1|2")}));
  EXPECT_TRUE(m_calls.isEmpty());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("작업을 중단합니다.\r\r동일한 관리번호가")));
}

}  // namespace
