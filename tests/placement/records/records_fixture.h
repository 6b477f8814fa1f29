#pragma once

#include "tests/placement/browse/browse_fixture.h"
#include "placement/records/ledger.h"
#include "placement/records/record_save.h"

// A data folder with both ledgers, the audit log and the tables that hang on
// a ledger record, and the two ledger tables open as a record screen opens
// them (through their openers, on SLEVENT.DBF as well).
class RecordsFolderTest : public BrowseFolderTest {
 protected:
  void SetUp() override {
    BrowseFolderTest::SetUp();
    xOpenILM(dataFolder(), seekers, true, false);
    xOpenILY(dataFolder(), offers, true, false);
    xOpenSLEVENT(dataFolder(), audit, true, false);
  }

  LedgerTables seekerTables() { return {jobSeekerLedger(), seekers, audit}; }
  LedgerTables offerTables() { return {jobOfferLedger(), offers, audit}; }

  // A duplicate question that counts how often it was asked and gives answer.
  DuplicateQuestion answering(bool answer) {
    return [this, answer] {
      ++questions;
      return answer;
    };
  }

  dbf::Table seekers;
  dbf::Table offers;
  dbf::Table audit;
  int questions = 0;
};
