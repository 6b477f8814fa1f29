#pragma once

#include "platform/dbf/table.h"
#include "placement/offers/offer_rights.h"
#include "placement/offers/offer_screen_settings.h"
#include "foundation/screens/data_screen.h"
#include "placement/views/editor_windows.h"

#include <QHash>
#include <QPointer>

#include <functional>

class GridModelAdapter;
class MailHandover;
class OwnerFamily;
class PostcodeLookup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RecordAttachments;
class SmsHandover;
class TxEdit;
namespace dbf {
class TableModel;
}

// What the job-offer screen borrows from its host (the main window): each
// may be missing, and the commands that need it then stay disabled.
struct OfferScreenServices {
  RecordAttachments* attachments = nullptr;
  std::function<SmsHandover*()> sms{};
  std::function<MailHandover*()> mail{};
  OwnerFamily* family = nullptr;  // family and anniversaries
  std::function<std::unique_ptr<PostcodeLookup>(QWidget* owner)> postcode{};
};

// TFormIKCliMain (" 구인 원장관리"): one job offer of ILY.DBF at a time,
// shown, entered, changed and deleted on the data-screen frame (its grid of
// offers hidden: the counter still tells the row's place in the order), with
// the offer's consultation history and placements listed below and every
// attachment one button away. A tool window on top of the others, created
// at start and shown non-modally.
//
// Record life (new, save with the duplicate-code question, delete with the
// cascade, jump) is the ledger's (placement/records); the name and
// telephone duplicate checks of a new entry are offer_duplicates.h; the
// settings iKCli.INI are read at each show and after the settings dialog.
// Both grids are enlisted with the history and placement views, so an
// editor's save shows here at once.
//
// Failures of the engine end the command with their message (the frame).
// User-interface thread only.
class TFormIKCliMain : public DataScreen, public JumpableScreen {
  Q_OBJECT

 public:
  explicit TFormIKCliMain(QWidget* parent = nullptr);
  ~TFormIKCliMain() override;

  void setServices(OfferScreenServices services);

  // Brings the screen, shown already, to the offer of code (as stored or
  // trimmed): a pending entry is saved first (a duplicate question answered
  // No stops the jump there); a code that no offer holds keeps the row
  // shown. The first of the mobile, emergency, telephone and fax edits whose
  // digits equal phone's is coloured. The caller's note stays with the
  // screen until the next record is shown.
  void GoToOffer(QObject* callerForm, const QString& phone, const QString& code, const QString& callerNote);
  bool JumpOpened() const override { return m_jumpOpened; }
  QString CallerNote() const { return m_callerNote; }

  // What Callmark drives from code: a new entry, and its save (true when
  // saved; false leaves the entry as it was, the mode reachable by mode()).
  void NewOffer() { run(ScreenCommand::New); }
  bool SaveOffer();
  // A new offer for a call: a pending entry is saved first (refused, the
  // new entry is not started), then the caller's number goes, formatted,
  // into the mobile edit when it begins with "01", else the telephone
  // edit, and callKey is kept as the caller note (the save links the call).
  void NewRecordFromCall(const QString& number, const QString& callKey);

  // The parts a host or a test reaches.
  TxEdit* edit(const QString& field) const { return m_edits.value(field); }
  TxEdit* codeEdit() const { return edit(QStringLiteral("ILY01")); }
  TxEdit* phoneEdit() const { return edit(QStringLiteral("ILY13")); }
  TxEdit* mobileEdit() const { return edit(QStringLiteral("ILY15")); }
  QPlainTextEdit* memoEdit() const { return m_memo; }
  QCheckBox* smsBox() const { return m_sms; }
  QCheckBox* mailingBox() const { return m_mailing; }
  QLabel* sortCaption() const { return m_sortCaption; }
  QLabel* fieldCaption(const QString& field) const { return m_captions.value(field); }
  QPushButton* commandButton(OfferCommand command) const { return m_commandButtons.value(int(command)); }
  QTableView* historyGrid() const;
  QTableView* placementGrid() const;
  dbf::Table& historyDataSet() { return m_history.data; }
  dbf::Table& placementDataSet() { return m_placements.data; }
  // Runs the pop-up entry number (1 new, 2 modify, 3 delete) of a grid.
  void historyCommand(int entry);
  void placementCommand(int entry);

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
  QWidget* browseBox() const override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A grid of the offer's rows of another table (history, placements).
  struct OwnerGrid {
    dbf::Table data;
    dbf::TableModel* model = nullptr;
    GridModelAdapter* adapter = nullptr;
    QTableView* view = nullptr;
    QString layoutKey;
  };

  // offer_screen_panel.cpp
  void buildPanel();
  void addPicker(QWidget* parent, const QString& field, const QString& text, const std::function<void()>& pick);
  void applySettings();
  void fieldEntered(TxEdit* edit);
  void fieldLeft(TxEdit* edit);
  bool enterPressed(TxEdit* edit);
  void pickSex();
  void pickList(const QString& field, int table);
  void pickStatus();
  void seekAddress();
  void seekPostcode();
  void checkNameDuplicate();
  void checkPhoneDuplicate(TxEdit* edit);
  void offerDuplicateList(const QString& seekText);
  void jumpToMemo();
  void paintEdits(ScreenMode mode);

  // offer_screen_lists.cpp
  void buildLists();
  void buildCommands();
  void setUpGrid(OwnerGrid& grid, const QList<dbf::GridColumn>& columns, const QString& layoutKey,
                 const QString& title, const QStringList& entries, void (TFormIKCliMain::*command)(int));
  void showOwnerRows(const QString& code);
  void refreshGrid(OwnerGrid& grid);
  QString gridCurrent(OwnerGrid& grid, const QString& field);
  void enableCommands();
  bool offered(OfferCommand command) const;
  void runCommand(OfferCommand command);
  void showAttachmentLabels(const QString& code);

  QString currentCode() const;
  QString currentName() const;

  OfferScreenServices m_services;
  OfferScreenSettings m_settings;
  dbf::Table m_audit;
  dbf::Table m_documents;  // SLDOC.DBF, for the documents button's word; closed when missing
  OwnerGrid m_history;
  OwnerGrid m_placements;
  QHash<QString, TxEdit*> m_edits;
  QHash<QString, QLabel*> m_captions;
  QHash<int, QPushButton*> m_commandButtons;
  QCheckBox* m_sms = nullptr;
  QCheckBox* m_mailing = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  QLabel* m_sortCaption = nullptr;
  bool m_jumpOpened = false;
  QPointer<QObject> m_callerForm;
  QString m_callerNote;
};
