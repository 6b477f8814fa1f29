#pragma once

#include "foundation/screens/data_screen.h"

class TxEdit;

// TFormYearData (" 연중행사"): the events that come back every year, the
// rows of SLMS.DBF whose yearly flag SLMS05 is "Y" (the customers' yearly
// anniversaries among them), in date order (tag SLMS02M), on the shared
// data-screen frame. A save writes the date, calendar mark, text, remark
// and reference as typed, and "Y"; rows added here have no owner. Commands:
// "신규입력[F2]", "자료수정[F3]", "자료삭제[F4]" (by the rights),
// "자료찾기[F5]" (TFormYearFound, the panel captioned "자료찾기" while it
// runs), "보 고 서[F9]" (TSLPrt31, "연중행사내역 "; print right), save and
// cancel. Enter in an empty calendar-mark box asks TFormSLStatYang. The
// program creates it at start and shows it without waiting; it stays on
// top. Position and grid layout "YearData". User-interface thread only.
class TFormYearData : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormYearData(QWidget* parent = nullptr);
  ~TFormYearData() override;

  TxEdit* dateEdit() const { return m_date; }
  TxEdit* markEdit() const { return m_mark; }
  TxEdit* textEdit() const { return m_text; }
  TxEdit* remarkEdit() const { return m_remark; }
  TxEdit* referenceEdit() const { return m_reference; }
  qint64 eventCount() const { return m_count; }

 protected:
  void openTables() override;
  void loadRecord() override;
  void prepareNew() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void findRecord() override;
  void printRecords() override;
  void modeChanged(ScreenMode mode) override;

 private:
  void pickMark();

  TxEdit* m_date;
  TxEdit* m_mark;
  TxEdit* m_text;
  TxEdit* m_remark;
  TxEdit* m_reference;
  qint64 m_count = 0;
};
