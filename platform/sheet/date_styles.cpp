#include "platform/sheet/date_styles.h"

#include "platform/sheet/xml_pull.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <cmath>

namespace sheet::detail {
namespace {

// Spreadsheets count days from 1899-12-30; the last day they know.
constexpr double kLastSerialDay = 2958465;  // 9999-12-31
constexpr int kSecondsPerDay = 86400;

// The built-in number formats that show a date or a time, Korean ones
// included.
DateForm builtInForm(int id) {
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 50 && id <= 54) || id == 57 || id == 58)
    return DateForm::Date;
  if (id == 18 || id == 20 || id == 32 || id == 34) return DateForm::Clock;
  if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
    return DateForm::Time;
  if (id == 22 || id == 36) return DateForm::DateTime;
  return DateForm::None;
}

// The form a format code of the workbook's own shows: its letters outside
// quoted texts, escapes and brackets ("[Red]", "[$-412]"); "[h]" is an
// elapsed time. A month alone ("mm") tells nothing: minutes are "mm" too.
DateForm codeForm(const QString& code) {
  bool day = false, time = false, seconds = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i].toLower();
    if (c == u'"') {
      i = code.indexOf(u'"', i + 1);
      if (i < 0) break;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
    } else if (c == u'[') {
      const qsizetype end = code.indexOf(u']', i);
      if (end < 0) break;
      const QString inside = code.mid(i + 1, end - i - 1).toLower();
      const bool elapsed =
          !inside.isEmpty() && inside.count(inside[0]) == inside.size() && QStringView(u"hms").contains(inside[0]);
      time |= elapsed;
      seconds |= elapsed && inside[0] == u's';
      i = end;
    } else if (c == u';') {
      break;  // the first section decides
    } else {
      day |= c == u'd' || c == u'y' || c == u'e';
      time |= c == u'h' || c == u's';
      seconds |= c == u's';
    }
  }
  if (day && time) return DateForm::DateTime;
  if (day) return DateForm::Date;
  if (!time) return DateForm::None;
  return seconds ? DateForm::Time : DateForm::Clock;
}

}  // namespace

DateForm numberFormatForm(int id, const QHash<int, QString>& ownCodes) {
  const auto own = ownCodes.find(id);
  return own != ownCodes.end() ? codeForm(*own) : builtInForm(id);
}

QList<DateForm> readDateStyles(XmlPull& xml) {
  // Of the workbook's own formats only what each shows is kept, never its
  // code: a styles part may list many.
  QHash<int, DateForm> ownForms;
  QList<DateForm> styles;
  bool inCellStyles = false;
  while (xml.next() != XmlPull::Token::Eof) {
    if (xml.isStart("numFmt")) {
      const int id = xml.attribute("numFmtId").toInt();
      ownForms.insert(id, codeForm(QString::fromUtf8(xml.attribute("formatCode"))));
    } else if (xml.isStart("cellXfs")) {
      inCellStyles = true;
    } else if (xml.isEnd("cellXfs")) {
      inCellStyles = false;
    } else if (inCellStyles && xml.isStart("xf")) {
      const int id = xml.attribute("numFmtId").toInt();
      styles.append(ownForms.value(id, builtInForm(id)));
    }
  }
  return styles;
}

QString dateCellText(const QString& value, DateForm form) {
  bool ok = false;
  const double serial = value.toDouble(&ok);
  if (form == DateForm::None || !ok || !std::isfinite(serial) || serial < 0 || serial >= kLastSerialDay + 1)
    return value;
  // To the nearest second, as a spreadsheet shows it.
  const qint64 seconds = std::llround(serial * kSecondsPerDay);
  const QDate day = QDate(1899, 12, 30).addDays(seconds / kSecondsPerDay);
  const QTime time = QTime(0, 0).addSecs(int(seconds % kSecondsPerDay));
  const bool timeOnly = form == DateForm::Time || form == DateForm::Clock;
  const DateForm shown = timeOnly && seconds >= kSecondsPerDay ? DateForm::DateTime : form;
  switch (shown) {
    case DateForm::Date: return day.toString(u"yyyy-MM-dd");
    case DateForm::Time: return time.toString(u"hh:mm:ss");
    case DateForm::Clock: return time.toString(u"hh:mm");
    default: return day.toString(u"yyyy-MM-dd") + u' ' + time.toString(u"hh:mm:ss");
  }
}

}  // namespace sheet::detail
