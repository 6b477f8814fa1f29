#include "foundation/excel/sheet_import.h"

#include "foundation/excel/caption_columns.h"
#include "foundation/excel/import_batch.h"
#include "foundation/excel/import_door.h"
#include "foundation/excel/read_ahead.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/session_rights.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

using namespace Qt::StringLiterals;

// The sheet's caption row (0 for its first): the first of its first rows
// that is the caption row of an export the import knows, else its first.
int captionRowOf(const SheetImport& import, const QList<QStringList>& headRows) {
  const auto known = [&import](const QStringList& row) {
    const QStringList cells = importCells(row);
    return (import.ownCaptions && import.ownCaptions(cells)) ||
           (import.otherExportCaptions && import.otherExportCaptions(cells));
  };
  return qMax(0, firstCaptionRow(headRows, known));
}

// The sheet's first data row (0 for its first): the one after the caption
// row, unless the importer takes that for a row of data.
int dataRowAfter(const SheetImport& import, const QList<QStringList>& headRows, int captionRow) {
  const bool captions = !import.firstRowIsCaptions || import.firstRowIsCaptions(importCells(headRows.value(captionRow)));
  return captions ? captionRow + 1 : captionRow;
}

// A row's cells as the importer gets them: control characters blanked
// (blankControls), number cells as the sheet shows them but those of the
// telephone columns phones, which the door reads (DoorKind::Phone): the
// number typed into the cell, or, when the numbering cannot tell it, the
// cell left marked, for importRows to refuse by name (noValueRefusal).
QStringList handedCells(const QStringList& cells, const QList<int>& phones) {
  QStringList handed;
  handed.reserve(cells.size());
  for (qsizetype column = 0; column < cells.size(); ++column) {
    QString cell = cells[column];
    if (!phones.contains(int(column))) {
      cell = sheet::withoutNumberMark(cell);
    } else if (const DoorValue phone = throughDoor({DoorKind::Phone}, cell); phone.ok()) {
      cell = phone.value;
    }
    handed.append(blankControls(cell));
  }
  return handed;
}

// How a run reads the rows of its sheet: from firstRow (0 for the sheet's
// first) on, the data rows, phones its telephone columns.
struct RowReading {
  int firstRow = 0;
  QList<int> phones;

  QStringList handed(int row, const QStringList& cells) const {
    return handedCells(cells, row < firstRow ? QList<int>() : phones);
  }
};

// The batch error list of one run: rewritten at the start unless the
// importer keeps it, and added to as rows are refused.
class RefusalList {
 public:
  explicit RefusalList(bool importerKeepsIt) {
    QDir().mkpath(programFolder() + u"DOC"_s);
    m_file.setFileName(importErrorListPath());
    const QIODevice::OpenMode mode =
        importerKeepsIt ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!m_file.open(mode))
      throw Failure(Failure::Kind::IoError, u"오류목록 파일을 만들 수 없습니다: "_s + m_file.fileName());
  }
  void add(int sheetRow, const QString& reason) {
    // A reason quoting a cell holds only what the row's check let through; a
    // character the list cannot hold is marked, not lost with the line.
    const QString text = cp949::markUnencodable(u"[자료오류] 엑셀 %1행 - %2"_s.arg(sheetRow).arg(reason));
    const QByteArray line = cp949::encode(text) + "\r\n\r\n";
    if (m_file.write(line) != line.size() || !m_file.flush())
      throw Failure(Failure::Kind::IoError, u"오류목록 파일에 쓸 수 없습니다: "_s + m_file.fileName());
  }

 private:
  QFile m_file;
};

// The target in the engine's bulk mode for the length of a run: each row
// still reaches the file when written (another PC sees it, a killed process
// loses none), but is not forced to the disk one by one.
class BulkWrites {
 public:
  explicit BulkWrites(dbf::Table* table) : m_table(table && !table->fastMode() ? table : nullptr) {
    if (m_table) m_table->setFastMode(true);
  }
  ~BulkWrites() {
    try {
      if (m_table && m_table->isOpen()) m_table->setFastMode(false);
    } catch (const Failure&) {
      // Leaving the mode commits; the rows themselves are written already.
    }
  }
  BulkWrites(const BulkWrites&) = delete;
  BulkWrites& operator=(const BulkWrites&) = delete;

 private:
  dbf::Table* m_table;
};

ImportPointHook g_importPointHook = nullptr;

void passImportPoint(int sheetRow, const char* step) {
  if (g_importPointHook) g_importPointHook(u"import.%1.%2"_s.arg(sheetRow).arg(QLatin1String(step)));
}

// The sheet from the row after startAfter (a sheet row number) on, each
// row as the importer gets it (RowReading).
SheetRows cleanRows(const SheetRows& sheet, int startAfter, const RowReading& reading) {
  return [sheet, startAfter, reading](const sheet::RowVisitor& visit) {
    sheet([&](int row, const QStringList& cells) {
      if (row + 1 <= startAfter) return true;
      return visit(row, reading.handed(row, cells));
    });
  };
}

// Hands the rows an earlier part of the batch applied (sheet rows after
// the caption row to startAfter) to the importer again in kReplayMode.
void replayAppliedRows(const SheetImport& import, const SheetRows& sheet, const RowReading& reading, int startAfter) {
  sheet([&](int row, const QStringList& sheetCells) {
    if (row + 1 > startAfter) return false;
    if (row < reading.firstRow) return true;
    const QStringList cells = importCells(reading.handed(row, sheetCells));
    if (!noValueRefusal(cells).isEmpty()) return true;  // refused, never applied
    for (const QString& cell : cells)
      if (!import.readsAnyText && cp949::firstUnencodable(cell) >= 0) return true;  // refused, never applied
    if (import.importNumberedRow)
      import.importNumberedRow(row + 1, kReplayMode, cells);
    else
      import.importRow(kReplayMode, cells);
    return true;
  });
}

// The question before rows whose payments the books hold already.
QString appliedPaymentsQuestion(const QList<int>& rows) {
  constexpr int kNamed = 20;
  QStringList named;
  for (int row : rows.first(qMin<qsizetype>(rows.size(), kNamed))) named.append(QString::number(row));
  if (rows.size() > kNamed) named.append(u"…"_s);
  return u"엑셀 %1행(%2개)의 수납은 이미 반영된 수납과 같습니다.\r(납부자, 날짜, 금액이 같은 수납이 이력에 있습니다)\r\r"
         "그 행도 다시 반영하겠습니까 ?\r(아니오: 그 행은 건너뛰고 나머지만 반영합니다)"_s
      .arg(named.join(u", "_s))
      .arg(rows.size());
}

int refusedCount(const ImportCounts& counts) { return int(counts.refusedRows.size() + counts.invalidRows.size()); }

// At most this many lines of one kind in a question; the rest are counted.
constexpr qsizetype kQuestionLines = 20;

QString bulleted(const QStringList& lines) {
  QString text;
  for (const QString& line : lines.first(qMin(lines.size(), kQuestionLines))) text += u"\r - "_s + line;
  if (lines.size() > kQuestionLines) text += u"\r - 그 밖에 %1개"_s.arg(lines.size() - kQuestionLines);
  return text;
}

// The rows of a sheet that cannot be stored: how many, and one line per
// reason with its count.
QString refusedRowsText(const ImportCounts& counts) {
  return u"엑셀의 %1개 행은 저장할 수 없습니다."_s.arg(refusedCount(counts)) + refusalSummary(counts, kQuestionLines);
}

// What mode "init" tells when no row of the sheet could be stored.
QString nothingStorableMessage(const ImportCounts& counts) {
  return refusedRowsText(counts) + headingRowsLine(counts) + u"\r\r저장할 수 있는 행이 없어 기존 자료를 그대로 둡니다."_s;
}

// The question of mode "init" before the new table takes the old one's
// place: the rows it cannot store and why, the old rows it would delete for
// good and what each holds, the old rows it keeps and why. Without a record
// key (keyed false) an old row whose sheet row was refused cannot be told
// from one the sheet lacks, and the question says it may be either.
QString replaceQuestion(const ImportCounts& counts, const QStringList& carried, bool keyed) {
  QString question;
  if (counts.headingRows > 0) question += headingRowsLine(counts).mid(1) + u"\r\r"_s;
  if (refusedCount(counts) > 0) question += refusedRowsText(counts) + u"\r\r"_s;
  if (!counts.refusedLostRows.isEmpty())
    question += u"기존 자료 중 다음 %1건은 엑셀의 행이 값이 올바르지 않아 저장되지 않으므로 삭제됩니다."_s.arg(
                    counts.refusedLostRows.size()) +
                bulleted(counts.refusedLostRows) + u"\r\r"_s;
  if (!counts.lostRows.isEmpty())
    question += (keyed || refusedCount(counts) == 0
                     ? u"기존 자료 중 다음 %1건은 새로 저장할 엑셀 자료에 없어서 삭제됩니다."_s
                     : u"기존 자료 중 다음 %1건은 새로 저장할 엑셀 자료에 없거나 그 행의 값이 올바르지 않아 삭제됩니다."_s)
                        .arg(counts.lostRows.size()) +
                bulleted(counts.lostRows) + u"\r\r"_s;
  if (!carried.isEmpty())
    question += u"엑셀에 없는 다음 자료는 삭제하지 않고 그대로 둡니다."_s + bulleted(carried) + u"\r\r"_s;
  return question + (refusedCount(counts) == 0 ? u"기존 자료를 모두 삭제하고 엑셀 자료를 저장하겠습니까 ?"_s
                                                 : u"기존 자료를 모두 삭제하고 나머지 행만 저장하겠습니까 ?"_s) +
         u"\r(아니오: 기존 자료를 그대로 둡니다)"_s;
}

}  // namespace

void setImportPointHook(ImportPointHook hook) { g_importPointHook = hook; }

QString importScope(const dbf::Table* target, const QString& extra) {
  return ((target ? target->tableName() : QString()) + u' ' + extra).trimmed();
}

QString importErrorListPath() { return programFolder() + u"DOC/PNERR.TXT"_s; }

QString blankControls(const QString& cell) {
  QString clean = cell;
  for (QChar& c : clean) {
    if ((c.unicode() < 0x20 && c != u'\r' && c != u'\n') || c.unicode() == 0x7f) c = u' ';
    // The won sign CP949 cannot hold, as the full-width one it can.
    if (c == u'\u20a9') c = u'\uffe6';
  }
  return clean;
}

int firstDataRowOf(const SheetImport& import, const QList<QStringList>& headRows) {
  return dataRowAfter(import, headRows, captionRowOf(import, headRows));
}

SheetSummary summarizeSheet(const SheetRows& sheet) {
  SheetSummary summary;
  SheetDigest digest;
  sheet([&](int row, const QStringList& cells) {
    const QStringList shown = shownCells(cells);
    if (row < kCaptionSearchRows) summary.headRows.append(shown);
    digest.addRow(row, shown);
    summary.rows = row + 1;
    return true;
  });
  summary.digest = digest.result();
  return summary;
}

SheetImportResult runSheetImport(const QString& dataFolder, const SheetImport& import, const SheetRows& sheet,
                                 const QString& mode, const ImportDialogue& dialogue,
                                 const std::optional<SheetSummary>& given, const ImportProgress& progress,
                                 const std::function<void()>& emptied) {
  SheetImportResult result;
  const bool init = mode == u"init";
  if (init && (!import.initAllowed || !import.target || !xCanDelete())) {
    dialogue.tell(u"기존 자료를 모두 삭제하고 새로 저장할 권한이 없습니다."_s);
    return result;
  }
  const SheetSummary summary = given ? *given : summarizeSheet(sheet);
  // The caption row first: a sheet the importer refuses by it changes nothing.
  const int captionRow = captionRowOf(import, summary.headRows);
  RowReading reading;
  try {
    reading.firstRow = dataRowAfter(import, summary.headRows, captionRow);
  } catch (const Failure& refusal) {
    if (refusal.kind() != Failure::Kind::InvalidArgument) throw;
    dialogue.tell(captionRow == 0 ? refusal.text()
                                  : refusal.text() + u"\r(이 자료의 제목 줄: 엑셀 %1행)"_s.arg(captionRow + 1));
    return result;
  }
  const int firstRow = reading.firstRow;
  if (import.dataStartsAt) import.dataStartsAt(firstRow + 1);
  if (import.phoneColumns) reading.phones = import.phoneColumns();
  const ImportBatchKey key{import.name, importScope(import.target, import.scope), summary.digest};
  ImportBatchLog log(dataFolder);
  const std::optional<ImportBatchEntry> before = log.last(key);
  int startAfter = 0;
  if (before && before->runningElsewhere) {
    dialogue.tell(u"다른 곳에서 지금 이 엑셀 자료를 가져오고 있습니다.\r바뀐 자료는 없습니다."_s);
    return result;
  }
  // The whole sheet came before, and the user brings it again on purpose.
  const bool broughtAgain = before && before->finished;
  if (before) {
    const SkipMode skip = import.writeWhole      ? SkipMode::ReplacesWhole
                          : import.appliedBefore ? SkipMode::AppliesAgain
                                                 : SkipMode::Skips;
    if (!dialogue.ask(importBatchQuestion(*before, mode, skip))) {
      dialogue.tell(u"가져오지 않았습니다. 바뀐 자료는 없습니다."_s);
      return result;
    }
    // An interrupted "init" import was put back whole: it starts again.
    if (!before->finished && !init) {
      startAfter = before->lastRow;
      // The row it was writing is handed again unless the user says it got in.
      if (before->rowUncertain && !import.findsItsRows && !dialogue.ask(importUncertainRowQuestion(*before)))
        ++startAfter;
    }
  }
  if (!log.begin(key, before, xUserID(), startAfter)) {
    dialogue.tell(u"다른 곳에서 방금 같은 엑셀 자료를 가져왔습니다.\r바뀐 자료는 없습니다."_s);
    return result;
  }

  RefusalList refusals(import.listsRefusals);
  QSet<int> answered;  // rows the importer refused itself, listed as it answered
  // The rows refused before the importer saw them.
  const auto listRefusedBefore = [&](const ImportCounts& counts) {
    for (int row : counts.refusedRows) refusals.add(row, kUnstorableReason);
    for (const auto& [row, reason] : counts.invalidRows)
      if (!answered.contains(row)) refusals.add(row, reason);
  };
  int sheetRow = 0;
  QSet<int> notAgain;  // rows whose payments the books hold, not to be applied again
  QSet<int> askedAgain;  // rows the user was asked about and said to apply again
  int passedOver = 0;
  int appliedAgain = 0;
  const auto handOver = [&import](int row, const QString& rowMode, const QStringList& cells) {
    return import.importNumberedRow ? import.importNumberedRow(row, rowMode, cells) : import.importRow(rowMode, cells);
  };
  // The rows of mode "init" reach the books only all at once, at the end:
  // the batch holds none of them as applied before then.
  const ImportRowFunction importRow = [&](const QString& rowMode, const QStringList& cells) {
    if (!init) log.rowStarting(sheetRow);
    passImportPoint(sheetRow, "starting");
    QString answer;
    if (notAgain.contains(sheetRow)) {
      handOver(sheetRow, kReplayMode, cells);
      answer = u"D"_s;
      ++passedOver;
    } else {
      answer = handOver(sheetRow, rowMode, cells);
      if (askedAgain.contains(sheetRow) && !answer.startsWith(u'X') && answer != QLatin1StringView("E") &&
          answer != QLatin1StringView("D"))
        ++appliedAgain;
    }
    passImportPoint(sheetRow, "written");
    if (answer.startsWith(u'X')) answered.insert(sheetRow);
    if (answer.startsWith(u'X') && !import.listsRefusals) refusals.add(sheetRow, answer.mid(1));
    if (!init) log.rowDone(sheetRow);
    passImportPoint(sheetRow, "done");
    return answer;
  };
  const ImportProgress rowProgress = [&](int row) {
    sheetRow = row + 1;
    if (progress) progress(row);
  };
  // The sheet is read and cleaned on a thread of its own while the rows are written.
  const SheetRows rows = readAhead(cleanRows(sheet, startAfter, reading));
  const QString journal = importJournalPath(dataFolder, key);
  if (startAfter == 0) QFile::remove(journal);
  // Mode "init" starts from a new table: nothing stood there before.
  if (import.begin && !init) {
    import.begin(journal, startAfter > 0);
    if (startAfter > 0) replayAppliedRows(import, sheet, reading, startAfter);
  }
  if (import.appliedBefore && !init && !broughtAgain) {
    const QList<int> applied = import.appliedBefore(cleanRows(sheet, startAfter, reading), firstRow);
    if (!applied.isEmpty())
      (dialogue.ask(appliedPaymentsQuestion(applied)) ? askedAgain : notAgain) = QSet<int>(applied.cbegin(), applied.cend());
  }
  const BulkWrites bulk(import.target);
  try {
    if (init) {
      bool kept = false;
      QStringList carried;
      const auto carryOver = [&] {
        if (import.carryOver) carried = import.carryOver();
      };
      const auto keep = [&](const ImportCounts& rowCounts) {
        if (refusedCount(rowCounts) == 0 && rowCounts.lostRows.isEmpty() && carried.isEmpty()) return true;
        ImportCounts counts = rowCounts;
        counts.headingRows = captionRow;
        // A sheet none of whose rows could be stored never empties the table.
        if (counts.processed() == 0 && refusedCount(counts) > 0) {
          dialogue.tell(nothingStorableMessage(counts));
          return false;
        }
        return dialogue.ask(replaceQuestion(counts, carried, bool(import.recordKey)));
      };
      result.counts = importRowsReplacing(*import.target, rows, importRow,
                                          {.emptied = emptied,
                                           .progress = rowProgress,
                                           .firstRow = firstRow,
                                           .keep = keep,
                                           .replacing = import.replacing,
                                           .carryOver = carryOver,
                                           .finish = import.finish,
                                           .recordKey = import.recordKey},
                                          &kept);
      if (!kept) {
        log.cancel();
        QFile::remove(journal);
        listRefusedBefore(result.counts);
        return result;
      }
    } else {
      result.counts = importRows(rows, mode, importRow, rowProgress, firstRow, import.readsAnyText);
      // Rows passed over as the user answered were told "D"; the box counts them apart.
      result.counts.existing -= passedOver;
      result.counts.askedAndPassedOver = passedOver;
      result.counts.askedAndApplied = appliedAgain;
      if (import.finish) import.finish();
      if (import.writeWhole && refusedCount(result.counts) > 0) {
        log.cancel();
        QFile::remove(journal);
        listRefusedBefore(result.counts);
        dialogue.tell(refusedRowsText(result.counts) + u"\r\r아무것도 저장하지 않았습니다."_s);
        return result;
      }
      if (import.writeWhole) import.writeWhole([](qint64 written) { passImportPoint(int(written), "whole"); });
    }
  } catch (...) {
    if (init) {
      log.cancel();
      QFile::remove(journal);
    } else {
      log.release();
    }
    throw;
  }
  result.counts.headingRows = captionRow;
  for (int row : summary.hiddenRows)
    if (row > firstRow && row > startAfter) result.counts.hiddenRows.append(row);
  if (import.ignoredColumns) result.counts.ignoredColumns = import.ignoredColumns();
  listRefusedBefore(result.counts);
  for (int row : result.counts.emptyRows) refusals.add(row, u"열쇠 칸이 비어 있습니다"_s);
  log.finish();
  log.removeSpentJournals(dataFolder);
  result.ran = true;
  return result;
}
