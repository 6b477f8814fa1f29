#include "office/backup/restore_table_checks.h"

#include "foundation/tables/table_layouts.h"
#include "platform/dbf/data_file.h"
#include "platform/dbf/dbf_header.h"
#include "platform/dbf/field_codec.h"
#include "platform/dbf/memo_file.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <optional>

namespace {

// Fields a refusal names before it counts the rest.
constexpr qsizetype kFieldsNamedAtMost = 5;

QString slashedEntry(const QString& entryName) { return QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool endsWith(const QString& name, const char* ending) { return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive); }

// Whether fileName fits the file pattern of a period layout: "DB<yyyymm>.DBF"
// takes "DB202403.DBF" (as many digits as the placeholder has letters),
// "a<period>.DBF" any period.
bool fitsPeriodPattern(const QString& fileName, const QString& pattern) {
  const qsizetype open = pattern.indexOf(u'<');
  const qsizetype close = pattern.indexOf(u'>', open);
  if (open < 0 || close < 0) return false;
  const QString prefix = pattern.left(open);
  const QString suffix = pattern.mid(close + 1);
  if (fileName.size() <= prefix.size() + suffix.size() || !fileName.startsWith(prefix, Qt::CaseInsensitive) ||
      !fileName.endsWith(suffix, Qt::CaseInsensitive))
    return false;
  const QString period = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
  const QString placeholder = pattern.mid(open + 1, close - open - 1);
  if (placeholder == u"period") return true;
  return period.size() == placeholder.size() &&
         std::all_of(period.cbegin(), period.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The layout the system keeps for the table entryName names: one of the
// data folder's own, or a period table by its folder and file pattern.
std::optional<TableLayout> layoutOfEntry(const QString& entryName) {
  const QString name = slashedEntry(entryName);
  const qsizetype slash = name.indexOf(u'/');
  if (slash < 0) return findTableLayout(name);
  const QString folder = name.left(slash);
  const QString fileName = name.mid(slash + 1);
  for (const TableLayout& layout : tableLayouts()) {
    if (!layout.isPeriodTable()) continue;
    const qsizetype split = layout.name.indexOf(u'/');
    if (layout.name.left(split).compare(folder, Qt::CaseInsensitive) == 0 &&
        fitsPeriodPattern(fileName, layout.name.mid(split + 1)))
      return layout;
  }
  return std::nullopt;
}

QString namedFields(const QStringList& fields) {
  QString text = fields.mid(0, kFieldsNamedAtMost).join(QStringLiteral(", "));
  if (fields.size() > kFieldsNamedAtMost) text += QStringLiteral(" 외 %1개").arg(fields.size() - kFieldsNamedAtMost);
  return text;
}

// Whether the program reads a field of type held where it keeps one of
// type wanted: the same type, or text and number for each other (tables of
// earlier versions keep some keys as numbers, callmark names such a call
// log itself). Widths are not compared: narrower fields are widened as the
// table opens.
bool readsAs(char held, char wanted) {
  const auto textOrNumber = [](char type) { return type == 'C' || type == 'N'; };
  return held == wanted || (textOrNumber(held) && textOrNumber(wanted));
}

// The fields of wanted that held lacks or holds as another type, for the
// user; empty when it has them all, each of a type the program reads. A
// field it lacks, no screen can read; one of another type (a key made a
// memo) fails every screen of the table.
QString layoutProblem(const dbf::header::Layout& held, const TableLayout& wanted) {
  QStringList missing;
  QStringList retyped;
  for (const dbf::FieldDef& field : wanted.fields) {
    const auto found = std::find_if(held.fields.cbegin(), held.fields.cend(), [&](const dbf::FieldDef& heldField) {
      return heldField.name.compare(field.name, Qt::CaseInsensitive) == 0;
    });
    if (found == held.fields.cend())
      missing.append(field.name);
    else if (!readsAs(found->type, field.type))
      retyped.append(QStringLiteral("%1(%2가 아니라 %3)")
                         .arg(field.name, QChar::fromLatin1(field.type), QChar::fromLatin1(found->type)));
  }
  QStringList problems;
  if (!missing.isEmpty()) problems.append(QStringLiteral("없는 필드 ") + namedFields(missing));
  if (!retyped.isEmpty()) problems.append(QStringLiteral("종류가 다른 필드 ") + namedFields(retyped));
  if (problems.isEmpty()) return {};
  return QStringLiteral("%1 표의 구성이 아닙니다: %2").arg(wanted.name, problems.join(QStringLiteral(", ")));
}

// The entry of taken that is entryName with another ending ("ILM.DBF",
// ".SMT": "ILM.SMT"), in its own letter case; empty when none is taken.
QString partnerOf(const QList<archive::ZipEntry>& taken, const QString& entryName, const char* ending) {
  const QString wanted = entryName.chopped(4) + QLatin1String(ending);
  for (const archive::ZipEntry& entry : taken)
    if (entry.name.compare(wanted, Qt::CaseInsensitive) == 0) return entry.name;
  return {};
}

// The reason the memo pointers of the table at path (layout) are refused:
// a row, deleted ones too, pointing at a memo memo does not hold (null:
// no memo file was taken with the table); empty when every one is blank or
// holds.
QString memoPointerProblem(QFile& file, const dbf::header::Layout& layout, const dbf::MemoFile* memo) {
  QList<int> memoFields;
  for (int i = 0; i < layout.fields.size(); ++i)
    if (layout.fields[i].type == 'M') memoFields.append(i);
  if (memoFields.isEmpty() || !file.seek(layout.headerLength)) return {};
  for (qint64 row = 1; row <= layout.recordCount; ++row) {
    const QByteArray bytes = file.read(layout.recordLength);
    for (const int i : memoFields) {
      const dbf::FieldDef& field = layout.fields[i];
      const std::optional<quint32> block =
          dbf::codec::readMemoBlock(QByteArrayView(bytes).sliced(layout.offsets[i], field.width));
      if (block == 0u) continue;
      if (!memo) return QStringLiteral("메모 파일 없이 메모를 가리킵니다 (%1행 %2 필드)").arg(row).arg(field.name);
      if (!block || !memo->holdsMemoAt(*block))
        return QStringLiteral("메모 파일에 없는 메모를 가리킵니다 (%1행 %2 필드)").arg(row).arg(field.name);
    }
  }
  return {};
}

// The memo file taken with the table entryName, opened from stagedFolder;
// empty when none was taken or it is no memo file (its own check says so).
std::optional<dbf::MemoFile> takenMemoOf(const QList<archive::ZipEntry>& taken, const QString& entryName,
                                         const QString& stagedFolder) {
  const QString memoEntry = partnerOf(taken, entryName, ".SMT");
  if (memoEntry.isEmpty()) return std::nullopt;
  try {
    return dbf::MemoFile::open(QDir(stagedFolder).filePath(slashedEntry(memoEntry)), dbf::DataFile::Access::ReadOnly,
                               QString());
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// The reason the table at path is refused, or empty when it passes.
QString tableProblem(const QString& path, const QString& entryName, const QList<archive::ZipEntry>& taken,
                     const QString& stagedFolder) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("읽을 수 없습니다");
  dbf::header::Layout layout;
  try {
    const QByteArray first = file.read(dbf::header::kHeaderSize);
    const int headerLength = dbf::header::announcedHeaderLength(first, entryName);
    const QByteArray header = first + file.read(headerLength - first.size());
    layout = dbf::header::parse(header, entryName);
  } catch (const Failure& failure) {
    return failure.text();
  }
  // Rows past the count (an append not yet counted) are no harm; rows the
  // count promises and the file lacks are.
  const qint64 rowBytes = qMax<qint64>(0, file.size() - layout.headerLength);
  const qint64 wholeRows = rowBytes / qMax(1, layout.recordLength);
  if (wholeRows < layout.recordCount)
    return QStringLiteral("머리부는 %1행이라 하나 파일에는 %2행만 온전히 들어 있습니다")
        .arg(layout.recordCount)
        .arg(wholeRows);
  if (const std::optional<TableLayout> wanted = layoutOfEntry(entryName))
    if (const QString problem = layoutProblem(layout, *wanted); !problem.isEmpty()) return problem;
  const std::optional<dbf::MemoFile> memo = takenMemoOf(taken, entryName, stagedFolder);
  return memoPointerProblem(file, layout, memo ? &*memo : nullptr);
}

QString memoProblem(const QString& path, const QString& entryName, const QList<archive::ZipEntry>& taken) {
  // Its pointers are in its table: without it, the memos would be read
  // under the rows of the table in the data folder.
  if (partnerOf(taken, entryName, ".DBF").isEmpty())
    return QStringLiteral("짝이 되는 자료 테이블 없이 메모 파일만 들어 있습니다");
  try {
    dbf::MemoFile::open(path, dbf::DataFile::Access::ReadOnly, QString());
  } catch (const Failure&) {
    // The engine's text names the staged path; the caller names the entry.
    return QStringLiteral("메모 파일의 머리부가 이 프로그램의 것이 아닙니다");
  }
  return {};
}

}  // namespace

TableFileRefusal firstFailingTableFile(const QList<archive::ZipEntry>& taken, const QString& stagedFolder) {
  for (const archive::ZipEntry& entry : taken) {
    const QString path = QDir(stagedFolder).filePath(slashedEntry(entry.name));
    QString problem;
    if (endsWith(entry.name, ".DBF"))
      problem = tableProblem(path, entry.name, taken, stagedFolder);
    else if (endsWith(entry.name, ".SMT"))
      problem = memoProblem(path, entry.name, taken);
    if (!problem.isEmpty()) return {entry.name, problem};
  }
  return {};
}
