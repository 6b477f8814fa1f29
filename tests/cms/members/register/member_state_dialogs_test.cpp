// The three state dialogs driven offscreen: what each offers and selects
// for a stored state and note, the note and start month it proposes, and
// the fields its save writes.
#include "cms/members/register/member_state_dialogs.h"

#include "cms/members/register/collection_screen_hook.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/routines/date_routines.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/members/cms_member_fixture.h"
#include "tests/support/next_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using MemberStateDialogsTest = CmsMemberFolderTest;

// Decides both the dialog class and the field holding the state, so dialogOf and stateFieldOf must
// agree on every value.
enum class Kind { Bank, Cash, Card };

std::unique_ptr<MemberStateDialog> dialogOf(Kind kind) {
  switch (kind) {
    case Kind::Bank: return std::make_unique<TFormSLCashBankChange>();
    case Kind::Cash: return std::make_unique<TFormSLCashBaseChange>();
    case Kind::Card: return std::make_unique<TFormSLCashCardChange>();
  }
  // The switch has no default case, so a compiler can warn when a new Kind has no dialog. Callers
  // use the returned pointer unchecked.
  return nullptr;
}

const char* stateFieldOf(Kind kind) { return kind == Kind::Bank ? "SLCMS21" : kind == Kind::Cash ? "SLCMS81" : "SLCMS71"; }

// The first word of an option's caption ("보류회원 - ..." gives "보류회원").
QString wordOf(const QRadioButton* option) { return option->text().section(u' ', 0, 0); }

// A copy of what the dialog's widgets hold at one moment, taken while it is open and compared
// after exec() has returned.
struct Shown {
  QStringList offered;  // the enabled options' words
  QString selected;
  QString state;  // the state word shown
  QString note;
  QString start;
  bool saveEnabled = false;
};

// Finds the widgets by object name. findChild gives null for an unknown name and the result is
// used unchecked, so these names must stay in step with the dialogs.
Shown shownBy(MemberStateDialog& dialog) {
  Shown shown;
  for (const QRadioButton* option : dialog.options()) {
    if (option->isEnabled()) shown.offered.append(wordOf(option));
    // Stays empty when no option is checked, which is how a state without any move shows itself.
    if (option->isChecked()) shown.selected = wordOf(option);
  }
  shown.state = dialog.findChild<QLineEdit*>(QStringLiteral("xEditState"))->text();
  shown.note = dialog.findChild<TxEdit*>(QStringLiteral("xEditNote"))->text();
  shown.start = dialog.findChild<TxEdit*>(QStringLiteral("xEditStart"))->text();
  shown.saveEnabled = dialog.findChild<QPushButton*>(QStringLiteral("AdvSmoothButtonSend"))->isEnabled();
  return shown;
}

// One row of the table: the stored state and note, what the dialog must offer and preselect, the
// option to click, and the code the save must leave in the state field.
struct StateCase {
  Kind kind;
  QString stored;
  QString note;
  QStringList offered;
  QString selected;
  QString choose;   // the option chosen before saving; "" keeps the selected one
  QString written;  // the state code the save writes; "" when nothing may be saved
};

TEST_F(MemberStateDialogsTest, EachStateAndNoteOffersItsMovesAndTheSaveWritesTheChosenOne) {
  const QString nextMonth = xNextMonth(today("yyyy.MM"));
  // The note counts as well as the state. Bank "D1" offers 해지회원 with the note "2024.03.05
  // 승인완료->해지예정" but not with an empty note. "U1", "D2" and an empty cash state offer nothing at
  // all.
  const QList<StateCase> cases = {
      {Kind::Bank, "11", "", {"보류회원", "해지예정"}, "보류회원", "", "13"},
      {Kind::Bank, "11", "", {"보류회원", "해지예정"}, "보류회원", "해지예정", "D1"},
      {Kind::Bank, "12", "", {"신규예정", "명단제외"}, "명단제외", "", "00"},
      {Kind::Bank, "00", "미등록회원 확인", {"신규예정", "명단제외"}, "명단제외", "", "00"},
      {Kind::Bank, "N1", "", {"해지회원"}, "해지회원", "", "12"},
      {Kind::Bank, "N2", "기등록회원", {"해지회원"}, "해지회원", "", "12"},  // no "변경예정"
      {Kind::Bank, "99", "고객해지 요청", {"신규예정", "해지회원"}, "해지회원", "", "12"},
      {Kind::Bank, "13", "", {"승인완료", "해지예정"}, "승인완료", "", "11"},
      {Kind::Bank, "D1", "2024.03.05 승인완료->해지예정", {"승인완료", "보류회원", "해지회원"}, "승인완료", "", "11"},
      {Kind::Bank, "D1", "", {"승인완료", "보류회원"}, "승인완료", "보류회원", "13"},
      {Kind::Bank, "U1", "", {}, "", "", ""},
      {Kind::Bank, "D2", "", {}, "", "", ""},
      {Kind::Cash, "1", "", {"해지회원", "보류회원"}, "보류회원", "", "3"},
      {Kind::Cash, "2", "", {"승인완료", "보류회원"}, "승인완료", "", "1"},
      {Kind::Cash, "", "", {}, "", "", ""},
      {Kind::Card, "3", "", {"승인완료", "해지회원"}, "해지회원", "", "2"},
      {Kind::Card, "1", "고객해지", {"해지회원", "보류회원"}, "보류회원", "", "3"},
  };
  int n = 0;
  for (const StateCase& c : cases) {
    // The cases share one member table, so each takes its row number as its own customer number.
    const QString customer = QString::number(++n);
    SCOPED_TRACE(QStringLiteral("%1: %2 / %3").arg(n).arg(c.stored, c.note).toStdString());
    // For a bank case SLCMS21 is set twice, both times to the stored state. For cash and card it
    // is a fixed "11", which lets the check below prove that their save leaves it alone.
    addMember(customer, {{stateFieldOf(c.kind), c.stored},
                         {"SLCMS02", QStringLiteral("00000000042")},
                         {"SLCMS21", c.kind == Kind::Bank ? c.stored : QStringLiteral("11")},
                         {"SLCMS31", QStringLiteral("2024.01")},
                         {"SLCMS79", c.note}});
    std::unique_ptr<MemberStateDialog> dialog = dialogOf(c.kind);
    // Padded to ten characters here, while the next test sets a bare "2"; both forms find their
    // member.
    dialog->CustomerNo = xPadLeft(customer, 10);
    Shown shown;
    Shown afterChoice;
    // Has to be registered before exec(), which blocks until the dialog closes. Whatever the
    // checks need must be copied out inside this callback.
    onNextDialog([&](QDialog&) {
      shown = shownBy(*dialog);
      // click() emits clicked as a user's click does, which setChecked() would not, and a disabled
      // option ignores it.
      if (!c.choose.isEmpty())
        for (QRadioButton* option : dialog->options())
          if (wordOf(option) == c.choose) option->click();
      afterChoice = shownBy(*dialog);
      QTest::keyClick(dialog.get(), Qt::Key_F12);
      // A refused save leaves the dialog open. Without this reject() exec() would not return and
      // the test would hang.
      if (dialog->isVisible()) dialog->reject();
    });
    const int result = dialog->exec();

    QStringList offered = shown.offered;
    // Both lists are sorted, so a case may name the options in a different order from the
    // dialog's.
    offered.sort();
    QStringList expectedOffer = c.offered;
    expectedOffer.sort();
    EXPECT_EQ(offered, expectedOffer);
    EXPECT_EQ(shown.selected, c.selected);
    // The word of the old state is needed twice: as the state shown, and as the left side of the
    // note the dialog proposes.
    const QString word = memberStateWord(c.kind == Kind::Bank   ? MemberStateFamily::Bank
                                         : c.kind == Kind::Cash ? MemberStateFamily::Cash
                                                                : MemberStateFamily::Card,
                                         c.stored);
    EXPECT_EQ(shown.state, word);
    const QString finalWord = c.choose.isEmpty() ? c.selected : c.choose;
    // With nothing preselected the dialog has no move to propose, so the stored note must stand
    // and the save button stay off.
    if (c.selected.isEmpty()) {
      EXPECT_EQ(shown.note, c.note);  // nothing proposed
      EXPECT_FALSE(shown.saveEnabled);
    } else {
      // The note is built from the day, the old word and the new one: a bank "12" saved with 명단제외
      // gives today's date, then "해지회원->명단제외".
      EXPECT_EQ(afterChoice.note, today("yyyy.MM.dd") + u' ' + word + QStringLiteral("->") + finalWord);
      // Just these moves propose next month as the start. Others keep the stored 2024.01, even a
      // bank member going back to 승인완료.
      const bool startsNextMonth = (c.kind == Kind::Bank && finalWord == u"신규예정") ||
                                   (c.kind != Kind::Bank && finalWord == u"승인완료");
      EXPECT_EQ(afterChoice.start, startsNextMonth ? nextMonth : QStringLiteral("2024.01"));
    }

    // A bank member's state field is SLCMS21 itself, so it is read twice: the first case comes
    // back as "13|13|00000000042|", then the note and "2024.01". For cash and card the second
    // value must still be "11".
    const QStringList fields = {QString::fromLatin1(stateFieldOf(c.kind)), QStringLiteral("SLCMS21"),
                                QStringLiteral("SLCMS02"), QStringLiteral("SLCMS79"), QStringLiteral("SLCMS31")};
    const QString stored = memberAsPeerReads(customer, fields);
    if (c.written.isEmpty()) {
      EXPECT_EQ(result, QDialog::Rejected);
      EXPECT_EQ(stored, QStringList({c.stored, c.kind == Kind::Bank ? c.stored : QStringLiteral("11"),
                                     QStringLiteral("00000000042"), c.note, QStringLiteral("2024.01")})
                            .join(u'|'));
    } else {
      // No case ends in 신규예정, the move that takes a new payer number in the next test, so SLCMS02
      // must come back unchanged.
      EXPECT_EQ(result, QDialog::Accepted);
      EXPECT_EQ(stored, QStringList({c.written, c.kind == Kind::Bank ? c.written : QStringLiteral("11"),
                                     QStringLiteral("00000000042"), afterChoice.note, afterChoice.start})
                            .join(u'|'));
    }
  }
}

TEST_F(MemberStateDialogsTest, ANewRegistrationTakesTodaysFirstFreePayerNumberAndClosesTheCollectionScreen) {
  // Payer numbers of the day start with this date. Member 1 already holds -0001, so member 2 must
  // be given -0002 in place of 00000000009.
  const QString t = today("yyMMdd");
  addMember(QStringLiteral("1"), {{"SLCMS02", t + QStringLiteral("-0001")}, {"SLCMS21", QStringLiteral("11")}});
  addMember(QStringLiteral("2"), {{"SLCMS02", QStringLiteral("00000000009")}, {"SLCMS21", QStringLiteral("12")},
                                  {"SLCMS31", QStringLiteral("2023.05")}});
  bool shownScreen = true;
  int closed = 0;
  // Keeps the hook that was installed before. It is put back at the end because these lambdas
  // refer to locals of this test.
  const CollectionScreenHook before =
      installCollectionScreenHook({[&] { return shownScreen; }, [&] {
        ++closed;
        shownScreen = false;
      }});
  ScriptedMessageBoxes boxes;

  TFormSLCashBankChange dialog;
  dialog.CustomerNo = QStringLiteral("2");
  onNextDialog([&](QDialog&) {
    // A stored "12" preselects 명단제외, so 신규예정 has to be clicked. That comes before the typing,
    // since a choice can put its own proposed month into xEditStart.
    for (QRadioButton* option : dialog.options())
      if (wordOf(option) == u"신규예정") option->click();
    auto* start = dialog.findChild<TxEdit*>(QStringLiteral("xEditStart"));
    start->setText(QStringLiteral("2031.7"));  // typed short: stored as 2031.07
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("2"), {QStringLiteral("SLCMS21"), QStringLiteral("SLCMS02"),
                                                    QStringLiteral("SLCMS31"), QStringLiteral("SLCMS79")}),
            QStringLiteral("N1|%1-0002|2031.07|%2 해지회원->신규예정").arg(t, today("yyyy.MM.dd")));
  // ASSERT stops the test here if no box was shown, since the next line reads the first entry.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"수납관리 창을 자동으로 닫습니다.");
  EXPECT_EQ(closed, 1);

  // With the screen closed, a save says nothing.
  TFormSLCashCardChange card;
  addMember(QStringLiteral("3"), {{"SLCMS71", QStringLiteral("2")}});
  card.CustomerNo = QStringLiteral("3");
  // No option is clicked: the stored "2" preselects 승인완료, which the save writes as "1".
  onNextDialog([&](QDialog&) { QTest::keyClick(&card, Qt::Key_F12); });
  EXPECT_EQ(card.exec(), QDialog::Accepted);
  // The boxes are gathered over the whole test, so the count stays at the one from the first save.
  EXPECT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("3"), {QStringLiteral("SLCMS71")}), u"1");
  installCollectionScreenHook(before);
}

TEST_F(MemberStateDialogsTest, AMemberNotFoundIsToldAndOffersNothing) {
  addMember(QStringLiteral("7"), {{"SLCMS21", QStringLiteral("11")}}, true);  // deleted: absent
  ScriptedMessageBoxes boxes;
  TFormSLCashBankChange dialog;
  dialog.CustomerNo = QStringLiteral("7");
  Shown shown;
  onNextDialog([&](QDialog&) {
    shown = shownBy(dialog);
    // With no member loaded F12 must neither save nor close the dialog, so the callback closes it.
    QTest::keyClick(&dialog, Qt::Key_F12);
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  // Exactly one box also shows that the F12 above added no second message.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"계좌정보원장이 존재하지 않습니다");
  EXPECT_TRUE(shown.offered.isEmpty());
  EXPECT_FALSE(shown.saveEnabled);
  EXPECT_EQ(shown.note, QString());
  EXPECT_EQ(shown.state, QString());
}

}  // namespace
