/*
 * Reads a form into a list of requested length and fills the tokens of single lines, measuring in
 * CP949 bytes because those match the printed columns. Filling works on a copy, one entry at a
 * time, so a later entry also sees text that earlier ones put in. No state is kept between calls.
 */
#include "foundation/print/template_lines.h"

#include <QFile>

#include "foundation/routines/text_routines.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/text/cp949.h"

namespace {

QByteArray readAll(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Failure(Failure::Kind::IoError, QStringLiteral("출력양식을 읽을 수 없습니다: ") + fileName);
  return file.readAll();
}

// Fills lines from the file's bytes; returns the 1-based numbers of the
// lines that had to be cut.
QList<int> readLines(const QByteArray& bytes, QStringList& lines) {
  QList<int> cut;
  const QList<QByteArray> fileLines = bytes.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QByteArray raw = i < fileLines.size() ? fileLines[i] : QByteArray();
    // The CR goes before the width check, so 254 bytes of text plus CR are not reported as cut.
    if (raw.endsWith('\r')) raw.chop(1);
    if (raw.size() > kTemplateLineWidth) {
      raw.truncate(cp949::cutPoint(raw, kTemplateLineWidth));
      cut.append(int(i) + 1);
    }
    lines[i] = cp949::decode(raw);
  }
  return cut;
}

// The span an occurrence of token at pos takes, and its replacement.
void replaceAt(QString& line, qsizetype pos, const ExcelRowEntry& entry, bool blank, qsizetype& next) {
  const qsizetype tokenWidth = cp949::byteWidth(entry.Token);
  const qsizetype valueWidth = cp949::byteWidth(entry.Value);
  qsizetype span = entry.Token.size();
  qsizetype spanWidth = tokenWidth;
  QString replacement = entry.Value;
  // With token ".PG" (3 bytes) and value "12345", extra is 2: two blanks after the token are
  // absorbed and the text to the right stays put, but with only one blank none is taken and that
  // text moves right by 2.
  const qsizetype extra = valueWidth - tokenWidth;
  if (extra > 0) {
    const qsizetype after = pos + span;
    qsizetype blanks = 0;
    while (blanks < extra && after + blanks < line.size() && line[after + blanks] == u' ') ++blanks;
    if (blanks == extra) {
      span += extra;
      spanWidth += extra;
    }
  } else if (extra < 0) {
    replacement += xSpaces(int(-extra));
  }
  // spanWidth includes any absorbed blanks, so blanking keeps the columns to the right in place.
  if (blank) replacement = xSpaces(int(spanWidth));
  line.replace(pos, span, replacement);
  // Resuming behind the replacement also keeps a value that contains its own token from looping
  // forever.
  next = pos + replacement.size();
}

}  // namespace

std::optional<QStringList> readTemplateLines(const QString& fileName, int highest, QList<int>* cutLines) {
  // Template names are spelt in any letter case ("iKPrt#3B", "IKPRT#3B.TXT").
  const QString onDisk = fs::resolveCase(fileName);
  if (!QFile::exists(onDisk)) return std::nullopt;
  // A highest of 3 gives entries 0 to 3; below -1 it is clamped to an empty list.
  QStringList lines(qMax(highest + 1, 0));
  const QList<int> cut = readLines(readAll(onDisk), lines);
  if (cutLines) *cutLines = cut;
  return lines;
}

QString xFillTemplate(const QString& line, const TemplateEntries& entries, bool blank) {
  QString out = line;
  for (const ExcelRowEntry& entry : entries) {
    if (entry.Token.isEmpty()) continue;
    const QString needle = toUpperAscii(entry.Token);
    qsizetype from = 0;
    // The upper-cased copy is rebuilt each round because out has changed, and its positions are
    // valid in out only while upper-casing keeps the length.
    for (qsizetype pos; (pos = toUpperAscii(out).indexOf(needle, from)) >= 0;)
      replaceAt(out, pos, entry, blank, from);
  }
  return out;
}
