/*
 * Shows a paper as a small drawn sheet beside eight sample lines in the paper's fonts. The
 * constructor builds the lines once; showPaper() then changes only grid, fonts and visibility, so
 * it can be called for one paper after another. A right click goes out as fontRequested with the
 * line's number, and a newly chosen font appears only with the next showPaper().
 */
#include "messaging/labels/label_sample_view.h"

#include "foundation/routines/number_routines.h"

#include "platform/print/printer.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// The sheet in miniature: an A4 page with the paper's cells, the first one
// filled.
class SheetThumbnail : public QWidget {
 public:
  // 150 / 106 is about 1.415, the proportion of an upright A4 page.
  explicit SheetThumbnail(QWidget* parent) : QWidget(parent) { setFixedSize(106, 150); }

  void setGrid(int cols, int rows) {
    m_cols = cols;
    m_rows = rows;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps its right and
    // bottom edges inside the widget.
    const QRectF page = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(page, Qt::white);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(page);
    const QRectF inner = page.adjusted(5, 5, -5, -5);
    // Both counts are divisors and must be at least 1. For two columns the inner width of 95 gives
    // w = 47.5; each cell is drawn 45.5 wide, which leaves 2 pixels between neighbours.
    const double w = inner.width() / m_cols, h = inner.height() / m_rows;
    for (int r = 0; r < m_rows; ++r)
      for (int c = 0; c < m_cols; ++c) {
        const QRectF cell(inner.left() + c * w + 1, inner.top() + r * h + 1, w - 2, h - 2);
        painter.fillRect(cell, r == 0 && c == 0 ? QColor(0xff, 0xf2, 0xa8) : QColor(0xf4, 0xf4, 0xf4));
        painter.drawRect(cell);
      }
  }

 private:
  int m_cols = 1;
  int m_rows = 1;
};

LabelSampleView::LabelSampleView(QWidget* parent) : QWidget(parent), m_sheet(new SheetThumbnail(this)) {
  setObjectName(QStringLiteral("PageControlPaper"));
  auto* label = new QWidget(this);
  label->setAutoFillBackground(true);
  QPalette white = label->palette();
  white.setColor(QPalette::Window, Qt::white);
  label->setPalette(white);
  auto* lines = new QVBoxLayout(label);
  lines->setSpacing(2);
  // The sender's block above the receiver's, as printed.
  const int kOrder[kLines] = {4, 5, 6, 7, 0, 1, 2, 3};
  const char* const kNames[kLines] = {"T1", "T2", "T3", "T4", "F1", "F2", "F3", "F4"};
  for (int i = 0; i < kLines; ++i) {
    auto* text = new QLabel(sampleText(i), label);
    text->setObjectName(QStringLiteral("Sample") + QString::fromLatin1(kNames[i]));
    text->setToolTip(QStringLiteral("오른쪽 버튼: 글자체 및 글자크기 변경 (%1)").arg(QString::fromLatin1(kNames[i])));
    text->setContextMenuPolicy(Qt::CustomContextMenu);
    // i is captured by value, since the loop variable is gone by the time of a click.
    connect(text, &QLabel::customContextMenuRequested, this, [this, i] { emit fontRequested(i); });
    m_lines[i] = text;
  }
  // Only the place in the layout follows kOrder; m_lines stays indexed by line number, on which
  // showPaper() and fontRequested rely.
  for (const int i : kOrder) {
    lines->addWidget(m_lines[i]);
    if (i == 7) lines->addSpacing(12);
  }
  lines->addStretch(1);
  auto* layout = new QGridLayout(this);
  layout->addWidget(m_sheet, 0, 0, Qt::AlignTop);
  layout->addWidget(label, 0, 1);
  layout->setColumnStretch(1, 1);
}

QString LabelSampleView::sampleText(int line) {
  static const QString kTexts[kLines] = {
      QStringLiteral("서울특별시 중구 세종대로 110"), QStringLiteral("한국빌딩 3층 301호"),
      QStringLiteral("(주)한국상사 총무부 / 과장 홍길동  귀하"), QStringLiteral("0 4 5 2 4"),
      QStringLiteral("서울특별시 종로구 종로 1"), QStringLiteral("교보빌딩 12층"),
      QStringLiteral("(주)펠노르 직업소개소"), QStringLiteral("0 3 1 5 4")};
  return kTexts[line];
}

void LabelSampleView::showPaper(const TPaperData& paper) {
  m_sheet->setGrid(paper.Cols, paper.Rows);
  for (int i = 0; i < kLines; ++i) {
    const LabelFont& font = i < 4 ? paper.T[i] : paper.F[i - 4];
    QFont shown(printerFamily(font.name));
    // The stored size is free text, so its number is held to 6-28 points: 40 shows as 28. QFont
    // takes no size of zero or less.
    shown.setPointSize(qBound(6, xToInt(font.size), 28));
    m_lines[i]->setFont(shown);
    m_lines[i]->setVisible(i < 4 || paper.SenderOK);
  }
}
