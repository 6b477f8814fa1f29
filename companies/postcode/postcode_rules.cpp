/*
 * Derives the whole address and the area code of a postcode row from its address parts alone,
 * touching no table. The same parts give the same result, which lets the table rebuild compare
 * stored values with fresh ones and skip rows that already agree.
 */
#include "companies/postcode/postcode_rules.h"

#include <QHash>

QString buildPostcodeEtc(const QString& sido, const QString& gugun, const QString& dong, const QString& bunji) {
  QString etc = sido.trimmed();
  if (etc == u"세종") etc = QStringLiteral("세종시");
  // With "서울", "강남구", an empty town and "12", the text grows to "서울 강남구", stays so after the trim,
  // and ends as "서울 강남구 12".
  for (const QString* part : {&gugun, &dong, &bunji}) etc = (etc + u' ' + part->trimmed()).trimmed();
  return etc;
}

QString postcodeAreaCode(const QString& sido, const QString& city) {
  static const QHash<QString, QString> byProvince = {
      {QStringLiteral("서울"), QStringLiteral("02")},  {QStringLiteral("인천"), QStringLiteral("032")},
      {QStringLiteral("강원"), QStringLiteral("033")}, {QStringLiteral("충남"), QStringLiteral("041")},
      {QStringLiteral("대전"), QStringLiteral("042")}, {QStringLiteral("충북"), QStringLiteral("043")},
      {QStringLiteral("세종"), QStringLiteral("044")}, {QStringLiteral("부산"), QStringLiteral("051")},
      {QStringLiteral("울산"), QStringLiteral("052")}, {QStringLiteral("대구"), QStringLiteral("053")},
      {QStringLiteral("경남"), QStringLiteral("055")}, {QStringLiteral("전남"), QStringLiteral("061")},
      {QStringLiteral("광주"), QStringLiteral("062")}, {QStringLiteral("전북"), QStringLiteral("063")},
      {QStringLiteral("제주"), QStringLiteral("064")},
  };
  const QString province = sido.trimmed();
  if (const auto code = byProvince.constFind(province); code != byProvince.cend()) return *code;
  // The city is compared as passed, untrimmed: "경산시" gives "053", but a longer text that begins
  // with it gives "054".
  if (province == u"경북") return city == u"경산시" ? QStringLiteral("053") : QStringLiteral("054");
  if (province == u"경기") {
    if (city == u"광명시" || city == u"과천시") return QStringLiteral("02");
    return city == u"부천시" ? QStringLiteral("032") : QStringLiteral("031");
  }
  return QStringLiteral("000");
}
