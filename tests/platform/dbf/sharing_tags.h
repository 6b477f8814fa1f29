#pragma once

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/platform/dbf/sharing_rows.h"
#include "platform/text/cp949.h"

#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <functional>
#include <string>

// Tags over the rows the sharing tests write (sharing_rows.h), and the
// check that every tag holds what the table's rows give it: what the tests
// of processes killed while writing ask of every reader.
namespace sharing {

// An ascending tag of text, one of two fields, a descending numeric one, a
// unique one and one with a condition.
inline QList<dbf::TagDef> tags() {
  return {{QStringLiteral("NOTE"), QStringLiteral("NOTE"), {}, false, false},
          {QStringLiteral("WSEQ"), QStringLiteral("STR(WORKER,3)+STR(SEQ,6)"), {}, false, false},
          {QStringLiteral("SEQDESC"), QStringLiteral("SEQ"), {}, true, false},
          {QStringLiteral("UNOTE"), QStringLiteral("NOTE"), {}, false, true},
          {QStringLiteral("LATER"), QStringLiteral("NOTE"), QStringLiteral("SEQ > 100"), false, false}};
}

// A row as the tags see it.
struct TagRow {
  qint64 recNo = 0;
  int worker = 0;
  int seq = 0;
  QByteArray note;  // CP949, blank-padded to the field's width
};

// The key text a seek gives for a row in the tag of place i in tags(), and
// the key's bytes as the tag orders them.
inline QString seekText(int tag, const TagRow& row) {
  switch (tag) {
    case 1: return QStringLiteral("%1%2").arg(row.worker, 3).arg(row.seq, 6);
    case 2: return QString::number(row.seq);
    default: return cp949::decode(row.note);
  }
}

// The rows of tag i in the order it must walk them.
inline QList<TagRow> tagWalk(int tag, QList<TagRow> rows) {
  if (tag == 4) rows.removeIf([](const TagRow& row) { return row.seq <= 100; });
  const auto key = [tag](const TagRow& row) { return tag == 1 ? seekText(1, row).toLatin1() : row.note; };
  std::stable_sort(rows.begin(), rows.end(), [&](const TagRow& a, const TagRow& b) {
    if (tag == 2) return a.seq > b.seq;  // descending; rows of one key by number
    return key(a) < key(b);
  });
  if (tag == 3) {
    rows.erase(std::unique(rows.begin(), rows.end(), [](const TagRow& a, const TagRow& b) { return a.note == b.note; }),
               rows.end());
  }
  return rows;
}

// Every row of the open table, in natural order.
inline QList<TagRow> tableRows(dbf::Table& table) {
  QList<TagRow> rows;
  table.setOrder(0);
  for (table.goTop(); !table.eof(); table.skip()) {
    rows.append({table.recNo(), int(table.number(u"WORKER")), int(table.number(u"SEQ")),
                 cp949::encode(table.text(u"NOTE"))});
  }
  return rows;
}

// Walks every tag of the open table and seeks every row's key in it: empty
// when every tag holds exactly the rows of the table it takes, in its
// order, and every seek lands on the first row of its key; else the first
// fault found, or the engine's failure.
inline std::string checkTags(dbf::Table& table) {
  try {
    // A walk in a tag first: rows whose appenders died are taken in then.
    table.setOrder(1);
    table.goTop();
    const QList<TagRow> rows = tableRows(table);
    const QList<dbf::TagDef> defs = tags();
    for (int tag = 0; tag < defs.size(); ++tag) {
      const std::string where = "tag " + defs[tag].name.toStdString() + ": ";
      const QList<TagRow> walk = tagWalk(tag, rows);
      table.setOrder(tag + 1);
      qsizetype i = 0;
      for (table.goTop(); !table.eof(); table.skip(), ++i) {
        if (i >= walk.size()) return where + "walks past the table's rows";
        if (table.recNo() != walk[i].recNo)
          return where + "row " + std::to_string(i + 1) + " of the walk is record " + std::to_string(table.recNo()) +
                 ", the table gives record " + std::to_string(walk[i].recNo);
      }
      if (i != walk.size())
        return where + "walks " + std::to_string(i) + " rows, the table gives " + std::to_string(walk.size());
      for (qsizetype at = 0; at < walk.size(); ++at) {
        // Rows of one key: the seek lands on the first.
        if (at > 0 && seekText(tag, walk[at]) == seekText(tag, walk[at - 1])) continue;
        if (!table.seek(seekText(tag, walk[at])) || table.recNo() != walk[at].recNo)
          return where + "the key of record " + std::to_string(walk[at].recNo) + " is not found";
      }
    }
    return {};
  } catch (const Failure& failure) {
    return "the engine fails: " + failure.text().toStdString();
  }
}

// Walks tags chosen at random, each whole, for about ms milliseconds, and
// seeks some of the rows each walk meets, as it meets them, by worker and
// number in a second cursor (rows are only ever appended, so each must be
// found where it was met): empty when every walk goes in order and ends and
// every seek lands, else the first fault found. The seeks run while writers
// write: most of them glance.
inline std::string watchTags(dbf::Table& table, int ms, int* walks) {
  QElapsedTimer timer;
  timer.start();
  QRandomGenerator random(quint32(QRandomGenerator::system()->generate()));
  *walks = 0;
  try {
    dbf::Table seeker;
    seeker.setFolder(table.folder());
    seeker.setTableName(table.tableName());
    seeker.open();
    seeker.setOrder(2);  // WSEQ: one row to a key
    while (timer.elapsed() < ms) {
      table.setOrder(1 + random.bounded(int(tags().size())));
      qint64 rows = 0;
      for (table.goTop(); !table.eof(); table.skip()) {
        // Rows appended meanwhile may be met too.
        if (++rows > table.recordCount() + 1) return "a walk of tag " + table.orderTagName().toStdString() + " does not end";
        // Blank rows (an appender killed before it wrote one) share a key.
        const TagRow met{table.recNo(), int(table.number(u"WORKER")), int(table.number(u"SEQ")), {}};
        if (met.worker == 0 || random.bounded(8) != 0) continue;
        if (!seeker.seek(seekText(1, met)) || seeker.recNo() != met.recNo)
          return "the seek of record " + std::to_string(met.recNo) + " lands on record " + std::to_string(seeker.recNo());
      }
      ++*walks;
    }
    return {};
  } catch (const Failure& failure) {
    return "the engine fails: " + failure.text().toStdString();
  }
}

}  // namespace sharing
