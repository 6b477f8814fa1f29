#pragma once

#include "office/lookup_tables/lookup_tables.h"

#include <QDialog>
#include <QString>

#include <functional>

class QProgressBar;
class QPushButton;
class QTableWidget;

namespace dbf {
class Table;
}

// " 엑셀(EXCEL)에서 불러오기": loads a spreadsheet of two columns (order,
// value) into a lookup table, after showing it in a grid for the user to
// check. Every grid row is data (a title line is imported like any other),
// except the caption row of the editors' own export, whose captions name
// the columns (lookupSheetRows()). "자료저장[F12]" writes the rows as one
// batch (LookupTableRows, lookup_table_imports.h: a value the table holds is
// updated, any other added; a sheet brought before is applied again only
// when the user says so; a row that cannot be stored is named, the rows
// after it still come in) and closes the window; "엑셀열기[F2]" loads
// another file; "닫기[Esc]" closes without writing.
//
// Set ExcelFile and TargetTable (open, not owned, a table of the member
// given) before showing it. When ExcelFile cannot be read the window says
// why (the reader's reason) and closes, the table untouched. A failure of
// the engine during the import ends it at that row with its message; the
// rows before stay written. The window position is kept under "ILTableImport".
//
// User-interface thread only.
class TFormILTableImport : public QDialog {
  Q_OBJECT

 public:
  static inline const QString kFileFilter = QStringLiteral("Excel Files (*.XLS *.xls *.XLSX *.xlsx)");

  explicit TFormILTableImport(const LookupTableMember& member, QWidget* parent = nullptr);

  QString ExcelFile;
  dbf::Table* TargetTable = nullptr;

  // The file chooser of "엑셀열기[F2]"; by default the platform's dialog.
  std::function<QString()> chooseFile;

  // "엑셀열기[F2]" and "자료저장[F12]".
  void openAnother();
  void save();

  QTableWidget* sheetGrid() const { return m_grid; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void loadSheet(const QString& path);
  QList<QStringList> gridRows() const;

  const LookupTableMember& m_member;
  QTableWidget* m_grid;
  QProgressBar* m_gauge;
  bool m_shown = false;
};
