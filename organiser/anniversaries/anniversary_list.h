#pragma once

#include "organiser/anniversaries/anniversary_filters.h"
#include "organiser/anniversaries/anniversary_recalculation.h"
#include "office/callbacks/record_callbacks.h"
#include "foundation/tables/table_openers.h"
#include "placement/views/row_list_window.h"

#include <QDate>
#include <QString>

class LabelHandover;
class QLabel;
class QMenu;
class SmsHandover;

// TFormDMMake (" 기념일현황/양력일기준"): the anniversary list. The program
// creates it at start; the main window configures it before every show
// (OpenMaster, MasterTag, ReadLabel, OwnerKinds, OnJump) and shows it
// without waiting. It stays on top and can be maximised.
//
// It lists the rows of SLMS.DBF that have an owner key and a date
// (anniversaryBaseFilter), each with a copy of its owner's label data, and
// lets the user narrow them to a range of this year's solar dates
// ("범위설정[F10]"; "전체자료[F11]" gives the range up), search ("검색[F5]"),
// sort ("정렬[F6]"), open the owner's record ("고객정보[F7]", double
// click), mark rows (Space: the row's mark flips and the next row comes)
// and hand the marked rows (all rows of the range when none is marked) to
// the group SMS ("단체문자"), the labels ("우편라벨(DM)") and the report
// ("보고서[F9]": the marked rows, in or out of the range); "개별문자" sends to
// the current row. The grid's pop-up menu exports the rows shown to a
// spreadsheet, recalculates every row for this year (after a question),
// sets the grid's font and resets its layout.
//
// Each show opens the owners' table and SLMS.DBF afresh, in the order kept
// under "DMMake7", draws a new selection mark, shows every row and reads
// the range kept in SLDMMAKE.INI (anniversary_settings.h); each close keeps
// order, layout and position and closes both tables. Commands end at their
// boundary with the failure's message. User-interface thread only.
class TFormDMMake : public RowListWindow {
  Q_OBJECT

 public:
  explicit TFormDMMake(QWidget* owner = nullptr);
  ~TFormDMMake() override;

  // --- Set by the host before every show --------------------------------------
  TableOpener OpenMaster = nullptr;  // the owners' table
  QString MasterTag;                 // its code tag: "ILM01", "ILY01"
  LabelReader ReadLabel = nullptr;
  QString OwnerKinds;                // the kind letters the owners' table holds
  JumpToRecordCallback OnJump;
  // The day whose year the recalculation takes; invalid: the clock's.
  QDate Today;

  void setSmsHandover(SmsHandover* handover) { m_sms = handover; }
  void setLabelHandover(LabelHandover* handover) { m_labels = handover; }

  // --- State ---------------------------------------------------------------------
  const QString& selectMark() const { return m_selectMark; }
  int selectCount() const { return m_selectCount; }
  const QString& listFilter() const { return m_listFilter; }
  const AnniversaryRange& range() const { return m_range; }
  QLabel* titleLabel() const { return m_title; }
  // Whether a range narrows the list (the title shows it, not the hint).
  bool hasRange() const;
  QMenu* popupMenu() const { return m_popup; }

  // --- Commands (also on their buttons, keys and menu entries) --------------------
  void ResetFilter();
  void SetRange();           // F10
  void ShowAllRows();        // F11
  void SeekRow();            // F5
  void ChooseOrder();        // F6
  void ShowOwner();          // F7
  void ToggleMark();         // Space in the grid
  void SendGroupSms();
  void SendOneSms();
  void PrintLabels();
  void PrintReport();        // F9
  void ExportToExcel();
  void RecalculateYear();

 protected:
  void openDataSet() override;
  void applyRights() override;
  void showOwner() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paintSortColumn();
  void showFilter(const QString& filter, bool fromTop);
  void showCount();
  void drawNewMark();

  dbf::Table m_owners;
  SmsHandover* m_sms = nullptr;
  LabelHandover* m_labels = nullptr;
  QLabel* m_title;
  QMenu* m_popup;
  QString m_selectMark;
  int m_selectCount = 0;
  QString m_listFilter;
  qint64 m_listCount = 0;
  AnniversaryRange m_range;
};
