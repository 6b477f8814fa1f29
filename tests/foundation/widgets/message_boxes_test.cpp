#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/offer_box.h"
#include "foundation/widgets/message_forms.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

const QString kDbErrorStart = QStringLiteral("데이타베이스파일의 조작에 문제가 발생하였습니다.\r\r");
const QString kContinueQuestion = QStringLiteral("문제발생을 무시하고 계속작업을 하시겠습니까 ?");

QPushButton* button(const QWidget& form, const char* name) {
  return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Runs action on the box that the next modal call opens, once it is up.
void onModalBox(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, qApp, [action] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    action(box);
  });
}

TEST(MessageBoxes, ScriptedAnswersRecordTheTextsAsShown) {
  ScriptedMessageBoxes boxes;
  boxes.queueAnswers({true, false});

  EXPECT_TRUE(xShowMsg(QStringLiteral("C:\\DATA\\SLC.DBF 파일이 없습니다")));
  EXPECT_TRUE(xAsk(QStringLiteral("C:\\DATA\\SLC.DBF ?")));
  EXPECT_FALSE(xAsk(QStringLiteral("둘째")));
  EXPECT_FALSE(xAsk(QStringLiteral("셋째: 기본 대답")));

  ASSERT_EQ(boxes.shown().size(), 4);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("C:/DATA/SLC.DBF 파일이 없습니다"));
  EXPECT_EQ(boxes.shown()[1].kind, MessageBoxKind::YesNo);
  EXPECT_EQ(boxes.shown()[1].message, QStringLiteral("C:\\DATA\\SLC.DBF ?"));
}

TEST(MessageBoxes, ScriptsNestAndPutBackTheAnswererBefore) {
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

  EXPECT_FALSE(runShowingFailure(
      [] { throw Failure(Failure::Kind::IoError, QStringLiteral("C:\\DATA\\SLC.INI 파일을 쓸 수 없습니다")); }));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("C:/DATA/SLC.INI 파일을 쓸 수 없습니다"));

  EXPECT_THROW(runShowingFailure([] { throw std::logic_error("not a failure"); }), std::logic_error);
  EXPECT_EQ(boxes.shown().size(), 1);
}

// A failure's whole text reaches the box, and a text larger than a screen is
// shortened around "...", keeping its start and its end.
TEST(MessageBoxes, ShowWholeFailuresAndShortenWhatNoScreenHolds) {
  const QString path = u'/' + QString(1 << 20, u'a') + QStringLiteral("/SLUSER.INI");
  QStringList manyLines;
  for (int i = 1; i <= 200; ++i) manyLines.append(QString::number(i));
  manyLines.append(QStringLiteral("계속하시겠습니까 ?"));
  struct Case {
    QString message;
    QString starts, ends;
    int lines;
  } cases[] = {
      {QStringLiteral("첫째") + QChar(0) + QStringLiteral("둘째"), QStringLiteral("첫째"), QStringLiteral("\u0000둘째"), 1},
      {QStringLiteral("설정 파일을 읽을 수 없습니다: ") + path + QStringLiteral(" (일반 파일이 아닙니다)"),
       QStringLiteral("설정 파일을 읽을 수 없습니다: /aaa"), QStringLiteral("aaa/SLUSER.INI (일반 파일이 아닙니다)"), 1},
      {manyLines.join(u'\r'), QStringLiteral("1\r2\r"), QStringLiteral("\r199\r200\r계속하시겠습니까 ?"), 60},
  };
  ScriptedMessageBoxes boxes;
  for (const Case& c : cases)
    runShowingFailure([&c] { throw Failure(Failure::Kind::IoError, c.message); });
  ASSERT_EQ(boxes.shown().size(), std::size(cases));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const QString shown = boxes.shown()[i].message;
    const QStringList lines = shown.split(u'\r');
    EXPECT_TRUE(shown.startsWith(cases[i].starts)) << i;
    EXPECT_TRUE(shown.endsWith(cases[i].ends)) << shown.right(80).toStdString();
    EXPECT_EQ(lines.size(), cases[i].lines);
    EXPECT_EQ(shown.contains(QStringLiteral("...")), i > 0) << i;
    for (const QString& line : lines) EXPECT_LE(cp949::byteWidth(line), 160) << i;
  }
  EXPECT_EQ(boxes.shown()[2].message.split(u'\r')[30], QStringLiteral("..."));

  // The box itself stays within a screen of 1280 by 1024 pixels.
  TFormSLMessageYN yesNo;
  yesNo.setMessage(boxes.shown()[1].message + u'\r' + boxes.shown()[2].message.section(u'\r', 1));
  EXPECT_LE(yesNo.width(), 1280);
  EXPECT_LE(yesNo.height(), 1024);
}

TEST(MessageForms, ButtonShiftRoundsHalvesToEven) {
  EXPECT_EQ(MessageForm::buttonShift(0), 0);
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
  const Case cases[] = {
      {QString(), {290, 135}, 90, {340, 135}, 32},
      {QStringLiteral("ab\r") + forty + QStringLiteral("\rcd"), {490, 165}, 190, {540, 165}, 132},
      {QStringLiteral("abc"), {305, 135}, 98, {355, 135}, 40},
      {QStringLiteral("가나다\r\n확인"), {320, 150}, 105, {370, 150}, 47},  // CR LF ends one line
      {QStringLiteral("\r\r"), {290, 165}, 90, {340, 165}, 32},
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
  EXPECT_EQ(form.findChild<QLabel*>()->text(), QStringLiteral("\n\n첫째\n둘째"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral(" 확인"));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(button(form, "AdvSmoothButtonOK")->text(), QStringLiteral("     확인[Esc]"));
}

// The rows of image holding ink (pixels darker than the yellow ground),
// as runs: first row and row after the last.
QList<QPair<int, int>> inkBands(const QImage& image) {
  QList<QPair<int, int>> bands;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 160;
    if (!ink) continue;
    if (!bands.isEmpty() && bands.last().second == y)
      bands.last().second = y + 1;
    else
      bands.append({y, y + 1});
  }
  return bands;
}

// Lines of Hangul, the tallest letters, keep a gap between them.
TEST(MessageForms, LinesOfAMessageDoNotTouch) {
  TFormSLMessage form;
  form.setMessage(QStringLiteral("뷁괡뛟\r뷁괡뛟\r뷁괡뛟"));
  form.show();
  const QList<QPair<int, int>> bands = inkBands(form.findChild<QLabel*>()->grab().toImage());
  ASSERT_EQ(bands.size(), 3);
  for (int i = 1; i < bands.size(); ++i) EXPECT_GE(bands[i].first - bands[i - 1].second, 2) << i;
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

  onModalBox([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_TRUE(xShowMsg(QStringLiteral("확인 상자")));
}

// An offer may be passed over with Escape; a question may not.
TEST(MessageBoxes, EscapeAnswersAnOfferNoAndLeavesAQuestionOpen) {
  onModalBox([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_FALSE(xOffer(QStringLiteral("지금 열어보겠습니까 ?")));

  bool stillOpen = false;
  onModalBox([&stillOpen](QWidget* box) {
    QTest::keyClick(box, Qt::Key_Escape);
    stillOpen = box->isVisible();
    QTest::keyClick(box, Qt::Key_Y);
  });
  EXPECT_TRUE(xAsk(QStringLiteral("확실히 삭제하겠습니까 ?")));
  EXPECT_TRUE(stillOpen);
}

}  // namespace
