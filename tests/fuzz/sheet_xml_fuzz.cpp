// Fuzz target for the XML of a ".xlsx" package: the input is read, in
// pieces of a size its first byte chooses, as a shared-strings part and as
// a sheet. Failure(Corruption) and Failure(InvalidArgument) (a ceiling) are
// the expected ends of a bad input; anything else (a crash, a sanitizer
// report, another exception, a hang, rows beyond the ceilings) is a fault.
#include "platform/failure.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/xml_pull.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRowLimit = 1000;
const QString kPath = QStringLiteral("fuzz.xlsx");

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

sheet::detail::XmlPull reader(QByteArrayView input, qint64 piece) {
  return sheet::detail::XmlPull(
      [input, piece, at = qsizetype(0)](char* buffer, qint64 size) mutable {
        const qsizetype count = qsizetype(qMin(qMin(size, piece), qint64(input.size() - at)));
        std::memcpy(buffer, input.data() + at, size_t(count));
        at += count;
        return qint64(count);
      },
      kPath);
}

template <typename Read>
void expectReadOrRefused(Read read) {
  try {
    read();
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::Corruption && failure.kind() != Failure::Kind::InvalidArgument)
      broken("failed otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qint64 piece = 1 + data[0] % 64;
  const QByteArrayView input(data + 1, qsizetype(size - 1));
  expectReadOrRefused([&] {
    sheet::detail::XmlPull xml = reader(input, piece);
    for (const QString& text : sheet::detail::readSharedStrings(xml, kPath))
      if (text.size() > sheet::kMaxCellChars) broken("shared text beyond the ceiling");
  });
  expectReadOrRefused([&] {
    sheet::detail::XmlPull xml = reader(input, piece);
    const sheet::detail::SheetStyles styles{{QStringLiteral("가"), QString(), QStringLiteral("b")},
                                            {sheet::detail::DateForm::None, sheet::detail::DateForm::Date,
                                             sheet::detail::DateForm::Time, sheet::detail::DateForm::DateTime}};
    int rows = 0;
    sheet::detail::streamSheetRows(xml, styles, kPath, kRowLimit, sheet::RowsBeyond::Refuse,
                                   [&rows](int row, const QStringList& cells, bool) {
                                     if (row != rows++) broken("rows out of their order");
                                     if (rows > kRowLimit) broken("rows beyond the limit");
                                     if (cells.size() > sheet::kMaxColumns) broken("cells beyond the columns kept");
                                     for (const QString& cell : cells)
                                       if (cell.size() > sheet::kMaxCellChars) broken("cell beyond the ceiling");
                                     return true;
                                   });
  });
  return 0;
}
