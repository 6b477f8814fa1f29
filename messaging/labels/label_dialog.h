#pragma once

#include "office/callbacks/label_handover.h"
#include "messaging/labels/label_papers.h"
#include "messaging/labels/label_settings.h"

#include <QDialog>
#include <QList>

#include <memory>

class LabelRowReader;
class LabelSampleView;
class QCheckBox;
class QComboBox;
class TxEdit;

// TFormSLDM " D.M'출력": the mailing-label dialog. The caller hands it a
// LabelRequest (its open table and the fields of a label) and shows it
// modally. The user picks one of the 22 papers, sets its margins,
// appellations, options and fonts (kept per paper in SLDM.INI, written for
// every paper when the dialog closes), and prints through the label page
// setup (TFormSLDMPageSetUp) on the printer it chose:
// - "현재위치 하나만 인쇄[F7]" a sheet for the current row;
// - "현재위치 밑으로 인쇄[F8]" every row from the current one down;
// - "선택된 자료만 인쇄[F9]" the marked rows (MarkFilter within the table's
//   own filter).
// A print closes the dialog with Accepted; the progress window's stop ends
// F8 and F9 with the cells filled so far printed. Whatever happens, the
// table is back on its filter and row when a command ends. "환경설정[F10]"
// edits the sender's address (TFormSLDMSet). Failures end the command with
// a message. User-interface thread only.
class TFormSLDM : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLDM(const LabelRequest& request, QWidget* parent = nullptr);
  ~TFormSLDM() override;

  static QString noMarkedRowsMessage();
  static QString noLabelsMessage();

  // The commands (buttons and F7 to F10).
  void PrintCurrent();
  void PrintBelow();
  void PrintMarked();
  void EditSender();
  // Opens the font dialog on line of the current paper (LabelSampleView's
  // numbering: 0-3 the receiver's fonts, 4-7 the sender's).
  void ChangeFont(int line);

  // The current paper, 1-22, as the controls show it.
  int paperNo() const { return m_paperNo; }
  void selectPaper(int paperNo);
  // The current paper with what the controls show.
  TPaperData currentPaper();
  bool printed() const { return m_printed; }

  QComboBox* paperList() const { return m_paperList; }
  TxEdit* edit(const char* key) const;       // by the paper key it holds: "TOPMARGIN", "TOIS" ...
  QCheckBox* option(const char* key) const;  // "SEQOK" ... "AIROK"
  LabelSampleView* sample() const { return m_sample; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  enum class Rows { Current, Below, Marked };

  void buildControls();
  void open();
  void showPaper();
  void storePaper();
  void print(Rows rows);
  bool printRows(Rows rows, const TPaperData& paper);

  LabelRequest m_request;
  std::unique_ptr<LabelRowReader> m_reader;
  QList<TPaperData> m_papers;
  LabelSender m_sender;
  int m_paperNo = 1;
  bool m_opened = false;
  bool m_printed = false;

  QComboBox* m_paperList = nullptr;
  LabelSampleView* m_sample = nullptr;
  QList<std::pair<const char*, TxEdit*>> m_edits;
  QList<std::pair<const char*, QCheckBox*>> m_options;
};
