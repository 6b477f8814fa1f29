#pragma once

#include "foundation/screens/data_screen.h"

#include <QList>
#include <QString>

#include <functional>

class QPushButton;
class TxEdit;

// TFormSLModelMain (" 일련번호 출고현황 - " and the company's name): the
// serial-number releases of one dealer company in SLMODEL.DBF
// (release_records.h), on the shared data-screen frame. The company screen
// creates it, sets CompanyNumber (SLM05 as stored) and CompanyName, runs
// exec() and frees it.
//
// The screen shows the company's releases only (the company filter,
// releaseCompanyFilter), in the order stored under "SLModelMain"/"SORT",
// from the last row. Commands: "신규[F2]" (right ADD; today's date and the
// company as dealer), "수정[F3]" (REP), "삭제[F4]" (DEL; after a question
// naming the serials and the date; on no release a message only),
// "검색[F5]" (the release search inside the company, TFormSLModelSeek),
// "정렬[F6]" (TFormSLModelSort), "전체자료[F7]" (every company's releases,
// TFormSLModelAll, with the spreadsheet export and import), "보고서[F9]"
// (PRT; the report of a day, a month or a period, TSLPrt3A), "환경설정"
// (SUP; TFormSLModelSet), "저장[F12]" and "취소/종료[Esc]", which cancels an
// edit or closes the screen. Saving stores the nine fields as typed and
// the search key; nothing is checked, as the ledger keeps what the office
// enters (a release may go to another dealer, and then leaves this list).
//
// Pickers, while a release is edited: "*출고일자", or Enter in an empty
// date, opens the calendar; "*모 델 명", "*제품사양" and "*수 입 원", or
// Enter in the empty edit, the lookup lists "ASM03", "ASM04" and "ASM08";
// "업체관리에서 검색" the company quick search, whose choice becomes the
// dealer. The three captions, the column titles and the English input of
// those edits follow SLMODEL.INI (release_settings.h).
//
// The order is stored when the screen closes; the grid layout under
// "SLModelMain" and the window's place under "ModelMain". Failures of the
// engine end the command with their message (the frame). User-interface
// thread only.
class TFormSLModelMain : public DataScreen {
  Q_OBJECT

 public:
  // Picks a value of the lookup list code: true with value set when one was
  // chosen. By default TxTable::Select.
  using ListPicker = std::function<bool(const QString& code, QString& value)>;
  // Picks a day into date ("YYYY.MM.DD"): true when one was chosen. By
  // default the calendar (xPickDate).
  using DatePicker = std::function<bool(QString& date)>;
  // Picks a company: true with its number (as stored) and name. By default
  // the company quick search (TFormCorpSeek).
  using CompanyPicker = std::function<bool(QString& number, QString& name)>;

  explicit TFormSLModelMain(QWidget* parent = nullptr);
  ~TFormSLModelMain() override;

  // Set by the host before the screen is shown.
  QString CompanyNumber;
  QString CompanyName;

  void setListPicker(ListPicker picker) { m_listPicker = std::move(picker); }
  void setDatePicker(DatePicker picker) { m_datePicker = std::move(picker); }
  void setCompanyPicker(CompanyPicker picker) { m_companyPicker = std::move(picker); }

  // "환경설정": the settings dialog; the screen applies them after OK.
  void openSettings();

  // The parts a host or a test reaches.
  // The edit of field ("SLMODEL01" to "SLMODEL09"); nullptr for another.
  TxEdit* fieldEdit(const QString& field) const;
  // The clickable caption of the date ("SLMODEL03") or a list field
  // ("SLMODEL04" to "SLMODEL06").
  QPushButton* pickerCaption(const QString& field) const;
  QPushButton* companyButton() const { return m_company; }
  QPushButton* settingsButton() const { return m_settings; }
  QPushButton* cancelCloseButton() const { return m_cancelClose; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void deleteRecord() override;
  void findRecord() override;
  void chooseOrder() override;
  void showAll() override;
  void printRecords() override;
  void modeChanged(ScreenMode mode) override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Field {
    QString name;       // "SLMODEL01"
    TxEdit* edit;
    QPushButton* caption;  // the clickable caption; nullptr for a plain label
    QString list;          // the lookup list of a list field
  };

  void buildPanel();
  void buildCommands();
  void applySettings();
  void focusFirstSerial();
  void openReleases();
  QString companyFilter() const;
  const Field* fieldOf(const QString& name) const;
  const Field* fieldOf(const QObject* edit) const;
  void pick(const Field& field);
  void pickCompany();

  QList<Field> m_fields;
  QPushButton* m_company = nullptr;
  QPushButton* m_settings = nullptr;
  QPushButton* m_cancelClose = nullptr;
  ListPicker m_listPicker;
  DatePicker m_datePicker;
  CompanyPicker m_companyPicker;
};
