// Qt's own dialogs speak Korean once the program has loaded Qt's
// translation, read from the widgets of a file dialog.
#include "foundation/screens/qt_translation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(QtTranslation, AFileDialogsButtonsSpeakKorean) {
  ASSERT_TRUE(installQtKoreanTranslation()) << "qtbase_ko is installed by scripts/setup";
  QFileDialog dialog(nullptr, QString(), QDir::tempPath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  // The texts without their keyboard mnemonic ("열기(&O)").
  const auto shown = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))); };
  QStringList texts;
  for (const QAbstractButton* button : buttons->buttons()) texts.append(shown(button->text()));
  EXPECT_TRUE(texts.contains(QStringLiteral("열기"))) << texts.join(u',').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("취소"))) << texts.join(u',').toStdString();
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels.append(shown(label->text()));
  EXPECT_TRUE(labels.contains(QStringLiteral("파일 이름:"))) << labels.join(u',').toStdString();
}

}  // namespace
