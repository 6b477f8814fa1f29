#pragma once

#include "foundation/excel/import_journal.h"
#include "cms/members/imports/failure_list.h"
#include "cms/members/approval/entered_payer_numbers.h"
#include "cms/members/records/payer_numbers.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct MemberAccount;

class QWidget;

// The member imports from spreadsheets, started by the member register:
// members with their accounts (TSLCashGuestimport, three cell layouts),
// past withdrawals into the payment history (TSLCashPriImport), contract
// data of existing members (TSLCashRepImport) and members put on hold
// (TSLCashNapImport). Each lives for one command: made, its inputs set,
// Run, gone.
//
// Run (member_import_runs.cpp) opens the tables and the failure list and
// shows the import screen TFormExcel2DBF, which hands every row to
// ImportRow. Without a window, Begin opens the same and End closes them;
// between the two ImportRow takes (mode, cells) and answers as the import
// screen counts: "E" a blank key (nothing written), "D" the row exists and
// was skipped, "N" handled, "X" and the reason: a cell cannot be stored
// (a character CP949 cannot hold, a payer number that is not digits, an
// amount the member table or the bank cannot take), nothing written.
// Control characters of the cells become blanks. A member written without
// a unique id gets the one its customer number gives (member_ids.h). A row that would replace
// the payer number of a member the CMS service knows by it is listed
// "[승인회원]" in the failure list and answers "D". A layout-1 row whose
// customer number an earlier row of the same run wrote (one member typed
// twice) is listed "[중  복]" and refused ("X"), so the member keeps the
// first row and the second is named, never merged into it unseen. Engine failures throw Failure and end the
// import; rows handled before stay written. Mode "init" empties target()
// (the import screen's work): the contract-data and on-hold imports only
// update members and name no table (target() null), so "init" is not
// offered for them.
//
// Filters over the host table take imported cells only as literals
// (dbf::quoteLiteral). User-interface thread only.

// Members into SLCMS.DBF. Layout "2" or "3"; anything else is "1".
class TSLCashGuestimport {
 public:
  QString Layout = QStringLiteral("1");
  QString HostTable;        // the host's customer table, "iLM.DBF"
  QString HostKeyField;     // its key field and tag
  QString HostSearchField;  // its composite search field
  QDate Today = QDate::currentDate();
  QString InitialFile;  // when set, the import screen loads it on show

  // The title of the import screen.
  QString Title() const;
  // Opens the host table, SLCMS.DBF and "PNERR.TXT" (emptied). Returns the
  // reason the import cannot run, empty when it can: layout 3 writes
  // customers into the host table, and a host table lacking the fields it
  // writes is refused, the missing ones named.
  QString Begin(const QString& dataFolder);
  void End();
  void Run(QWidget* parent);

  QString ImportRow(const QString& mode, const QStringList& cells);
  // The cells of the layout's telephone numbers (SheetImport::phoneColumns):
  // layout 2's phone and mobile (16, 17), layout 3's (4, 5); layout 1 has none.
  QList<int> PhoneColumns() const;
  QString ImportRow1(const QString& mode, const QStringList& cells);
  QString ImportRow2(const QString& mode, const QStringList& cells);
  QString ImportRow3(const QString& mode, const QStringList& cells);

  // The host customer one of whose search-field entries (parted by ",") is
  // the digits of phone, when exactly one is: its key, else "xx". FindHostByName the same with a
  // name of more than 4 characters (blanks and "-" left out).
  QString FindHostByPhone(const QString& phone);
  QString FindHostByName(const QString& name);
  // The host record's search keys, made again from its fields.
  void RebuildHostKeys();

  dbf::Table* target() { return &m_members; }
  int failures() const { return m_failures; }
  // Mode "init": the member table being replaced, or null
  // (SheetImport::replacing). A member it held keeps what the sheet's
  // layout has no cell for, its state and approval among them. The payer
  // numbers it holds are given to no other member while the import runs
  // (those the bank knew for good: CarryOver), and layout 3 gives none of
  // its customer numbers to another member.
  void SetReplaced(dbf::Table* replaced);
  // Mode "init", once the rows are written (SheetImport::carryOver): copies
  // into the new member table, whole, every member of the one being
  // replaced that the new one lacks and that a request in flight carries
  // (its mark, an open request on one of its bills), that holds a live
  // virtual account (SLCMS61 "1"), or whose file the bank has not answered
  // (SLCMS21 "N2", "U2", "D2"): deleting it would leave the bank's answer,
  // or the payments to its account, without a member. A line naming each
  // kept member and why. Then the payer number of every member of the old
  // table (deleted ones too) the bank knew by state (approved, sent, on
  // hold, changing, terminated) that no row of the new table holds stays
  // with a deleted copy of its member's row: the bank may still know that
  // member by it, and a deleted row's number is given to no one.
  QStringList CarryOver();
  // A batch that goes on after it was cut off: removes every member row
  // left all blank, one a row was appended as and never written into (the
  // run cut off between the two); the row is written again, whole.
  void RemoveRowsCutOff();

 private:
  QString findHost(const QString& text);
  QString layout3Refusal() const;
  // CarryOver's deleted copies of the members the bank knew by their numbers.
  void KeepKnownPayerNumbers();
  void listFailure(const QString& text);
  // Lists the row that would replace the payer number of member.
  void listKnownPayer(const dbf::Table& member, const QString& reference, const QString& name, const QString& payer);
  // The member of customer as it stands: in the member table, or in mode
  // "init" in the table being replaced; null when neither holds it.
  const dbf::Table* storedMember(const QString& customer);
  // Layout 3: the customer number of the member of payer, in the member
  // table or the one being replaced; empty when neither holds it.
  QString customerOfPayer(const QString& payer);
  // Why payer may not be customer's: a row of another customer holds it, in
  // the member table or the one being replaced, deleted rows included (the
  // bank may hold it for that member), or no row of customer holds it and
  // it is at or below its kind's mark of numbers handed out before the
  // import or a bank registration went out under it for another customer
  // (its member may be gone from every table, not from the bank's).
  // Empty when it may; an empty customer stands for a new member, whom any
  // holder refuses.
  QString payerHeldRefusal(const QString& payer, const QString& customer);
  // Why the stored member's account cannot change to typed, as the member
  // screen refuses it; empty when it can (or does not change).
  QString accountChangeRefusal(const dbf::Table& member, const MemberAccount& typed);
  // The number a member entered anew (no row of its customer) takes where
  // the bank holds it already, or why it cannot be stored
  // (entered_payer_numbers.h); payer as the row gives it.
  EnteredPayer enteredPayer(const QString& customer, const QString& payer, const QString& account,
                            const QString& holder);
  // Layout 3: a customer number for a new member that neither member table
  // nor the customer table holds: the row count's next, or the first free
  // one after it.
  QString newCustomerNumber();

  dbf::Table m_host;
  dbf::Table m_members;
  dbf::Table* m_replaced = nullptr;
  std::optional<HandedOutPayerNumbers> m_handedOut;  // from Begin
  std::optional<EnteredPayerNumbers> m_enteredPayers;  // at the first member entered anew
  PayerNumberMarkBatch m_markBatch;                   // the numbers this run gave, marked at End
  ImportFailureList m_list;
  int m_failures = 0;
  int m_rows = 0;
  QSet<QString> m_sheetCustomers;  // customer numbers layout-1 rows of this run wrote
  // The request journal's open documents, read once a run at its first
  // need: a request another PC opens meanwhile marks its member's row,
  // which each row reads as it stands.
  std::optional<QStringList> m_openDocuments;
};

// Past withdrawals into SLCMSP.DBF. One cell layout whatever Layout says:
// customer, payer, date, state code, amount, note, month, -, second note.
// A row equal to a payment stored before the import (customer, payer, date,
// code, amount and month) is skipped ("D") in modes "skip" and "init",
// rewritten in "over"; each stored payment stands for one row, so equal rows
// of one sheet are payments each. A cell the history cannot hold (an amount
// that is no whole number, a text beyond its field) refuses the row ("X").
class TSLCashPriImport {
 public:
  QString Layout = QStringLiteral("1");
  QString InitialFile;

  QString Title() const;
  // Opens SLCMSP.DBF and "PNMISS.TXT" (emptied; this import lists nothing).
  void Begin(const QString& dataFolder);
  void End();
  void Run(QWidget* parent);
  QString ImportRow(const QString& mode, const QStringList& cells);
  dbf::Table* target() { return &m_history; }
  // A batch begins (SheetImport::begin): the history rows before it are
  // those of now, or of its first part's start for a batch going on.
  void beginBatch(const QString& journalFile, bool goingOn);
  // Mode "init": the history being replaced, or null
  // (SheetImport::replacing). A payment it held equal to a row keeps what
  // the sheet has no cell for.
  void SetReplaced(dbf::Table* replaced);

 private:
  // Moves history to a payment equal to the row's, among its first
  // rowsBefore rows and not taken yet, and takes it; false when there is none.
  bool findPayment(dbf::Table& history, qint64 rowsBefore, QSet<qint64>& taken, const QString& customer,
                   const QString& payer, const QString& date, const QString& code, qint64 amount,
                   const QString& month);

  dbf::Table m_history;
  dbf::Table* m_replaced = nullptr;
  QSet<qint64> m_replacedTaken;
  ImportFailureList m_list;
  int m_rows = 0;
  qint64 m_rowsBefore = 0;  // history rows before the import
  QSet<qint64> m_taken;     // of those, the ones that stood for a sheet row
  ImportJournal m_journal;
};

// What the contract-data and on-hold imports share: SLCMS.DBF by customer
// number, "PNERR.TXT", and the count of rows and of members not found.
class MemberUpdateImport {
 public:
  QString InitialFile;

  void Begin(const QString& dataFolder);
  void End();
  // The closing message: "<rows> 자료중에 <missing>건이 누락되었습니다".
  QString Summary() const;
  dbf::Table* target() { return nullptr; }

 protected:
  // Seeks the member of cell 0; false (listed as missing) when absent.
  bool seekMember(const QString& cell0, const QString& listed);
  // memberInFlightRefusal of the member the table stands on, the journal's
  // open documents read once a run (a request opened meanwhile marks its
  // member's row, read as it stands).
  QString inFlight();
  void runScreen(QWidget* parent, const QString& title, const QString& batch,
                 const std::function<QString(const QString&, const QStringList&)>& importRow);

  dbf::Table m_members;
  ImportFailureList m_list;
  int m_rows = 0;
  int m_missing = 0;
  std::optional<QStringList> m_openDocuments;
};

// Contract data of existing members: the contract date (cell 1), the
// first and last billing months (cells 2 and 3; a blank cell leaves its
// field) and the agreed day from cell 5 when it gives one.
class TSLCashRepImport : public MemberUpdateImport {
 public:
  QString Layout = QStringLiteral("1");
  void Run(QWidget* parent);
  QString ImportRow(const QString& mode, const QStringList& cells);
};

// Why the bank state of member (the row the cursor stands on) may not be
// changed now: a request in flight carries the member (openDocuments: the
// journal's open documents, read once by openRequestDocuments for many
// members in a row), or the bank has not answered the file that carries its
// request ("N2", "U2", "D2"). Empty when it may.
QString memberInFlightRefusal(const dbf::Table& member, const QStringList& openDocuments);
// The journal's open documents, as openRequestDocuments reads them, for an
// import: a journal a bank send (or another money run) holds alone stops
// the import with Failure(Busy) that says so and to try again once the
// send is done.
QStringList importOpenRequestDocuments(const QString& dataFolder);

// Members put on hold (SLCMS21 "13") by customer number (cell 0); a member
// a request in flight carries is refused, named with why.
class TSLCashNapImport : public MemberUpdateImport {
 public:
  void Run(QWidget* parent);
  QString ImportRow(const QString& mode, const QStringList& cells);
};
