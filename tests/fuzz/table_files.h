#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One input of the table fuzz target: a table file (.DBF) and its memo file
// (.SMT), packed as a 2-byte little-endian length n, n bytes of table, and
// the memo file in the rest. An input shorter than its length gives the
// table what there is and no memo file; an empty memo part means no memo
// file at all.
namespace fuzz {

struct TableFiles {
  QByteArray table;
  QByteArray memo;
};

inline QByteArray pack(const TableFiles& files) {
  const qsizetype n = qMin<qsizetype>(files.table.size(), 0xFFFF);
  QByteArray input;
  input.append(char(n & 0xFF)).append(char(n >> 8));
  input.append(files.table.first(n)).append(files.memo);
  return input;
}

inline TableFiles unpack(QByteArrayView input) {
  if (input.size() < 2) return {};
  const qsizetype n = qMin<qsizetype>(quint8(input[0]) | quint8(input[1]) << 8, input.size() - 2);
  return {input.sliced(2, n).toByteArray(), input.sliced(2 + n).toByteArray()};
}

}  // namespace fuzz
