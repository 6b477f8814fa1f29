#pragma once

#include "foundation/screens/register_screen.h"

#include <QString>

#include <functional>
#include <memory>

class LabelHandover;
class SmsHandover;

// What the offer register borrows from its host (the main window); each is
// optional, and a command whose service is missing stays disabled.
struct OfferRegisterServices {
  // Shows the job-offer screen on the offer of code (ILY01 as stored).
  std::function<void(QObject* sender, const QString& code)> showOffer;
  std::function<SmsHandover*()> sms;
  std::function<LabelHandover*()> labels;
};

// TFormIKCliRep (" 구인 관리대장"): every job offer of ILY.DBF in a read-only
// grid, in the order kept under "iKCliRep2"/"SORT", with a working
// selection of offers (their SLM99 holds this showing's mark) on which the
// group commands act: the cards (F8), the register (F9), mailing labels,
// group SMS and the spreadsheet export. When nothing is marked they act on
// every row shown (all offers or the multi-condition selection).
//
// Commands: F2/F3 change the code of the current offer or renumber all from
// it (SUP; the placements, history, family, anniversaries, documents, the
// business registration and the files follow, OfferKeyRenaming), F4 delete
// (DEL; asked, with its audit row and the cascade of the record screen's
// delete), F5 quick search, F6 sort order, F7 or a double click the offer
// screen (refused while the user works on that screen), F11 the
// multi-condition filter (TFormIKCliScope) whose rows are marked, F12 all
// offers and a new selection, Space marks or unmarks the current row and
// moves on; spreadsheet export (PRT) and import (DEL). The grid's pop-up
// menu holds the font and the column reset.
//
// Shown non-modally by the main window; each showing starts a new
// selection. Closing stores the order, the grid layout and the window's
// place. Failures end the command with their message. User-interface
// thread only.
class TFormIKCliRep : public RegisterScreen {
  Q_OBJECT

 public:
  explicit TFormIKCliRep(QWidget* parent = nullptr);
  ~TFormIKCliRep() override;

  void setServices(OfferRegisterServices services) { m_services = std::move(services); }

  // The commands, as their buttons and keys run them.
  void changeCode();
  void renumberFromHere();
  void deleteOffer();
  void seekOffer();
  void chooseOrder();
  void showOffer();
  void printCards();
  void printRegister();
  void chooseScope();
  void printLabels();
  void sendSms();
  void exportSheet();
  void importSheet();

 protected:
  void openTables() override;
  void closeTables() override;

 private:
  void buildGrid();
  void buildCommands();
  void renumber(bool all);

  std::unique_ptr<dbf::Table> m_events;
  OfferRegisterServices m_services;
  QString m_dataFolder;
};
