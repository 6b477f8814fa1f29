#pragma once

#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_hooks.h"
#include "cms/members/approval/approval_receipt.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace dbf {
class Table;
}

// The results of a request date from the CMS service. Every D line of the
// results refuses its payer's row ("25", with the service's text; a payer
// the day lacks gets a row "< 자료손실 >"): the payer's unanswered row
// first, then a refusal kept from an earlier file, then an approval; every
// other row is approved ("21"). Refused members go back to planned and are
// excluded from the next send (SLCMS20 "0"); approved ones become "11"
// ("12" with the termination date for a termination). History rows "21" or
// "25"; the request history "완료" with its counts. Rows approved by an
// earlier result of the date, and rows the reply to an earlier file refused
// that these results do not name, are counted but not applied again. A D
// line whose payer cannot be read (bytes CP949 cannot hold, or no payer
// number) is named, and since it may refuse
// any row, no row is approved then: the readable refusals are applied and
// every other row waits, unsettled, for results that can be read (the
// request history is not completed). Results list refusals only: a row
// whose request the journal still holds open (its file may never have left,
// killed before it went) is approved only when the date's receipt check
// shows the bank holds it; otherwise it waits, named, and the request
// history is not completed. A line whose text holds such bytes is
// applied with them turned into '?' and named. No row is left half written.
//
// The results run under the date's lock. A cancel of the date the journal
// holds open is settled first (settleDayCancel): while its outcome is not
// known nothing is applied, and once the bank took it nothing is left to
// apply.
//
// Run once per object. Table and file failures throw Failure.
// User-interface thread; the dialogue runs through awaitPeer.
class TSLCashBankRQuery {
 public:
  explicit TSLCashBankRQuery(ApprovalHooks hooks);

  QString date;               // "yyyy.mm.dd", set by the screen
  bool showMessages = false;  // the screen sets it

  // The requests the bank shows it holds (the date's receipt check), when
  // the caller asked already; otherwise asked when a request of the date
  // is still open in the journal. A row is held when its kind and payer are.
  std::optional<HeldRequests> held;

  // The caller (a send settling the date) holds the date's lock.
  bool dayLockHeld = false;

  // 0 done; -9 when the results were not fetched; -10 another PC holds the
  // date; -11 a cancel of the date is still not known; -12 the date was
  // cancelled at the bank (nothing changed by the results in each).
  int Run();

  // The D lines received.
  int refusedLines() const { return m_refusedLines; }

 private:
  DayCancel SettleCancel();
  bool FetchResults();
  void ApplyResults();

  void markRefused(dbf::Table& day);

  // The rows of the date's requests the journal holds open.
  struct OpenRows {
    QSet<qint64> rows;
    QSet<QString> payers;  // of keys that name no row
    bool isEmpty() const { return rows.isEmpty() && payers.isEmpty(); }
    bool contains(const dbf::Table& day, qint64 row) const;
  };
  OpenRows openRows(dbf::Table& day) const;

  ApprovalHooks m_hooks;
  QString m_dataFolder;
  QString m_resultPath;
  QStringList m_unusableLines;  // what tells the user of the lines not read whole
  int m_unreadPayers = 0;       // D lines whose payer could not be read
  int m_refusedLines = 0;
  QSet<qint64> m_refusedRows;   // the rows these results refuse
};
