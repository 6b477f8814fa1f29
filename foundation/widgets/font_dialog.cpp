/*
 * Builds a modal picker whose list and size box both feed one redraw of the sample, which reads
 * the current choice back through the same getters the caller uses. The constructor fills and
 * selects everything before it connects the change signals, so it draws the first sample itself.
 * Opening the dialog colours the form and draws the sample again. F12 is routed through the
 * button's click, leaving one path to acceptance.
 */
#include "foundation/widgets/font_dialog.h"

#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int kSmallestSize = 8;
constexpr int kLargestSize = 20;

// Out-of-range sizes move to the nearer limit: "3" gives 8, "12" stays 12 and "45" gives 20. A
// Failure from the conversion gives 20, so the constructor does not throw for such text.
int sizeFromText(const QString& text) {
  try {
    return std::clamp(xToInt(text), kSmallestSize, kLargestSize);
  } catch (const Failure&) {
    return kLargestSize;  // a number beyond the integer range is too large anyway
  }
}

}  // namespace

TFormFontChange::TFormFontChange(QWidget* owner, const QString& sampleText, const QString& fontName,
                                 const QString& fontSizeText)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_sampleText(xIsBlank(sampleText) ? QStringLiteral("현재 지정된 글씨체와 크기입니다") : sampleText),
      m_fonts(new QListWidget(this)),
      m_size(new QSpinBox(this)),
      m_sample(new QLabel(this)),
      m_ok(new QPushButton(QStringLiteral("확인[F12]"), this)) {
  setWindowTitle(xIsBlank(sampleText) ? QStringLiteral(" 폰트(Font)지정")
                                      : QStringLiteral(" 폰트(Font)지정 : ") + sampleText);
  m_fonts->setObjectName(QStringLiteral("FontList"));
  m_size->setObjectName(QStringLiteral("SizeSpin"));
  m_sample->setObjectName(QStringLiteral("SampleLabel"));

  m_fonts->addItems(QFontDatabase::families());
  QList<QListWidgetItem*> current = m_fonts->findItems(fontName, Qt::MatchExactly);
  // An unlisted name goes in at row 0 and becomes the match, so first() below has an item to
  // select.
  if (current.isEmpty()) {
    m_fonts->insertItem(0, fontName);
    current.append(m_fonts->item(0));
  }
  m_fonts->setCurrentItem(current.first());
  m_size->setRange(kSmallestSize, kLargestSize);
  m_size->setValue(sizeFromText(fontSizeText));
  m_sample->setMinimumHeight(60);
  m_sample->setFrameShape(QFrame::Panel);
  m_sample->setAlignment(Qt::AlignCenter);

  m_ok->setObjectName(QStringLiteral("OkButton"));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_fonts, &QListWidget::currentTextChanged, this, &TFormFontChange::drawSample);
  connect(m_size, &QSpinBox::valueChanged, this, &TFormFontChange::drawSample);

  auto* layout = new QGridLayout(this);
  layout->addWidget(m_fonts, 0, 0, 3, 1);
  layout->addWidget(new QLabel(QStringLiteral("크기"), this), 0, 1);
  layout->addWidget(m_size, 1, 1);
  // Row 2 holds only the list's lower part, so spare height goes there and the size box stays at
  // the top.
  layout->setRowStretch(2, 1);
  layout->addWidget(m_sample, 3, 0, 1, 2);
  layout->addWidget(m_ok, 4, 1);
  resize(420, 360);
  drawSample();
}

QString TFormFontChange::chosenFontName() const {
  // With no current row the name is empty instead of a null item being read.
  const QListWidgetItem* item = m_fonts->currentItem();
  return item != nullptr ? item->text() : QString();
}

int TFormFontChange::chosenFontSize() const { return m_size->value(); }

void TFormFontChange::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  drawSample();
  QDialog::showEvent(event);
}

void TFormFontChange::keyPressEvent(QKeyEvent* event) {
  // Other keys must reach QDialog, which turns Enter into a click on the default button and Escape
  // into a rejection.
  if (event->key() == Qt::Key_F12)
    m_ok->click();
  else
    QDialog::keyPressEvent(event);
}

void TFormFontChange::drawSample() {
  QFont font(chosenFontName());
  font.setPointSize(m_size->value());
  m_sample->setFont(font);
  m_sample->setText(m_sampleText);
}
