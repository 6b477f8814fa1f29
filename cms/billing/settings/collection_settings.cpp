/*
 * Reads and writes the collection settings as plain text through the ini helpers, over two per-PC
 * files. readCashBillSettings lists each key with its default and the place its value goes to,
 * reads them in one call and hands the values back by position; saveCashBillSettings writes the
 * same set of keys from the struct. Both handle the same 27 keys, so a key added to one has to be
 * added to the other. Nothing is cached between calls.
 */
#include "cms/billing/settings/collection_settings.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"

namespace {

const QString kCollectionSettingsSet = QStringLiteral("SET");

// Text form of a switch; reading turns it back by comparing with "Y".
QString flag(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

QString cmsCollectionMode() {
  return ini::readValue(perPcSettingsFile(QStringLiteral("SLUSER.INI")), QStringLiteral("SERVER"),
                        QStringLiteral("CMS"), QStringLiteral("1"));
}

QString cmsArrearsMode() {
  return ini::readValue(cashBillSettingsFile(), kCollectionSettingsSet, QStringLiteral("MSTAT"), QStringLiteral("1"));
}

QString cashBillSettingsFile() { return perPcSettingsFile(QStringLiteral("SLCashBill.INI")); }

// The slip dates get their defaults first, because want takes a target's current text as the
// default. For 9 March 2015 they are "2015.03" and "2015.03.09".
CashBillSettings readCashBillSettings(const QString& month, QDate today) {
  CashBillSettings s;
  s.PDATE = today.toString(QStringLiteral("yyyy.MM"));
  s.NDATE = today.toString(QStringLiteral("yyyy.MM.dd"));
  // Every key with its default, read in one pass; then taken back in the
  // same order.
  QList<QString*> targets;
  QList<ini::Assignment> keys;
  // Keeps keys and targets in step: entry i of one belongs to entry i of the other. It stores the
  // target's address, so a target has to outlive the read below.
  const auto want = [&](const QString& section, const QString& key, QString& target) {
    keys.append({section, key, target});
    targets.append(&target);
  };
  want(kCollectionSettingsSet, QStringLiteral("CELL"), s.CELL);
  want(kCollectionSettingsSet, QStringLiteral("RFORM"), s.RFORM);
  want(kCollectionSettingsSet, QStringLiteral("RTITLE"), s.RTITLE);
  want(kCollectionSettingsSet, QStringLiteral("MStat"), s.MStat);
  // want takes only text, so the two switches travel through local strings and are turned back
  // after the read.
  QString titleOk = flag(s.RTITLEOK), noLine = flag(s.RNOLINE);
  want(kCollectionSettingsSet, QStringLiteral("RTITLEOK"), titleOk);
  want(kCollectionSettingsSet, QStringLiteral("RNOLINE"), noLine);
  want(kCollectionSettingsSet, QStringLiteral("GOOD"), s.GOOD);
  // Array places count from 0 and key names from 1: MEMO[0] is MEMO1, MEMO[4] is MEMO5. BANK and
  // ADDR follow the same rule.
  for (int i = 0; i < 5; ++i) want(kCollectionSettingsSet, QStringLiteral("MEMO%1").arg(i + 1), s.MEMO[i]);
  want(kCollectionSettingsSet, QStringLiteral("GFORM"), s.GFORM);
  want(kCollectionSettingsSet, QStringLiteral("NO"), s.NO);
  want(kCollectionSettingsSet, QStringLiteral("COMP"), s.COMP);
  want(kCollectionSettingsSet, QStringLiteral("TELE"), s.TELE);
  for (int i = 0; i < 6; ++i) want(kCollectionSettingsSet, QStringLiteral("BANK%1").arg(i + 1), s.BANK[i]);
  for (int i = 0; i < 3; ++i) want(kCollectionSettingsSet, QStringLiteral("ADDR%1").arg(i + 1), s.ADDR[i]);
  want(month, QStringLiteral("PDATE"), s.PDATE);
  want(month, QStringLiteral("NDATE"), s.NDATE);
  const QStringList values = ini::readValues(cashBillSettingsFile(), keys);
  for (qsizetype i = 0; i < targets.size(); ++i) *targets[i] = values[i];
  // Only a capital "Y" means on; other text, "y" included, reads as off.
  s.RTITLEOK = titleOk == u"Y";
  s.RNOLINE = noLine == u"Y";
  return s;
}

void saveCashBillSettings(const CashBillSettings& s, const QString& month) {
  QList<ini::Assignment> values{{kCollectionSettingsSet, QStringLiteral("CELL"), s.CELL},
                                {kCollectionSettingsSet, QStringLiteral("RFORM"), s.RFORM},
                                {kCollectionSettingsSet, QStringLiteral("RTITLEOK"), flag(s.RTITLEOK)},
                                {kCollectionSettingsSet, QStringLiteral("RTITLE"), s.RTITLE},
                                {kCollectionSettingsSet, QStringLiteral("RNOLINE"), flag(s.RNOLINE)},
                                {kCollectionSettingsSet, QStringLiteral("MStat"), s.MStat},
                                {month, QStringLiteral("PDATE"), s.PDATE},
                                {month, QStringLiteral("NDATE"), s.NDATE},
                                {kCollectionSettingsSet, QStringLiteral("GOOD"), s.GOOD}};
  for (int i = 0; i < 5; ++i) values.append({kCollectionSettingsSet, QStringLiteral("MEMO%1").arg(i + 1), s.MEMO[i]});
  values += {{kCollectionSettingsSet, QStringLiteral("NO"), s.NO}, {kCollectionSettingsSet, QStringLiteral("COMP"), s.COMP},
             {kCollectionSettingsSet, QStringLiteral("TELE"), s.TELE}};
  for (int i = 0; i < 6; ++i) values.append({kCollectionSettingsSet, QStringLiteral("BANK%1").arg(i + 1), s.BANK[i]});
  values.append({kCollectionSettingsSet, QStringLiteral("GFORM"), s.GFORM});
  for (int i = 0; i < 3; ++i) values.append({kCollectionSettingsSet, QStringLiteral("ADDR%1").arg(i + 1), s.ADDR[i]});
  // The whole list goes in one call, so a text the file cannot hold stops the save before any key
  // is written.
  ini::writeValues(cashBillSettingsFile(), values);
}
