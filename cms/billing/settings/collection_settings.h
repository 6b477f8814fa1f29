#pragma once

#include <QDate>
#include <QString>

// The collection settings of this PC in <program>/LOG/SLCashBill.INI: the
// keys of section SET that the settings dialog (TFormSLCashBillSet) edits,
// and the slip dates of one collection month in the section named by the
// month ("2015.03"). Also the collection mode of SLUSER.INI's SERVER
// section, which the month build and the collection screen read.
//
// Every call reads or writes the file afresh (the LOG folder is made when
// missing). Failures of the files throw Failure(IoError); a text the file
// cannot hold throws Failure(InvalidArgument) and writes nothing.
// User-interface thread only.

// SLUSER.INI [SERVER] CMS: "1" (the default) work on line, "2" exchange by
// spreadsheets, "3" view only.
QString cmsCollectionMode();

// SLCashBill.INI [SET] MStat: "1" (the default) or "2"; see the build.
QString cmsArrearsMode();

// <program>/LOG/SLCashBill.INI.
QString cashBillSettingsFile();

// The keys of [SET] the settings dialog edits, as text. GFORM is the giro
// slip's form ("0" form 1, "1" form 2), a key of its own: BFORM stays the
// result report's ("1" or "2").
struct CashBillSettings {
  QString CELL = QStringLiteral("1");
  QString RFORM = QStringLiteral("1");
  QString RTITLE = QStringLiteral("수납관리");
  bool RTITLEOK = false;
  bool RNOLINE = false;
  QString MStat = QStringLiteral("1");
  QString GOOD = QStringLiteral("정수기임차비");
  QString MEMO[5] = {QStringLiteral("★고지서재중★"), QStringLiteral("★★ 필히 납기일 이내에 납부 부탁드립니다 ★★"),
                     QStringLiteral("_"), QStringLiteral("_"), QStringLiteral("_")};
  QString GFORM = QStringLiteral("0");
  QString NO = QStringLiteral("0000");
  QString COMP, TELE;
  QString BANK[6] = {QStringLiteral("_"), QStringLiteral("_"), QStringLiteral("_"),
                     QStringLiteral("_"), QStringLiteral("_"), QStringLiteral("_")};
  QString ADDR[3];
  // Of the month's section: the usage month "yyyy.mm" and the due date
  // "yyyy.mm.dd" of its slips.
  QString PDATE, NDATE;
};

// The settings with the defaults above for missing keys; PDATE defaults to
// today's month and NDATE to today.
CashBillSettings readCashBillSettings(const QString& month, QDate today = QDate::currentDate());

// Writes every key of settings: CELL, RFORM, RTITLEOK ("Y"/"N"), RTITLE,
// RNOLINE, MStat into [SET], PDATE and NDATE into the month's section, then
// GOOD, MEMO1-MEMO5, NO, COMP, TELE, BANK1-BANK6, GFORM, ADDR1-ADDR3 into
// [SET]. Values are not checked.
void saveCashBillSettings(const CashBillSettings& settings, const QString& month);
