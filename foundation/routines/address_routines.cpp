#include "foundation/routines/address_routines.h"

#include "platform/dbf/table.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

#include <QStringList>

#include <array>

namespace {

// --- Conversion ----------------------------------------------------------

struct Province {
  const char16_t* prefix;
  const char16_t* table;
};

// First match wins: the short and the long name of a province share a table.
constexpr Province kProvinces[] = {
    {u"서울", u"ZIPSW"},     {u"부산", u"ZIPBS"},     {u"대구", u"ZIPDG"},     {u"인천", u"ZIPIC"},
    {u"광주", u"ZIPKJ"},     {u"대전", u"ZIPDJ"},     {u"울산", u"ZIPUS"},     {u"경기", u"ZIPGG"},
    {u"강원", u"ZIPKW"},     {u"충북", u"ZIPCB"},     {u"충청북도", u"ZIPCB"}, {u"충남", u"ZIPCN"},
    {u"충청남도", u"ZIPCN"}, {u"전북", u"ZIPJB"},     {u"전라북도", u"ZIPJB"}, {u"전남", u"ZIPJN"},
    {u"전라남도", u"ZIPJN"}, {u"경북", u"ZIPKB"},     {u"경상북도", u"ZIPKB"}, {u"경남", u"ZIPKN"},
    {u"경상남도", u"ZIPKN"}, {u"제주", u"ZIPJJ"},
};

constexpr int kWordCount = 8;
using Words = std::array<QString, kWordCount>;  // W1..W8 at 0..7

// The province table's file name for address, empty when none.
QString provinceTableOf(const QString& trimmedAddress) {
  for (const Province& province : kProvinces)
    if (trimmedAddress.startsWith(QStringView(province.prefix)))
      return QStringView(province.table).toString() + QStringLiteral(".DBF");
  return {};
}

bool addressRoutinesIsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool beginsWithDigit(const QString& word) { return !word.isEmpty() && addressRoutinesIsDigit(word.front()); }

// The first eight pieces; the eighth keeps whatever follows it, so no text of
// a long address is dropped from its detail.
Words toWords(const QStringList& pieces) {
  Words words;
  for (int i = 0; i < pieces.size() && i < kWordCount; ++i)
    words[i] = i < kWordCount - 1 ? pieces[i] : pieces.mid(i).join(u' ');
  return words;
}

// The words of a lot-number address. The first word that begins with a digit
// is the lot number: "123-4" gives the words 123 and 4, a "123" followed by
// more text gives 123 and 0 (no sub number), a "123" at the end stays alone.
Words lotNumberWords(const QString& s) {
  const QStringList blanks = s.split(u' ');
  QStringList pieces;
  bool lotNumberSeen = false;
  for (int i = 0; i < blanks.size(); ++i) {
    const QString& word = blanks[i];
    if (!lotNumberSeen && beginsWithDigit(word)) {
      lotNumberSeen = true;
      const int dash = word.indexOf(u'-');
      if (dash >= 0) {
        pieces << word.left(dash) << word.mid(dash + 1);
        continue;
      }
      if (i + 1 < blanks.size()) {
        pieces << word << QStringLiteral("0");
        continue;
      }
    }
    pieces << word;
  }
  return toWords(pieces);
}

QString withoutDigits(const QString& word) {
  QString result;
  for (const QChar c : word)
    if (!addressRoutinesIsDigit(c)) result += c;
  return result;
}

// Each non-empty word of words[from..7], a blank before each.
QString blankJoinedFrom(const Words& words, int from) {
  QString result;
  for (int i = from; i < kWordCount; ++i)
    if (!words[i].isEmpty()) result += u' ' + words[i];
  return result;
}

// Whether a row's ETC holds key as whole words: the seek matches any key
// that merely begins with ours, and lot 123 must not find lot 1234.
bool etcMatches(const dbf::Table& table, const QString& key) {
  const QString etc = trimSpaceAndControls(table.text(u"ETC"));
  return etc == key || etc.startsWith(key + u' ');
}

struct Converted {
  QString roadAddress;
  QString detail;
  QString postcode;
};

QString trimmedField(const dbf::Table& table, QStringView name) { return trimSpaceAndControls(table.text(name)); }

Converted fromRow(const dbf::Table& table, const QString& rest) {
  Converted out;
  const QStringList road = {trimmedField(table, u"SIDO"), trimmedField(table, u"GUGUN"), trimmedField(table, u"DNAME"),
                            trimmedField(table, u"KBON")};
  out.roadAddress = road.join(u' ');
  // An empty sub number is as good as "0": no "-" dangling after the number.
  const QString subNumber = trimmedField(table, u"KBU");
  if (!subNumber.isEmpty() && subNumber != u"0") out.roadAddress += u'-' + subNumber;
  const QString buildingName = trimmedField(table, u"KNAME");
  out.detail = rest + QStringLiteral(" (") + trimmedField(table, u"DONG") +
               (buildingName.isEmpty() ? QString() : u',' + buildingName) + u')';
  const QString zipcode = table.text(u"ZIPCODE");
  out.postcode = zipcode.left(3) + u'-' + zipcode.mid(3, 3);
  return out;
}

// First pass: the words after the province up to the sub lot number.
bool findByLotNumber(dbf::Table& table, const QString& trimmedAddress, Converted& out) {
  Words w = lotNumberWords(xReplaceAll(trimmedAddress, u"번지", u" "));
  // "역삼1동" is filed as "역삼동"; a lot number standing third keeps its digits.
  if (!beginsWithDigit(w[2])) w[2] = withoutDigits(w[2]);
  int lot = 3;  // W4 when no word gives the main lot number
  for (int i = 1; i < kWordCount; ++i)
    if (beginsWithDigit(w[i])) {
      lot = i;
      break;
    }
  QStringList keyWords;
  for (int i = 1; i <= lot + 1 && i < kWordCount; ++i) keyWords << w[i];
  const QString key = trimSpaceAndControls(keyWords.join(u' '));
  const QString rest = (lot + 2 < kWordCount ? w[lot + 2] : QString()) + blankJoinedFrom(w, lot + 3);
  if (key.isEmpty() || !table.seek(key) || !etcMatches(table, key)) return false;
  out = fromRow(table, rest);
  return true;
}

// Second pass: neighbourhood and building name ("현대" for "현대아파트").
bool findByBuildingName(dbf::Table& table, const QString& trimmedAddress, Converted& out) {
  QString s = trimmedAddress;
  s.remove(QStringLiteral("아파트"));
  const Words w = toWords(s.split(u' '));
  const QString key = trimSpaceAndControls(w[1]) + u' ' + trimSpaceAndControls(w[2]);
  const QString rest = blankJoinedFrom(w, 4);
  if (!table.seek(key)) return false;
  for (; !table.eof(); table.skip()) {
    if (!etcMatches(table, key)) return false;
    // An empty building name would match every address.
    const QString buildingName = trimmedField(table, u"KNAME");
    if (!buildingName.isEmpty() && w[3].contains(buildingName)) {
      out = fromRow(table, rest);
      return true;
    }
  }
  return false;
}

// --- Splitting -------------------------------------------------------------

using Pattern = std::array<const char16_t*, 3>;  // nullptr: a pattern of two words

constexpr Pattern kPatterns[] = {
    {u"시 ", u"구 ", u"동 "}, {u"구 ", u"동 ", nullptr},  {u"시 ", u"구 ", u"가 "}, {u"구 ", u"가 ", nullptr},
    {u"도 ", u"시 ", u"읍 "}, {u"시 ", u"읍 ", nullptr},  {u"도 ", u"시 ", u"군 "}, {u"시 ", u"군 ", nullptr},
    {u"시 ", u"동 ", nullptr}, {u"시 ", u"면 ", nullptr}, {u"군 ", u"읍 ", u"리 "}, {u"군 ", u"면 ", u"리 "},
};

bool occursWhole(const QString& address, const Pattern& pattern) {
  for (const char16_t* word : pattern)
    if (word && !address.contains(QStringView(word))) return false;
  return true;
}

}  // namespace

bool xConvertAddress(const QString& folder, const QString& address, QString& roadAddress, QString& detail,
                     QString& postcode) {
  const QString trimmed = trimSpaceAndControls(address);
  const QString tableName = provinceTableOf(trimmed);
  if (tableName.isEmpty()) return false;
  dbf::Table table;
  table.setTableName(tableName);
  xOpenZipProvince(folder, table, false, false);
  Converted out;
  if (!findByLotNumber(table, trimmed, out) && !findByBuildingName(table, trimmed, out)) return false;
  roadAddress = out.roadAddress;
  detail = out.detail;
  postcode = out.postcode;
  return true;
}

QString xSplitAddress(const QString& address, int part) {
  for (const Pattern& pattern : kPatterns) {
    if (!occursWhole(address, pattern)) continue;
    QString region;
    QString rest = address;
    for (const char16_t* word : pattern) {
      if (!word) {
        region += rest.left(1);
        rest = rest.mid(1);
        break;
      }
      // Cut after the unit letter; a word found only before the last cut
      // leaves its piece empty.
      const int at = rest.indexOf(QStringView(word));
      if (at < 0) continue;
      region += rest.left(at + 1);
      rest = rest.mid(at + 1);
    }
    return part == 1 ? trimSpaceAndControls(region) : trimSpaceAndControls(rest);
  }
  QString head;
  QString tail;
  xSplitAt(address, 1, 40, head, tail);
  return part == 1 ? head : tail;
}
