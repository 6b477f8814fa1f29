/*
 * Reads and writes the print settings of two CMS reports and words coded values for paper. Both
 * readers start from a struct holding its defaults and pass pointers to its four texts to
 * readKeys, which replaces them with what the INI file holds. The structs then derive the template
 * name and title from those texts. The word functions are independent of the settings and keep no
 * state that changes.
 */
#include "cms/members/reports/cms_report_settings.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"

namespace {

const QString kSet = QStringLiteral("SET");

QString cmsReportSettingsFile() { return perPcSettingsFile(QStringLiteral("SLCashBill.INI")); }

// The four keys named, with the defaults they hold, read in one pass.
void readKeys(QString* values[4], const char* const names[4]) {
  QList<ini::Assignment> keys;
  for (int i = 0; i < 4; ++i) keys.append({kSet, QString::fromLatin1(names[i]), *values[i]});
  const QStringList read = ini::readValues(cmsReportSettingsFile(), keys);
  for (int i = 0; i < 4; ++i) *values[i] = read[i];
}

}  // namespace

QString CollectionReportSettings::templateName() const {
  // An absent key and an unknown value end differently: without RFORM the default "1" gives
  // "SLPRT#H1", while a stored "7" or an empty text gives "SLPRT#H4". Checking first keeps stray
  // text out of the template name.
  const bool listed = RFORM == u"1" || RFORM == u"2" || RFORM == u"3";
  return QStringLiteral("SLPRT#H") + (listed ? RFORM : QStringLiteral("4"));
}

QString CollectionReportSettings::titleOf(const QString& title) const {
  // Only a capital "Y" turns the stored title on; "y" or an empty text gives the fixed one.
  return RTITLEOK == u"Y" ? RTITLE + u' ' + title : QStringLiteral("수납관리 ") + title;
}

CollectionReportSettings readCollectionReportSettings() {
  // Must be freshly constructed, because its initial texts are the defaults readKeys falls back
  // to.
  CollectionReportSettings s;
  QString* values[4] = {&s.RFORM, &s.RTITLE, &s.RTITLEOK, &s.RNOLINE};
  static const char* const names[4] = {"RFORM", "RTITLE", "RTITLEOK", "RNOLINE"};
  readKeys(values, names);
  return s;
}

QString ResultReportSettings::templateName() const {
  return BFORM == u"1" ? QStringLiteral("SLPRT#B1") : QStringLiteral("SLPRT#B2");
}

QString ResultReportSettings::titleOf(const QString& suffix) const {
  return BTITLEOK == u"Y" ? BTITLE + u' ' + suffix : QStringLiteral("접수 및 출금내역 ") + suffix;
}

ResultReportSettings readResultReportSettings() {
  ResultReportSettings s;
  QString* values[4] = {&s.BFORM, &s.BTITLE, &s.BTITLEOK, &s.BNOLINE};
  static const char* const names[4] = {"BFORM", "BTITLE", "BTITLEOK", "BNOLINE"};
  readKeys(values, names);
  return s;
}

void saveResultReportSettings(const ResultReportSettings& s) {
  // Names only the B keys, although the collection report's R keys share the section.
  ini::writeValues(cmsReportSettingsFile(), {{kSet, QStringLiteral("BFORM"), s.BFORM},
                                    {kSet, QStringLiteral("BTITLEOK"), s.BTITLEOK},
                                    {kSet, QStringLiteral("BTITLE"), s.BTITLE},
                                    {kSet, QStringLiteral("BNOLINE"), s.BNOLINE}});
}

QString billStateWord(QStringView state) {
  // Compares the state as given, without trimming: "11" gives 완료 but "11 " gives 기타. The two
  // functions after it trim first. The code "10" is listed with an empty word so that it does not
  // fall through to 기타.
  static const QList<std::pair<QString, QString>> words = {
      {QStringLiteral("10"), {}},
      {QStringLiteral("11"), QStringLiteral("완료")},
      {QStringLiteral("12"), QStringLiteral("수금")},
      {QStringLiteral("13"), QStringLiteral("접수")},
      {QStringLiteral("15"), QStringLiteral("실패")},
      {QStringLiteral("16"), QStringLiteral("중지")},
      {QStringLiteral("18"), QStringLiteral("이월")},
      {QStringLiteral("19"), QStringLiteral("전월")}};
  for (const auto& [code, word] : words)
    if (state == code) return word;
  return QStringLiteral("기타");
}

// The same code can have another word here than for a bill: "16" is 취소 here and 중지 in
// billStateWord.
QString resultStateWord(QStringView state) {
  const QStringView s = state.trimmed();
  if (s == u"13") return QStringLiteral("접수");
  if (s == u"15") return QStringLiteral("실패");
  if (s == u"11") return QStringLiteral("완료");
  if (s == u"16") return QStringLiteral("취소");
  return QStringLiteral("기타");
}

// "16" has no word of its own here and becomes 기타.
QString memberWithdrawalWord(QStringView state) {
  const QStringView s = state.trimmed();
  if (s == u"10") return QStringLiteral("   ");
  if (s == u"13") return QStringLiteral("접수");
  if (s == u"15") return QStringLiteral("실패");
  if (s == u"11") return QStringLiteral("완료");
  return QStringLiteral("기타");
}

// A positive width pads on the left: 7 in width 4 gives three blanks and "7".
QString rightAligned(qint64 number, int width) { return QStringLiteral("%1").arg(number, width); }

// "1234567" becomes "**34567", so the length is kept for numbers of two or more characters.
// Trimming comes first so that leading blanks are not what gets masked.
QString maskedHead(QStringView number) {
  const QStringView n = number.trimmed();
  return n.isEmpty() ? QString() : QStringLiteral("**") + n.mid(2).toString();
}
