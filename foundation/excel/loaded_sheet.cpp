#include "foundation/excel/loaded_sheet.h"

#include "foundation/excel/caption_columns.h"
#include "foundation/excel/import_batch.h"
#include "foundation/excel/sheet_spool.h"
#include "platform/failure.h"
#include "platform/sheet/sheet_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

using namespace Qt::StringLiterals;

// The sheet of the workbook at path to load (0: the first): see the
// constructor.
int sheetToLoad(const QString& path, const std::function<bool(const QStringList& row)>& ownCaptions) {
  if (!ownCaptions) return 0;
  const QList<sheet::SheetHead> heads = sheet::sheetHeads(path, kCaptionSearchRows);
  QList<int> own;
  QStringList names;
  for (qsizetype i = 0; i < heads.size(); ++i)
    if (firstCaptionRow(heads[i].rows, ownCaptions) >= 0) {
      own.append(int(i));
      names.append(u'\'' + heads[i].name + u'\'');
    }
  // Rows of a second sheet left unread would count, in mode "init", as
  // rows the sheet lacks.
  if (own.size() > 1)
    throw Failure(Failure::Kind::InvalidArgument,
                  u"엑셀 파일에 이 자료의 제목 줄로 시작하는 시트가 %1개(%2) 있어서 가져올 수 없습니다. "
                  "자료를 시트 하나에 모아 다시 저장하십시오: %3"_s
                      .arg(own.size())
                      .arg(names.join(u", "_s), QFileInfo(path).fileName()));
  return own.value(0, 0);
}

}  // namespace

LoadedSheet::LoadedSheet(const QString& path, int shownRows,
                         const std::function<bool(const QStringList& row)>& ownCaptions)
    : m_spool(std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/placeon_sheet_XXXXXX"_s)) {
  // Named now (not when first read back): every reading opens it by name.
  if (!m_spool->open() || m_spool->fileName().isEmpty()) throwSheetSpoolFailure(m_spool->fileTemplate());
  SheetSpoolWriter spool(*m_spool);
  SheetDigest digest;
  sheet::forEachMarkedRow(
      path,
      [&](int row, const QStringList& cells, bool hidden) {
        // The spool keeps the numbers marked, for the run to read phone
        // numbers by; the rest is the sheet as it shows.
        const QStringList shown = shownCells(cells);
        if (row < kCaptionSearchRows) m_summary.headRows.append(shown);
        if (row < shownRows) m_shown.append(shown);
        digest.addRow(row, shown);
        if (hidden && holdsSomething(cells)) m_summary.hiddenRows.append(row + 1);
        m_summary.rows = row + 1;
        spool.add(row, cells);
        return true;
      },
      sheet::kDefaultRowLimit, sheet::RowsBeyond::Refuse, sheetToLoad(path, ownCaptions), sheet::NumberCells::Marked);
  spool.finish();
  m_summary.digest = digest.result();
}

LoadedSheet::~LoadedSheet() = default;

SheetRows LoadedSheet::rows() const {
  return [path = m_spool->fileName()](const sheet::RowVisitor& visit) {
    SheetSpoolReader spool(path);
    int row = 0;
    QStringList cells;
    while (spool.next(row, cells))
      if (!visit(row, cells)) return;
  };
}
