/*
 * Checks the message boxes at two levels. The MessageBoxes tests call functions such as xAsk,
 * xShowMsg and xDbErrorMsg, either with a ScriptedMessageBoxes that answers and records in place
 * of the user, or with a real modal box worked by onModalBox. The MessageForms tests build
 * TFormSLMessage and TFormSLMessageYN themselves and check line breaking, size, button places,
 * drawn pixels and keys. In a message \r ends a line, and widths are counted in bytes, two for a
 * Hangul syllable.
 */
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/offer_box.h"
#include "foundation/widgets/message_forms.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

const QString kDbErrorStart = QStringLiteral("데이타베이스파일의 조작에 문제가 발생하였습니다.\r\r");
// xDbErrorMsg(true) puts this question after the same text that xDbErrorMsg(false) shows.
const QString kContinueQuestion = QStringLiteral("문제발생을 무시하고 계속작업을 하시겠습니까 ?");

// Gives null when the form has no button of that object name; callers use the result at once, so
// the names must match those set in the forms.
QPushButton* button(const QWidget& form, const char* name) {
  return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Runs action on the box that the next modal call opens, once it is up.
void onModalBox(std::function<void(QWidget*)> action) {
  // Call this before the function that opens the box, because that function returns only once the
  // box is closed. The timer then fires inside the box's own event loop. The action is copied into
  // the lambda, as onModalBox has long returned by then, and it must close the box or the test
  // hangs.
  QTimer::singleShot(0, qApp, [action] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    action(box);
  });
}

TEST(MessageBoxes, ScriptedAnswersRecordTheTextsAsShown) {
  ScriptedMessageBoxes boxes;
  // Only the questions use up answers: xShowMsg leaves the queue alone, the first xAsk takes true,
  // the second false, and the third finds the queue empty and gets the default, false.
  boxes.queueAnswers({true, false});

  EXPECT_TRUE(xShowMsg(QStringLiteral("C:\\DATA\\SLC.DBF 파일이 없습니다")));
  EXPECT_TRUE(xAsk(QStringLiteral("C:\\DATA\\SLC.DBF ?")));
  EXPECT_FALSE(xAsk(QStringLiteral("둘째")));
  EXPECT_FALSE(xAsk(QStringLiteral("셋째: 기본 대답")));

  ASSERT_EQ(boxes.shown().size(), 4);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  // The OK box shows the backslashes of a path as slashes; the question below keeps them.
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("C:/DATA/SLC.DBF 파일이 없습니다"));
  EXPECT_EQ(boxes.shown()[1].kind, MessageBoxKind::YesNo);
  EXPECT_EQ(boxes.shown()[1].message, QStringLiteral("C:\\DATA\\SLC.DBF ?"));
}

TEST(MessageBoxes, ScriptsNestAndPutBackTheAnswererBefore) {
  // The argument is the answer given when nothing is queued, so true here and false for the inner
  // script tell which of the two replied. The inner question must not turn up in the outer record.
  ScriptedMessageBoxes outer(true);
  {
    ScriptedMessageBoxes inner;
    EXPECT_FALSE(xAsk(QStringLiteral("안쪽")));
    EXPECT_EQ(inner.shown().size(), 1);
  }
  EXPECT_TRUE(xAsk(QStringLiteral("바깥")));
  ASSERT_EQ(outer.shown().size(), 1);
  EXPECT_EQ(outer.shown()[0].message, QStringLiteral("바깥"));
}

TEST(MessageBoxes, DatabaseProblemTellsTheCallerWhetherToStop) {
  ScriptedMessageBoxes boxes;
  // The result means "stop". With false there is no choice to make: an OK box is shown and the
  // work stops. With true the user's answer comes back reversed, Yes giving false.
  EXPECT_TRUE(xDbErrorMsg(false));
  boxes.queueAnswers({true, false});
  EXPECT_FALSE(xDbErrorMsg(true)) << "Yes: go on despite the problem";
  EXPECT_TRUE(xDbErrorMsg(true)) << "No: stop the current work";

  ASSERT_EQ(boxes.shown().size(), 3);
  const QString told = boxes.shown()[0].message;
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_TRUE(told.startsWith(kDbErrorStart)) << told.toStdString();
  EXPECT_TRUE(told.endsWith(QStringLiteral("보내주시면 신속한 문제해결이 가능합니다.\r\r")));
  EXPECT_EQ(boxes.shown()[1].kind, MessageBoxKind::YesNo);
  EXPECT_EQ(boxes.shown()[1].message, told + kContinueQuestion);
}

TEST(MessageBoxes, RightRefusalsShowTheirFixedTexts) {
  ScriptedMessageBoxes boxes;
  EXPECT_TRUE(xNoAdminMsg());
  EXPECT_TRUE(xNoMoneyMsg());
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message,
            QStringLiteral("관리자 권한이 없습니다. 전산관리자에게 문의하여 관리자 권한여부를\r"
                           "확인하십시오.  시스템에 영향을 미치는 중요한 기능에 대해서는\r"
                           "관리자만이 조작이 가능합니다"));
  EXPECT_EQ(boxes.shown()[1].message, QStringLiteral("금전관리 사용권한이 없습니다.\r"
                                                     "전산관리자에게 문의하여 권한여부를 확인하십시오."));
}

TEST(MessageBoxes, CommandBoundaryShowsAFailureAndLetsOtherErrorsPass) {
  ScriptedMessageBoxes boxes;
  bool ran = false;
  EXPECT_TRUE(runShowingFailure([&ran] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(boxes.shown().isEmpty());

  // A Failure ends here as an OK box and a false result, so its path gets slashes like any
  // xShowMsg text. Another exception, as below, passes through without adding a box.
  EXPECT_FALSE(runShowingFailure(
      [] { throw Failure(Failure::Kind::IoError, QStringLiteral("C:\\DATA\\SLC.INI 파일을 쓸 수 없습니다")); }));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("C:/DATA/SLC.INI 파일을 쓸 수 없습니다"));

  EXPECT_THROW(runShowingFailure([] { throw std::logic_error("not a failure"); }), std::logic_error);
  EXPECT_EQ(boxes.shown().size(), 1);
}

// A failure's whole text reaches the box, however large: the box fits it to
// its screen (MessageForms.FitTheWorkAreaOfTheirScreen).
TEST(MessageBoxes, ShowWholeFailures) {
  const QString path = u'/' + QString(1 << 20, u'a') + QStringLiteral("/SLUSER.INI");
  // The zero character in the first text would cut it short if it went through a C string on the
  // way; the second is over a million characters long.
  const QString messages[] = {QStringLiteral("첫째") + QChar(0) + QStringLiteral("둘째"),
                              QStringLiteral("설정 파일을 읽을 수 없습니다: ") + path};
  ScriptedMessageBoxes boxes;
  for (const QString& message : messages)
    runShowingFailure([&message] { throw Failure(Failure::Kind::IoError, message); });
  ASSERT_EQ(boxes.shown().size(), std::size(messages));
  for (int i = 0; i < int(std::size(messages)); ++i) EXPECT_EQ(boxes.shown()[i].message, messages[i]) << i;
}

TEST(MessageForms, FittedLinesBreakAtABlankWithinTheRoom) {
  struct Case {
    QString message;
    // maxLines counts the "..." line too: seven lines with room for five become 1, 2, "...", 6, 7.
    // maxBytes is a limit in bytes: with 8, "abc def ghi" breaks after "abc def" and the blank is
    // dropped; a word without blanks is cut at the limit; with 5, two Hangul syllables fit (4
    // bytes) and a third would need 6.
    int maxBytes, maxLines;
    QStringList lines;
  } cases[] = {
      {QStringLiteral("abc def ghi"), 11, 5, {QStringLiteral("abc def ghi")}},
      {QStringLiteral("abc def ghi"), 8, 5, {QStringLiteral("abc def"), QStringLiteral("ghi")}},
      {QStringLiteral("abc def ghi"), 7, 5, {QStringLiteral("abc def"), QStringLiteral("ghi")}},
      {QStringLiteral("abcdefghij"), 4, 5, {QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}},
      // Two bytes a Hangul syllable: none is split.
      {QStringLiteral("가나다라 마바"), 5, 5, {QStringLiteral("가나"), QStringLiteral("다라"), QStringLiteral("마바")}},
      {QStringLiteral("a\r\rb"), 4, 5, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {QStringLiteral("1\r2\r3\r4\r5\r6\r7"), 4, 5,
       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("..."), QStringLiteral("6"), QStringLiteral("7")}},
      // A line that wraps past the lines kept: its start and its end stay.
      {QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh"), 4, 5,
       {QStringLiteral("aaaa"), QStringLiteral("bbbb"), QStringLiteral("..."), QStringLiteral("gggg"),
        QStringLiteral("hhhh")}},
  };
  for (const Case& c : cases) EXPECT_EQ(fittedLines(c.message, c.maxBytes, c.maxLines), c.lines) << c.message.toStdString();
}

// A box, frame and all, stays within the work area of the screen it opens
// on: a restore's question naming a long folder, the long line of a failure
// and a list of 200 lines, on a small screen and a large one. Every word of a
// wrapped line is shown; of too many lines the start and the closing
// question stay.
TEST(MessageForms, FitTheWorkAreaOfTheirScreen) {
  const QString folder = QStringLiteral("/home/office/placeon/data/") + QString(40, u'd');
  const QString question = QStringLiteral("백업파일 /media/usb/PLACEON_20261215.ZIP\r( 보관일자 2026.12.15 18:02 ) 의 "
                                          "자료로 복구합니다.\r\r자료폴더 ") + folder +
                           QStringLiteral(" 의 현재 자료는 모두 백업파일의 자료로 바뀌며 되돌릴 수 없습니다.\r\r"
                                          "확실히 복구하겠습니까 ?");
  QString closing = QStringLiteral("다음 설정은 보내는 곳, 인증서, 비밀번호, 서비스가 쓰는 사무실의 아이디·번호·주소 "
                                   "또는 이 PC의 것이어서 백업파일의 값을 쓰지 않고 지금의 값을 그대로 두었습니다.");
  const QString path = QStringLiteral("설정 파일을 읽을 수 없습니다: /") + QString(1 << 20, u'a') +
                       QStringLiteral("/SLUSER.INI (일반 파일이 아닙니다)");
  QStringList many;
  for (int i = 1; i <= 200; ++i) many.append(QString::number(i));
  many.append(QStringLiteral("계속하시겠습니까 ?"));
  const QString lines = many.join(u'\r');
  const QRect areas[] = {{0, 0, 800, 600}, {0, 0, 1280, 1024}};
  for (const QRect& area : areas) {
    for (const QString& message : {question, closing, path, lines}) {
      // The message is cut to 20 characters here to keep the million-character path out of the
      // test output.
      SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(area.width()).arg(area.height()).arg(message.left(20)).toStdString());
      TFormSLMessage ok;
      TFormSLMessageYN yesNo;
      for (MessageForm* box : {static_cast<MessageForm*>(&ok), static_cast<MessageForm*>(&yesNo)}) {
        box->setMessage(message, area);
        // width() and height() leave out the window frame, for which 12 and 40 are allowed: on the
        // 800 by 600 area the form itself may be 788 by 560 at most.
        EXPECT_LE(box->width() + 12, area.width());
        EXPECT_LE(box->height() + 40, area.height());
        const QStringList shown = box->shownLines();
        if (message == question || message == closing) {
          const QRegularExpression blanks(QStringLiteral("\\s+"));
          // Wrapping trades a blank for a line break, so words are compared instead of lines. This
          // holds as long as no word is cut in two, the long folder name included.
          EXPECT_EQ(shown.join(u' ').split(blanks, Qt::SkipEmptyParts), message.split(blanks, Qt::SkipEmptyParts));
        } else {
          EXPECT_TRUE(shown.contains(QStringLiteral("...")));
          // The path and the list are too long to show whole: the first line must still be the
          // message's beginning and the last line its end.
          EXPECT_EQ(shown.first(), message.left(shown.first().size()));
          EXPECT_TRUE(message.endsWith(shown.last())) << shown.last().toStdString();
        }
      }
    }
  }
  // A message that fits is shown as it is.
  TFormSLMessageYN small;
  small.setMessage(question, {0, 0, 1280, 1024});
  EXPECT_EQ(small.shownLines(), messageLines(question));
}

TEST(MessageForms, ButtonShiftRoundsHalvesToEven) {
  EXPECT_EQ(MessageForm::buttonShift(0), 0);
  // The shift is 2.5 a unit: 3 gives 7.5 and goes up to 8, 5 gives 12.5 and goes down to 12, where
  // ordinary rounding would give 13.
  EXPECT_EQ(MessageForm::buttonShift(3), 8);
  EXPECT_EQ(MessageForm::buttonShift(5), 12);
  EXPECT_EQ(MessageForm::buttonShift(40), 100);
}

// Sizes and button places of both boxes for messages of several shapes.
TEST(MessageForms, SizeThemselvesToTheMessage) {
  const QString forty(40, u'x');
  struct Case {
    QString message;
    QSize ok;
    int okLeft;
    QSize yesNo;
    int yesLeft;
  };
  // The longest line sets the width and the number of lines the height. The OK box is 290 wide
  // plus 5 a byte, and 120 high plus 12 a line; the Yes/No box is 50 wider. Buttons move by
  // buttonShift from 90 and 32. So the three Hangul syllables, 6 bytes, give 290 + 30 = 320 and 90
  // + 15 = 105, and two lines give 144. An empty message counts as one line, "\r\r" as three.
  const Case cases[] = {
      {QString(), {290, 132}, 90, {340, 132}, 32},
      {QStringLiteral("ab\r") + forty + QStringLiteral("\rcd"), {490, 156}, 190, {540, 156}, 132},
      {QStringLiteral("abc"), {305, 132}, 98, {355, 132}, 40},
      {QStringLiteral("가나다\r\n확인"), {320, 144}, 105, {370, 144}, 47},  // CR LF ends one line
      {QStringLiteral("\r\r"), {290, 156}, 90, {340, 156}, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    TFormSLMessage ok;
    ok.setMessage(c.message);
    EXPECT_EQ(ok.size(), c.ok);
    EXPECT_EQ(button(ok, "AdvSmoothButtonOK")->x(), c.okLeft);

    TFormSLMessageYN yesNo;
    yesNo.setMessage(c.message);
    EXPECT_EQ(yesNo.size(), c.yesNo);
    EXPECT_EQ(button(yesNo, "AdvSmoothButtonYes")->x(), c.yesLeft);
    EXPECT_EQ(button(yesNo, "AdvSmoothButtonNo")->x(), c.yesLeft + 128);
  }
}

TEST(MessageForms, ShowTwoEmptyLinesThenTheMessageOnYellow) {
  TFormSLMessage form;
  form.setMessage(QStringLiteral("첫째\r둘째"));
  // QLabel breaks lines at \n, so each \r has been turned into one.
  EXPECT_EQ(form.findChild<QLabel*>()->text(), QStringLiteral("\n\n첫째\n둘째"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral(" 확인"));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(button(form, "AdvSmoothButtonOK")->text(), QStringLiteral("     확인[Esc]"));
}

// Runs of pixel rows of a box's text holding ink (any shade darker than the
// yellow ground).
QList<QPair<int, int>> inkBands(const QImage& shot) {
  QList<QPair<int, int>> bands;
  for (int y = 0; y < shot.height(); ++y) {
    bool ink = false;
    // The ground has a qGray of 235, well above the limit of 200. A row counts from its first dark
    // pixel on, and neighbouring inked rows join into one band with both ends included: ink in
    // rows 3, 4, 5 and 9 gives (3, 5) and (9, 9).
    for (int x = 0; x < shot.width() && !ink; ++x) ink = qGray(shot.pixel(x, y)) < 200;
    if (!ink) continue;
    if (!bands.isEmpty() && bands.last().second == y - 1)
      bands.last().second = y;
    else
      bands.append({y, y});
  }
  return bands;
}

// Each line of a box is drawn clear of its neighbours: a consultation's
// number (digits right-aligned in blanks) stands apart from the Hangul
// content line under it, with a gap of a quarter line at least.
TEST(MessageForms, LinesStandClearOfEachOther) {
  TFormSLMessageYN form;
  form.setMessage(QStringLiteral("         3\r내용3") + QString(35, u' ') + QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r"));
  QLabel* text = form.findChild<QLabel*>();
  const QList<QPair<int, int>> bands = inkBands(text->grab().toImage());
  // Lines that touched would merge into one band and lower the count; empty lines leave no ink and
  // add none.
  ASSERT_EQ(bands.size(), 3);  // the number, the content, the question
  const int quarterLine = QFontMetrics(text->font()).lineSpacing() / 4;
  // The rows strictly between two bands are counted: one ending at 20 and the next starting at 26
  // leave 5.
  for (int i = 1; i < bands.size(); ++i) EXPECT_GE(bands[i].first - bands[i - 1].second - 1, quarterLine) << i;
}

// A long message's last line (a list of names, Hangul to the bottom of its
// line) stands clear of the buttons under it, on a tall screen and a small one.
TEST(MessageForms, TheLastLineOfALongMessageStandsClearOfTheButtons) {
  QStringList names;
  for (int i = 1; i <= 30; ++i) names << QStringLiteral("%1번 회원 홍길동").arg(i);
  for (const QRect area : {QRect(0, 0, 1280, 984), QRect(0, 0, 800, 560)}) {
    SCOPED_TRACE(area.height());
    TFormSLMessage form;
    form.setMessage(names.join(u'\r') + QStringLiteral("\r30건 모두: 몇몇 회원"), area);
    QLabel* text = form.findChild<QLabel*>();
    const QList<QPair<int, int>> bands = inkBands(text->grab().toImage());
    ASSERT_FALSE(bands.isEmpty());
    const int quarterLine = QFontMetrics(text->font()).lineSpacing() / 4;
    // The space is measured from the last inked row to the lower edge of the label, not to the
    // buttons themselves.
    EXPECT_GE(text->height() - bands.last().second - 1, quarterLine);
  }
}

TEST(MessageForms, YesNoBoxAnswersToYAndNAndIgnoresEscape) {
  struct Case {
    Qt::Key key;
    bool stillOpen;
    int result;
  };
  const Case cases[] = {
      {Qt::Key_Y, false, QDialog::Accepted},
      {Qt::Key_N, false, QDialog::Rejected},
      {Qt::Key_Escape, true, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TFormSLMessageYN form;
    form.setMessage(QStringLiteral("삭제하시겠습니까 ?"));
    form.show();
    // Keys reach the box through the button that has the focus.
    QTest::keyClick(button(form, "AdvSmoothButtonYes"), c.key);
    EXPECT_EQ(form.isVisible(), c.stillOpen);
    // Rejected is also the result of a box not yet answered, so for Escape it is stillOpen that
    // shows the key was ignored.
    EXPECT_EQ(form.result(), c.result);
  }
}

TEST(MessageForms, OkBoxClosesOnEscape) {
  TFormSLMessage form;
  form.show();
  QTest::keyClick(button(form, "AdvSmoothButtonOK"), Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST(MessageBoxes, ClosingTheYesNoWindowAnswersNo) {
  onModalBox([](QWidget* box) { box->close(); });
  EXPECT_FALSE(xAsk(QStringLiteral("닫기 단추로 닫으면 ?")));

  onModalBox([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
  EXPECT_TRUE(xAsk(QStringLiteral("예 ?")));

  // An OK box has no other answer to give, so xShowMsg returns true even when Escape closes it.
  onModalBox([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_TRUE(xShowMsg(QStringLiteral("확인 상자")));
}

// An offer may be passed over with Escape; a question may not.
TEST(MessageBoxes, EscapeAnswersAnOfferNoAndLeavesAQuestionOpen) {
  onModalBox([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_FALSE(xOffer(QStringLiteral("지금 열어보겠습니까 ?")));

  bool stillOpen = false;
  // Visibility is read before Y is pressed, and Y is needed because xAsk would otherwise not
  // return. Capturing stillOpen by reference works since xAsk is still running at that time.
  onModalBox([&stillOpen](QWidget* box) {
    QTest::keyClick(box, Qt::Key_Escape);
    stillOpen = box->isVisible();
    QTest::keyClick(box, Qt::Key_Y);
  });
  EXPECT_TRUE(xAsk(QStringLiteral("확실히 삭제하겠습니까 ?")));
  EXPECT_TRUE(stillOpen);
}

}  // namespace
