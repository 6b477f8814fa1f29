/*
 * Loads and stores the goods settings as five keys of one INI section, with the flag GDate kept as
 * the text "Y" or "N". Reading and writing use the same file and key names, so a key renamed in
 * one function must be renamed in the other.
 */
#include "cms/billing/receipts/receipt_goods.h"

#include "cms/billing/settings/collection_settings.h"
#include "platform/ini/ini_file.h"

namespace {

const QString kSet = QStringLiteral("SET");

}  // namespace

ReceiptGoods readReceiptGoods() {
  const ReceiptGoods defaults;
  const QStringList values = ini::readValues(cashBillSettingsFile(), {{kSet, QStringLiteral("GCode"), defaults.GCode},
                                                                      {kSet, QStringLiteral("GName"), defaults.GName},
                                                                      {kSet, QStringLiteral("GSpec"), defaults.GSpec},
                                                                      {kSet, QStringLiteral("GBuru"), defaults.GBuru},
                                                                      {kSet, QStringLiteral("GDate"), QStringLiteral("N")}});
  // The values are taken by position: this order must match both the key list above and the field
  // order of ReceiptGoods. Only "Y" turns GDate on.
  return {values[0], values[1], values[2], values[3], values[4] == u"Y"};
}

void saveReceiptGoods(const ReceiptGoods& goods) {
  ini::writeValues(cashBillSettingsFile(), {{kSet, QStringLiteral("GCode"), goods.GCode},
                                            {kSet, QStringLiteral("GName"), goods.GName},
                                            {kSet, QStringLiteral("GSpec"), goods.GSpec},
                                            {kSet, QStringLiteral("GBuru"), goods.GBuru},
                                            {kSet, QStringLiteral("GDate"), goods.GDate ? QStringLiteral("Y") : QStringLiteral("N")}});
}
