#pragma once

#include "platform/dbf/tag.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The indexed table the index fuzz target reads, and the damaged index
// files it starts from.
namespace fuzz {

// A sound table (.DBF) with Hangul and ASCII keys and some deleted rows,
// and its compound index (.NSX) holding tags, as the engine writes them:
// the index as the last writer, a shared one, leaves it open.
struct IndexedTable {
  QByteArray table;
  QByteArray index;
};

// The tags of the sample: ascending, descending, unique and conditional,
// keys of one field and of two.
QList<dbf::TagDef> sampleTags();

// Makes the sample in workFolder (files named name + ".DBF" and ".NSX",
// which stay there) and returns its files. The same call always gives the
// same table. Throws Failure when the engine cannot write it.
IndexedTable indexedTable(const QString& workFolder, const QString& name);

// Index files for the sample table (built in workFolder): the sound one as
// a shared writer leaves it (its journal holding the last rows' updates)
// and as it is at rest, an index of another table, one older than the
// table, and damaged copies: cut short, each byte of the header's numbers,
// roots and tag definitions spoilt in turn, the journal's records spoilt
// here and there, the last record's write to the table moved over the
// table's header and past its rows, page headers spoilt, pages copied over
// others, and random changes from a fixed seed. The same call always gives
// the same inputs.
QList<QByteArray> damagedIndexes(const QString& workFolder);

// index with each record of its journal (where its header places them)
// given the checksum that matches it, up to the first place that holds
// none: what a damaged record says is then read, not refused for its
// checksum.
QByteArray withRecordsSealed(QByteArray index);

}  // namespace fuzz
