#pragma once

#include "messaging/sms/spreadsheet_list.h"

#include <QDialog>
#include <QList>

class QPushButton;

// TFormSLSMSExcel, " 문자메시지": reads a recipient list from a spreadsheet
// (spreadsheet_list.h) for a group SMS to people who are in no ledger.
// The sender screen shows it modally and, when Loaded, takes ExcelRows.
//
// "엑셀불러오기[F12]" asks for an ".xls" or ".xlsx" file and reads it
// (LoadFile); "취소[Esc]" leaves with nothing loaded. A file that cannot be
// read is refused with the reader's reason, and the window stays open for
// another try. The window's
// position is kept under "SMSExcel". User-interface thread only.
class TFormSLSMSExcel : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLSMSExcel(QWidget* parent = nullptr);

  // The rows read: row n of the sheet in entry n, up to 69,999.
  QList<ExcelRow> ExcelRows;
  // True only once a workbook was read and its rows taken.
  bool Loaded = false;

  // Asks for a file; a cancelled choice leaves the window open.
  void OpenFile();
  // Reads the file at path; closes the window when it was read. False
  // (after the message) when it could not be.
  bool LoadFile(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QPushButton* m_open;
  QPushButton* m_exit;
  bool m_shown = false;
};
