#pragma once

#include "companies/company/company_record.h"
#include "companies/ledger/company_screen_settings.h"
#include "foundation/screens/data_screen.h"

#include <QMap>
#include <QPointer>

#include <functional>

class MailHandover;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RecordAttachments;
class SmsHandover;
class TxEdit;

// TFormCorpMain (" 업체 자료관리"): one company of SLC.DBF at a time in three
// panels ("조회"/"입력"/"수정", the site address "사업부주소" and the head
// office "본사주소"), on the shared data-screen frame without its grid, and
// the hub from which the satellites and attachments of the company shown
// are opened. The life of a row (numbering, save, delete, the call link) is
// company_record.h.
//
// Commands: "신규등록[F2]" (right ADD), "자료수정[F3]" (REP), "삭제[F4]"
// (DEL, after a question), "자료검색[F5]", "정렬[F6]", "전체[F7]", "출력[F9]"
// (PRT, the company card), "저장[F12]", "취소[Esc]" (after a question),
// "완료[Esc]", the record navigator, PageUp/PageDown while new companies
// may be added; beside them the satellites ("사원정보", "거래내역",
// "기타내역", "일련번호", "관계인자료"), the attachments ("메 모 장",
// "그림참조", "문서파일", "수신내역", "사업자정보"), "개별문자" and
// "e-메일전송" through the hand-overs its host installs, "환경설정" (SUP)
// and "A/S현황" (only with OnAfterService).
//
// Position under "SLCorpMain", the order under SLSTRING.INI CorpMain SORT.
// Engine failures end the command with their message (the frame).
// User-interface thread only.
class TFormCorpMain : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormCorpMain(QWidget* parent = nullptr);
  ~TFormCorpMain() override;

  // The hand-overs of the host; none: the command tells there is none.
  void setAttachments(RecordAttachments* attachments) { m_attachments = attachments; }
  void setSmsHandover(SmsHandover* sms) { m_sms = sms; }
  void setMailHandover(MailHandover* mail) { m_mail = mail; }

  // The A/S screen of a host, by company number and name; unset: "A/S현황"
  // stays disabled.
  std::function<void(const QString& number, const QString& name)> OnAfterService;

  // Brings the screen, already shown by the caller, to the company of key
  // (SLM05 as stored). A pending new or changed company is saved first; a
  // refused save stops the jump and loads the sought company into the
  // panel, whose next save copies or overwrites it. The call callNo is kept
  // for the next save (company_record.h PendingCall); the telephone edit
  // matching phone is painted light blue.
  void GoToCompany(QObject* sender, const QString& phone, const QString& key, const QString& callNo);
  // Whether the last show came from GoToCompany (the register reads it).
  bool positionedByHost() const { return m_positioned; }

  // Puts the next free number into the number edit.
  void NextNumber();
  // The duplicate check of one typed value: the list of the companies
  // holding it; choosing one offers to drop the new company for it.
  void CheckDuplicate(const QString& value);

  const PendingCall& pendingCall() const { return m_call; }

  // The parts a test reaches.
  TxEdit* fieldEdit(const QString& field) const { return m_edits.value(field); }
  QCheckBox* roadNameBox(bool site) const { return site ? m_siteRoad : m_headRoad; }
  QCheckBox* mailingBox(bool site) const { return site ? m_siteMailing : m_headMailing; }
  QPlainTextEdit* memo() const { return m_memo; }
  QPushButton* commandButton(const QString& name) const;
  QLabel* lastNumberLabel() const { return m_last; }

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
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildPanels();
  void buildCommands();
  QWidget* buildFirstPanel();
  QWidget* buildAddressPanel(bool site);
  TxEdit* addEdit(const char* field, int maxLength, const QString& mask = {});
  QPushButton* addCommand(const char* name, const QString& caption, const QString& hint,
                          std::function<bool()> allowed, std::function<void()> action);
  void applySettings();
  void fillPanel(const CompanyEntry& entry);
  CompanyEntry panelEntry() const;
  void clearPanel();
  void updateCaptions();
  void enableCommands();
  void roadNameClicked(bool site);
  void pickInto(TxEdit* edit, const QString& list, int keep);
  void pickDate();
  void moveRows(int step);

  QString rowText(const char* field) const;
  bool mailingToSite() const;

  void openMemo();
  void openPicture(bool quiet);
  void openStaff();
  void openTransactions();
  void openOtherDetails();
  void openReleases();
  void openRelations();
  void openDocuments();
  void openCalls();
  void openRegistration();
  void sendSms();
  void sendMail();
  void openSettings();

  dbf::Table m_audit;
  dbf::Table m_documents;
  CompanyScreenSettings m_settings;
  PendingCall m_call;
  bool m_positioned = false;
  QPointer<QWidget> m_host;
  bool m_roadNameReloading = false;

  QMap<QString, TxEdit*> m_edits;
  QMap<QString, QLabel*> m_labels;
  QCheckBox* m_siteRoad = nullptr;
  QCheckBox* m_headRoad = nullptr;
  QCheckBox* m_siteMailing = nullptr;
  QCheckBox* m_headMailing = nullptr;
  QCheckBox* m_smsBox = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  QLabel* m_sortCaption = nullptr;
  QLabel* m_last = nullptr;
  QList<QWidget*> m_panels;
  struct OwnCommand {
    QPushButton* button;
    std::function<bool()> allowed;
  };
  QList<OwnCommand> m_commands;
  QPushButton* m_picture = nullptr;
  QPushButton* m_documentsButton = nullptr;

  RecordAttachments* m_attachments = nullptr;
  SmsHandover* m_sms = nullptr;
  MailHandover* m_mail = nullptr;
};
