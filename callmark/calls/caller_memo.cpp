/*
 * Loading and saving both take their path from callerMemoPath, whose empty result means the
 * customer number was refused: loading then gives an empty text and saving false, and neither
 * touches a file.
 */
#include "callmark/calls/caller_memo.h"

#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "foundation/records/record_code.h"
#include "foundation/records/record_files.h"

#include <algorithm>

namespace {

QString prefixOf(const QString& kind) {
  if (kind == u"C") return QStringLiteral("SLC");
  if (kind == u"M") return QStringLiteral("ILM");
  return QStringLiteral("ILY");
}

}  // namespace

QString callerMemoPath(const QString& dataFolder, const QString& customerNo, const QString& kind) {
  const QString code = customerNo.trimmed();
  // Tested before the path is built, because the code becomes part of the file name. Trimming
  // comes first, so "       123" of kind "M" leads to ILM-123.TXT.
  if (!isRecordCode(code)) return {};
  return fs::resolveCase(
      fs::pathInFolder(dataFolder + QStringLiteral("/MEMO"), prefixOf(kind) + u'-' + code + QStringLiteral(".TXT"),
                       QStringLiteral("번호")));
}

QString LoadCallerMemo(const QString& dataFolder, const QString& customerNo, const QString& kind) {
  QString text;
  if (const QString path = callerMemoPath(dataFolder, customerNo, kind); !path.isEmpty()) xLoadMemo(text, path);
  return text;
}

bool SaveCallerMemo(const QString& dataFolder, const QString& text, const QString& customerNo, const QString& kind) {
  const QString path = callerMemoPath(dataFolder, customerNo, kind);
  if (path.isEmpty()) return false;
  xSaveMemo(text, path);
  return true;
}
