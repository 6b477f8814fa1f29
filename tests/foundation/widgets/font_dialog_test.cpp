/*
 * Drives TFormFontChange through its child widgets and checks the title, the sample label and the
 * font name and size it hands back. The children are found by object name (SampleLabel, FontList,
 * SizeSpin), so renaming one in the dialog means renaming it here too. The tests cover blank and
 * given sample text, a font name that must come back unchanged, size text outside the range, and
 * the ways of closing.
 */
#include "foundation/widgets/font_dialog.h"

#include "tests/support/program_folder_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

class FontDialogTest : public ProgramFolderTest {};

// The label belongs to the dialog, so the reference holds only as long as the dialog lives.
const QLabel& sampleOf(const TFormFontChange& dialog) {
  return *dialog.findChild<QLabel*>(QStringLiteral("SampleLabel"));
}

TEST_F(FontDialogTest, BlankSampleTextShowsTheDefaultSampleInTheChosenFont) {
  // Two blanks count as no text: the title gets no " : " part and the default sentence becomes the
  // sample.
  TFormFontChange dialog(nullptr, QStringLiteral("  "), QStringLiteral("NanumGothic"), QStringLiteral("11"));
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 폰트(Font)지정"));
  EXPECT_EQ(dialog.sampleText(), QStringLiteral("현재 지정된 글씨체와 크기입니다"));
  EXPECT_EQ(sampleOf(dialog).text(), dialog.sampleText());
  EXPECT_EQ(sampleOf(dialog).font().family(), QStringLiteral("NanumGothic"));
  EXPECT_EQ(sampleOf(dialog).font().pointSize(), 11);

  auto* fonts = dialog.findChild<QListWidget*>(QStringLiteral("FontList"));
  // first() needs a match, so the list has to offer NanumMyeongjo where the tests run.
  fonts->setCurrentItem(fonts->findItems(QStringLiteral("NanumMyeongjo"), Qt::MatchExactly).first());
  dialog.findChild<QSpinBox*>(QStringLiteral("SizeSpin"))->setValue(16);
  EXPECT_EQ(sampleOf(dialog).font().family(), QStringLiteral("NanumMyeongjo"));
  EXPECT_EQ(sampleOf(dialog).font().pointSize(), 16);
  EXPECT_EQ(dialog.chosenFontName(), QStringLiteral("NanumMyeongjo"));
  EXPECT_EQ(dialog.chosenFontSize(), 16);
}

TEST_F(FontDialogTest, KeepsAFontNameNoInstalledFamilyHas) {
  TFormFontChange dialog(nullptr, QStringLiteral("구인 목록"), QStringLiteral("굴림체"), QStringLiteral("9"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 폰트(Font)지정 : 구인 목록"));
  EXPECT_EQ(sampleOf(dialog).text(), QStringLiteral("구인 목록"));
  EXPECT_EQ(dialog.chosenFontName(), QStringLiteral("굴림체"));
}

TEST_F(FontDialogTest, SizeTextIsKeptWithinTheSizesAGridKeeps) {
  const struct {
    const char* text;
    // The range is 8 to 20: 7 is raised to 8 and 30 lowered to 20. Text that is no number gives 8,
    // while 99999999999, too large for a 32-bit int, must still count as large and give 20.
    int size;
  } cases[] = {{"12", 12}, {"7", 8}, {"30", 20}, {"abc", 8}, {"99999999999", 20}};
  for (const auto& c : cases) {
    TFormFontChange dialog(nullptr, {}, QStringLiteral("NanumGothic"), QString::fromLatin1(c.text));
    EXPECT_EQ(dialog.chosenFontSize(), c.size) << c.text;
  }
}

// Escape and the close box cancel: the caller then keeps its font.
TEST_F(FontDialogTest, OkAcceptsWhileEscapeAndTheCloseBoxCancel) {
  const struct {
    const char* how;
    std::function<void(TFormFontChange&, QWidget*)> close;
    int result;
  } cases[] = {
      {"F12", [](TFormFontChange&, QWidget* focus) { QTest::keyClick(focus, Qt::Key_F12); }, QDialog::Accepted},
      {"Escape", [](TFormFontChange&, QWidget* focus) { QTest::keyClick(focus, Qt::Key_Escape); }, QDialog::Rejected},
      {"close box", [](TFormFontChange& dialog, QWidget*) { dialog.close(); }, QDialog::Rejected},
  };
  for (const auto& c : cases) {
    TFormFontChange dialog(nullptr, {}, QStringLiteral("NanumGothic"), QStringLiteral("10"));
    dialog.show();
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The keys go to the list, not to the dialog, so they also show that the list lets F12 and
    // Escape through.
    c.close(dialog, dialog.findChild<QListWidget*>(QStringLiteral("FontList")));
    EXPECT_FALSE(dialog.isVisible()) << c.how;
    // A new QDialog already has the result 0, which equals Rejected; for the two cancelling cases
    // it is the visibility check above that shows something happened.
    EXPECT_EQ(dialog.result(), c.result) << c.how;
  }
}

}  // namespace
