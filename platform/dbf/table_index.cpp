// The table's compound index file: found and checked at open, rebuilt when
// it cannot be trusted, grown by new tags; and the choice of order.

#include "platform/dbf/table_state.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/index_build.h"
#include "platform/fs/path_case.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace dbf {
namespace {

// The memory building tags sorts in, however large the table: what does
// not fit goes to a spill file beside the index.
constexpr qint64 kBuildBudget = qint64(2) << 20;

}  // namespace

void Table::State::buildTags(nsx::IndexFile& target, const std::vector<nsx::IndexTag>& added,
                             std::vector<nsx::TagRecord>& records) const {
  const nsx::RowSource rows{countFromFile(), layout.recordLength,
                            [&](qint64 first, qint64 count, char* into) { readRowsInto(first, count, into); }};
  const int first = int(target.tags().size());
  nsx::buildTags(target, added, records, first, rows, kBuildBudget, nsx::buildThreads());
  for (const nsx::TagRecord& record : records) target.addTag(record);
}

nsx::TableRows Table::State::indexedRows() {
  return {&file, layout.headerLength, layout.recordLength, [this] { return countFromFile(); }};
}

void Table::State::openIndex(const QString& tablePath) {
  indexPath = siblingPath(tablePath, u".NSX");
  if (!QFileInfo::exists(indexPath)) return;
  std::optional<nsx::IndexFile> readable;
  try {
    readable.emplace(nsx::IndexFile::open(
        indexPath, file.isReadOnly() ? DataFile::Access::ReadOnly : DataFile::Access::ReadWrite, indexedRows()));
  } catch (const Failure& failure) {
    // An index whose tags cannot even be read cannot be rebuilt from
    // itself. Held alone, the table opens without it, so that whoever knows
    // the tags can delete the file and build them anew; shared, the failure
    // stands.
    if (!exclusive || failure.kind() != Failure::Kind::Corruption) throw;
    recoveryNote += (recoveryNote.isEmpty() ? QString() : QStringLiteral(" ")) + failure.text();
    return;
  }
  nsx::IndexFile& opened = *readable;
  opened.setPrivate(exclusive);
  opened.setDurable(commitLevel == CommitLevel::Full);
  std::vector<nsx::IndexTag> compiled;
  try {
    for (qsizetype i = 0; i < opened.tags().size(); ++i) compiled.emplace_back(opened.tags()[i], layout.fields, int(i));
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::InvalidArgument) throw;
    opened.corrupt(QStringLiteral("태그의 식이 표의 필드와 맞지 않습니다"));
  }

  QString problem = opened.problem();
  for (size_t i = 0; i < compiled.size() && problem.isEmpty(); ++i)
    if (!compiled[i].matches(opened.tags()[qsizetype(i)])) problem = QStringLiteral("키의 폭이 바뀌었습니다");
  const QString outOfStepWithTable = QStringLiteral("표의 행 수와 맞지 않습니다");
  if (!exclusive) {
    // The header is read again under the lock: a writer may have been at
    // work when it was read first.
    const nsx::IndexFile::Reading reading(opened);
    if (outOfStep(opened, countFromFile())) opened.corrupt(outOfStepWithTable);
    if (!problem.isEmpty()) opened.corrupt(problem);
  } else {
    if (problem.isEmpty() && outOfStep(opened, countFromFile())) problem = outOfStepWithTable;
    // Held alone, the index is read through once: a damaged page, or a tag
    // without a condition that lacks a row it has taken in, is found now,
    // while it can still be rebuilt.
    try {
      const qint64 taken = opened.recordCount();
      const qint64 held = taken - opened.pending().size();
      for (size_t i = 0; i < compiled.size() && problem.isEmpty(); ++i) {
        const nsx::Tree all = compiled[i].allTree(opened);
        nsx::verifyTree(all, taken);
        if (compiled[i].def().unique) nsx::verifyTree(compiled[i].walkTree(opened), taken);
        if (compiled[i].def().condition.isEmpty() && nsx::treeTotals(all).count != held)
          problem = QStringLiteral("태그 %1에 빠진 행이 있습니다").arg(compiled[i].def().name);
      }
    } catch (const Failure& failure) {
      if (failure.kind() != Failure::Kind::Corruption) throw;
      problem = failure.text();
    }
    if (!problem.isEmpty()) {
      QList<TagDef> defs;
      for (const nsx::TagRecord& record : opened.tags()) defs.append(record.def);
      opened.discard();
      rebuildIndex(defs);
      return;
    }
  }
  index = std::move(*readable);
  tags = std::move(compiled);
  if (exclusive && (index->recordCount() < countFromFile() || !index->pending().isEmpty())) {
    // Rows a writer that died left out: held alone, taken in now.
    const auto endWrite = qScopeGuard([&] { tagWrite.reset(); });
    if (beginTagWrite()) endTagWrite({});
  }
}

void Table::State::closeIndex() {
  tagWrite.reset();
  unindexedRow = 0;
  index.reset();
  tags.clear();
  order = 0;
  orderKnown = false;
  found = false;
  selection = {};
}

void Table::State::rebuildIndex(const QList<TagDef>& defs) {
  const QString temporary = temporaryNameFor(indexPath);
  nsx::IndexFile fresh = nsx::IndexFile::create(temporary, countFromFile());
  auto discard = qScopeGuard([&] {
    fresh.close();
    QFile::remove(temporary);
  });
  fresh.setPrivate(true);
  std::vector<nsx::TagRecord> records;
  std::vector<nsx::IndexTag> compiled;
  for (const TagDef& def : defs) {
    records.push_back(nsx::IndexTag::define(def, layout.fields));
    compiled.emplace_back(records.back(), layout.fields, int(compiled.size()));
  }
  buildTags(fresh, compiled, records);
  fresh.syncData();
  const int keptOrder = order;
  if (index) index->discard();  // replaced: its journal need not be emptied
  closeIndex();
  fresh.renameTo(indexPath);
  discard.dismiss();
  syncFolder(QFileInfo(indexPath).path());
  index = std::move(fresh);
  index->setTable(indexedRows());
  index->setDurable(commitLevel == CommitLevel::Full);
  tags = std::move(compiled);
  order = keptOrder <= int(tags.size()) ? keptOrder : 0;
}

void Table::State::createTags(const QList<TagDef>& defs) {
  requireExclusive(QStringLiteral("색인 태그를 만들"));
  flush();
  std::vector<nsx::TagRecord> records;
  QList<TagDef> all = tagDefs();
  for (const TagDef& def : defs) {
    records.push_back(nsx::IndexTag::define(def, layout.fields));
    for (const TagDef& other : all)
      if (fs::sameNameIgnoringCase(other.name, def.name))
        fail(Failure::Kind::InvalidArgument, QStringLiteral("%1 표에 태그 %2이(가) 이미 있습니다.").arg(name, def.name));
    all.append(def);
  }
  if (!index) {
    // Held alone: a file left there is one this table could not read, and
    // gives way to the new index.
    QFile::remove(indexPath);
    index = nsx::IndexFile::create(indexPath, countFromFile());
    index->setPrivate(true);
    index->setTable(indexedRows());
    index->setDurable(commitLevel == CommitLevel::Full);
  } else if (index->recordCount() < countFromFile() || !index->pending().isEmpty()) {
    // The tags there take in every row first, as the new ones will hold.
    const auto endWrite = qScopeGuard([&] { tagWrite.reset(); });
    if (beginTagWrite()) endTagWrite({});
  }
  index->checkRoomFor(defs);
  std::vector<nsx::IndexTag> added;
  for (const nsx::TagRecord& record : records) added.emplace_back(record, layout.fields, int(tags.size() + added.size()));
  buildTags(*index, added, records);
  for (nsx::IndexTag& tag : added) tags.push_back(std::move(tag));
}

QList<TagDef> Table::State::tagDefs() const {
  QList<TagDef> defs;
  for (const nsx::IndexTag& tag : tags) defs.append(tag.def());
  return defs;
}

void Table::createTag(const TagDef& tag) { d->createTags({tag}); }

void Table::createTags(const QList<TagDef>& tags) { d->createTags(tags); }

QList<TagDef> Table::tags() const { return d->tagDefs(); }

int Table::orderOf(QStringView tagName) const {
  for (size_t i = 0; i < d->tags.size(); ++i)
    if (fs::sameNameIgnoringCase(d->tags[i].def().name, tagName)) return int(i) + 1;
  return 0;
}

void Table::setOrder(int order) {
  d->requireOpen();
  if (order < 0 || order > int(d->tags.size()))
    d->fail(Failure::Kind::NotFound,
            QStringLiteral("%1 표에 %2번 순서가 없습니다 (태그 %3개).").arg(d->name).arg(order).arg(d->tags.size()));
  d->order = order;
  d->orderKnown = false;
}

int Table::order() const { return d->order; }

QString Table::orderTagName() const { return d->order > 0 ? d->orderTag().def().name : QString(); }

bool Table::seek(QStringView key) {
  d->requireOpen();
  if (d->order == 0)
    d->fail(Failure::Kind::NotFound,
            QStringLiteral("%1 표가 자연 순서라서 키를 찾을 수 없습니다: 태그 순서를 먼저 고르십시오.").arg(d->name));
  d->beginMove();
  d->found = d->glancingIndex([&] { return d->orderSeek(key); });
  d->endMove();
  return d->found;
}

bool Table::found() const { return d->found; }

}  // namespace dbf
