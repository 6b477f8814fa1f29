#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPlainTextEdit;

// TFormSLMemo (" 메 모 장"): the large memo editor of a company, job-offer
// or job-seeker record, over the record's memo file (xLoadMemo, xSaveMemo).
//
// Host protocol: create, set the fields, exec(), free, then reload the
// host's memo box from the file whatever the result: Accepted after a
// save, Rejected otherwise.
//
// The editor opens with room for new text (memo_entry.h). "앱페이지에서
// 보여지는 상태" lays the memo out as the app page does (no wrap, 723
// pixels wide); cleared, it wraps at the host's width and font size. The
// box's state is kept per PC whichever way the editor closes.
//
// "  자료저장[F12]" (F12) writes the memo; a memo that cannot be written
// (a folder without the right to write, a character the memo file cannot
// hold) is shown and the editor stays open with its text. " 저장취소[Esc]"
// (Esc, also inside the memo) closes without writing. User-interface
// thread only.
class TFormSLMemo : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLMemo(QWidget* parent = nullptr);
  ~TFormSLMemo() override;

  // --- Set by the host --------------------------------------------------------
  QString MemoFile;        // full path of the memo file
  int MemoWidth = 0;       // width of the host's memo box; 0 keeps the designed width
  int MemoFontSize = 0;    // font size of the host's memo box; 0 keeps the designed size
  bool MemoAtTop = false;  // new text goes at the top

  // F12: true when the memo was written (the editor then closes).
  bool saveMemo();

  QPlainTextEdit* memo() const { return m_memo; }
  QCheckBox* syncBox() const { return m_sync; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void applyLayout();

  QPlainTextEdit* m_memo;
  QCheckBox* m_sync;
  int m_designedWidth = 0;
  bool m_shown = false;
};
