#include "organiser/anniversaries/anniversary_recalculation.h"

#include "organiser/anniversaries/anniversary_dates.h"
#include "organiser/anniversaries/anniversary_filters.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QScopeGuard>

#include <exception>
#include <initializer_list>

namespace {

// The fields the row's own data gives, looked up once per walk.
struct RowFields {
  explicit RowFields(const dbf::Table& table)
      : key(index(table, u"SLMS01")),
        entered(index(table, u"SLMS02")),
        calendar(index(table, u"SLMS03")),
        repeat(index(table, u"SLMS05")) {}

  static int index(const dbf::Table& table, QStringView name) {
    const int at = table.fieldIndex(name);
    if (at < 0) throw Failure(Failure::Kind::NotFound, QStringLiteral("%1에 %2 필드가 없습니다").arg(table.tableName(), name));
    return at;
  }

  int key, entered, calendar, repeat;
};

bool isBlank(std::initializer_list<const QString*> texts) {
  for (const QString* text : texts)
    if (!text->trimmed().isEmpty()) return false;
  return true;
}

// The label kind of the row: the owner's mailing flag names no address of
// the row, only whether it wants mail ("0" not). The label goes to the
// address the owner has: the readers copy a seeker's or an offer's one
// address into the home fields, so a label there must not be sent to the
// empty work address.
QString labelKind(const aDMRecord& label) {
  const QString flag = label.DMFlag.trimmed();
  if (flag == u"0") return flag;
  const bool work = !isBlank({&label.Spare2, &label.Spare3, &label.Spare4});
  const bool home = !isBlank({&label.ZipCode, &label.Address1, &label.Address2});
  if (work && home) return flag == u"1" || flag == u"2" ? flag : QStringLiteral("3");
  return work ? QStringLiteral("1") : QStringLiteral("2");
}

}  // namespace

void writeAnniversaryLabel(dbf::Table& row, const aDMRecord& label) {
  const std::pair<const char16_t*, const QString*> fields[] = {
      {u"SLMS06", &label.Name},     {u"SLDM02", &label.Sex},      {u"SLDM08", &label.Phone},
      {u"SLDM09", &label.EmergencyPhone}, {u"SLDM11", &label.Mobile}, {u"SLDM12", &label.Spare1},
      {u"SLDM21", &label.Spare2},   {u"SLDM22", &label.Spare3},   {u"SLDM23", &label.Spare4},
      {u"SLDM24", &label.Spare5},   {u"SLDM25", &label.Spare6},   {u"SLDM26", &label.Spare7},
      {u"SLDM31", &label.ZipCode},  {u"SLDM32", &label.Address1}, {u"SLDM33", &label.Address2},
      {u"SLDM49", &label.SMSFlag},
  };
  for (const auto& [field, value] : fields) row.setText(QStringView(field), *value);
  row.setText(u"SLDM39", labelKind(label));
}

void recalculateAnniversaries(dbf::Table& anniversaries, const AnniversaryOwners& owners, int year,
                              const RecalculationProgress& progress) {
  const RowFields fields(anniversaries);
  const int order = anniversaries.order();
  anniversaries.setFilter(anniversaryBaseFilter());
  const qint64 total = anniversaries.visibleCount();
  anniversaries.setOrder(0);
  anniversaries.setFastMode(true);
  // Leaving the bulk mode commits the rows written, also after a failure.
  const auto finish = qScopeGuard([&anniversaries, order] {
    try {
      // A row a failure interrupted is dropped, not written half-done.
      if (std::uncaught_exceptions() > 0) anniversaries.cancel();
      anniversaries.unlockAll();
      anniversaries.setFastMode(false);
      anniversaries.setOrder(order);
      anniversaries.goBottom();
    } catch (const Failure&) {
      // A failure of the walk itself may be on its way out; it is the one
      // to report, and the next command meets this one again.
    }
  });

  aDMRecord label;
  qint64 done = 0;
  for (anniversaries.goTop(); !anniversaries.eof(); anniversaries.skip()) {
    if (progress) progress(++done, total);
    const QString key = anniversaries.text(fields.key);
    const QString entered = anniversaries.text(fields.entered);
    const QString code = key.mid(1, 10);
    const QString kind = key.left(1);
    const bool owned = owners.kinds.contains(kind) && owners.readLabel && owners.table;
    if (owned) owners.readLabel(*owners.table, code, label);
    const AnniversaryDates dates =
        anniversaryDatesIn(year, entered, anniversaries.text(fields.calendar), anniversaries.text(fields.repeat));

    anniversaries.lockRecord();
    anniversaries.setText(u"SLMS00", code);
    anniversaries.setText(u"SLDM05", dates.solar);
    anniversaries.setText(u"SLDM06", dates.lunar);
    anniversaries.setText(u"SLDM04", koreanAgeIn(year, entered));
    anniversaries.setText(u"SLDM13", kind);
    if (owned) writeAnniversaryLabel(anniversaries, label);
    anniversaries.unlockRecord();
  }
}
