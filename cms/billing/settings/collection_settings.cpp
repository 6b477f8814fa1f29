#include "cms/billing/settings/collection_settings.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"

namespace {

const QString kSet = QStringLiteral("SET");

QString flag(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

QString cmsCollectionMode() {
  return ini::readValue(perPcSettingsFile(QStringLiteral("SLUSER.INI")), QStringLiteral("SERVER"),
                        QStringLiteral("CMS"), QStringLiteral("1"));
}

QString cmsArrearsMode() {
  return ini::readValue(cashBillSettingsFile(), kSet, QStringLiteral("MSTAT"), QStringLiteral("1"));
}

QString cashBillSettingsFile() { return perPcSettingsFile(QStringLiteral("SLCashBill.INI")); }

CashBillSettings readCashBillSettings(const QString& month, QDate today) {
  CashBillSettings s;
  s.PDATE = today.toString(QStringLiteral("yyyy.MM"));
  s.NDATE = today.toString(QStringLiteral("yyyy.MM.dd"));
  // Every key with its default, read in one pass; then taken back in the
  // same order.
  QList<QString*> targets;
  QList<ini::Assignment> keys;
  const auto want = [&](const QString& section, const QString& key, QString& target) {
    keys.append({section, key, target});
    targets.append(&target);
  };
  want(kSet, QStringLiteral("CELL"), s.CELL);
  want(kSet, QStringLiteral("RFORM"), s.RFORM);
  want(kSet, QStringLiteral("RTITLE"), s.RTITLE);
  want(kSet, QStringLiteral("MStat"), s.MStat);
  QString titleOk = flag(s.RTITLEOK), noLine = flag(s.RNOLINE);
  want(kSet, QStringLiteral("RTITLEOK"), titleOk);
  want(kSet, QStringLiteral("RNOLINE"), noLine);
  want(kSet, QStringLiteral("GOOD"), s.GOOD);
  for (int i = 0; i < 5; ++i) want(kSet, QStringLiteral("MEMO%1").arg(i + 1), s.MEMO[i]);
  want(kSet, QStringLiteral("GFORM"), s.GFORM);
  want(kSet, QStringLiteral("NO"), s.NO);
  want(kSet, QStringLiteral("COMP"), s.COMP);
  want(kSet, QStringLiteral("TELE"), s.TELE);
  for (int i = 0; i < 6; ++i) want(kSet, QStringLiteral("BANK%1").arg(i + 1), s.BANK[i]);
  for (int i = 0; i < 3; ++i) want(kSet, QStringLiteral("ADDR%1").arg(i + 1), s.ADDR[i]);
  want(month, QStringLiteral("PDATE"), s.PDATE);
  want(month, QStringLiteral("NDATE"), s.NDATE);
  const QStringList values = ini::readValues(cashBillSettingsFile(), keys);
  for (qsizetype i = 0; i < targets.size(); ++i) *targets[i] = values[i];
  s.RTITLEOK = titleOk == u"Y";
  s.RNOLINE = noLine == u"Y";
  return s;
}

void saveCashBillSettings(const CashBillSettings& s, const QString& month) {
  QList<ini::Assignment> values{{kSet, QStringLiteral("CELL"), s.CELL},
                                {kSet, QStringLiteral("RFORM"), s.RFORM},
                                {kSet, QStringLiteral("RTITLEOK"), flag(s.RTITLEOK)},
                                {kSet, QStringLiteral("RTITLE"), s.RTITLE},
                                {kSet, QStringLiteral("RNOLINE"), flag(s.RNOLINE)},
                                {kSet, QStringLiteral("MStat"), s.MStat},
                                {month, QStringLiteral("PDATE"), s.PDATE},
                                {month, QStringLiteral("NDATE"), s.NDATE},
                                {kSet, QStringLiteral("GOOD"), s.GOOD}};
  for (int i = 0; i < 5; ++i) values.append({kSet, QStringLiteral("MEMO%1").arg(i + 1), s.MEMO[i]});
  values += {{kSet, QStringLiteral("NO"), s.NO}, {kSet, QStringLiteral("COMP"), s.COMP},
             {kSet, QStringLiteral("TELE"), s.TELE}};
  for (int i = 0; i < 6; ++i) values.append({kSet, QStringLiteral("BANK%1").arg(i + 1), s.BANK[i]});
  values.append({kSet, QStringLiteral("GFORM"), s.GFORM});
  for (int i = 0; i < 3; ++i) values.append({kSet, QStringLiteral("ADDR%1").arg(i + 1), s.ADDR[i]});
  ini::writeValues(cashBillSettingsFile(), values);
}
