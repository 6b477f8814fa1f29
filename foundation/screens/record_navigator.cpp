/*
 * Builds a row of buttons from a small list of captions and cursor steps; a click only passes its
 * step to run, which carries out the move.
 */
#include "foundation/screens/record_navigator.h"

#include "platform/dbf/table.h"
#include "foundation/widgets/command_button.h"

#include <QBoxLayout>
#include <QToolButton>

QList<QToolButton*> addRecordNavigator(QBoxLayout* layout, QWidget* parent, dbf::Table& table,
                                       std::function<bool(const std::function<void()>&)> run) {
  struct Move {
    const char16_t* text;
    const char16_t* hint;
    std::function<void()> step;
  };
  dbf::Table& t = table;
  const QList<Move> moves = {
      {u"|◀", u"맨처음", [&t] { t.goTop(); }},
      {u"◀", u"이전",
       [&t] {
         // Stepping back from the first row sets bof(); goTop() then returns the cursor to that
         // row.
         t.skip(-1);
         if (t.bof()) t.goTop();
       }},
      {u"▶", u"다음",
       [&t] {
         t.skip();
         if (t.eof()) t.goBottom();
       }},
      {u"▶|", u"마지막", [&t] { t.goBottom(); }},
      {u"↻", u"", [] {}},
  };
  QList<QToolButton*> buttons;
  for (const Move& move : moves) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromUtf16(move.text));
    button->setToolTip(QString::fromUtf16(move.hint));
    setTabFocusOnly(button);
    // run and step are copied into the slot because moves is gone once this function returns.
    QObject::connect(button, &QToolButton::clicked, parent, [run, step = move.step] { run(step); });
    layout->addWidget(button);
    buttons.append(button);
  }
  return buttons;
}
