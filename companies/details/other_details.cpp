/*
 * Maps item numbers to field names, setting keys and labels, and moves the item names and a
 * company's values between storage and plain string lists. In those lists position 0 stands for
 * item 2, so readers and writers must keep item order. Names live in an INI file in the shared
 * settings folder, values in a table row found by the owner's key. The table functions work on a
 * table the caller has opened and leave it open.
 */
#include "companies/details/other_details.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "platform/text/cp949.h"

#include <QDir>

namespace {

const QString kSettingsFile = QStringLiteral("SLCOM.INI");
const QString kOtherDetailsSection = QStringLiteral("FORM");

QString twoDigits(int item) { return QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0')); }

QString nameKey(int item) { return QStringLiteral("FLD") + twoDigits(item); }

}  // namespace

QString detailField(int item) { return QStringLiteral("SLCOM") + twoDigits(item); }

QString pickListField(int item) {
  // The empty string doubles as the test for "no pick list": detailLabel and the details dialog
  // ask for it instead of comparing item numbers.
  return item >= kFirstDetailItem && item <= kLastPickListItem ? QStringLiteral("SLCOMT") + twoDigits(item)
                                                               : QString();
}

QString defaultDetailName(int item) {
  static const QStringList named = {QStringLiteral("Computer"),  QStringLiteral("MainBoard"),
                                    QStringLiteral("HardDisk"),  QStringLiteral("VideoCard"),
                                    QStringLiteral("Monitor"),   QStringLiteral("I/O Card"),
                                    QStringLiteral("Modem/Lan"), QStringLiteral("SoundCard"),
                                    QStringLiteral("CD Drive"),  QStringLiteral("Printer")};
  // The item must not be below 2, since a negative index would pass the size test below.
  const int index = item - kFirstDetailItem;
  if (index < named.size()) return named[index];
  // Numbering restarts after the ten named items, padded to two places: item 12 has index 10 and
  // gives "ETC( 1)", item 21 has index 19 and gives "ETC(10)".
  return QStringLiteral("ETC(%1)").arg(index - named.size() + 1, 2);
}

QString detailLabel(int item, const QString& name) {
  return (pickListField(item).isEmpty() ? QStringLiteral(" ") : QStringLiteral("*")) + name;
}

QStringList readDetailNames() {
  QStringList names;
  for (int item = kFirstDetailItem; item <= kLastDetailItem; ++item)
    names.append(readSettingInFolder(sharedSettingsFolder(), kSettingsFile, kOtherDetailsSection, nameKey(item),
                                     defaultDetailName(item)));
  return names;
}

void writeDetailNames(const QStringList& names) {
  const QString folder = sharedSettingsFolder();
  // mkpath also returns true when the folder already exists, so this throws only when there is no
  // folder to write to.
  if (!QDir().mkpath(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("설정 폴더를 만들 수 없습니다: ") + folder);
  for (int item = kFirstDetailItem; item <= kLastDetailItem; ++item)
    ini::writeValue(folder + u'/' + kSettingsFile, kOtherDetailsSection, nameKey(item), names.value(item - kFirstDetailItem));
}

QString detailValue(const QString& text) { return cp949::cutToWidth(text.trimmed(), kDetailWidth); }

QStringList readOtherDetails(dbf::Table& details, const QString& ownerKey) {
  QStringList values;
  // One seek serves the whole loop: it puts the table on the owner's row, and the fields are then
  // read from that current row.
  const bool found = details.seek(ownerKey);
  for (int item = kFirstDetailItem; item <= kLastDetailItem; ++item)
    values.append(found ? detailValue(details.text(detailField(item))) : QString());
  return values;
}

void writeOtherDetails(dbf::Table& details, const QString& ownerKey, const QStringList& values) {
  // An existing row is locked before it is changed; a missing one is appended. Either way the row
  // is current for the setText calls and is released before the commit.
  if (details.seek(ownerKey))
    details.lockRecord();
  else
    details.append();
  // SLCOM01 holds the owner's key, which is why the detail items start at 2. It is set for an
  // existing row too, where it equals the key sought.
  details.setText(u"SLCOM01", ownerKey);
  for (int item = kFirstDetailItem; item <= kLastDetailItem; ++item)
    details.setText(detailField(item), values.value(item - kFirstDetailItem));
  details.unlockRecord();
  details.commit();
}
