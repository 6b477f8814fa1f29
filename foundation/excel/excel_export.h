#pragma once

#include "foundation/excel/export_rows.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QComboBox;
class QPushButton;

namespace dbf {
class Table;
}

// " 엑셀(Excel)로 저장하기": exports one source to an ".xlsx" file. The
// user picks the columns (A to AN, and one box more for each source column
// past forty) among the source's columns, each listed by a name of its own
// (columnEntries: a caption two columns share is told apart); the choice is
// kept per export name in the per-PC DBF2XLS.INI (section = the export name
// cut at its first ".", keys F01, F02 ... = the column of box A, B ...: a
// table's field name, else the column's name in the list; "_" for none) and
// written back whenever the form closes. A column is known by its field, so
// two fields of one caption each reach the file. The boxes always show
// what the file will hold: with no choice at all (a first export, or every
// box blanked) they take every source column in order, and so does the
// file.
//
// Sources (SourceKind):
// - "DBF": Table with Fields (field name, caption; the list ends at the
//   first blank name). A field named "UDF-nn" takes its value from
//   UdfFunction, then OnUdfValue. At most kMaxTableExportRows rows (what an
//   .xlsx sheet holds).
// - "ADV": SourceGrid, a model whose horizontal header gives the captions.
// - anything else ("SDF"): WorkFileName, a report work file in its Excel
//   form (first record the captions, then one record per row).
//
// The file is TargetFileName when set (its folder is created), else the one
// the user picks, proposed as DOC/"PELNOR-" + source + "-YY-MM-DD.xlsx" in
// the program folder. A file standing there is replaced only when the user
// says so, asked before any row is made. The sheet is written on a thread
// of its own, to a temporary file beside the target, while the rows are
// made, and takes the target's name once complete. A stopped, refused or
// failed export writes no file (and leaves an existing one as it was) and
// never reports success.
//
// Cells are texts, but for amounts: a table's fields say which hold them
// (ExportField::kind); in a grid or a report, a column whose cells are all
// amounts shown with thousands separators (gridColumnKinds()) holds them.
// Amounts are written as number cells.
//
// Usual call:
//   TFormDBF2Excel::exportTable(this, table, fields, QStringLiteral("SLC.DBF"));
// User-interface thread only.
class TFormDBF2Excel : public QDialog {
 public:
  explicit TFormDBF2Excel(QWidget* parent = nullptr);
  ~TFormDBF2Excel() override;

  // Shows the form modally for a table, a screen grid or a work file.
  // Returns true when a file was written.
  static bool exportTable(QWidget* parent, dbf::Table& table, const QList<ExportField>& fields,
                          const QString& exportName, const QString& targetFileName = {});
  static bool exportGrid(QWidget* parent, QAbstractItemModel* grid, const QString& exportName,
                         const QString& targetFileName = {});
  static bool exportWorkFile(QWidget* parent, const QString& workFileName, const QString& exportName,
                             const QString& targetFileName = {});

  // --- Set by the caller before exec() ------------------------------------
  QString SourceKind = QStringLiteral("SDF");
  QString ExportName;
  dbf::Table* Table = nullptr;  // not owned
  QList<ExportField> Fields;
  QAbstractItemModel* SourceGrid = nullptr;  // not owned
  QString WorkFileName;
  QString TargetFileName;
  int UdfTag = 0;
  UdfFunctionType UdfFunction;
  UdfValueType OnUdfValue;

  // --- Commands -------------------------------------------------------------
  // F6: builds the rows and saves them; true when a file was written.
  bool SaveToExcel();
  // The file written by the last successful save; empty before.
  QString savedFileName() const { return m_savedFileName; }
  // The column box of column A (0), B (1) ...; null past the last.
  QComboBox* columnBox(int column) const;
  int columnBoxCount() const { return int(m_boxes.size()); }
  bool saveEnabled() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void buildLayout();
  void addColumnBox();
  void loadSource();
  // Puts every source column into the boxes in order when none holds a
  // choice.
  void offerEveryColumnUnlessChosen();
  void showColumnBoxes(qsizetype shown);
  void writeChoices();
  QString chooseTarget();
  QList<int> chosenSourceColumns() const;
  sheet::ColumnKinds columnKinds(const QList<int>& chosen) const;
  ExportRun buildRows(const QList<int>& chosen, const RowSink& sink);

  QList<QComboBox*> m_boxes;
  class QGridLayout* m_boxGrid = nullptr;
  QPushButton* m_saveButton = nullptr;
  QStringList m_sourceCaptions;
  QStringList m_sourceFields;  // a table's field names, column by column; empty for the other sources
  QList<QStringList> m_workCells;
  QString m_savedFileName;
  bool m_loaded = false;
};
