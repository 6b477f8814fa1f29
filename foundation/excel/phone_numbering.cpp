#include "foundation/excel/phone_numbering.h"

#include <algorithm>
#include <cmath>

namespace {

// A prefix of the numbering and how many digits follow it.
struct Prefix {
  const char16_t* digits;
  int shortest, longest;
};

constexpr Prefix kPrefixes[] = {
    {u"010", 8, 8}, {u"011", 7, 8}, {u"016", 7, 8}, {u"017", 7, 8}, {u"018", 7, 8}, {u"019", 7, 8},
    {u"02", 7, 8},  {u"031", 7, 8}, {u"032", 7, 8}, {u"033", 7, 8}, {u"041", 7, 8}, {u"042", 7, 8},
    {u"043", 7, 8}, {u"044", 7, 8}, {u"051", 7, 8}, {u"052", 7, 8}, {u"053", 7, 8}, {u"054", 7, 8},
    {u"055", 7, 8}, {u"061", 7, 8}, {u"062", 7, 8}, {u"063", 7, 8}, {u"064", 7, 8}, {u"070", 8, 8},
    {u"0502", 7, 8}, {u"0503", 7, 8}, {u"0504", 7, 8}, {u"0505", 7, 8}, {u"0506", 7, 8}, {u"0507", 7, 8},
    {u"0508", 7, 8}, {u"080", 7, 8},
};

bool isDigits(QStringView text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether digits are a whole number beginning with the zero.
bool isZeroNumber(QStringView digits) {
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes), [digits](const Prefix& prefix) {
    const QStringView start(prefix.digits);
    const qsizetype rest = digits.size() - start.size();
    return digits.startsWith(start) && rest >= prefix.shortest && rest <= prefix.longest;
  });
}

// Whether digits are a number without a zero to lose: a service number,
// or a local number without its area code.
bool isNumberWithoutZero(QStringView digits) {
  const bool service = digits.size() == 8 && (digits.startsWith(u"15") || digits.startsWith(u"16") ||
                                              digits.startsWith(u"18"));
  const bool local = (digits.size() == 7 || digits.size() == 8) && digits[0] >= u'2' && digits[0] <= u'9';
  return service || local;
}

// The digits of a number cell's whole number ("1099998888", also when the
// sheet writes it "1.099998888E9"); nothing for a fraction, a sign or no
// number.
std::optional<QString> wholeDigits(QStringView number) {
  if (isDigits(number)) return number.toString();
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok || !std::isfinite(value) || value < 1 || value >= 1e15 || value != std::trunc(value)) return std::nullopt;
  return QString::number(static_cast<qint64>(value));
}

}  // namespace

std::optional<QString> phoneNumberOfNumberCell(QStringView number) {
  const std::optional<QString> digits = wholeDigits(number.trimmed());
  if (!digits || digits->startsWith(u'0')) return std::nullopt;
  const QString withZero = u'0' + *digits;
  const bool lostZero = isZeroNumber(withZero);
  if (lostZero == isNumberWithoutZero(*digits)) return std::nullopt;
  return lostZero ? withZero : *digits;
}
