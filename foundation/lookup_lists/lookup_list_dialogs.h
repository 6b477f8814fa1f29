#pragma once

#include "platform/dbf/table.h"
#include "foundation/lookup_lists/lookup_lists.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dbf {
class TableModel;
}
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TxEdit;

// The screens of the lookup lists (lookup_lists.h): the picker a field
// opens, the maintenance dialog the picker opens, and the import of a list
// from a spreadsheet. All are modal, work on SLWITH.DBF in the data folder
// (xDataPath) and record nothing in the audit log. User-interface thread
// only.

// How the maintenance dialog saves a list to a spreadsheet: the dataset
// and the fields to export, with empty captions. By default the export
// form of the spreadsheets (TFormDBF2Excel, name "TableData").
using LookupExport = std::function<void(QWidget* parent, dbf::Table& table, const QStringList& fields)>;

// A plain chooser of one entry of a list. Usage:
//   TxTable table;
//   if (table.Select(QStringLiteral("SLM04"))) edit->setText(table.Value);
class TxTable {
 public:
  QString Value;  // the chosen entry, trimmed
  QString Kind;   // for "SLB021" only: the chosen entry's kind, trimmed

  // Shows the picker on the list of code. True when the user chose an entry
  // (Value and Kind then hold it); false when the picker was cancelled.
  // Throws Failure when SLWITH.DBF cannot be attached (before anything is
  // shown).
  bool Select(const QString& code);
};

// The picker (caption: the list's, see lookupListOf): the entries with their
// numbers, a search box with "▷", "중간문자검색을 하지 않습니다" (kept as NOSEEK
// of section SLTable, SLSTRING.INI), "자료선택[Ent]", "자료관리[F5]" and Esc.
class TFormSLTable : public QDialog {
 public:
  explicit TFormSLTable(const LookupList& list, QWidget* parent = nullptr);
  ~TFormSLTable() override;

  bool TwoColumn = false;

  // Attaches SLWITH.DBF in dataFolder and shows its first row. Failure
  // from the engine.
  void open(const QString& dataFolder);
  // The entry of the current row (after an accepted exec()).
  LookupChoice choice();
  // The record number of the grid's current row; 0 when there is none.
  qint64 currentRecNo() const;
  QTableView* grid() const { return m_grid; }
  // The help line: the chosen entry once the picker has been accepted.
  QString helpLine() const;

  // The maintenance dialog's export (tests replace it).
  void setExport(LookupExport exporter) { m_export = std::move(exporter); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void search(bool fromNext);
  void choose();
  void manage();
  void focusSearch();
  void selectRecNo(qint64 recNo);

  LookupList m_list;
  dbf::Table m_table;
  dbf::TableModel* m_model;
  QTableView* m_grid;
  TxEdit* m_search;
  QCheckBox* m_prefixOnly;
  QLabel* m_help;
  LookupExport m_export;
};

// The maintenance dialog " 테이블 등록": edits a list in place. Browse mode
// ("자료조회") and edit mode ("신규입력" after F2, "자료수정" after F3); see
// lookup_lists.h for the shifts. Engine failures end the command with their
// message; the dialog stays open in browse mode.
class TFormSLTableData : public QDialog {
 public:
  explicit TFormSLTableData(QWidget* parent = nullptr);
  ~TFormSLTableData() override;

  QString FieldName;  // the list's first field; "SLB0211" for the two-column list
  bool TwoColumn = false;

  void setExport(LookupExport exporter) { m_export = std::move(exporter); }

  // Fills the list from a spreadsheet through TFormSLTableImport, then
  // reloads the current entry (the "엑셀붙여넣기" command once a file is
  // chosen).
  void pasteFromExcel(const QString& fileName);

  QString modeCaption() const;
  qint64 currentRecNo() const;
  QTableView* grid() const { return m_grid; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Mode { Browse, Insert, Modify };

  QStringList fields() const;
  void setMode(Mode mode);
  bool runCommand(const std::function<void()>& work);
  void insertBlank();
  void modify();
  void deleteEntry();
  void save();
  void cancelEdit();
  void exportList();
  void chooseImportFile();
  void refreshGrid(qint64 recNo);
  void loadEntry();

  dbf::Table m_table;
  dbf::TableModel* m_model;
  QTableView* m_grid;
  QGroupBox* m_box;
  TxEdit* m_first;
  TxEdit* m_second;
  QList<QPushButton*> m_browseButtons;
  QPushButton* m_insert;
  QPushButton* m_modify;
  QPushButton* m_delete;
  QPushButton* m_save;
  QPushButton* m_cancel;
  Mode m_mode = Mode::Browse;
  bool m_open = false;
  LookupExport m_export;
};

// " 엑셀(EXCEL)에서 불러오기": shows the first sheet of FileName and writes it
// into the list as one import batch (LookupListRows: a sheet brought before
// is asked about, one with a row that cannot be stored is refused whole,
// naming the row): "엑셀열기[F2]" loads another file, "자료저장[F12]"
// imports and closes once the list is written, "닫기[Esc]" closes. A sheet that cannot
// be read leaves "자료저장[F12]" disabled; when FileName itself cannot be read
// the form says why (the reader's reason) and closes.
class TFormSLTableImport : public QDialog {
 public:
  explicit TFormSLTableImport(QWidget* parent = nullptr);

  QString FileName;
  dbf::Table* Table = nullptr;  // the caller's dataset over SLWITH.DBF; not owned
  bool TwoColumn = false;
  QString FieldName1;
  QString FieldName2;

  // Loads fileName into the grid; false (with the reason shown) when it
  // cannot be read.
  bool loadFile(const QString& fileName);
  // "자료저장[F12]": true when the sheet was written.
  bool saveToTable();
  bool saveEnabled() const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void openAnother();
  void showRows();

  QList<QStringList> m_rows;
  QStandardItemModel* m_cells;
  QTableView* m_grid;
  QProgressBar* m_progress;
  QPushButton* m_save;
  bool m_loadedOnShow = false;
};
