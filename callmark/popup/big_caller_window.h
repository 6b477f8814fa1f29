#pragma once

#include "callmark/popup/big_window_settings.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class ShareLane;

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTextEdit;
class QTimer;
class PictureLabel;

// The big caller window TFormSLCallerBig: the caller's number and name in
// letters readable across the room, optionally the customer line, the
// address and a running clock, with the customer's memo and picture on the
// right. It stays on top; closing it hides it, and its settings (section
// BIG of the data folder's LOG\SLCALLER.INI) are written then.
//
// Host protocol: set the caller fields and the callbacks, show(), then
// ShowCaller(). A new call replaces the fields whether the window is shown
// or not. An empty callback disables what needs it.
//
// Pictures are the record pictures of the companies' attachments
// (record_picture_file.h), found by callerPictureKey().
//
// What it reads of the data folder (the memo, the picture, its settings)
// is read on the folder's lane (setFolderLane) and shown once it comes, so
// a call's window never waits for a share that stalls; its settings are
// those read last, read again after each showing and written at its close
// on that lane. Without a lane, it reads on its own thread.
//
// User-interface thread only.
class TFormSLCallerBig : public QWidget {
  Q_OBJECT

 public:
  explicit TFormSLCallerBig(QWidget* parent = nullptr);
  ~TFormSLCallerBig() override;

  // The data folder whose LOG and IMAGE folders the window uses; its
  // settings are read (on the lane) as it is set.
  void setDataFolder(const QString& dataFolder);
  // Where the window reads and writes the data folder (not owned; null:
  // here). OnLoadMemo and OnSaveMemo run there too.
  void setFolderLane(ShareLane* lane) { m_lane = lane; }

  // --- Set by the pop-up before each call -------------------------------------
  QString CallerNumber;   // the formatted number
  QString CallerAddress;  // address 1 and 2 joined by a blank
  QString CustomerCode;   // blank for an unknown caller
  QString CustomerMode;   // "C", "M", "Y" or "P"
  QString LineLabel;
  QString CallSerial;     // CIDSNUM
  bool MemoAtTop = false;
  std::function<void(const QString& date, const QString& number, const QString& customerNo, const QString& kind,
                     const QString& lineLabel, const QString& callKey)>
      OnOpenRecord;
  std::function<void(const QString& number, const QString& lineLabel, const QString& callKey)> OnNewRecord;
  // Run on the folder's lane.
  std::function<QString(const QString& customerNo, const QString& kind)> OnLoadMemo;
  std::function<bool(const QString& text, const QString& customerNo, const QString& kind)> OnSaveMemo;
  // Opens the record's picture window on a picture key, to edit the
  // picture there; the big window shows it again when it is next active.
  std::function<void(const QString& pictureKey, const QString& ownerName, const QString& address)> OnEditPicture;
  // Told the memo text after a save, for the call window's memo pane.
  std::function<void(const QString& text)> OnMemoSaved;
  // Where a failure to read what a call shows (the window's settings, the
  // memo, the picture) is told: a call never opens a box, which would take
  // the keyboard. Empty: the message box.
  std::function<void(const QString& text)> OnProblem;

  // Shows the caller: callerText is the formatted number or
  // "발신자표시제한", details the lookup's information text; the memo and
  // the picture follow once read.
  void ShowCaller(const QString& callerText, const QString& details);

  // --- Commands ---------------------------------------------------------------
  void recordClick();      // "고객정보[F3]" / "신규고객[F3]"
  void saveMemo();         // "메모저장[F11]"
  void cancelMemo();       // "메모취소"
  void printClick();       // "출력[F7]": on the default printer
  void editPicture();      // "그림편집[F9]": the record's picture window
  // The window's client area grabbed, put on the clipboard and printed on
  // one landscape page of printer, stretched. False when nothing could be
  // printed.
  bool printOn(QPrinter& printer);
  void refreshPicture();

  // --- State ------------------------------------------------------------------
  QString bigText() const;
  QString pictureKey() const { return m_pictureKey; }
  bool pictureShown() const;
  QPushButton* recordButton() const { return m_record; }
  QPushButton* editPictureButton() const { return m_editPicture; }
  QPushButton* memoSaveButton() const { return m_memoSave; }
  QPushButton* memoCancelButton() const { return m_memoCancel; }
  QTextEdit* callerBox() const { return m_caller; }
  QPlainTextEdit* memoBox() const { return m_memo; }
  QCheckBox* box(const QString& caption) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Runs work, a failure told to OnProblem (or shown); whether it ran through.
  bool attempt(const std::function<void()>& work);
  // What a read on the lane gave: a value, or the failure's words.
  template <typename Value>
  struct Read {
    std::optional<Value> value;
    QString failure;
  };
  // Runs read on the lane (here without one), then apply with what it
  // gave, unless it was forTheCall shown then and a later call came
  // meanwhile; a failure goes to OnProblem.
  template <typename Value>
  void readThere(const QString& what, std::function<Value()> read, std::function<void(const Value&)> apply,
                 bool forTheCall = true);
  // Runs work on the lane and waits for it (a command the user gave): a
  // failure is shown; whether it ran through.
  bool saveThere(const QString& what, const std::function<void()>& work);
  // The memo of the customer shown, read there.
  void loadMemo();
  void readSettings();
  void buildLeft(QWidget* left);
  void buildRight(QWidget* right);
  void buildBottomBar(QWidget* bar);
  void applySettings();
  QRect workArea() const;
  void placeInsideWorkArea();
  void showClock();
  void startMemoEdit(bool placeCaret);
  void endMemoEdit();
  void recompose();

  QString m_dataFolder;
  ShareLane* m_lane = nullptr;
  // Counts the calls shown: what was read for an earlier one is dropped.
  quint64 m_shownCall = 0;
  BigWindowSettings m_settings;
  QString m_callerText;
  QString m_details;
  QString m_pictureKey;
  QTimer* m_clock = nullptr;
  QLabel* m_clockLine = nullptr;
  QTextEdit* m_caller = nullptr;
  QWidget* m_right = nullptr;
  QWidget* m_picturePanel = nullptr;
  PictureLabel* m_picture = nullptr;
  QCheckBox* m_fit = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  QPushButton* m_memoSave = nullptr;
  QPushButton* m_memoCancel = nullptr;
  QPushButton* m_record = nullptr;
  QPushButton* m_editPicture = nullptr;
  QPushButton* m_close = nullptr;
  QPushButton* m_print = nullptr;
  QList<QCheckBox*> m_boxes;
};
