/*
 * Builds a read-only window that shows one page of a work file at a time, with buttons and a
 * scroll bar to move through the pages. The constructor only wires the controls; the first show
 * opens FileName, so FileName and PageCount must be set before that. Moving the bar calls
 * ShowPage, which reads from the shared reader, and closing the dialog releases the reader.
 */
#include "foundation/print/print_preview.h"

#include "foundation/forms/form_memory.h"

#include "platform/print/printer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QPushButton* addButton(QHBoxLayout* row, const QString& caption) {
  auto* button = new QPushButton(caption);
  row->addWidget(button);
  return button;
}

}  // namespace

TFormPrtBoard::TFormPrtBoard(QWidget* parent)
    : QDialog(parent),
      m_label(new QLabel(this)),
      m_memo(new QPlainTextEdit(this)),
      m_bar(new QScrollBar(Qt::Horizontal, this)) {
  setWindowTitle(QStringLiteral(" 미리보기"));
  m_memo->setReadOnly(true);
  m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(printerFamily(QStringLiteral("굴림체")));
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  m_memo->setFont(font);
  // Comes after setFont, because setZoom copies the memo's current font and changes only its size;
  // 9 is also the size behind the "보 통" button.
  setZoom(9);

  auto* buttons = new QHBoxLayout;
  QPushButton* first = addButton(buttons, QStringLiteral("첫페이지"));
  QPushButton* last = addButton(buttons, QStringLiteral("마지막페이지"));
  buttons->addWidget(m_bar, 1);
  buttons->addWidget(m_label);
  for (const auto& [caption, size] : {std::pair{QStringLiteral("더작게"), 4},
                                      {QStringLiteral("작 게"), 6},
                                      {QStringLiteral("보 통"), 9},
                                      {QStringLiteral("크게"), 12}}) {
    connect(addButton(buttons, caption), &QPushButton::clicked, this,
            [this, size = size] { setZoom(size); });
  }
  QPushButton* close = addButton(buttons, QStringLiteral("작업완료[Esc]"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(m_memo, 1);

  // Set before the connect, so moving the bar from 0 to 1 does not call ShowPage.
  m_bar->setMinimum(1);
  connect(m_bar, &QScrollBar::valueChanged, this, &TFormPrtBoard::ShowPage);
  // setValue emits nothing when the bar already stands on that page, so ShowPage is called as
  // well.
  connect(first, &QPushButton::clicked, this, [this] { m_bar->setValue(1); ShowPage(1); });
  connect(last, &QPushButton::clicked, this,
          [this] { m_bar->setValue(PageCount); ShowPage(PageCount); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPrtBoard::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  // A show event also comes when a minimized window is restored; the open reader then keeps the
  // user's page.
  if (!m_reader.isOpen()) {
    m_reader.open(FileName);
    // Without the blocker the new range or value could emit valueChanged and read a page before
    // the explicit ShowPage(1).
    const QSignalBlocker quiet(m_bar);
    m_bar->setRange(1, std::max(1, PageCount));
    m_bar->setValue(1);
    ShowPage(1);
    setWindowState(windowState() | Qt::WindowMaximized);
  }
  QDialog::showEvent(event);
}

void TFormPrtBoard::done(int result) {
  // Closed before exec returns, because runWithStatus removes the work file once the preview is
  // done.
  m_reader.close();
  QDialog::done(result);
}

void TFormPrtBoard::ShowPage(int n) {
  m_label->setText(QStringLiteral("Page: %1 / %2").arg(n).arg(PageCount));
  m_memo->setPlainText(m_reader.isOpen() ? m_reader.pageLines(n).join(u'\n') : QString());
}

void TFormPrtBoard::setZoom(int pointSize) {
  QFont font = m_memo->font();
  font.setPointSize(pointSize);
  m_memo->setFont(font);
}

QString TFormPrtBoard::pageLabel() const { return m_label->text(); }
QString TFormPrtBoard::pageText() const { return m_memo->toPlainText(); }
int TFormPrtBoard::memoPointSize() const { return m_memo->font().pointSize(); }
