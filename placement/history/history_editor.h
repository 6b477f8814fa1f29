#pragma once

#include "platform/dbf/table.h"

#include <QString>
#include <QWidget>

class QPushButton;
class TxEdit;

// TFormIKSerHisData (" 상담이력"): the editor of one consultation, a tool
// window that stays on top, shown without waiting so that several can be
// open side by side. The history list creates it (history_list.h), names it
// after its row ("HisDataNew" for a new consultation, "HisData" + trimmed
// number for a change), sets the public fields and shows it; it frees
// itself when closed.
//
// When shown it opens its own ILH.DBF cursor (order ILH01) and fills its
// boxes: mode "N" proposes a number (NextHistoryCode), today and now; mode
// "R" shows the stored row of HistoryNo. Clicking a starred caption, or
// Enter in its box while the box is blank, opens the box's picker: the date
// picker, the counsellor picker, the lookup tables 18 (method) and 19
// (area).
//
// "   선택[F12]" checks and saves (below), refreshes the open history views
// (history_views.h) and closes; "  취소[Esc]" closes without saving. A
// blank number, a number another live row holds, or a row another user has
// deleted meanwhile is told in a message: the editor stays open with its
// input and nothing is written. In mode "R" a changed number renumbers the
// row in place. Engine failures end the command with their message.
//
// Position is kept under "IKSerHisData". User-interface thread only.
class TFormIKSerHisData : public QWidget {
  Q_OBJECT

 public:
  static inline const QString kBlankNumberMessage = QStringLiteral("상담번호가\r공백이면 안됩니다.!");
  static inline const QString kDuplicateNumberMessage = QStringLiteral("상담번호는\r중복되어서는 안됩니다.!");
  static inline const QString kDuplicateNumberQuestion =
      kDuplicateNumberMessage + QStringLiteral("\r\r새로운 상담번호를 자동으로 부여한 후\r저장하겠습니까 ?");
  static inline const QString kVanishedMessage =
      QStringLiteral("이 상담이력은 다른 곳에서 이미 삭제되었습니다.\r저장하지 않았습니다.");

  explicit TFormIKSerHisData(QWidget* owner = nullptr);
  ~TFormIKSerHisData() override;

  QString EditMode;       // "N" new consultation, "R" change
  QString OwnerKey;       // ILH02 of a new row
  QString OwnerName;      // shown in the caption
  QString HistoryNo;      // mode "R": the row's number as stored
  QString PlacementCode;  // the placement editor to refresh after a save, or empty

  // Puts the next free number into the number box (numbering in
  // history_records.h); after kRowNumberTries taken numbers it tells the
  // user to call the support line and keeps the last number tried.
  void NextHistoryCode();
  // "   선택[F12]": the checks, the save, the refresh and the close.
  void choose();

  TxEdit* numberEdit() const { return m_number; }
  TxEdit* dateEdit() const { return m_date; }
  TxEdit* timeEdit() const { return m_time; }
  TxEdit* counsellorEdit() const { return m_counsellor; }
  TxEdit* methodEdit() const { return m_method; }
  TxEdit* areaEdit() const { return m_area; }
  TxEdit* contentEdit(int line) const { return m_content[line]; }
  QPushButton* chooseButton() const { return m_choose; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildBoxes();
  void open();
  void fill();
  bool checkNumber();
  void save();
  bool pickFor(QObject* box);

  dbf::Table m_table;
  bool m_open = false;
  TxEdit* m_number;
  TxEdit* m_date;
  TxEdit* m_time;
  TxEdit* m_counsellor;
  TxEdit* m_method;
  TxEdit* m_area;
  TxEdit* m_content[3];
  QPushButton* m_choose;
  QPushButton* m_cancel;
};
