/*
 * Shows a report's progress and lets the user cancel it by button or F12; both end in stop(),
 * which raises the Stopped flag that the running loops poll.
 */
#include "foundation/print/print_status.h"

#include "foundation/forms/form_memory.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormPrtStat::TFormPrtStat(const QString& jobTitle, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_group(new QGroupBox(jobTitle, this)),
      m_status(new QLabel(m_group)),
      m_cancel(new QPushButton(QStringLiteral("인쇄취소[F12]"), this)) {
  setWindowTitle(QStringLiteral(" 인쇄중"));
  auto* inner = new QVBoxLayout(m_group);
  inner->addWidget(m_status);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_group);
  layout->addWidget(m_cancel);
  m_status->setMinimumWidth(260);
  connect(m_cancel, &QPushButton::clicked, this, &TFormPrtStat::stop);
}

void TFormPrtStat::SetStatus(const QString& text) {
  // Runs queued clicks and keys first, so Stopped may be true on return; the new text is painted
  // only when messages run again.
  QCoreApplication::processEvents();
  m_status->setText(text);
}

QString TFormPrtStat::status() const { return m_status->text(); }

void TFormPrtStat::stop() {
  m_status->setText(QStringLiteral("인쇄가 취소되었습니다."));
  Stopped = true;
  // Hidden, not deleted, because the run still reads Stopped from this object.
  hide();
}

void TFormPrtStat::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  QWidget::showEvent(event);
}

void TFormPrtStat::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    stop();
    return;
  }
  QWidget::keyPressEvent(event);
}
