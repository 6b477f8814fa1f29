/*
 * Picks values out of a lookup's information text by their labels and joins them into the big
 * text; it also chooses the picture key. labelledValue does the searching, and the name and
 * customer line functions only give it their labels. No state is kept, and whether a picture
 * exists is asked through a callback.
 */
#include "callmark/popup/big_caller_text.h"

#include "foundation/records/record_code.h"
#include "platform/text/cp949.h"

namespace {

// The labels are 8 CP949 bytes long: the value starts right after them.
constexpr qsizetype kLabelBytes = 8;

// The index in line of the character that starts kLabelBytes bytes after from.
qsizetype afterLabel(const QString& line, qsizetype from) {
  // Hangul takes two CP949 bytes and a space one, so "고객성명" (4 x 2) and "업 체 명" (2+1+2+1+2) both
  // end at byte 8.
  qsizetype at = from;
  qsizetype bytes = 0;
  while (at < line.size() && bytes < kLabelBytes) {
    const qsizetype units = cp949::unitsAt(line, at);
    bytes += cp949::byteWidth(QStringView(line).mid(at, units));
    at += units;
  }
  return at;
}

}  // namespace

QString labelledValue(const QString& details, const QStringList& labels) {
  for (const QString& label : labels) {
    // A label counts anywhere in the text, not just at the start of a line. The first one found
    // ends the search, even when its value is empty.
    const qsizetype found = details.indexOf(label);
    if (found < 0) continue;
    qsizetype lineEnd = details.indexOf(u'\n', found);
    if (lineEnd < 0) lineEnd = details.size();
    QString line = details.mid(found, lineEnd - found);
    if (line.endsWith(u'\r')) line.chop(1);
    return line.mid(afterLabel(line, 0)).remove(u':').trimmed();
  }
  return QString();
}

QString callerNameIn(const QString& details) {
  const QString name = labelledValue(details, {QStringLiteral("고객성명"), QStringLiteral("업 체 명"),
                                               QStringLiteral("고 객 명"), QStringLiteral("구직자명")});
  if (!name.isEmpty()) return name;
  // A job offer's line carries the mobile number after the name.
  const QString offer = labelledValue(details, {QStringLiteral("구인자명")});
  // "A (010)" gives "A"; without " (" the whole value is the name.
  const qsizetype mobile = offer.indexOf(QStringLiteral(" ("));
  return mobile < 0 ? offer : offer.left(mobile).trimmed();
}

QString customerLineIn(const QString& details) { return labelledValue(details, {QStringLiteral("고객정보")}); }

QString bigCallerText(const BigCallerLines& lines) {
  QString text = lines.callerText.trimmed() + u'\n' + callerNameIn(lines.details);
  if (lines.showCustomerLine) text += u'\n' + customerLineIn(lines.details);
  if (lines.showAddress)
    text += u'\n' + lines.address.trimmed();
  else
    text.prepend(u'\n');
  return text;
}

QString callerPictureKey(const QString& mode, const QString& code,
                         const std::function<bool(const QString& key)>& hasPicture) {
  if (!isRecordCode(code)) return QString();
  const QString trimmed = code.trimmed();
  // Returned without asking hasPicture, so the key stands even when no picture is stored.
  if (mode == u"C" || mode == u"Y") return mode + trimmed;
  if (hasPicture(trimmed)) return trimmed;
  if (hasPicture(u'P' + trimmed)) return u'P' + trimmed;
  return trimmed;
}
