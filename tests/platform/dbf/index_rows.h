#pragma once

#include "platform/dbf/table.h"
#include "platform/dbf/tag.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <utility>

// The indexed table the index tests and their worker processes write, and
// the random writes they apply to it. Field values come from small sets, so
// keys repeat, are prefixes of one another, and mix ASCII with Hangul whose
// CP949 byte order differs from its Unicode order ("갂" and "똠" sort before
// "가"). The key fields are wide, so that a few hundred rows fill many pages
// of every tag and its tree grows internal pages.
namespace indexrows {

constexpr int kNameWidth = 120;

inline QList<dbf::FieldDef> fields() {
  return {{QStringLiteral("CODE"), 'C', 60, 0},
          {QStringLiteral("NAME"), 'C', kNameWidth, 0},
          {QStringLiteral("GRP"), 'C', 50, 0},
          {QStringLiteral("FLAG"), 'C', 1, 0}};
}

// An ascending, a descending, a unique, a unique descending and a
// conditional tag; keys of one field and of two joined with +.
inline QList<dbf::TagDef> tags() {
  return {
      {QStringLiteral("CODE"), QStringLiteral("CODE"), {}, false, false},
      {QStringLiteral("NameGrp"), QStringLiteral("NAME+GRP"), {}, true, false},
      {QStringLiteral("UNAME"), QStringLiteral("name"), {}, false, true},
      {QStringLiteral("UGRPDESC"), QStringLiteral("GRP"), {}, true, true},
      {QStringLiteral("LIVEYES"), QStringLiteral("GRP+NAME"), QStringLiteral("FLAG = \"Y\" .AND. .NOT. DELETED()"),
       false, false},
  };
}

inline const QStringList& names() {
  static const QStringList list = {
      QString(),           QStringLiteral("가"),  QStringLiteral("가나"), QStringLiteral("가나다"),
      QStringLiteral("가나다라"), QStringLiteral("각"),  QStringLiteral("갂"),  QStringLiteral("똠"),
      QStringLiteral("나"),  QStringLiteral("힣"),  QStringLiteral("韓"),  QStringLiteral("A"),
      QStringLiteral("AB"),  QStringLiteral("ABC"), QStringLiteral("abc"),
      // Names that fill the field.
      QStringLiteral("가").repeated(kNameWidth / 2), QStringLiteral("가").repeated(kNameWidth / 2 - 1) + QStringLiteral("AB")};
  return list;
}

inline const QStringList& groups() {
  static const QStringList list = {QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("B"),
                                   QStringLiteral("가")};
  return list;
}

inline const QStringList& flags() {
  static const QStringList list = {QStringLiteral("Y"), QStringLiteral("N"), QString()};
  return list;
}

// A value from the field's set; field is an index in fields().
inline QString randomValue(QRandomGenerator& random, int field) {
  const auto pick = [&](const QStringList& list) { return list[random.bounded(int(list.size()))]; };
  switch (field) {
    case 0: return QString::number(random.bounded(400)).rightJustified(60);  // codes repeat
    case 1: return pick(names());
    case 2: return pick(groups());
    default: return pick(flags());
  }
}

// One write to the table.
struct Step {
  enum class Kind { Append, Change, Delete, Recall, Pack };
  Kind kind = Kind::Append;
  qint64 recNo = 0;                           // Change, Delete, Recall
  QList<std::pair<QString, QString>> values;  // field and text: Append, Change
};

// A write chosen at random for a table of recordCount rows, which grows to
// about maxRows. Pack only when packs is set.
inline Step randomStep(QRandomGenerator& random, qint64 recordCount, qint64 maxRows, bool packs) {
  Step step;
  const int roll = random.bounded(1000);
  const QList<dbf::FieldDef> all = fields();
  if (recordCount == 0 || (recordCount < maxRows && roll < 300)) {
    for (int field = 0; field < all.size(); ++field) step.values.append({all[field].name, randomValue(random, field)});
    return step;
  }
  if (packs && roll >= 990) {
    step.kind = Step::Kind::Pack;
    return step;
  }
  step.recNo = 1 + random.bounded(recordCount);
  if (roll < 650) {
    // One or two fields, so that a key of two fields changes in one part or
    // in both.
    step.kind = Step::Kind::Change;
    for (int n = 1 + random.bounded(2); n > 0; --n) {
      const int field = random.bounded(int(all.size()));
      step.values.append({all[field].name, randomValue(random, field)});
    }
  } else {
    step.kind = roll < 830 ? Step::Kind::Delete : Step::Kind::Recall;
  }
  return step;
}

// Applies a step other than Pack as the system writes: the row locked, the
// fields set, the row committed, the lock released.
inline void apply(dbf::Table& table, const Step& step) {
  if (step.kind == Step::Kind::Append) {
    table.append();
  } else {
    table.go(step.recNo);
    table.lockRecord();
  }
  for (const auto& [field, value] : step.values) table.setText(field, value);
  if (step.kind == Step::Kind::Delete) table.deleteRecord();
  if (step.kind == Step::Kind::Recall) table.recall();
  table.commit();
  table.unlockRecord();
}

}  // namespace indexrows
