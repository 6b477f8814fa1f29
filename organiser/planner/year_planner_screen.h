#pragma once

#include "platform/dbf/table.h"

#include <QList>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TxEdit;
namespace dbf {
class TableModel;
}

// TFormYearMain (" 일정계획관리"): the schedule planner. The days of one year
// (TIME/SL<yyyy>.DBF, year_file.h) in a grid on the left, the chosen day's
// thirty time slots and its memo on the right. Created once at start, shown
// without waiting, on top of the other windows; each show opens SLMS.DBF
// and this year's file on today (or the first later day), each close
// stores the grid layout and position ("YearMain") and closes both.
//
// Leaving a time box writes the thirty slots in time order (the blank time
// "  :  " last) and puts the focus on the text box of the slot that now
// holds the time left; leaving a text box writes the thirty texts.
// Entering the memo (a click, Tab, or typing in it; not the keyboard
// coming back to it when a box or window closes) starts memo mode (grid
// and commands off until "메모저장" writes the memo and its summary or
// "저장취소" drops it).
// The navigator moves through the days (first, prior, next, last) and
// reads the day again. Commands: "이전해", "올해", "다음해", "달력", "일자추가[F2]" (TFormDateAdd),
// "일자삭제[F4]" (asks first), "행사등록" (the yearly copy), "월간행사"
// (TFormYearMonth), "엑셀저장" and "완료[Esc]"; the grid's menu recomputes
// the lunar dates, sets the grid's font and resets its column order.
// Failures of the engine end the command with their message. User-interface
// thread only.
class TFormYearMain : public QWidget {
  Q_OBJECT

 public:
  explicit TFormYearMain(QWidget* parent = nullptr);
  ~TFormYearMain() override;

  // Opens the current year's file; seeks date when it is not blank.
  void OpenYear(const QString& date = QString());
  int currentYear() const { return m_currentYear; }
  void setCurrentYear(int year) { m_currentYear = year; }

  // The commands, as their buttons run them.
  void PriorYear();
  void NextYear();
  void ThisYear();
  void PickDate();
  void AddDate();
  void DeleteDate();
  void SaveMemo();
  void CancelMemo();
  void CopyYearlyEvents();
  void AddMonthlyEvent();
  void ExportToExcel();
  void RecomputeLunar();

  dbf::Table& yearFile() { return m_year; }
  QTableView* grid() const { return m_grid; }
  TxEdit* timeEdit(int slot) const { return m_times.value(slot); }   // 0-based
  TxEdit* textEdit(int slot) const { return m_texts.value(slot); }
  QPlainTextEdit* memoEdit() const { return m_memo; }
  QLabel* yearLabel() const { return m_yearLabel; }
  QLabel* counter() const { return m_counter; }
  bool memoMode() const { return m_memoMode; }
  QPushButton* button(const QString& objectName) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  static bool entersMemo(const QEvent* event);

 private:
  void buildGrid();
  void buildNavigator(QBoxLayout* layout);
  QWidget* buildDay();
  void buildCommands(QLayout* layout);
  void buildMenu();
  void closeTables();
  void showDay();
  void followCursor();
  void onRowChanged(int row);
  void leaveTime(int slot);
  void leaveText();
  void setMemoMode(bool on);
  bool onDay() const;
  bool command(const std::function<void()>& work);

  int m_currentYear = 0;
  bool m_memoMode = false;
  bool m_filling = false;  // the boxes are being filled from the row
  bool m_open = false;
  QString m_dataFolder;
  dbf::Table m_year;
  dbf::Table m_anniversaries;
  dbf::TableModel* m_model;
  QTableView* m_grid;
  QLabel* m_yearLabel;
  QLabel* m_counter;
  QLabel* m_month;
  QLabel* m_day;
  QList<TxEdit*> m_times;
  QList<TxEdit*> m_texts;
  QPlainTextEdit* m_memo;
  QList<QPushButton*> m_browseButtons;  // off in memo mode
  QList<QToolButton*> m_navigator;      // first, prior, next, last, refresh
  QPushButton* m_memoSave;
  QPushButton* m_memoCancel;
  QMenu* m_menu;
};
