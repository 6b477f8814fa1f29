#pragma once

#include "placement/views/row_list_window.h"

#include <QString>

// TFormIKSerHis (" 상담이력 ( name )"): the consultation history of one
// owner, a job seeker ("M" + code) or a job offer ("Y" + code). The program
// creates one at start (instance()); it stays on top and lives for the
// whole run. Hosts set the four owner fields, show it and call
// ShowOwnerHistory.
//
// The grid DBGrid1 shows the owner's live rows of ILH.DBF in number order,
// with a navigator and the counter StaticTextRec (the row's position among
// the owner's rows, " / ", their count). Commands, also on F2 to F6 while
// their buttons are enabled:
//   "자료등록[F2]" NewHistory (add right), "자료수정[F3]" EditHistory (modify
//   right; also a double click), "자료삭제[F4]" DeleteHistory (delete
//   right), "상담카드[F5]" the card through the template "IKPRT#E01"
//   (TIKPrt3E), "상담카드[F6]" the A4 card in the print preview
//   (TFormIKPrtQuick77) (both the print right), "확인[Esc]" closes.
// Grid layout and position are kept under "IKSerHis2"; the grid's pop-up
// menu changes its font or resets its layout.
//
// The entry operations are also those of the job-seeker and job-offer
// screens and of the placement editors, which pass their own history data
// set (Table, positioned on the row the user chose) and owner. Failures of
// the engine end the command with their message. User-interface thread only.
class TFormIKSerHis : public RowListWindow {
  Q_OBJECT

 public:
  static inline const QString kNothingToEditMessage = QStringLiteral("수정 할 자료가 없습니다");
  static inline const QString kNothingToDeleteMessage = QStringLiteral("삭제 할 자료가 없습니다");

  explicit TFormIKSerHis(QWidget* owner = nullptr);
  ~TFormIKSerHis() override;

  // The list the program created; nullptr before it exists.
  static TFormIKSerHis* instance();

  QString OwnerKey;    // ILH02 of the owner's rows
  QString OwnerName;   // the caption and the prints
  QString OwnerPhone;  // the prints
  QString OwnerPart;   // the prints: the seeker's ILM41, the offer's ILY20

  // Sets the caption from OwnerName and, while the list is open, shows the
  // rows of OwnerKey from the last one.
  void ShowOwnerHistory();

  // The entry operations; every one takes the same five arguments.
  // NewHistory opens the new-consultation editor "HisDataNew" (or brings
  // the open one to the front); Table is not used.
  void NewHistory(dbf::Table& table, const QString& ownerKey, const QString& ownerName, const QString& historyNo,
                  const QString& placementCode);
  // Opens the editor of historyNo, "HisData" + trimmed number, or brings the
  // open one to the front. An empty Table, or a number no live row of
  // Table holds (another user deleted it), is told in a message.
  void EditHistory(dbf::Table& table, const QString& ownerKey, const QString& ownerName, const QString& historyNo,
                   const QString& placementCode);
  // Asks, naming the number and the first content line, and deletes the
  // row of historyNo; the open history views are refreshed. Messages as
  // EditHistory.
  void DeleteHistory(dbf::Table& table, const QString& ownerKey, const QString& ownerName, const QString& historyNo,
                     const QString& placementCode);

  // "상담카드[F5]" and "상담카드[F6]".
  void PrintCard();
  void PrintQuickCard();

 protected:
  void openDataSet() override;
  void applyRights() override;
  void showOwner() override { ShowOwnerHistory(); }

 private:
  QString currentNumber();
  void openEditor(const QString& name, const QString& mode, const QString& ownerKey, const QString& ownerName,
                  const QString& historyNo, const QString& placementCode);
};
