/*
 * Builds a group box of radio buttons whose ids follow the list from 1, so that the group's
 * checkedId() is the option's place in the list plus one.
 */
#include "foundation/widgets/option_group.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

QGroupBox* optionGroup(const QString& title, const QStringList& notes, const QStringList& options,
                       QButtonGroup*& group, QObject* owner) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  for (const QString& note : notes) layout->addWidget(new QLabel(note));
  group = new QButtonGroup(owner);
  for (int i = 0; i < options.size(); ++i) {
    auto* option = new QRadioButton(options[i]);
    group->addButton(option, i + 1);
    layout->addWidget(option);
  }
  // Needs at least one option.
  group->button(1)->setChecked(true);
  return box;
}
