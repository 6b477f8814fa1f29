#pragma once

#include <QDialog>

class TxEdit;
namespace dbf {
class Table;
}

// TFormDateAdd (" 날짜추가"): the month and the day of a day to add to the
// planner of year, both preset to today's. "확인[F12]" (or F12) accepts a
// day that exists in that year; another ("13.13", "02.29" of a common year)
// is refused with a message and the dialog stays. "취소[Esc]" rejects; after
// exec() monthDay() gives "MM.DD".
class TFormDateAdd : public QDialog {
  Q_OBJECT

 public:
  explicit TFormDateAdd(int year, QWidget* parent = nullptr);
  QString monthDay() const;

  TxEdit* monthEdit() const { return m_month; }
  TxEdit* dayEdit() const { return m_day; }

 private:
  void confirm();

  int m_year;
  TxEdit* m_month;
  TxEdit* m_day;
};

// TFormYearMonth (" 월간행사등록"): one text on the same day of every month of
// the planner's year, written into its open year file when "확인[F12]" (or
// F12) is pressed; day "32" is each month's last day. An empty content or a
// day other than "01" to "32" is refused with a message and the dialog
// stays. A failure of the engine is shown and the dialog stays, with the
// months written before kept. Position key "YearMonth".
class TFormYearMonth : public QDialog {
  Q_OBJECT

 public:
  // yearFile: the planner's open year file (not owned); year: its year.
  TFormYearMonth(int year, dbf::Table& yearFile, QWidget* parent = nullptr);

  TxEdit* dayEdit() const { return m_day; }
  TxEdit* contentEdit() const { return m_content; }
  void confirm();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  int m_year;
  dbf::Table& m_yearFile;
  TxEdit* m_day;
  TxEdit* m_content;
};
