// Fuzz target for the settings files: the input is a settings file. A few
// keys are read; one is written and must read back as written while every
// other key read before keeps its value. Failure(IoError) is the expected
// end only for an input too large to be a settings file; anything else (a
// crash, a sanitizer report, another exception, a broken invariant) is a
// fault.
#include "platform/failure.h"
#include "platform/ini/ini_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const QList<ini::Assignment> kKeys = {
    {QStringLiteral("PORTS"), QStringLiteral("COM1"), QStringLiteral("-")},
    {QStringLiteral("pass"), QStringLiteral("PassNoUse"), QStringLiteral("-")},
    {QStringLiteral(" 설정 "), QStringLiteral("값"), QStringLiteral("-")},
    {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("-")},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("FUZZ.INI"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) broken("cannot write the input");
  file.write(reinterpret_cast<const char*>(data), qint64(size));
  file.close();
  try {
    const QStringList before = ini::readValues(path, kKeys);
    const QString value = QStringLiteral(" \"새 값\" ");
    ini::writeValue(path, kKeys[3].section, kKeys[3].key, value);
    const QStringList after = ini::readValues(path, kKeys);
    if (after[3] != value) broken("the value written does not read back");
    for (int i = 0; i < 3; ++i)
      if (after[i] != before[i]) broken("another key changed");
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::IoError || size <= (1u << 20)) broken("failed otherwise");
  }
  return 0;
}
