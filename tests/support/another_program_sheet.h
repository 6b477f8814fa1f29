#pragma once

#include "tests/support/run_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A sheet as another spreadsheet program leaves it (another_program_sheet.py):
// texts shared and inline by turns, dates and times as number cells of date
// and time styles, the sheets in the order given. Needs python3.

struct AnotherProgramSheet {
  QString name;
  // Each cell a text; one spelt as a day ("2024.03.05" or "2024-03-05") is
  // written as a date cell, one spelt "hh:mm" as a time cell, an error
  // ("#N/A", "#DIV/0!", "#REF!" ...) as an error cell and one beginning "="
  // as a formula whose value the file does not hold.
  QList<QStringList> rows;
  // Ranges merged ("B5:B6"), shown with their first cell's value.
  QStringList merged = {};
  // The used range runs on to this row, empty and formatted (0: it ends
  // with the rows).
  int lastRow = 0;
  // Columns (0 for A) whose cells below the first row are number cells, as
  // a spreadsheet makes what is typed into a General cell ("1099998888").
  QList<int> numberColumns = {};
};

// The cell as the program would leave it: a date or time cell where the
// text spells one, else the text.
inline QJsonValue anotherProgramCell(const QString& text) {
  static const QRegularExpression kDay(QStringLiteral("^(\\d{4})[.-](\\d{2})[.-](\\d{2})$"));
  static const QRegularExpression kTime(QStringLiteral("^\\d{2}:\\d{2}$"));
  static const QStringList kErrors = {QStringLiteral("#N/A"),  QStringLiteral("#DIV/0!"), QStringLiteral("#VALUE!"),
                                      QStringLiteral("#REF!"), QStringLiteral("#NAME?"),  QStringLiteral("#NUM!"),
                                      QStringLiteral("#NULL!")};
  if (kErrors.contains(text)) return QJsonObject{{QStringLiteral("error"), text}};
  if (text.startsWith(u'=')) return QJsonObject{{QStringLiteral("formula"), text.mid(1)}};
  if (const QRegularExpressionMatch day = kDay.match(text); day.hasMatch())
    return QJsonObject{{QStringLiteral("date"), day.captured(1) + u'-' + day.captured(2) + u'-' + day.captured(3)}};
  if (kTime.match(text).hasMatch()) return QJsonObject{{QStringLiteral("time"), text}};
  return text;
}

// Writes sheets to path; a test failure when the writer fails.
inline void writeAsAnotherProgram(const QString& path, const QList<AnotherProgramSheet>& sheets) {
  QJsonArray book;
  for (const AnotherProgramSheet& sheet : sheets) {
    QJsonArray rows;
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
      QJsonArray cells;
      for (qsizetype c = 0; c < sheet.rows[r].size(); ++c) {
        const QString& cell = sheet.rows[r][c];
        const bool number = r > 0 && !cell.isEmpty() && sheet.numberColumns.contains(int(c));
        cells.append(number ? QJsonObject{{QStringLiteral("number"), cell}} : anotherProgramCell(cell));
      }
      rows.append(cells);
    }
    book.append(QJsonObject{{QStringLiteral("name"), sheet.name},
                            {QStringLiteral("rows"), rows},
                            {QStringLiteral("merged"), QJsonArray::fromStringList(sheet.merged)},
                            {QStringLiteral("lastRow"), sheet.lastRow}});
  }
  QProcess writer;
  writer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/another_program_sheet.py"), path});
  writer.write(QJsonDocument(book).toJson(QJsonDocument::Compact));
  writer.closeWriteChannel();
  if (!finishedProgram(writer)) return;
  EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
}
