/*
 * Loads a print template into lines, tells the user about a missing file or cut lines, then moves
 * the cut markers to lines further down.
 */
#include "foundation/print/print_templates.h"

#include "foundation/routines/text_routines.h"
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

}  // namespace

bool xLoadPrintForm(const QString& fileName, QStringList& lines, int highest) {
  QList<int> cut;
  // Read into a separate value, so lines stays untouched when the file is missing or the read
  // throws.
  std::optional<QStringList> read = readTemplateLines(fileName, highest, &cut);
  if (!read) {
    showMissing(fileName);
    return false;
  }
  lines = std::move(*read);
  if (!cut.isEmpty()) showCut(fileName, cut);
  moveMarkers(lines, highest);
  return true;
}
