#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

// The font dialog of the grids, captioned " 폰트(Font)지정": a list of the
// installed font families, a size box (8 to 20 points, the sizes a grid
// layout keeps) and a sample drawn in the chosen font. Shown modally by the
// calling screen, which then reads chosenFontName() and chosenFontSize() and
// stores them in the grid's layout file only when it was accepted:
// "확인[F12]" (or F12, or Enter) accepts it; Escape and the close box reject
// it, so the caller changes nothing.
//
// sampleText, when not blank, is drawn as the sample and follows the caption
// after " : "; otherwise the sample reads "현재 지정된 글씨체와 크기입니다".
// fontName starts selected (added to the list when no installed family has
// that name, so the current choice stays); fontSizeText is read leniently
// (xToInt) and kept within the box's range.
//
// User-interface thread only.
class TFormFontChange : public QDialog {
 public:
  TFormFontChange(QWidget* owner, const QString& sampleText, const QString& fontName,
                  const QString& fontSizeText);

  QString sampleText() const { return m_sampleText; }
  QString chosenFontName() const;
  int chosenFontSize() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void drawSample();

  QString m_sampleText;
  QListWidget* m_fonts;
  QSpinBox* m_size;
  QLabel* m_sample;
  QPushButton* m_ok;
};
