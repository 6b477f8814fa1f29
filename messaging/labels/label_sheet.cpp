/*
 * Gathers labels and draws them a page at a time. add() and finish() both lead to drawPage(),
 * which begins the job with the first page and asks for a new page after that. endJob() runs from
 * finish() or else from the destructor.
 */
#include "messaging/labels/label_sheet.h"

#include "platform/failure.h"
#include "platform/print/print_canvas.h"

LabelSheet::LabelSheet(PrintCanvas& canvas, const TPaperData& paper, const LabelGeometry& geometry,
                       const SenderLines& sender)
    : m_canvas(canvas), m_paper(paper), m_geometry(geometry), m_sender(sender) {}

LabelSheet::~LabelSheet() { endJob(); }

void LabelSheet::add(const LabelLines& lines) {
  m_cells.append(lines);
  ++m_labels;
  if (m_cells.size() == m_paper.cells()) drawPage();
}

void LabelSheet::finish() {
  drawPage();
  endJob();
}

void LabelSheet::endJob() {
  if (!m_jobOpen) return;
  // Cleared before the call, so the destructor does not end the job a second time.
  m_jobOpen = false;
  m_canvas.endJob();
}

void LabelSheet::drawPage() {
  // When the last label filled its page, finish() finds nothing here and adds no blank page.
  if (m_cells.isEmpty()) return;
  if (m_pages == 0) {
    m_canvas.setTitle(QStringLiteral("DM"));
    if (!m_canvas.beginJob())
      throw Failure(Failure::Kind::IoError, QStringLiteral("프린터에서 인쇄를 시작할 수 없습니다: ") + m_canvas.name());
    m_jobOpen = true;
  } else {
    m_canvas.newPage();
  }
  ++m_pages;
  if (m_pageStarting) m_pageStarting(m_pages);
  for (int cell = 0; cell < m_cells.size(); ++cell)
    for (const PlacedText& line : placeCell(m_geometry, m_paper, cell, m_cells[cell], m_sender)) {
      if (!(m_canvas.font() == line.font)) m_canvas.setFont(line.font);
      m_canvas.drawText(line.x, line.y, line.text);
    }
  m_cells.clear();
}
