#pragma once

#include "foundation/tables/table_openers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The memo search: every record of a ledger whose memo file
// ({data}/MEMO/{prefix}-{number}.TXT) holds all of a list of words. Plain
// logic, no windows; the search window (memo_scan_screen.h) shows the hits.

// The words of the search text: the trimmed text cut at every ",", in
// order, at most 100; a word is not trimmed further, an empty word between
// two commas stays (it is found in no memo, so nothing is listed), an empty
// last piece is dropped.
QStringList memoSearchWords(const QString& text);

// Which ledger to scan: its table opener, the memo prefix (also the table's
// name: {prefix}.DBF) and seven fields: key, name, extra information,
// phone, mobile, address 1, address 2. The key field names the tag that
// finds a record.
struct MemoLedger {
  TableOpener open = nullptr;
  QString prefix;
  QStringList fields;
};

struct MemoHit {
  QStringList lines;  // the memo's lines that are not blank; {"메모파일오류"} when it could not be read
  bool unreadable = false;
  QString key;        // trimmed
  QString name, info, phone, mobile, address1, address2;  // trimmed
  qint64 recNo = 0;
};

// The most hits one search lists.
constexpr int kMaxMemoHits = 50'000;

// Scans the memo files of ledger in dataFolder in name order and returns
// the hits: files whose lines (blank lines left out) hold every word,
// letter case aside, and whose number is a live record of the table. A
// file that cannot be read is a hit with "메모파일오류"; a number no live
// record holds is passed over. stepAndStopped is called before each file
// with its position (1-based) and the number of files; it returns true to
// stop. The table is opened once, with the normal commit level, and closed
// before the call returns. Failure when the table cannot be opened.
QList<MemoHit> scanMemos(const QString& dataFolder, const MemoLedger& ledger, const QStringList& words,
                         const std::function<bool(int at, int files)>& stepAndStopped = {});
