#pragma once

#include "foundation/excel/import_rows.h"
#include "foundation/excel/sheet_import.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LoadedSheet;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dbf {
class Table;
}

// " 엑셀자료저장": asks how rows that already exist are treated. ImportMode
// is "skip", "over" or "init" after "선택[F12]", and stays "stop" when the
// dialog is cancelled. Its position is kept under "Excel2Stat".
class TFormExcel2Stat : public QDialog {
 public:
  explicit TFormExcel2Stat(QWidget* parent = nullptr);

  QString ImportMode = QStringLiteral("stop");

  // The radio button of mode 0 ("skip"), 1 ("over") or 2 ("init").
  QRadioButton* modeButton(int index) const { return m_modes.value(index); }
  void Choose();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QList<QRadioButton*> m_modes;
};

// " XLS 관리": the one screen through which every importer reads a
// spreadsheet. It reads the first sheet of an ".xls" or ".xlsx" file whole,
// once (loaded_sheet.h), and shows its first kShownRows rows in its grid
// (spreadsheet row 1 in grid row 0, column A in column 0), asks the mode,
// and hands every data row (those below the caption row) as loaded, one at
// a time, to OnImportRow as one batch (sheet_import.h: a sheet brought in
// before is applied again only when the user says so); then it reports the
// counts and closes; the report names the rows the sheet hides, which are
// imported like the others. What is imported is what was loaded, whatever
// became of the file since. A sheet of any size the reader takes (every
// sheet this program exports) is imported whole, and is never held in
// memory whole.
//
// Set before exec(): OnImportRow, Title, TargetTable (the table the
// importer writes, open shared; replaced whole in mode "init"), LinkedDataSet
// (optional, another cursor over that table, closed while it is replaced).
// Neither table is owned. When InitialFile is set, it is loaded on show in
// place of asking for a file. FirstRowIsCaptions (optional) decides from
// its cells whether the sheet's first row is a caption row; without it, it
// always is.
//
// A sheet that cannot be read is refused with the reader's reason and
// leaves the save command disabled. "init" refuses a sheet without data
// rows below its caption row (wherever the run finds it), and an "init" import that fails, or is declined at its last
// question, leaves the table as it was (import_rows.h). Failures are shown
// at the command and never pass on. User-interface thread only.
class TFormExcel2DBF : public QDialog {
 public:
  // Rows of a sheet the grid shows.
  static constexpr int kShownRows = 1000;
  // How often the progress is drawn while rows are imported.
  static constexpr qint64 kProgressMs = 50;

  explicit TFormExcel2DBF(QWidget* parent = nullptr);
  ~TFormExcel2DBF() override;

  ImportRowFunction OnImportRow;
  // In place of OnImportRow: the row with its sheet row number.
  std::function<QString(int sheetRow, const QString& mode, const QStringList& cells)> OnImportNumberedRow;
  std::function<bool(const QStringList& firstRow)> FirstRowIsCaptions;
  QString Title;
  dbf::Table* LinkedDataSet = nullptr;
  dbf::Table* TargetTable = nullptr;
  QString InitialFile;
  // Whether mode "init" (which replaces TargetTable) is offered to a user
  // with the delete right; an import that must never empty its table turns
  // it off.
  bool InitAllowed = true;
  // The batch (sheet_import.h): the import's name (the Title when empty) and
  // its scope besides the target table (the layout or month).
  QString BatchName;
  QString BatchScope;
  // The importer rewrites the batch error list and lists its refusals itself.
  bool ListsRefusals = false;
  // The importer's start of a batch (SheetImport::begin), the table it
  // replaces in mode "init" (SheetImport::replacing) and its end
  // (SheetImport::finish).
  std::function<void(const QString& journalFile, bool goingOn)> OnBatchBegin;
  std::function<void(dbf::Table* replaced)> OnReplacing;
  std::function<void()> OnFinish;
  // The data folder of the batch log; openerDataFolder() when empty.
  QString DataFolder;

  // Takes what an importer hands every run (sheet_import.h) whole: the
  // fields above hold its row function, caption rule, target, batch name,
  // refusal list, batch start, replaced table and end, and every other part
  // (the rows the books held before) goes to the run as given.
  void setImport(const SheetImport& import);

  // "XLS열기[F2]": asks for a file and loads it.
  void OpenFile();
  // Loads path into the grid; true when it could be read. On failure the
  // grid is emptied, the user told why and saving disabled.
  bool LoadFile(const QString& path);
  // "자료저장[F12]": asks the mode and imports.
  void SaveData();
  // The import in mode ("skip", "over", "init"); "stop" does nothing.
  void SaveWithMode(const QString& mode);

  // The rows the grid shows: the sheet's first rows, up to kShownRows.
  const QList<QStringList>& rows() const { return m_rows; }
  // The rows of the loaded sheet, the caption row included.
  int sheetRowCount() const { return m_sheetRowCount; }
  bool saveEnabled() const;
  // The sheet's own number (1 for its first row) of the row OnImportRow is
  // being given; 0 outside an import.
  int importingSheetRow() const { return m_importingSheetRow; }

  // While an import runs, Esc (or the close box) waits for its end: the
  // window does not go while its rows are written, and no second import
  // starts meanwhile.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  class SheetModel;

  int firstDataRow() const;
  bool initAllowed() const;
  bool confirmInit();
  SheetImport sheetImport() const;
  SheetImportResult runImport(const QString& mode, const std::function<void()>& emptied);
  SheetImportResult importReplacing();
  // Why mode "init" cannot replace the target another program holds open:
  // the table, and the import another PC runs into it when there is one.
  QString heldElsewhereText() const;
  void showProgress(int row);
  void clearSheet();

  QLabel* m_title = nullptr;
  QTableView* m_grid = nullptr;
  SheetModel* m_model = nullptr;
  QLabel* m_shownNote = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_saveButton = nullptr;
  SheetImport m_import;  // as setImport gave it
  std::unique_ptr<LoadedSheet> m_sheet;  // the loaded sheet, its rows kept
  QList<QStringList> m_rows;
  int m_sheetRowCount = 0;
  int m_importingSheetRow = 0;
  QElapsedTimer m_progressShown;  // since the progress was last drawn
  bool m_importing = false;
  bool m_shown = false;
};
