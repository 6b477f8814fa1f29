// The fields of a panel: the captions messages name them by, and the focus
// walking them as they are laid out, whatever order they were made in.
#include "foundation/widgets/panel_fields.h"

#include "foundation/edit/masked_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PanelFields, CaptionsComeFromBuddiesAndTheLabelBeside) {
  QWidget panel;
  auto* grid = new QGridLayout(&panel);
  auto* inGrid = new TxEdit(&panel);
  grid->addWidget(new QLabel(QStringLiteral("등록일자"), &panel), 0, 0);
  grid->addWidget(inGrid, 0, 1);
  auto* inForm = new TxEdit(&panel);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("생년월일 :"), inForm);
  grid->addLayout(form, 1, 0, 1, 2);
  auto* withBuddy = new TxEdit(&panel);
  auto* buddy = new QLabel(QStringLiteral("&예약일자"), &panel);
  buddy->setBuddy(withBuddy);
  grid->addWidget(buddy, 2, 1);
  grid->addWidget(withBuddy, 2, 0);
  auto* named = new TxEdit(&panel);
  named->setAccessibleName(QStringLiteral("종료일자"));
  grid->addWidget(named, 3, 1);
  auto* bare = new TxEdit(&panel);
  grid->addWidget(bare, 4, 1);

  EXPECT_EQ(fieldCaption(inGrid), QStringLiteral("등록일자"));
  EXPECT_EQ(fieldCaption(inForm), QStringLiteral("생년월일"));
  EXPECT_EQ(fieldCaption(withBuddy), QStringLiteral("예약일자"));
  EXPECT_EQ(fieldCaption(named), QStringLiteral("종료일자"));
  EXPECT_EQ(fieldCaption(bare), QString());
}

// Fields made in another order than they stand, of different heights, with
// one that spans two columns and one whose own edit must not get a place.
TEST(PanelFields, TheFocusWalksRowByRowFromTheTopLeft) {
  QWidget panel;
  auto* grid = new QGridLayout(&panel);
  auto* address = new TxEdit(&panel);
  auto* mobile = new TxEdit(&panel);
  auto* name = new TxEdit(&panel);
  auto* phone = new TxEdit(&panel);
  auto* count = new QSpinBox(&panel);
  auto* check = new QCheckBox(QStringLiteral("제외"), &panel);
  auto* number = new TxEdit(&panel);
  grid->addWidget(number, 0, 0);
  grid->addWidget(count, 0, 1);
  grid->addWidget(name, 1, 0);
  grid->addWidget(phone, 2, 0);
  grid->addWidget(mobile, 2, 1);
  grid->addWidget(address, 3, 0, 1, 2);
  grid->addWidget(check, 4, 1);
  panel.show();
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  orderTabsByLayout(&panel);

  QList<QWidget*> walked;
  number->setFocus();
  for (int i = 0; i < 7; ++i) {
    QWidget* focus = QApplication::focusWidget();
    walked.append(focus && focus->parentWidget() == count ? count : focus);
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  EXPECT_EQ(walked, (QList<QWidget*>{number, count, name, phone, mobile, address, check}));
}

}  // namespace
