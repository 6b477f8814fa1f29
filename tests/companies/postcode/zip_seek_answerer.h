#pragma once

#include "companies/postcode/zip_seek_dialog.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>

// Answers each address dialog shown while it lives, once, as soon as it is
// shown (after its preset search), and counts them. The answer closes the
// dialog, or leaves it open for the test to close.
class ZipSeekAnswerer {
 public:
  explicit ZipSeekAnswerer(std::function<void(TFormZipSeek&)> answer) : m_answer(std::move(answer)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(5);
  }
  int shown() const { return m_shown; }

 private:
  void poll() {
    auto* dialog = qobject_cast<TFormZipSeek*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog == m_answered) return;
    m_answered = dialog;
    ++m_shown;
    m_answer(*dialog);
  }

  std::function<void(TFormZipSeek&)> m_answer;
  QTimer m_timer;
  QPointer<TFormZipSeek> m_answered;
  int m_shown = 0;
};
