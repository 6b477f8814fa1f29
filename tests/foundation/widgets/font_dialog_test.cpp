#include "foundation/widgets/font_dialog.h"

#include "tests/support/program_folder_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

namespace {

class FontDialogTest : public ProgramFolderTest {};

const QLabel& sampleOf(const TFormFontChange& dialog) {
  return *dialog.findChild<QLabel*>(QStringLiteral("SampleLabel"));
}

TEST_F(FontDialogTest, BlankSampleTextShowsTheDefaultSampleInTheChosenFont) {
  TFormFontChange dialog(nullptr, QStringLiteral("  "), QStringLiteral("NanumGothic"), QStringLiteral("11"));
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 폰트(Font)지정"));
  EXPECT_EQ(dialog.sampleText(), QStringLiteral("현재 지정된 글씨체와 크기입니다"));
  EXPECT_EQ(sampleOf(dialog).text(), dialog.sampleText());
  EXPECT_EQ(sampleOf(dialog).font().family(), QStringLiteral("NanumGothic"));
  EXPECT_EQ(sampleOf(dialog).font().pointSize(), 11);

  auto* fonts = dialog.findChild<QListWidget*>(QStringLiteral("FontList"));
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
    int size;
  } cases[] = {{"12", 12}, {"7", 8}, {"30", 20}, {"abc", 8}, {"99999999999", 20}};
  for (const auto& c : cases) {
    TFormFontChange dialog(nullptr, {}, QStringLiteral("NanumGothic"), QString::fromLatin1(c.text));
    EXPECT_EQ(dialog.chosenFontSize(), c.size) << c.text;
  }
}

TEST_F(FontDialogTest, OnlyOkClosesIt) {
  TFormFontChange dialog(nullptr, {}, QStringLiteral("NanumGothic"), QStringLiteral("10"));
  dialog.show();
  auto* fonts = dialog.findChild<QListWidget*>(QStringLiteral("FontList"));
  QTest::keyClick(fonts, Qt::Key_Escape);
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(fonts, Qt::Key_F12);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
