// Fuzz target for the expression compiler and evaluator. The input is the
// text of an expression (UTF-8), optionally followed by a NUL and the bytes
// of a row. The text is compiled against a table with fields of every type;
// when it compiles, it is evaluated, tested and keyed on sample rows and on
// the input's row, whatever its length. Its quoted form must compile back
// to the text. Failure(InvalidArgument) is the expected end for a text that
// does not compile; anything else (a crash, a sanitizer report, another
// exception, a hang, a broken invariant) is a fault.
#include "platform/dbf/expression.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QList<dbf::FieldDef> kFields = {
    {QStringLiteral("ILS01"), 'C', 10, 0}, {QStringLiteral("ILS48"), 'C', 18, 0},
    {QStringLiteral("SLM55"), 'C', 254, 0}, {QStringLiteral("AMOUNT"), 'N', 12, 2},
    {QStringLiteral("QTY"), 'N', 5, 0},     {QStringLiteral("BORN"), 'D', 8, 0},
    {QStringLiteral("PAID"), 'L', 1, 0},    {QStringLiteral("NOTE"), 'M', 10, 0},
};

[[noreturn]] void broken(const char* what, const QString& text) {
  std::fprintf(stderr, "%s: %s\n", what, text.toUtf8().constData());
  std::abort();
}

// A live row, a deleted blank row, and a row with NULs, a number that is
// none and an impossible date.
const QList<QByteArray>& sampleRows() {
  static const QList<QByteArray> rows = [] {
    QByteArray live = QByteArray(" ") + "         5" + cp949::encode(u"접수완료").leftJustified(18, ' ');
    live += cp949::encode(u"홍길동 010-1234-5678 서울").leftJustified(254, ' ');
    live += "     1234.50" + QByteArray("   -7") + "20240229" + "T" + "         1";
    QByteArray deleted(live.size(), ' ');
    deleted[0] = '*';
    QByteArray odd = live;
    constexpr int kAmountAt = 1 + 10 + 18 + 254;
    constexpr int kBornAt = kAmountAt + 12 + 5;
    odd.replace(1, 10, QByteArray(10, '\0'));
    odd.replace(kAmountAt, 12, "  nan 1e9999");
    odd.replace(kBornAt, 8, "20241340");
    return QList<QByteArray>{live, deleted, odd};
  }();
  return rows;
}

void check(const dbf::Expression& expression, const dbf::RowView& row) {
  const dbf::Value value = expression.evaluate(row);
  if (value.type != expression.type()) broken("value of another type", expression.text());
  if (value.type == dbf::Value::Type::Character && value.text.size() > expression.width())
    broken("value wider than the expression", expression.text());
  if (expression.key(row).size() != expression.width()) broken("key of another width", expression.text());
  if (expression.type() == dbf::Value::Type::Logical && expression.isTrue(row) != value.logical)
    broken("isTrue differs from the value", expression.text());
}

void checkQuoted(const QString& text) {
  QString literal;
  try {
    literal = dbf::quoteLiteral(text);
  } catch (const Failure&) {
    return;  // all three delimiters, or a character CP949 cannot hold
  }
  const dbf::Expression expression = dbf::Expression::compile(literal, kFields);
  if (expression.evaluate(dbf::RowView{}).text != cp949::encode(text)) broken("quoted text changed", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView input(data, qsizetype(size));
  const qsizetype end = input.indexOf('\0');
  const QString text = QString::fromUtf8(end < 0 ? input : input.first(end));
  const QByteArrayView ownRow = end < 0 ? QByteArrayView() : input.sliced(end + 1);

  checkQuoted(text);
  dbf::Expression expression;
  try {
    expression = dbf::Expression::compile(text, kFields);
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::InvalidArgument || failure.text().isEmpty())
      broken("compile failed otherwise", text);
    return 0;
  }
  for (const QByteArray& row : sampleRows()) check(expression, dbf::RowView{row, 3});
  check(expression, dbf::RowView{ownRow, -1});
  return 0;
}
