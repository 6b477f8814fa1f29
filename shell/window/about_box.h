#pragma once

#include <QDialog>

class QLabel;

// The About box: three lines from the caller (what the program is for, its
// name, its version) and a link to the maker's support web site, painted
// blue while the mouse is over the box and red while it is over the link; a
// click on the link opens the site in the default browser. OK (and Esc)
// closes the box with result 1. Only the main window opens it.
class TFormLogoVer : public QDialog {
  Q_OBJECT

 public:
  TFormLogoVer(const QString& description, const QString& program, const QString& version,
               QWidget* parent = nullptr);

  // The text of the link to the support web site.
  static QString linkText();

  // Esc and the close box close the box as OK does.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paintLink(const QColor& colour);

  QLabel* m_link;
};
