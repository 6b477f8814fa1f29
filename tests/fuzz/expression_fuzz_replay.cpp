// The expression fuzz target without libFuzzer, for the ordinary build:
//   expression_fuzz_replay                     runs the built-in seeds
//   expression_fuzz_replay FILE...             runs these inputs (a crash the fuzzer saved)
//   expression_fuzz_replay --write-seeds DIR   writes the seeds to DIR, one file each
// The seeds are the shapes of the system's keys and filters, every
// operator and function, and faults the compiler must report. A fault
// shows as a crash, a sanitizer report or an uncaught exception.
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const QList<QByteArray>& seeds() {
  static const QList<QByteArray> list = {
      "ILS48",
      "ILS48+ILS01",
      "SUBSTR(ILS48, 1, 4) + LEFT(SLM55, 2) + RIGHT(ILS01, 3)",
      " ( ILS01 >= \"         1\" ) .and. ( ILS01 <= \"        99\") .and. ( ILS48 = \"접수\" )",
      " ( ( \"급여\" $ SLM55 ) .or. ( \"급여\" $ ILS48 ) )",
      "\"홍길동\" $ SLM55 .and. !deleted()",
      "( ILS48 = \"N1\" ) .or. ( ILS48 = \"U1\" ) .or. ( ILS48 == 'D1' ) .or. [x] # ILS01",
      "UPPER(TRIM(SLM55)) != ALLTRIM(LTRIM(RTRIM(ILS48))) .AND. .NOT. EMPTY(ILS01)",
      "STR(AMOUNT, 12, 2) + STR(QTY) + STR(-QTY * 2 / 3 - 1, 5, 1) + DTOS(BORN)",
      "VAL(ILS01) + RECNO() > AMOUNT .or. IIF(PAID, BORN, BORN) < BORN .or. PAID = .t.",
      "QTY / 0 <= 1 .and. 2 + 3 * 4 >= (2 + 3) * 4",
      "IIF(DELETED(), \"가\", 'z') $ SLM55",
      "NOTE",
      "ILS48 = \"abc",
      "((((((((((1))))))))))",
      "- - - - 1 + .5",
      "SUBSTR(ILS48, -3, 1e9)",
      "STR(QTY, 255, 254)",
      "FOO(1, 2",
      ".xor. ! # $ @",
      QByteArray("ILS48 = \"a\"\0         1", 22),
      QByteArray("DELETED() .or. SLM55 = ILS48 .or. QTY > 1\0*", 43),
  };
  return list;
}

int fail(const char* what, const QString& path) {
  std::fprintf(stderr, "cannot %s %s\n", what, qPrintable(path));
  return 1;
}

void runInput(const QByteArray& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

int writeSeeds(const QString& folder) {
  if (!QDir().mkpath(folder)) return fail("make", folder);
  for (qsizetype i = 0; i < seeds().size(); ++i) {
    QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(i, 4, 10, QLatin1Char('0'))));
    if (!file.open(QIODevice::WriteOnly) || file.write(seeds()[i]) != seeds()[i].size()) {
      return fail("write", file.fileName());
    }
  }
  std::printf("%lld seeds in %s\n", qlonglong(seeds().size()), qPrintable(folder));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && QByteArrayView(argv[1]) == "--write-seeds") return writeSeeds(QString::fromLocal8Bit(argv[2]));
  if (argc == 1) {
    for (const QByteArray& input : seeds()) runInput(input);
    std::printf("%lld expressions compiled and evaluated without a fault\n", qlonglong(seeds().size()));
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    QFile file(QString::fromLocal8Bit(argv[i]));
    if (!file.open(QIODevice::ReadOnly)) return fail("read", file.fileName());
    std::printf("%s\n", argv[i]);
    std::fflush(stdout);
    runInput(file.readAll());
  }
  return 0;
}
