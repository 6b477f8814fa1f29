#pragma once

#include "platform/print/print_canvas.h"

#include <QList>

// A printer that records what it is asked to draw, for tests of what the
// line printer and the labels put where.
class RecordingCanvas : public PrintCanvas {
 public:
  struct Drawn {
    int x;
    int y;
    QString text;
    PrintFont font;
    int page;
  };

  bool refuseJob = false;  // beginJob fails, as a printer that is offline
  QList<Drawn> drawn;
  int page = 0;

  QString name() const override { return QStringLiteral("Recorder"); }
  void setTitle(const QString& title) override { m_title = title; }
  QString title() const override { return m_title; }
  bool beginJob() override {
    if (refuseJob)
      return false;
    m_active = true;
    page = 1;
    return true;
  }
  void endJob() override { m_active = false; }
  bool jobActive() const override { return m_active; }
  void newPage() override { ++page; }
  bool aborted() const override { return false; }
  PrintFont font() const override { return m_font; }
  void setFont(const PrintFont& font) override { m_font = font; }
  void drawText(int x, int y, const QString& text) override {
    drawn << Drawn{x, y, text, m_font, page};
  }

 private:
  QString m_title;
  PrintFont m_font{QStringLiteral("굴림체"), 7};
  bool m_active = false;
};
