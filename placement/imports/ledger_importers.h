#pragma once

#include "placement/imports/ledger_import.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace dbf {
class Table;
}

// The spreadsheet imports the registers start with "엑셀을 붙여넣기": the
// import screen TFormExcel2DBF titled "표준 엑셀포맷을 지원합니다.", which
// loads a sheet, asks the mode and hands every row to ImportRow
// (ledger_import.h says how a row is written).
//
//   TILMimport import;
//   import.Table = &m_seekers;   // the register's dataset, open shared
//   import.Run(this);
//
// For the length of Run the table is in the order of its code tag without
// its filter, so that a code the register's filter hides is still found;
// afterwards it has its order, filter and row back. Failures are shown at
// the command and do not pass on. User-interface thread only.
class LedgerImporter {
 public:
  virtual ~LedgerImporter() = default;
  dbf::Table* Table = nullptr;  // not owned
  // When set, the screen loads it on show in place of asking for a file.
  QString InitialFile;
  // Whether the import screen offers mode "init", which empties the table.
  bool InitAllowed = true;

  // Shows the import screen modally over parent.
  void Run(QWidget* parent = nullptr);
  // The caption row of the sheet being imported: a sheet the ledger's own
  // export wrote is read by caption (importForCaptions).
  // Failure(InvalidArgument) naming the code's caption when such a sheet
  // lacks its column.
  void SetCaptionRow(const QStringList& captions);
  // Whether captions are the caption row of the ledger's own export.
  bool IsOwnCaptionRow(const QStringList& captions) const { return importForCaptions(m_import, captions).ownExport; }
  // The sheet's columns the import passes over ("F열 '메모'").
  QStringList IgnoredColumns() const { return m_sheetImport.ignoredColumns; }
  // The sheet's columns of telephone numbers (ledgerPhoneColumns).
  QList<int> PhoneColumns() const { return ledgerPhoneColumns(m_sheetImport); }
  // The row handler of the import screen.
  QString ImportRow(const QString& mode, const QStringList& cells);
  // The code a row's record has (ledgerRecordKey; SheetImport::recordKey).
  QString RecordKey(const QStringList& cells) const { return ledgerRecordKey(m_sheetImport, cells); }
  // The ledger's name in the log of imported sheets.
  const QString& BatchName() const { return m_batchName; }
  // Mode "init": the table being replaced, or null (SheetImport::replacing).
  void SetReplaced(dbf::Table* replaced) { m_replaced = replaced; }

 protected:
  LedgerImporter(const LedgerImport& import, const QString& batchName)
      : m_import(import), m_sheetImport(import), m_batchName(batchName) {}

 private:
  const LedgerImport& m_import;
  LedgerImport m_sheetImport;  // m_import as the current sheet is read
  QString m_batchName;
  QStringList m_captions;
  dbf::Table* m_replaced = nullptr;
};

// Job offers into ILY.DBF.
class TiLYimport : public LedgerImporter {
 public:
  TiLYimport();
};

// Placements into ILS.DBF.
class TiLSimport : public LedgerImporter {
 public:
  TiLSimport();
};

// Job seekers into ILM.DBF.
class TILMimport : public LedgerImporter {
 public:
  TILMimport();
};
