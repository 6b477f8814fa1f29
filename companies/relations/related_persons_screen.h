#pragma once

#include "foundation/screens/data_screen.h"

#include <QHash>
#include <QList>

class QLabel;
class TxEdit;

// TFormSLRelMain (" 관계인 자료"): the related persons of one customer
// company (SLREL.DBF, related_persons.h), on the shared data-screen frame,
// created by the company screen with OwnerKey set, shown modally (exec())
// and freed.
//
// Commands: "신규입력[F2]" (right ADD; today's date and the mobile prefix
// "01"), "자료수정[F3]" (REP), "자료삭제[F4]" (DEL, after a question
// naming the person), "자료저장[F12]", "저장취소[Esc]", "작업완료[Esc]",
// and the record navigator. While editing:
// - a click on "*구분일자  ", or Enter in the empty date, opens the
//   calendar; a click on "*직   책", or Enter in the empty title, picks a
//   title from the lookup list "SLM26" (its first 10 bytes);
// - Enter in the workplace or home address looks the address up
//   (TxZipCode, parcel-number book) with the address as the search word:
//   the chosen address and detail fill that block, and the block's two
//   telephones take the area code; the other block is not touched;
// - the telephones are formatted when left.
//
// Grid layout kept under "SLRelMain", position under "RelMain". Failures
// of the engine end the command with their message (the frame).
// User-interface thread only.
class TFormSLRelMain : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormSLRelMain(QWidget* parent = nullptr);
  ~TFormSLRelMain() override;

  QString OwnerKey;  // the company's number (SLM05) and "C"

  // The edit of a field ("SLREL03"); nullptr for a field the panel lacks.
  TxEdit* edit(const QString& field) const { return m_edits.value(field); }

 protected:
  void openTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void modeChanged(ScreenMode mode) override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // An address block: its address and detail edits and its telephones.
  struct AddressBlock {
    TxEdit* address;
    TxEdit* detail;
    QList<TxEdit*> phones;
  };

  void buildPanel();
  TxEdit* addEdit(const char* field, int maxLength, const QString& mask = {});
  void focusName();
  void pickDate();
  void pickTitle();
  void seekAddress(const AddressBlock& block);
  void phoneEntered(TxEdit* phone);
  bool isPhone(QObject* watched) const;

  QHash<QString, TxEdit*> m_edits;
  QList<TxEdit*> m_editOrder;
  AddressBlock m_work{};
  AddressBlock m_home{};
  QLabel* m_dateCaption = nullptr;
  QLabel* m_titleCaption = nullptr;
};
