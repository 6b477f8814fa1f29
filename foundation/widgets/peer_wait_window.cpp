/*
 * Runs a blocking call on a worker thread while a local event loop keeps the windows alive, then
 * returns or throws on the calling thread. The wait first holds user input back for a moment; if
 * the call is still running, a modal window takes over and lets the user ask for a stop. A stop
 * merely sets a flag shared with the call, so the wait ends when the call itself returns.
 */
#include "foundation/widgets/peer_wait_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

// The window of a wait: what is waited for, a busy bar, the stop button.
// It closes only when the call has ended (the caller hides it).
class PeerWaitWindow : public QDialog {
 public:
  PeerWaitWindow(const QString& what, net::StopFlag& stop)
      : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
        m_stop(stop),
        m_label(new QLabel(what, this)),
        m_button(new QPushButton(QStringLiteral("작업중단[F12]"), this)) {
    setObjectName(QStringLiteral("PeerWaitWindow"));
    setWindowTitle(QStringLiteral(" 진행상태"));
    setWindowModality(Qt::ApplicationModal);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(bar);
    layout->addWidget(m_button, 0, Qt::AlignRight);
    setMinimumWidth(420);
    connect(m_button, &QPushButton::clicked, this, &PeerWaitWindow::stop);
  }

  // QDialog turns Escape into reject(), which would hide the window while the call still runs.
  void reject() override { stop(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F12)
      stop();
    else
      QDialog::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    stop();
  }

 private:
  void stop() {
    m_stop = true;
    m_button->setEnabled(false);
    m_label->setText(QStringLiteral("작업을 중단하는 중입니다..."));
  }

  net::StopFlag& m_stop;
  QLabel* m_label;
  QPushButton* m_button;
};

}  // namespace

void waitForPeerWithWindow(const QString& what, const PeerCall& call) {
  net::StopFlag stop{false};
  const auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Widgets and their event loop belong to the application's thread; elsewhere the call runs
  // directly, and its exceptions pass straight to the caller.
  if (application == nullptr || QThread::currentThread() != application->thread()) {
    call(stop);
    return;
  }

  std::exception_ptr error;
  const std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      call(stop);
    } catch (...) {
      // An exception leaving the thread's function would end the program, so it is carried over to
      // the caller.
      error = std::current_exception();
    }
  }));
  QEventLoop loop;
  bool done = false;
  // With loop as the context object the lambda runs on this thread, so done needs no lock.
  QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  QTimer quiet;
  quiet.setSingleShot(true);
  QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
  worker->start();
  if (peerWaitsInBackground()) {
    // No window to take the keyboard from the program the user types in;
    // this program's own keys wait for the peer.
    while (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  } else {
    quiet.start(kQuietWaitMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A late timeout must not quit the loop that runs under the window.
    quiet.stop();
    if (!done) {
      PeerWaitWindow window(what, stop);
      window.show();
      while (!done) loop.exec();
      window.hide();
    }
  }
  // The finished signal can arrive just before the thread has really ended, and destroying a
  // running QThread aborts the program. After this wait, error is also safely readable here.
  worker->wait();
  if (error) std::rethrow_exception(error);
}
