/*
 * Describes the billing's sheet imports to the general import screen: five result layouts and one
 * for due amounts. Each entry holds a name, a function listing its tables and one that opens a
 * session. A session owns an importer, opens it when built and closes it when destroyed. The
 * SheetImport it hands out refers to that importer by reference and pointer, so it must not be
 * used after the session is gone.
 */
#include "cms/billing/results/billing_imports.h"

#include "cms/billing/results/result_import.h"

namespace {

using namespace Qt::StringLiterals;

// Month "2024.03" gives BILL/M202403.DBF under the data folder; "202403" gives the same.
QString billFile(const QString& dataFolder, const QString& month) {
  return dataFolder + u"/BILL/M"_s + QString(month).remove(u'.') + u".DBF"_s;
}

class ResultImportSession : public ImportSession {
 public:
  ResultImportSession(const QString& dataFolder, const QString& layout, const QString& month) {
    // Layout and month must be set before Open, which picks the sheet kind and the bill file from
    // them.
    m_importer.Layout = layout;
    m_importer.Month = month;
    m_importer.Open(dataFolder);
  }
  ~ResultImportSession() override { m_importer.Close(); }
  SheetImport sheetImport() override { return resultSheetImport(m_importer); }

 private:
  TSLCashBILLimport m_importer;
};

class DueImportSession : public ImportSession {
 public:
  DueImportSession(const QString& dataFolder, const QString& month) {
    m_importer.Month = month;
    m_importer.Open(dataFolder);
  }
  ~DueImportSession() override { m_importer.Close(); }
  SheetImport sheetImport() override { return dueSheetImport(m_importer); }

 private:
  TSLCashBillNapImport m_importer;
};

SheetImport billSheetImport(const QString& name, dbf::Table& bills) {
  SheetImport import;
  import.name = name;
  import.firstRowIsCaptions = isResultCaptionRow;
  import.target = &bills;
  import.initAllowed = false;
  import.listsRefusals = true;
  return import;
}

}  // namespace

SheetImport resultSheetImport(TSLCashBILLimport& importer) {
  SheetImport import = billSheetImport(u"수납결과"_s + QString::number(int(resultSheetOfLayout(importer.Layout))),
                                       importer.Bills());
  import.importNumberedRow = [&importer](int sheetRow, const QString& mode, const QStringList& cells) {
    // Replay takes a row into the running sums without writing it again. If 10,000 of a payer was
    // applied before a stop, replaying it lets the payer's next 5,000 settle the bill at 15,000
    // instead of 5,000.
    return mode == kReplayMode ? importer.ReplayRow(sheetRow, cells) : importer.ImportRow(sheetRow, cells);
  };
  import.begin = [&importer](const QString& journalFile, bool goingOn) { importer.beginBatch(journalFile, goingOn); };
  import.appliedBefore = [&importer](const SheetRows& rows, int firstRow) { return importer.AppliedRows(rows, firstRow); };
  import.readsAnyText = true;
  return import;
}

SheetImport dueSheetImport(TSLCashBillNapImport& importer) {
  SheetImport import = billSheetImport(u"납기내금액"_s, importer.Bills());
  import.importNumberedRow = [&importer](int sheetRow, const QString&, const QStringList& cells) {
    // The mode is ignored: a due row sets amounts outright from the cell and the bill's unchanged
    // monthly and arrears amounts, so it needs no sums from earlier rows.
    return importer.ImportDue(sheetRow, cells);
  };
  return import;
}

QList<RegisteredImport> billingImports() {
  QList<RegisteredImport> imports;
  const auto tables = [](const QString& dataFolder, const QString& month) {
    return QStringList{billFile(dataFolder, month), dataFolder + u"/SLCMSP.DBF"_s, dataFolder + u"/SLCMS.DBF"_s};
  };
  for (int layout = 1; layout <= 5; ++layout) {
    RegisteredImport result;
    result.name = u"수납결과"_s + QString::number(layout);
    // The layout is captured by value because the function runs after the loop has ended.
    result.open = [layout](const QString& dataFolder, const QString& month) -> std::unique_ptr<ImportSession> {
      return std::make_unique<ResultImportSession>(dataFolder, QString::number(layout), month);
    };
    result.tables = tables;
    imports.append(result);
  }
  RegisteredImport due;
  due.name = u"납기내금액"_s;
  due.open = [](const QString& dataFolder, const QString& month) -> std::unique_ptr<ImportSession> {
    return std::make_unique<DueImportSession>(dataFolder, month);
  };
  due.tables = tables;
  imports.append(due);
  return imports;
}
