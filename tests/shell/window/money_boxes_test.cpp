// Every amount box of placeon, found from the program itself: the screens
// and dialogs its menu opens, every window they open at once, and the form
// each screen's New key (F2) opens. A number box must know the limit of the
// field it is saved to (TxEdit::setAmountLimit), so a box added later
// without one fails here; every value typed or pasted into it is kept whole,
// and a save is refused naming the limit exactly when it passes it.
#include "foundation/edit/masked_edit.h"
#include "foundation/routines/amount_limits.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/widgets/message_boxes.h"
#include "shell/start/data_folder_start.h"
#include "shell/window/main_commands.h"
#include "shell/window/main_window.h"
#include "tests/support/program_folder_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <iostream>
#include <optional>

namespace {

struct FoundBox {
  QString form;
  QString box;
  qint64 limit;
  bool negative;
};

class MoneyBoxesTest : public ProgramFolderTest {
 protected:
  // Looks at every number box of window once; with typing, types the values
  // into each (a screen's panel takes typing once its New key opened it).
  void sweep(QWidget* window, bool typing = true) {
    const QString form = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    for (TxEdit* box : window->findChildren<TxEdit*>()) {
      if (box->mode() != EditMode::Number || box->window() != window) continue;
      const QString name = form + u'/' + box->objectName();
      if (!m_seen.contains(name)) {
        m_seen.insert(name);
        if (box->amountLimit() <= 0) m_faults << name + QStringLiteral(": no limit");
        else m_found.append({form, box->objectName(), box->amountLimit(), box->takesNegative()});
      }
      if (!typing || box->amountLimit() <= 0 || box->isReadOnly() || m_typed.contains(name)) continue;
      m_typed.insert(name);
      checkValues(box, name);
    }
  }

  // The values typed and pasted into box: each kept whole, refused by the
  // save (amountProblem) exactly when past the limit; a decimal pasted is
  // not taken at all.
  void checkValues(TxEdit* box, const QString& name) {
    const QString before = box->text();
    const qint64 limit = box->amountLimit();
    struct Value {
      QString text;
      bool pasted;
      std::optional<qint64> kept;  // none: the box keeps what it had
      bool refused;
    };
    const Value values[] = {
        {QString::number(limit), false, limit, false},
        {QString::number(limit + 1), false, limit + 1, true},
        {QString::number(-limit), false, -limit, !box->takesNegative()},
        {QString::number(-(limit + 1)), false, -(limit + 1), true},
        {QStringLiteral("0"), false, 0, false},
        {QStringLiteral("1234.5"), true, std::nullopt, false},
        {wholeAmountText(limit), true, limit, false},
    };
    for (const Value& v : values) {
      box->setText(QStringLiteral("7"));
      box->selectAll();
      if (v.pasted) {
        QGuiApplication::clipboard()->setText(v.text);
        box->paste();
      } else {
        QTest::keyClicks(box, v.text);
      }
      const std::optional<qint64> held = readWholeAmount(box->text());
      const qint64 wanted = v.kept.value_or(7);
      if (held != wanted)
        m_faults << QStringLiteral("%1: %2 left %3").arg(name, v.text, box->text());
      else if (box->amountProblem().isEmpty() == v.refused)
        m_faults << QStringLiteral("%1: %2 %3").arg(name, v.text, v.refused ? u"not refused" : u"refused");
      else if (v.refused && !box->amountProblem().contains(wholeAmountText(limit)))
        m_faults << QStringLiteral("%1: %2 refused without its limit: %3").arg(name, v.text, box->amountProblem());
    }
    box->setText(before);
  }

  // While it runs, every modal window that shows is swept and closed, so a
  // command that opens one returns.
  void closeModalsAsTheyShow() {
    auto* timer = new QTimer(&m_owner);
    QObject::connect(timer, &QTimer::timeout, &m_owner, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      sweep(modal);
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    });
    timer->start(20);
  }

  QObject m_owner;
  QSet<QString> m_seen;
  QSet<QString> m_typed;
  QList<FoundBox> m_found;
  QStringList m_faults;
};

TEST_F(MoneyBoxesTest, EveryAmountBoxKnowsItsLimitAndKeepsOrRefusesWholeAmounts) {
  {
    ScriptedMessageBoxes makeDataFolder(true);
    prepareDataFolderAtStart();
  }
  ScriptedMessageBoxes boxes(true);
  TFormMainIK main;
  closeModalsAsTheyShow();
  for (const MainCommand& command : mainCommands()) {
    if (command.action == CommandAction::Routine) continue;
    main.runCommand(command.component);
    QCoreApplication::processEvents();
    if (command.action == CommandAction::Modal) continue;
    QPointer<QWidget> screen = main.screens().screen(command.target);
    if (!screen || !screen->isVisible()) continue;
    sweep(screen, false);
    // The record form or the panel its New key opens.
    QTest::keyClick(screen, Qt::Key_F2);
    QTest::qWait(50);
    if (!screen) continue;
    sweep(screen);
    QTest::keyClick(screen, Qt::Key_Escape);
    QTest::qWait(50);
    if (screen) screen->close();
  }
  // The list the closing note gives.
  for (const FoundBox& found : m_found)
    std::cout << found.form.toStdString() << '/' << found.box.toStdString() << ": "
              << wholeAmountText(found.limit).toStdString() << (found.negative ? " (and minus)" : "") << '\n';
  EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
  // The forms whose amounts this suite saves and reads back are among them.
  QStringList forms;
  for (const FoundBox& found : m_found) forms << found.form;
  for (const char* form : {"TFormSLTaxItem", "TFormSLECashData", "TFormCoinMain", "TFormBankMain"})
    EXPECT_TRUE(forms.contains(QLatin1String(form))) << form;
}

}  // namespace
