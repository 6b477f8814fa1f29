#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <initializer_list>

class DateScopeBox;

// The frame of the dialogs that ask a report's range of dates
// (DateScopeBox) above "설정[F12]" and "취소[Esc]". Every showing starts from
// ScopeMode 0, fills the dates from today and colours and places the window
// as kept under its position key. F12 and "설정[F12]" confirm: ScopeMode
// becomes the checked option and takeChoice() reads the rest; Escape and
// "취소[Esc]" cancel (ScopeMode 0). Closing keeps the window's place. The
// texts come back as typed, unchecked. User-interface thread only.
class DateScopeDialog : public QDialog {
 public:
  // Read after exec(): 0 cancelled, else the DateScopeBox::Mode chosen.
  int ScopeMode = 0;

  void done(int result) override;

 protected:
  // title and offerAll make the date box (DateScopeBox); today fills it.
  // A derived dialog creates its own controls and then calls layOut.
  DateScopeDialog(QWidget* parent, QDate today, const QString& title, bool offerAll, const QString& positionKey,
                  int defaultTop, int defaultLeft);

  // Lays out the dates, then extras (top down), then the buttons, in a
  // window as small as its choices (one that can be resized would open at
  // the size kept for resizable windows).
  void layOut(std::initializer_list<QWidget*> extras = {});

  DateScopeBox* dates() const { return m_dates; }

  // Called on every showing after the dates are filled: resets the
  // dialog's own controls.
  virtual void resetOnShow() {}
  // Called on confirming, before the dialog accepts: reads the dates and
  // the dialog's own controls into its results.
  virtual void takeChoice() = 0;

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void confirm();

  QDate m_today;
  QString m_positionKey;
  int m_defaultTop;
  int m_defaultLeft;
  DateScopeBox* m_dates;
};
