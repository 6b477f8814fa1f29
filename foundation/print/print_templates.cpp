#include "foundation/print/print_templates.h"

#include <QFile>

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"

namespace {

const QString kFCut = QStringLiteral(".FCUT");
const QString kWCut = QStringLiteral(".WCUT");

void showMissing(const QString& fileName) {
  xShowMsg(QStringLiteral("출력양식이 존재하지않습니다: ") + fileName +
           QStringLiteral("\r\r홈페이지를 방문해서 출력양식을 다운받으십시오.\r"
                          "출력양식을 설치해야만 인쇄작업이 가능합니다.\r"));
}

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
    if (raw.endsWith('\r')) raw.chop(1);
    if (raw.size() > kTemplateLineWidth) {
      raw.truncate(cp949::cutPoint(raw, kTemplateLineWidth));
      cut.append(int(i) + 1);
    }
    lines[i] = cp949::decode(raw);
  }
  return cut;
}

void showCut(const QString& fileName, const QList<int>& cut) {
  QStringList numbers;
  for (int n : cut) numbers.append(QString::number(n));
  xShowMsg(
      QStringLiteral("출력양식의 줄이 %1자를 넘어 뒷부분은 인쇄되지 않습니다: ").arg(kTemplateLineWidth) +
      fileName + QStringLiteral("\r줄번호: ") + numbers.join(QStringLiteral(", ")));
}

void moveMarkers(QStringList& lines, int highest) {
  const int fcutDistance = xOSVersion() == QStringLiteral("XP") ? 6 : 5;
  const auto moveTo = [&](qsizetype i, const QString& marker, int distance) {
    lines[i] = xReplaceAll(lines[i], marker, QString());
    if (i + distance <= highest) lines[i + distance] += QLatin1Char('#') + marker.mid(1);
  };
  for (qsizetype i = 0; i <= highest - 4; ++i) {
    if (lines[i].contains(kFCut))
      moveTo(i, kFCut, fcutDistance);
    else if (lines[i].contains(kWCut))
      moveTo(i, kWCut, 4);
  }
}

// The span an occurrence of token at pos takes, and its replacement.
void replaceAt(QString& line, qsizetype pos, const ExcelRowEntry& entry, bool blank, qsizetype& next) {
  const qsizetype tokenWidth = cp949::byteWidth(entry.Token);
  const qsizetype valueWidth = cp949::byteWidth(entry.Value);
  qsizetype span = entry.Token.size();
  qsizetype spanWidth = tokenWidth;
  QString replacement = entry.Value;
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
  if (blank) replacement = xSpaces(int(spanWidth));
  line.replace(pos, span, replacement);
  next = pos + replacement.size();
}

}  // namespace

bool xLoadPrintForm(const QString& fileName, QStringList& lines, int highest) {
  // Template names are spelt in any letter case ("iKPrt#3B", "IKPRT#3B.TXT").
  const QString onDisk = fs::resolveCase(fileName);
  if (!QFile::exists(onDisk)) {
    showMissing(fileName);
    return false;
  }
  const QByteArray bytes = readAll(onDisk);
  lines = QStringList(qMax(highest + 1, 0));
  const QList<int> cut = readLines(bytes, lines);
  if (!cut.isEmpty()) showCut(fileName, cut);
  moveMarkers(lines, highest);
  return true;
}

QString xFillTemplate(const QString& line, const TemplateEntries& entries, bool blank) {
  QString out = line;
  for (const ExcelRowEntry& entry : entries) {
    if (entry.Token.isEmpty()) continue;
    const QString needle = toUpperAscii(entry.Token);
    qsizetype from = 0;
    for (qsizetype pos; (pos = toUpperAscii(out).indexOf(needle, from)) >= 0;)
      replaceAt(out, pos, entry, blank, from);
  }
  return out;
}
