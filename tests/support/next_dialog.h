#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

// Runs answer on the next modal dialog that is not skip, as soon as it is
// shown (for dialogs a command opens with exec()).
inline void onNextDialog(std::function<void(QDialog&)> answer, QWidget* skip = nullptr) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [poll, answer, skip] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog != skip && dialog->isVisible()) {
      answer(*dialog);
      *poll = nullptr;  // breaks the cycle
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}
