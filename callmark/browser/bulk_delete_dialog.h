#pragma once

#include <QDialog>
#include <QString>

class TxEdit;

// TFormSLCallerComp (" 일괄삭제"): deletes every call of one call log whose
// call date lies in the range typed (call_log_cleanup.h). The opener sets
// TableKind: "T" cleans the current log SLCIDT.DBF (the call window), any
// other kind the archive SLCID.DBF (the browser passes "A").
//
// "확인[F12]" deletes and closes with OK: no question before, no message
// after, but both dates must be days of the calendar, the end not before
// the start. Leaving the start
// date fills a blank end date with it. Esc or "취소[Esc]" closes without
// deleting. Needs the delete right, checked by the opener.
class TFormSLCallerComp : public QDialog {
 public:
  explicit TFormSLCallerComp(QWidget* parent = nullptr);

  QString TableKind = QStringLiteral("A");

  TxEdit* fromEdit() const { return m_from; }  // xEditFrom
  TxEdit* toEdit() const { return m_to; }      // xEditTo
  // How many calls the last "확인" deleted.
  int deletedCount() const { return m_deleted; }

  // "확인[F12]".
  void confirm();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  // Both dates days, the end not before the start; else says so and puts
  // the cursor in the date to correct.
  bool rangeIsValid();
  bool refuseDate(TxEdit* edit);

  TxEdit* m_from;
  TxEdit* m_to;
  int m_deleted = 0;
};
