#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include "foundation/print/line_printer.h"
#include "platform/print/print_canvas.h"
#include "foundation/print/report_engine_run.h"

// Report runs without a person: the print-job dialog answered from a queue
// of choices (then "EXIT"), and the preview and spreadsheet windows replaced
// by recorders that keep a copy of the work file as it was handed over.
// Installed for the life of the object.

struct ReportJobChoice {
  explicit ReportJobChoice(QString target = QStringLiteral("EXIT")) : target(std::move(target)) {}

  QString target;  // "PRT", "SCR", "TXT", "EXC", "LOOP", "EXIT"
  QString scope = QStringLiteral("처음부터");
  int copies = 1;
  QString textFileName;
  int linesPerPage = 66;
  int bottomMargin = 0;
  bool loop = false;
  bool bold = false;
  QString printerName;
  PrintCanvas* printer = nullptr;  // for "PRT"; not owned
};

struct HandedOver {
  QString what;       // "preview" or "excel"
  int pageCount = 0;  // preview only
  QString key;        // excel only
  QString workFileName;
  QByteArray bytes;  // the work file when it was handed over
};

class ScriptedReportJobs {
 public:
  ScriptedReportJobs() {
    ReportScreens screens;
    screens.setup = [this](TxPrtOn& prtOn, const QString& key) { answer(prtOn, key); };
    screens.preview = [this](int pages, const QString& file) {
      m_handed << HandedOver{QStringLiteral("preview"), pages, {}, file, read(file)};
    };
    screens.excel = [this](const QString& key, const QString& file) {
      m_handed << HandedOver{QStringLiteral("excel"), 0, key, file, read(file)};
    };
    m_previous = installReportScreens(screens);
  }
  ~ScriptedReportJobs() { installReportScreens(m_previous); }
  ScriptedReportJobs(const ScriptedReportJobs&) = delete;
  ScriptedReportJobs& operator=(const ScriptedReportJobs&) = delete;

  void queue(const ReportJobChoice& choice) { m_choices << choice; }
  // Lets the system's print-job dialog answer instead of the queue.
  void useSystemSetup() {
    ReportScreens screens = installReportScreens({});
    screens.setup = nullptr;
    installReportScreens(screens);
  }
  const QStringList& keysAsked() const { return m_keys; }
  const QList<HandedOver>& handed() const { return m_handed; }

 private:
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void answer(TxPrtOn& prtOn, const QString& key) {
    m_keys << key;
    const ReportJobChoice c = m_choices.isEmpty() ? ReportJobChoice() : m_choices.takeFirst();
    prtOn.Row = 0;
    prtOn.Target = c.target;
    prtOn.Scope = c.scope;
    prtOn.Copies = c.copies;
    prtOn.TextFileName = c.textFileName;
    prtOn.LinesPerPage = c.linesPerPage;
    prtOn.BottomMargin = c.bottomMargin;
    prtOn.UsableLines = c.linesPerPage - c.bottomMargin;
    prtOn.CharsPerLine = 96;
    prtOn.PageHeightPx = 6744;
    prtOn.PageWidthPx = 4676;
    prtOn.LoopMenu = c.loop ? QStringLiteral("Y") : QStringLiteral("N");
    prtOn.Bold = c.bold;
    prtOn.PrinterName = c.printerName;
    prtOn.Printer = c.printer;
  }

  QList<ReportJobChoice> m_choices;
  QStringList m_keys;
  QList<HandedOver> m_handed;
  ReportScreens m_previous;
};

// A printer that records what is drawn on it.
class RecordingCanvas : public PrintCanvas {
 public:
  struct Drawn {
    int page;
    int x, y;
    QString text;
    PrintFont font;
  };
  bool canBegin = true;
  QList<Drawn> drawn;
  int pages = 0;
  int jobs = 0;

  QString name() const override { return QStringLiteral("Test WTP-1"); }
  void setTitle(const QString& title) override { m_title = title; }
  QString title() const override { return m_title; }
  bool beginJob() override {
    if (!canBegin) return false;
    m_active = true;
    pages = 1;
    ++jobs;
    return true;
  }
  void endJob() override { m_active = false; }
  bool jobActive() const override { return m_active; }
  void newPage() override { ++pages; }
  bool aborted() const override { return false; }
  PrintFont font() const override { return m_font; }
  void setFont(const PrintFont& font) override { m_font = font; }
  void drawText(int x, int y, const QString& text) override { drawn << Drawn{pages, x, y, text, m_font}; }

 private:
  QString m_title;
  bool m_active = false;
  PrintFont m_font;
};
