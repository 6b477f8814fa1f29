// Every amount box of placeon, found from the program itself: the screens
// and dialogs its menu opens, every window they open at once, the form
// each screen's New key (F2) opens, and the windows a screen opens on the
// record it stands on (kRecordWindows), a screen shown modally swept as a
// screen. A number box must know the limit of the
// field it is saved to (TxEdit::setAmountLimit), so a box added later
// without one fails here; every value typed or pasted into it is kept whole,
// and a save is refused naming the limit exactly when it passes it.
//
// A box that names the table field it is saved to (its "field" property)
// is then tried as the office uses it: each value typed or pasted last, and
// saved at once with F12 from a fresh form. A value kept must be in that
// field, whole, in the row the save wrote; one refused must leave every
// table of the data folder as it was, with the limit named.
#include "foundation/edit/masked_edit.h"
#include "foundation/routines/amount_limits.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/screens/data_screen.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"
#include "shell/start/data_folder_start.h"
#include "shell/window/main_commands.h"
#include "shell/window/main_window.h"
#include "tests/support/program_folder_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QDialog>
#include <QDirIterator>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>

namespace {

struct FoundBox {
  QString form;
  QString box;
  qint64 limit;
  bool negative;
  QString field;  // the table field it is saved to, when it names one
};

// The values every amount box is tried with.
struct AmountValue {
  QString text;
  bool pasted;
  std::optional<qint64> kept;  // none: the box keeps what it had (7)
  bool refused;
};

QList<AmountValue> amountValues(qint64 limit, bool negative) {
  return {
      {QString::number(limit), false, limit, false},
      {QString::number(limit + 1), false, limit + 1, true},
      {QString::number(-limit), false, -limit, !negative},
      {QString::number(-(limit + 1)), false, -(limit + 1), true},
      {QStringLiteral("0"), false, 0, false},
      {QStringLiteral("1234.5"), true, std::nullopt, false},
      {wholeAmountText(limit), true, limit, false},
      {QStringLiteral("1,234원"), true, 1234, false},
  };
}

// What a form needs typed beside an amount for its save to write the
// amount's row: a line of the tax entry screen is kept with its item.
struct TypedBeside {
  const char* form;
  const char* box;
  const char* text;
};
constexpr TypedBeside kTypedBeside[] = {{"TFormSLTaxItem", "SLTAXB04_1", "품목"},
                                       {"TFormSLLstMain", "xEditLST03", "거래"},
                                       {"TFormSLCashBillGet", "EditCollectMemo", "방문수금"}};

// Windows a screen opens on the record it stands on, each opened from its
// screen as the user opens it (a key, a button, or an item of the grid's
// popup menu, after pressing a filter button), once on each of the
// screen's rows in turn while its amounts are owed a save.
struct RecordWindow {
  const char* screen;
  const char* window;                // as formName names it
  Qt::Key key = Qt::Key_unknown;     // the key that opens it, or
  const char* button = nullptr;      // the button clicked, or
  const char* menuItem = nullptr;    // a part of the popup item's caption
  const char* filter = nullptr;      // the start of the filter button's caption
};
constexpr RecordWindow kRecordWindows[] = {
    {.screen = "TFormCorpMain", .window = "TFormSLLstMain", .button = "SpeedButtonLST"},  // 거래내역
    {.screen = "TFormSLCashBill", .window = "TFormSLCashBillGet", .key = Qt::Key_F5},      // 수금/취소
    {.screen = "TFormSLCashBill", .window = "TFormSLCashBillZoe", .key = Qt::Key_F6},      // 조정금액
    {.screen = "TFormSLCashBill",
     .window = "TFormSLCashBillAdd",
     .menuItem = "추가출금 등록하기",
     .filter = "전체자료"},
};

void typeBeside(QWidget* form, const QString& formName) {
  for (const TypedBeside& beside : kTypedBeside) {
    auto* box = form->findChild<TxEdit*>(QLatin1String(beside.box));
    if (formName != QLatin1String(beside.form) || !box) continue;
    box->setFocus(Qt::OtherFocusReason);
    box->setText(QString::fromUtf8(beside.text));
  }
}

// A save may refuse an amount its box keeps by a rule of its form, named
// in the form's own words: a bill field holds -999,999 to 9,999,999 won.
struct OwnRefusal {
  const char* form;
  const char* field;
  const char* message;
};
constexpr OwnRefusal kOwnRefusals[] = {
    {"TFormSLCashBillZoe", "BCMS97", "조정금액은 -999,999원부터 9,999,999원까지입니다"},
    {"TFormSLCashBillAdd", "BCMS96", "추가출금액은 -999,999원부터 9,999,999원까지입니다"},
    {"TFormSLCashBillGet", "BCMS98", "수금액은 -999,999원부터 9,999,999원까지입니다"},
};

bool refusedByOwnRule(const QString& form, const QString& field, const QString& message) {
  return std::any_of(std::begin(kOwnRefusals), std::end(kOwnRefusals), [&](const OwnRefusal& own) {
    return form == QLatin1String(own.form) && field == QLatin1String(own.field) &&
           message.contains(QString::fromUtf8(own.message));
  });
}

// Puts v into box as the user would, over what it held (7).
void enterValue(TxEdit* box, const AmountValue& v) {
  box->setText(QStringLiteral("7"));
  box->selectAll();
  if (v.pasted) {
    QGuiApplication::clipboard()->setText(v.text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  } else {
    QTest::keyClicks(box, v.text);
  }
}

// Every table file of the data folder and its folders, by path, as it stands.
QHash<QString, QByteArray> tableFiles() {
  QHash<QString, QByteArray> files;
  QDirIterator found(openerDataFolder(), {QStringLiteral("*.dbf"), QStringLiteral("*.smt")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (found.hasNext()) {
    QFile file(found.next());
    files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  }
  return files;
}

// The amounts in field of the rows of the table file at path that differ
// from its bytes before; none when the table has no such field.
std::optional<QList<qint64>> writtenAmounts(const QString& path, const QByteArray& before, const QString& field) {
  dbf::Table table;
  table.setFolder(QFileInfo(path).path());
  table.setTableName(QFileInfo(path).fileName());
  table.open();
  if (table.fieldIndex(field) < 0) return std::nullopt;
  const auto word = [&before](int at) { return before.size() < 32 ? 0 : quint8(before[at]) | quint8(before[at + 1]) << 8; };
  const qint64 header = word(8), width = word(10);
  QList<qint64> amounts;
  for (qint64 row = 1; row <= table.recordCount(); ++row) {
    table.go(row);
    if (width > 0 && before.mid(header + (row - 1) * width, width) == table.recordBytes().toByteArray()) continue;
    amounts << readWholeAmount(table.text(field)).value_or(-1);
  }
  return amounts;
}

class MoneyBoxesTest : public ProgramFolderTest {
 protected:
  // Looks at every number box of window once; with typing, types the values
  // into each (a screen's panel takes typing once its New key opened it).
  void sweep(QWidget* window, bool typing = true) {
    const QString form = formName(window);
    for (TxEdit* box : window->findChildren<TxEdit*>()) {
      if (box->mode() != EditMode::Number || box->window() != window) continue;
      const QString name = form + u'/' + box->objectName();
      if (!m_seen.contains(name)) {
        m_seen.insert(name);
        if (box->amountLimit() <= 0) m_faults << name + QStringLiteral(": no limit");
        else m_found.append({form, box->objectName(), box->amountLimit(), box->takesNegative(),
                             box->property("field").toString()});
      }
      if (!typing || box->amountLimit() <= 0 || box->isReadOnly() || m_typed.contains(name)) continue;
      m_typed.insert(name);
      checkValues(box, name);
      // One box of each field is saved (a line's boxes share their fields).
      const QString field = box->property("field").toString();
      if (field.isEmpty() || m_savedFields.contains(form + u'/' + field)) continue;
      m_savedFields.insert(form + u'/' + field);
      m_savedBoxes.insert(name);
      for (int value = 0; value < amountValues(box->amountLimit(), true).size(); ++value)
        m_saves.append({form, box->objectName(), value});
    }
  }

  static QString formName(QWidget* window) {
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
  }

  enum class Save { None, Kept, Refused };

  // The next value owed a save in form (a fresh one), typed or pasted last
  // into its box and saved at once with F12; the tables read back.
  Save saveNext(QWidget* form) {
    const QString name = formName(form);
    const auto owed = std::find_if(m_saves.begin(), m_saves.end(), [&](const OwedSave& s) { return s.form == name; });
    if (owed == m_saves.end()) return Save::None;
    const OwedSave save = *owed;
    m_saves.erase(owed);
    auto* box = form->findChild<TxEdit*>(save.box);
    const QString where = name + u'/' + save.box;
    if (!box || box->isReadOnly()) {
      m_faults << where + QStringLiteral(": not in a fresh form");
      return Save::None;
    }
    const QString field = box->property("field").toString();
    const qint64 limit = box->amountLimit();
    const AmountValue v = amountValues(limit, box->takesNegative()).at(save.value);
    const QString tried = QStringLiteral("%1: %2 saved with F12").arg(where, v.text);
    typeBeside(form, name);
    box->setFocus(Qt::OtherFocusReason);
    const std::optional<qint64> shown = readWholeAmount(box->text());
    enterValue(box, v);
    const QHash<QString, QByteArray> before = tableFiles();
    const qsizetype told = m_boxes->shown().size();
    QTest::keyClick(box, Qt::Key_F12);
    QCoreApplication::processEvents();
    const QString message = m_boxes->shown().size() > told ? m_boxes->shown().last().message : QString();
    const QHash<QString, QByteArray> after = tableFiles();
    const bool ownRule = refusedByOwnRule(name, field, message);
    if (v.refused || ownRule) {
      if (after != before) m_faults << tried + QStringLiteral(": refused, but a table was written");
      if (!message.contains(wholeAmountText(limit)) && !ownRule)
        m_faults << tried + QStringLiteral(": refused without its limit: ") + message;
      return Save::Refused;
    }
    QList<qint64> written;
    for (auto file = after.cbegin(); file != after.cend(); ++file) {
      if (!file.key().endsWith(u"dbf", Qt::CaseInsensitive) || before.value(file.key()) == file.value()) continue;
      if (const auto amounts = writtenAmounts(file.key(), before.value(file.key()), field)) written << *amounts;
    }
    // A record that held the value already may be left unwritten.
    const bool unchanged = written.isEmpty() && message.isEmpty() && shown == v.kept;
    if (!written.contains(v.kept.value_or(7)) && !unchanged)
      m_faults << tried + QStringLiteral(": %1 holds %2 (%3)")
                              .arg(field, written.isEmpty() ? QStringLiteral("nothing written") : amountsText(written), message);
    return Save::Kept;
  }

  static QString amountsText(const QList<qint64>& amounts) {
    QStringList texts;
    for (qint64 amount : amounts) texts << QString::number(amount);
    return texts.join(u", ");
  }

  // The values typed and pasted into box: each kept whole, refused by the
  // save (amountProblem) exactly when past the limit; a decimal pasted is
  // not taken at all, an amount pasted as people write it is.
  void checkValues(TxEdit* box, const QString& name) {
    const QString before = box->text();
    const qint64 limit = box->amountLimit();
    for (const AmountValue& v : amountValues(limit, box->takesNegative())) {
      enterValue(box, v);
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

  // The records the screens' windows open on: a company, and CMS members
  // paying by account transfer from this month, more than values to save,
  // whose bills the collection screen builds. They owe no monthly amount, so
  // that an adjustment up to its limit leaves a due the bill can hold.
  static void addRecords() {
    dbf::Table companies;
    xOpenSLC(openerDataFolder(), companies, true, false);
    companies.append();
    companies.setText(u"SLM05", QStringLiteral("         1"));
    companies.setText(u"SLM01", QStringLiteral("대한물산"));
    companies.commit();
    dbf::Table members;
    xOpenSLCMS(openerDataFolder(), members, true, false);
    for (int member = 1; member <= 10; ++member) {
      members.append();
      members.setText(u"SLCMS01", QString::number(100 + member).rightJustified(10));
      members.setText(u"SLCMS02", QStringLiteral("T%1").arg(member));
      members.setText(u"SLCMS03", QStringLiteral("회원%1").arg(member));
      members.setText(u"SLCMS51", QStringLiteral("1"));
      members.setText(u"SLCMS21", QStringLiteral("11"));
      members.setNumber(u"SLCMS07", 0);
      members.setText(u"SLCMS31", QDate::currentDate().toString(u"yyyy.MM"));
      members.setText(u"SLCMS32", QStringLiteral("2099.12"));
      members.commit();
    }
  }

  // While it runs, every modal window that shows is swept and closed, so a
  // command that opens one returns; a screen shown modally is swept as a
  // screen.
  void closeModalsAsTheyShow() {
    auto* timer = new QTimer(&m_owner);
    QObject::connect(timer, &QTimer::timeout, &m_owner, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible() || m_modalScreens.contains(modal)) return;
      if (qobject_cast<DataScreen*>(modal)) {
        QPointer<QWidget> screen = modal;
        m_modalScreens.insert(modal);
        makeActive(modal);
        sweepScreen(screen, [] { return false; });
        m_modalScreens.remove(modal);
        if (screen) screen->close();
        return;
      }
      sweep(modal);
      saveNext(modal);
      if (!modal->isVisible()) return;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    });
    timer->start(20);
  }

  // Sweeps screen, then the form its New key (F2) opens, then saves each
  // value owed from a fresh form, then the windows it opens on a record.
  // reopen shows the screen again when an Escape closed it (false when it
  // cannot).
  void sweepScreen(QPointer<QWidget> screen, const std::function<bool()>& reopen) {
    sweep(screen, false);
    QTest::keyClick(screen, Qt::Key_F2);
    QTest::qWait(50);
    if (!screen) return;
    sweep(screen);
    QTest::keyClick(screen, Qt::Key_Escape);
    QTest::qWait(50);
    // Each value owed a save, from a fresh form each time (a modal one is
    // saved as it shows).
    for (qsizetype owed = m_saves.size(); screen && owed > 0;) {
      if (!screen->isVisible() && !reopen()) return;  // closed by the Escape of a modal's form
      QTest::keyClick(screen, Qt::Key_F2);
      QTest::qWait(50);
      if (!screen) return;
      if (saveNext(screen) == Save::Refused) QTest::keyClick(screen, Qt::Key_Escape);
      QTest::qWait(50);
      if (m_saves.size() == owed) break;
      owed = m_saves.size();
    }
    if (screen) openRecordWindows(screen, reopen);
  }

  // Keys act in the active window: a window shown over a screen kept on
  // top is not always made the application's active window offscreen.
  static void makeActive(QWidget* window) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window) || QApplication::activeWindow() != window)
      QApplication::setActiveWindow(window);
  }

  bool owesSaves(const QString& form) const {
    return std::any_of(m_saves.begin(), m_saves.end(), [&](const OwedSave& s) { return s.form == form; });
  }

  // The windows of kRecordWindows screen opens, on its rows in turn.
  void openRecordWindows(const QPointer<QWidget>& screen, const std::function<bool()>& reopen) {
    const QString name = formName(screen);
    for (const RecordWindow& way : kRecordWindows) {
      if (name != QLatin1String(way.screen)) continue;
      const QString window = QLatin1String(way.window);
      for (int row = 0; screen && (row == 0 || owesSaves(window)); ++row) {
        if (!screen->isVisible() && !reopen()) return;
        const qsizetype owed = m_saves.size();
        if (!standOnRow(screen, row)) {
          m_faults << name + QStringLiteral(": no record to open ") + window + QStringLiteral(" on");
          break;
        }
        makeActive(screen);
        if (!openOnRecord(screen, way)) {
          m_faults << name + QStringLiteral(": no way to ") + window;
          break;
        }
        QTest::qWait(50);
        if (row > 0 && m_saves.size() == owed) break;
      }
      if (std::none_of(m_found.begin(), m_found.end(), [&](const FoundBox& f) { return f.form == window; }))
        m_faults << name + QStringLiteral(": did not open ") + window;
    }
  }

  // Opens way's window from screen, standing on its current record; false
  // when the button, filter or menu item is not there or is off.
  bool openOnRecord(QWidget* screen, const RecordWindow& way) {
    if (way.filter && !pressFilter(screen, QString::fromUtf8(way.filter))) return false;
    if (way.button) {
      auto* button = screen->findChild<QAbstractButton*>(QLatin1String(way.button));
      if (!button) return false;
      button->click();
      return true;
    }
    if (way.menuItem) return chooseFromPopup(screen, QString::fromUtf8(way.menuItem));
    QTest::keyClick(screen, way.key);
    return true;
  }

  // Presses the shown filter button whose caption starts with caption,
  // unless it is down already.
  static bool pressFilter(QWidget* screen, const QString& caption) {
    for (QToolButton* button : screen->findChildren<QToolButton*>()) {
      if (!button->isVisible() || !button->isCheckable() || !button->text().startsWith(caption)) continue;
      if (!button->isChecked()) QTest::mouseClick(button, Qt::LeftButton);
      return button->isChecked();
    }
    return false;
  }

  // Right-clicks the current row of the shown grid and clicks the popup
  // item whose caption holds caption.
  bool chooseFromPopup(QWidget* screen, const QString& caption) {
    QTableView* grid = shownGrid(screen);
    if (!grid) return false;
    bool chosen = false;
    QTimer popupShown;
    popupShown.setSingleShot(true);
    QObject::connect(&popupShown, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions()) {
        if (!action->text().contains(caption)) continue;
        chosen = action->isEnabled();
        if (chosen) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        break;
      }
      if (!chosen) menu->close();
    });
    popupShown.start(50);
    // The context menu event a right click on the row gives.
    const QPoint at = grid->visualRect(grid->currentIndex()).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &rightClick);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popupShown.isActive(); })) << "the context menu did not open";
    return chosen;
  }

  static QTableView* shownGrid(QWidget* screen) {
    for (QTableView* grid : screen->findChildren<QTableView*>())
      if (grid->isVisible() && grid->model() && grid->model()->rowCount() > 0) return grid;
    return nullptr;
  }

  // The row-th row of the screen's records (counting again from the top
  // past the last) made current in its grid, the one shown first, the
  // screen browsing.
  static bool standOnRow(QWidget* screen, int row) {
    if (auto* records = qobject_cast<DataScreen*>(screen); records && records->mode() != ScreenMode::Browse)
      QTest::keyClick(screen, Qt::Key_Escape);
    QList<QTableView*> grids = screen->findChildren<QTableView*>();
    std::stable_partition(grids.begin(), grids.end(), [](const QTableView* grid) { return grid->isVisible(); });
    for (QTableView* grid : grids) {
      const int rows = grid->model() ? grid->model()->rowCount() : 0;
      if (rows == 0) continue;
      grid->setCurrentIndex(grid->model()->index(row % rows, std::max(grid->currentIndex().column(), 0)));
      return true;
    }
    return false;
  }

  struct OwedSave {
    QString form;
    QString box;
    int value;  // in amountValues
  };

  QObject m_owner;
  ScriptedMessageBoxes* m_boxes = nullptr;
  QList<OwedSave> m_saves;
  QSet<QString> m_savedFields;
  QSet<QString> m_savedBoxes;
  QSet<QString> m_seen;
  QSet<QString> m_typed;
  QSet<QWidget*> m_modalScreens;  // being swept
  QList<FoundBox> m_found;
  QStringList m_faults;
};

TEST_F(MoneyBoxesTest, EveryAmountBoxKnowsItsLimitAndKeepsOrRefusesWholeAmounts) {
  {
    ScriptedMessageBoxes makeDataFolder(true);
    prepareDataFolderAtStart();
  }
  addRecords();
  ScriptedMessageBoxes boxes(true);
  m_boxes = &boxes;
  TFormMainIK main;
  closeModalsAsTheyShow();
  for (const MainCommand& command : mainCommands()) {
    if (command.action == CommandAction::Routine) continue;
    main.runCommand(command.component);
    QCoreApplication::processEvents();
    if (command.action == CommandAction::Modal) continue;
    QPointer<QWidget> screen = main.screens().screen(command.target);
    if (!screen || !screen->isVisible()) continue;
    sweepScreen(screen, [&] {
      main.runCommand(command.component);
      return screen && screen->isVisible();
    });
    if (screen) screen->close();
  }
  for (const OwedSave& owed : m_saves) m_faults << owed.form + u'/' + owed.box + QStringLiteral(": never saved");
  // The list the closing note gives.
  for (const FoundBox& found : m_found)
    std::cout << found.form.toStdString() << '/' << found.box.toStdString() << ": "
              << wholeAmountText(found.limit).toStdString() << (found.negative ? " (and minus)" : "")
              << (m_savedBoxes.contains(found.form + u'/' + found.box)
                      ? ", saved to " + found.field.toStdString() + " and read back"
                      : "")
              << '\n';
  EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
  // The forms whose amounts this suite saves and reads back are among them.
  QStringList forms;
  for (const FoundBox& found : m_found) forms << found.form;
  for (const char* form : {"TFormSLTaxItem", "TFormSLECashData", "TFormCoinMain", "TFormBankMain", "TFormSLCashBillZoe",
                           "TFormSLCashBillAdd", "TFormSLLstMain", "TFormSLCashBillGet"})
    EXPECT_TRUE(forms.contains(QLatin1String(form))) << form;
}

}  // namespace
