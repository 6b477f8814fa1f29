#pragma once

#include "messaging/labels/label_geometry.h"

#include <QList>

#include <functional>

class PrintCanvas;

// The pages of one label print: labels fill the cells of a page row by
// row, left to right; a full page is drawn on the canvas, and the next label
// starts a new one. The print job (titled "DM") begins with the first page
// drawn, so a print that fills no cell prints nothing.
//
// Not copyable; the canvas, the paper and the geometry must outlive it.
class LabelSheet {
 public:
  LabelSheet(PrintCanvas& canvas, const TPaperData& paper, const LabelGeometry& geometry, const SenderLines& sender);
  // Ends a job still running (when a failure cut the print short).
  ~LabelSheet();
  LabelSheet(const LabelSheet&) = delete;
  LabelSheet& operator=(const LabelSheet&) = delete;

  // Called with the page's number (from 1) before each page is drawn.
  void setPageStarting(std::function<void(int page)> pageStarting) { m_pageStarting = std::move(pageStarting); }

  // Puts lines in the next cell; draws the page when that was its last.
  // Throws Failure(IoError) when the printer cannot begin the job.
  void add(const LabelLines& lines);
  // Draws the partly filled page, if any, and ends the job.
  void finish();

  int cells() const { return m_paper.cells(); }
  int labels() const { return m_labels; }
  int pages() const { return m_pages; }

 private:
  void drawPage();
  void endJob();

  PrintCanvas& m_canvas;
  const TPaperData& m_paper;
  const LabelGeometry& m_geometry;
  SenderLines m_sender;
  std::function<void(int)> m_pageStarting;
  QList<LabelLines> m_cells;
  int m_labels = 0;
  int m_pages = 0;
  bool m_jobOpen = false;
};
