#pragma once

#include "organiser/events/record_find.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace dbf {
class Table;
}

// What one find dialog of the organiser compares and shows.
struct RecordFindSetup {
  RecordHaystack haystack;                               // the fields compared, as stored
  std::function<QString(const dbf::Table&)> resultLine;  // the line that names a row found
  QString help;                                          // the help line under the box
  QString help2{};                                       // a second one, when not empty
  QString positionKey;                                   // SLPOSITION.INI section
  int defaultTop = 0;
  int defaultLeft = 0;
};

// " 자료찾기": finds rows of the host's table (not owned, open, in the
// host's order and filter) by what the user types. "대소문자구분" (off at
// start) ignores letter case while off; "중간문자검색" (on at start) looks
// for the text anywhere in the compared fields, off for all of them equal
// to it; "검색범위" starts at
// "처음부터" (the first row) or "현재부터" (the row after the cursor's).
// Typing sets the scope to "처음부터"; Enter in the box or "▷" searches; F8
// selects the text. A match names the row on the result line and the
// cursor stays on it; then the scope becomes "현재부터", so the next search
// goes on after it. No match says "해당 자료를 찾을수가 없습니다.\r확인후
// 다시 작업바랍니다." and leaves the cursor at the end. "종료[Esc]" closes;
// the position is kept under the setup's key. Engine failures are shown.
// User-interface thread only.
class RecordFindDialog : public QDialog {
 public:
  RecordFindDialog(RecordFindSetup setup, dbf::Table& table, QWidget* owner);

  QLineEdit* searchBox() const { return m_text; }
  QCheckBox* caseBox() const { return m_case; }
  QCheckBox* substringBox() const { return m_substring; }
  QRadioButton* fromStartButton() const { return m_fromStart; }
  QRadioButton* fromCurrentButton() const { return m_fromCurrent; }
  QLabel* resultLine() const { return m_result; }
  void Search();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  RecordFindSetup m_setup;
  dbf::Table& m_table;
  QLineEdit* m_text;
  QCheckBox* m_case;
  QCheckBox* m_substring;
  QRadioButton* m_fromStart;
  QRadioButton* m_fromCurrent;
  QLabel* m_result;
};

// TFormYearFound: the annual events (SLMS.DBF), comparing the date, text,
// remark and reference; position "YearFound".
class TFormYearFound : public RecordFindDialog {
 public:
  TFormYearFound(dbf::Table& table, QWidget* owner);
};

// TFormCoinFound: a cash-book month, comparing item and remark; position
// "CoinFound".
class TFormCoinFound : public RecordFindDialog {
 public:
  TFormCoinFound(dbf::Table& table, QWidget* owner);
};
