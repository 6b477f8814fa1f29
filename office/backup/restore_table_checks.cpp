#include "office/backup/restore_table_checks.h"

#include "foundation/tables/table_layouts.h"
#include "platform/dbf/data_file.h"
#include "platform/dbf/dbf_header.h"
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

// The fields of wanted that held lacks, for the user; empty when it has
// them all. Types and widths are not compared: tables of earlier versions
// keep some keys as numbers (callmark names such a call log itself) and
// some fields narrower, and the program reads them; a field it lacks, no
// screen can.
QString layoutProblem(const dbf::header::Layout& held, const TableLayout& wanted) {
  QStringList missing;
  for (const dbf::FieldDef& field : wanted.fields) {
    const bool found = std::any_of(held.fields.cbegin(), held.fields.cend(), [&](const dbf::FieldDef& heldField) {
      return heldField.name.compare(field.name, Qt::CaseInsensitive) == 0;
    });
    if (!found) missing.append(field.name);
  }
  if (missing.isEmpty()) return {};
  return QStringLiteral("%1 표의 구성이 아닙니다: 없는 필드 %2").arg(wanted.name, namedFields(missing));
}

// The reason the table at path is refused, or empty when it passes.
QString tableProblem(const QString& path, const QString& entryName) {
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
  if (const std::optional<TableLayout> wanted = layoutOfEntry(entryName)) return layoutProblem(layout, *wanted);
  return {};
}

QString memoProblem(const QString& path) {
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
      problem = tableProblem(path, entry.name);
    else if (endsWith(entry.name, ".SMT"))
      problem = memoProblem(path);
    if (!problem.isEmpty()) return {entry.name, problem};
  }
  return {};
}
