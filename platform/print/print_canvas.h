#pragma once

#include <QString>

// The drawing side of a printer as the line printer sees it: one print job
// of pages, text drawn at pixel positions in one current font. Pixels are
// the printer's own (its dots per inch); (0, 0) is the top-left corner of
// the printable area and y is the top of the text cell.
//
// Implemented by Printer (platform/print/printer.h) on a real printer or a
// PDF file; tests may record the calls instead. Not thread-safe.

struct PrintFont {
  QString name;        // face name as the reports know it (e.g. "굴림체")
  int pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  bool operator==(const PrintFont&) const = default;
};

class PrintCanvas {
 public:
  virtual ~PrintCanvas() = default;

  // The printer's name as the system lists it.
  virtual QString name() const = 0;
  // The title of the next job (shown in the system's print queue).
  virtual void setTitle(const QString& title) = 0;
  virtual QString title() const = 0;
  // Starts a job on the first page; false when the printer cannot start one
  // (then nothing may be drawn until a job has begun).
  virtual bool beginJob() = 0;
  // Ends the job and hands it to the printer. Nothing when no job runs.
  virtual void endJob() = 0;
  virtual bool jobActive() const = 0;
  // Starts the next page of the running job.
  virtual void newPage() = 0;
  // True when the running job was aborted by the system or the user.
  virtual bool aborted() const = 0;

  virtual PrintFont font() const = 0;
  virtual void setFont(const PrintFont& font) = 0;
  // Draws text with its cell's top-left corner at (x, y).
  virtual void drawText(int x, int y, const QString& text) = 0;
};
