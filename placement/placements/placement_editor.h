#pragma once

#include "platform/dbf/table.h"
#include "placement/placements/placement_records.h"
#include "placement/placements/placement_services.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <array>

class GridModelAdapter;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TxEdit;

namespace dbf {
class TableModel;
}

// TFormIKSerData (" 구인상담관리"): the editor of one placement, a tool
// window that stays on top and is shown without waiting, so several can be
// open side by side. A host (a placement list, the placement register)
// creates it owned by itself, names it ("SerDataNew" for a new placement,
// "SerData" + trimmed number for an existing one: placement_opening.h),
// sets the public fields and shows it; it frees itself when closed.
//
// When shown it opens its own cursors over ILS.DBF (order ILS01) and
// ILY.DBF, fills the state lists from ILTABLE15.DBF and its edits: mode "R"
// from the stored row of PlacementCode, mode "N" from the offer of
// OfferCode with today and now as the consultation date and time and a
// proposed number (NextPlacementCode). Below the offer and the terms it
// shows the five candidate rows, the offer's consultation history (rows of
// ILH.DBF keyed "Y" + offer code) and the offer's memo file
// ("MEMO/ILY-" + trimmed code + ".TXT").
//
// Entry aids: a click on a starred caption, or Enter in its blank edit,
// opens its picker (counsellors; lookup tables 02, 12, 13 and 16; the
// calendar, Enter on an empty date); Enter in the address or (with a blank
// address) the postcode edit looks the address up; a click on "*1" to "*5"
// or Enter in a candidate's name picks a job seeker into that row, unless
// the row was saved with a seeker (clearing the name and saving removes
// one); a click on a candidate's code brings up the job-seeker screen at
// that seeker, refused while the user works on that screen. The history
// grid's pop-up enters, changes and deletes consultations through the
// history list. "문자전송" hands an SMS to the offer's mobile over.
//
// "저장[F12]" checks the number and saves (SavePlacementRecord), refreshes
// every open placement grid (placement_views.h) and closes; "취소[Esc]"
// closes without a question. A blank number, a number another live row
// holds, or a placement another user deleted meanwhile is told in a
// message: the editor stays open with its input and nothing is written.
// An offer missing at the save is told after the placement was written.
// Engine failures end the command with their message.
//
// Position is kept under "IKSerData", the history grid's layout under
// "iKSerDataH". User-interface thread only.
class TFormIKSerData : public QWidget {
  Q_OBJECT

 public:
  static inline const QString kBlankNumberMessage = QStringLiteral("알선번호가\r공백이면 안됩니다.!");
  static inline const QString kDuplicateNumberMessage = QStringLiteral("알선번호는\r중복되어서는 안됩니다.!");
  static inline const QString kDuplicateNumberQuestion =
      kDuplicateNumberMessage + QStringLiteral("\r\r새로운 알선번호를 자동으로 부여한 후\r저장하겠습니까 ?");
  static inline const QString kGoneMessage = QStringLiteral("이 알선자료는 다른 곳에서 이미 삭제되었습니다.");
  static inline const QString kVanishedMessage = kGoneMessage + QStringLiteral("\r저장하지 않았습니다.");
  // Told after a save whose job offer another user had deleted.
  static inline const QString kOfferGoneMessage = QStringLiteral(
      "이 알선자료의 구인자료가 다른 곳에서 이미 삭제되었습니다.\r알선자료는 저장하였지만 구인자료에는 반영되지 "
      "않았습니다.\r\r구인관리에서 구인자료를 복구하거나, 필요 없는 알선자료이면 삭제하십시오.");

  explicit TFormIKSerData(QWidget* owner = nullptr);
  ~TFormIKSerData() override;

  QString EditMode;       // "N" new placement, "R" existing one
  QString OfferCode;      // mode "N": the offer's ILY01
  QString OfferName;      // set by the hosts, not used
  QString PlacementCode;  // mode "R": the placement's ILS01 as stored

  // The candidate blocks as loaded from the row (empty in mode "N"): a
  // block loaded with a seeker code cannot be given another seeker.
  CandidateBlocks LoadedCandidates;

  // What the editor borrows from the main window; set before it is shown.
  void setServices(const PlacementEditorServices& services);

  // Puts the proposed number into the number edit, right-justified to 10:
  // the number after the last one, counted past taken numbers; after
  // kRowNumberTries taken numbers it asks the user to call the support line
  // and proposes the last number tried.
  void NextPlacementCode();
  // Writes the edits into ILS.DBF and the offer's address and telephones
  // into its job offer, then the memo. Saved, or (nothing written)
  // NumberTaken / Vanished. Failure when the engine fails.
  PlacementWrite SavePlacementRecord();
  // "저장[F12]": the checks, the save, the refresh of the open placement
  // grids and the close.
  void save();

  // Picks a job seeker into candidate row block (0 to 4), as "*1" to "*5".
  void pickCandidate(int block);
  // A click on the code edit of candidate row block.
  void openCandidateSeeker(int block);
  // "문자전송".
  void sendSms();

  TxEdit* edit(const QString& field) const;  // the edit of an ILS field ("ILS43")
  TxEdit* candidateName(int block) const { return m_candidates[block].name; }
  TxEdit* candidateCode(int block) const { return m_candidates[block].code; }
  TxEdit* candidateNote(int block) const { return m_candidates[block].note; }
  QComboBox* candidateState(int block) const { return m_candidates[block].state; }
  QPlainTextEdit* memo() const { return m_memo; }
  QTableView* historyGrid() const { return m_historyGrid; }
  dbf::Table& historyDataSet() { return m_history; }
  QPushButton* saveButton() const { return m_save; }
  QPushButton* smsButton() const { return m_sms; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct CandidateRow {
    TxEdit* name = nullptr;
    TxEdit* code = nullptr;
    TxEdit* note = nullptr;
    QComboBox* state = nullptr;
  };

  // Layout (placement_editor_layout.cpp).
  void buildEdits();
  QWidget* buildOfferPanel();
  QWidget* buildCandidatePanel();
  QWidget* buildPages();
  void buildButtons(QWidget* bar);

  // Loading and saving (placement_editor.cpp).
  void open();
  void fillStateLists();
  bool load();
  void loadOffer(dbf::Table& offers);
  void showCandidates();
  void openHistory();
  bool checkNumber();
  PlacementEntry entry() const;
  QString memoPath() const;
  SmsHandover* smsHandover() const;

  // Entry aids (placement_editor_aids.cpp).
  bool enterPressed(QObject* watched);
  void fieldEntered(QObject* watched);
  void fieldLeft(QObject* watched);
  void pickHandlingDate();
  void lookUpAddress(bool byPostcode);
  void historyCommand(int command);
  void enlistHistory();

  PlacementEditorServices m_services;
  dbf::Table m_table;    // ILS.DBF
  dbf::Table m_history;  // ILH.DBF, the offer's rows
  bool m_open = false;
  QString m_historyView;  // the name the history grid is enlisted under

  QHash<QString, TxEdit*> m_edits;
  std::array<CandidateRow, 5> m_candidates;
  dbf::TableModel* m_historyModel;
  GridModelAdapter* m_historyAdapter;
  QTableView* m_historyGrid;
  QPlainTextEdit* m_memo;
  QPushButton* m_save;
  QPushButton* m_cancel;
  QPushButton* m_sms;
};
