/*
 * Finds which bank a free text names and lists the banks that can be found. Both functions read
 * the one alias table, so a row added there changes the lookup and the list together. The lookup
 * returns at its first match, which makes the order of the rows part of the result; the list drops
 * repeated banks and sorts by code instead.
 */
#include "cms/members/imports/bank_aliases.h"

#include <algorithm>

namespace {

struct BankAlias {
  const char16_t* code;
  const char16_t* alias;
  // Rows of one code have to spell this alike, since memberImportBanks would otherwise list the
  // code twice.
  const char16_t* name;
};

// In the order they are tried.
constexpr BankAlias kAliases[] = {
    {u"03", u"기업은행", u"기업은행"},
    {u"03", u"기업", u"기업은행"},
    {u"04", u"국민은행", u"국민은행"},
    {u"04", u"국민", u"국민은행"},
    {u"05", u"한국외환은행", u"외환은행"},
    {u"05", u"외환은행", u"외환은행"},
    {u"05", u"외환", u"외환은행"},
    {u"07", u"수협중앙회및단위조합", u"수협"},
    {u"07", u"수협", u"수협"},
    {u"11", u"농협", u"농협"},
    {u"11", u"단위농협", u"농협"},
    {u"11", u"농협중앙회 단위조합", u"농협"},
    {u"11", u"농협중앙회", u"농협"},
    {u"20", u"우리은행", u"우리은행"},
    {u"20", u"우리", u"우리은행"},
    {u"23", u"SC제일은행", u"제일은행"},
    {u"23", u"SC제일", u"제일은행"},
    {u"23", u"제일은행", u"제일은행"},
    {u"23", u"제일", u"제일은행"},
    {u"26", u"신한은행", u"신한은행"},
    {u"26", u"신한", u"신한은행"},
    {u"26", u"조흥은행", u"신한은행"},
    {u"26", u"조흥", u"신한은행"},
    {u"27", u"한미은행", u"씨티은행"},
    {u"27", u"한미", u"씨티은행"},
    {u"27", u"한국씨티", u"씨티은행"},
    {u"27", u"씨티은행", u"씨티은행"},
    {u"27", u"씨티", u"씨티은행"},
    {u"27", u"시티", u"씨티은행"},
    {u"31", u"대구은행", u"대구은행"},
    {u"31", u"대구", u"대구은행"},
    {u"32", u"부산은행", u"부산은행"},
    {u"32", u"부산", u"부산은행"},
    {u"34", u"광주은행", u"광주은행"},
    {u"34", u"광주", u"광주은행"},
    {u"35", u"제주은행", u"제주은행"},
    {u"35", u"제주", u"제주은행"},
    {u"37", u"전북은행", u"전북은행"},
    {u"37", u"전북", u"전북은행"},
    {u"39", u"경남은행", u"경남은행"},
    {u"39", u"경남", u"경남은행"},
    {u"45", u"새마을", u"새마을금고"},
    {u"45", u"새마을금고연합회", u"새마을금고"},
    {u"45", u"새마을금고", u"새마을금고"},
    {u"48", u"신용협동조합중앙회", u"신용협동조합"},
    {u"48", u"신용협동조합", u"신용협동조합"},
    {u"48", u"신협", u"신용협동조합"},
    {u"71", u"우체국", u"우체국"},
    {u"81", u"하나은행", u"하나은행"},
    {u"81", u"하나", u"하나은행"},
    {u"04", u"주택은행", u"국민은행"},
    {u"04", u"주택", u"국민은행"},
    {u"03", u"0003", u"기업은행"},
    {u"04", u"0004", u"국민은행"},
    {u"05", u"0005", u"외환은행"},
    {u"07", u"0007", u"수협"},
    {u"11", u"0011", u"농협"},
    {u"11", u"0012", u"농협"},
    {u"11", u"0013", u"농협"},
    {u"20", u"0020", u"우리은행"},
    {u"23", u"0023", u"제일은행"},
    {u"26", u"0026", u"신한은행"},
    {u"26", u"0021", u"신한은행"},
    {u"27", u"0027", u"씨티은행"},
    {u"31", u"0031", u"대구은행"},
    {u"32", u"0032", u"부산은행"},
    {u"34", u"0034", u"광주은행"},
    {u"37", u"0037", u"전북은행"},
    {u"39", u"0039", u"경남은행"},
    {u"45", u"0045", u"새마을금고"},
    {u"48", u"0048", u"신용협동조합"},
    {u"71", u"0071", u"우체국"},
    {u"81", u"0081", u"하나은행"},
    {u"09", u"동양", u"동양증권"},
    {u"24", u"삼성", u"삼성증권"},
};
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(std::size(kAliases) == 75);

}  // namespace

QString memberBankText(const QString& text) {
  // The order of the rows decides, not the place in the text: "광주 신한은행" gives "26 신한은행", because
  // the 신한 rows stand before the 광주 ones.
  for (const BankAlias& row : kAliases)
    if (text.contains(QStringView(row.alias)))
      return QString::fromUtf16(row.code) + u' ' + QString::fromUtf16(row.name);
  return {};
}

QList<std::pair<QString, QString>> memberImportBanks() {
  QList<std::pair<QString, QString>> banks;
  for (const BankAlias& row : kAliases) {
    const std::pair<QString, QString> bank{QString::fromUtf16(row.code), QString::fromUtf16(row.name)};
    // Code and name are compared together, so the 주택은행 rows, stored as 04 국민은행, fold into the pair
    // already listed.
    if (!banks.contains(bank)) banks.append(bank);
  }
  // Codes are two digits each, so comparing them as text gives number order. It moves 09 and 24 up
  // from the table's end.
  std::stable_sort(banks.begin(), banks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return banks;
}
