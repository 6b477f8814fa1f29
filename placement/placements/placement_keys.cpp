/*
 * Builds the four search keys SLM55, SLM66, SLM67 and SLM68 of a placement from its field texts.
 * writePlacementKeys gathers the texts from the table's current row, placementKeys turns them into
 * keys without touching a table, and the results go back to the same row. Since the row is read
 * first, its fields must be set before the keys are written.
 */
#include "placement/placements/placement_keys.h"

#include "platform/dbf/table.h"
#include "placement/records/search_keys.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <QStringList>

namespace {

constexpr int kNameKeyWidth = 50;     // SLM55, SLM68
constexpr int kAddressKeyWidth = 80;  // SLM66

// The fields the keys are built from, with their widths in ILS.DBF.
struct KeyField {
  const char16_t* name;
  int width;
};
// writePlacementKeys reads just these fields, so a field newly used in a key must be added here,
// or its text counts as empty when a row is saved.
constexpr KeyField kKeyFields[] = {
    {u"ILS12", 20}, {u"ILS34", 14}, {u"ILS35", 14}, {u"ILS32", 40}, {u"ILS33", 40}, {u"ILSA1", 10},
    {u"ILSB1", 10}, {u"ILSC1", 10}, {u"ILSD1", 10}, {u"ILSE1", 10}, {u"ILSA2", 10}, {u"ILSB2", 10},
    {u"ILSC2", 10}, {u"ILSD2", 10}, {u"ILSE2", 10},
};

QString stored(const RecordFields& values, QStringView name) {
  for (const KeyField& field : kKeyFields)
    if (name == field.name) return xPadRight(values.value(name.toString()), field.width);
  return values.value(name.toString());
}

QStringList blockFields(char16_t kind) {
  QStringList names;
  for (const QChar block : QStringView(u"ABCDE")) names << QStringLiteral("ILS") + block + QChar(kind);
  return names;
}

}  // namespace

PlacementKeys placementKeys(const RecordFields& values) {
  PlacementKeys keys;
  QString names = stored(values, u"ILS12") + u',' + stored(values, u"ILS34") + u',' + stored(values, u"ILS35");
  // The padding goes with the other blanks while the two commas stay: Kim, 02-123 and an empty
  // ILS35 end up as KIM,02123, in the key. Cutting afterwards spends the 50 bytes on text that
  // counts.
  names.remove(u' ').remove(u'-');
  keys.slm55 = cp949::cutToWidth(toUpperAscii(names), kNameKeyWidth);
  keys.slm66 = cp949::cutToWidth(toUpperAscii(stored(values, u"ILS32") + stored(values, u"ILS33")), kAddressKeyWidth);

  QStringList codes;
  for (const QString& field : blockFields(u'2')) codes << stored(values, field);
  keys.slm67 = placementSeekerCodes(codes);

  const QStringList nameFields = blockFields(u'1');
  QString candidates = stored(values, nameFields.first()).trimmed();
  for (qsizetype block = 1; block < nameFields.size(); ++block)
    if (const QString name = stored(values, nameFields[block]).trimmed(); !name.isEmpty())
      candidates += u',' + name;
  keys.slm68 = cp949::cutToWidth(candidates, kNameKeyWidth);
  return keys;
}

void writePlacementKeys(dbf::Table& placements) {
  RecordFields values;
  for (const KeyField& field : kKeyFields) {
    const QString name = QString::fromUtf16(field.name);
    values.insert(name, placements.text(name));
  }
  const PlacementKeys keys = placementKeys(values);
  placements.setText(u"SLM55", keys.slm55);
  placements.setText(u"SLM66", keys.slm66);
  placements.setText(u"SLM67", keys.slm67);
  placements.setText(u"SLM68", keys.slm68);
}
