// One PC of the office running callmark, for the tests that run two at once
// on one data folder (PLACEON_HOME names its program folder). Driven by the
// test, one command a line on stdin:
//
//   call NUMBER HH:MM   logs an incoming call on 2024.03.04 at that time
//   carrier NUMBER HH:MM KEY   the same, a carrier's call with its key
//   poll                runs the network poll once
// (these three answer once the window has done all it handed on: the call
// written, or kept with the reason; the poll's rows placed)
//   grid                prints the numbers of the call grid, top to bottom
//   rows                prints each grid row's call key and its record in
//                       the log ("KEY RECNO", 0 for a row still waiting)
//   popups              prints, for each call of this PC popped up so far,
//                       its number and how long after it reached the PC
//                       ("NUMBER MS")
//   waiting             prints how many calls wait in the spool
//   window              prints the call window's native id (hexadecimal)
//   close               closes the call window, as its Esc does
//   status              prints the status line
//   quit
//
// Each command is answered by "ok" (after its lines), so the test knows
// when it is done. Message boxes are answered "no" and printed as
// "box TEXT" as they come. With --live the program runs on its own between
// commands: its network poll and its spool's retries keep their timers, and
// its receivers take the calls of their boxes; without it the poll runs
// only when told. "ready" comes once the start has reached the data folder
// (or found it away) and read the log into the grid, or with
// --ready-at-window once the call window is up, the folder still being
// reached. --lock-timeout MS sets how long a lock is waited for;
// PLACEON_STOP_AT stops the program at a point of a call's way into the log
// (CallRecorder::pointReached), as a kill would.
#include "callmark/calls/call_recorder.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"
#include "foundation/widgets/message_boxes.h"
#include "placement/ledger/placement_table_layouts.h"
#include "platform/dbf/environment.h"
#include "tests/support/stop_at_named_point.h"

#include <QApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

void answer(const QString& line) {
  std::fputs(qPrintable(line + u'\n'), stdout);
  std::fflush(stdout);
}

IncomingCall callAt(const QString& number, const QString& time) {
  IncomingCall call;
  call.lineLabel = QStringLiteral("대표");
  call.dateTimeText = QStringLiteral("2024.03.04 ") + time;
  call.number = number;
  return call;
}

// The calls of this PC popped up: number and milliseconds after arrival.
QStringList g_popups;

// Runs one command; false for "quit".
bool run(TFormSLCallerMain& calls, const QString& line) {
  const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return true;
  if (words[0] == u"quit") return false;
  if (words[0] == u"call" && words.size() == 3) {
    calls.RecordIncomingCall(callAt(words[1], words[2]));
  } else if (words[0] == u"carrier" && words.size() == 4) {
    IncomingCall call = callAt(words[1], words[2]);
    call.callKey = words[3];
    calls.RecordIncomingCall(call);
  } else if (words[0] == u"poll") {
    calls.TimerNetworkTimer();
  }
  if (words[0] == u"call" || words[0] == u"carrier" || words[0] == u"poll")
    while (!calls.isSettled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20); else if (words[0] == u"grid") {
    const CallGridModel* grid = calls.callGrid();
    for (int row = 0; row < grid->rowCount(); ++row)
      answer(grid->index(row, CallGridModel::kNumber).data().toString().remove(u'-').remove(u' '));
  } else if (words[0] == u"rows") {
    const CallGridModel* grid = calls.callGrid();
    for (int row = 0; row < grid->rowCount(); ++row)
      answer(grid->index(row, CallGridModel::kCallKey).data().toString() + u' ' + QString::number(grid->recNo(row)));
  } else if (words[0] == u"popups") {
    for (const QString& popup : std::as_const(g_popups)) answer(popup);
  } else if (words[0] == u"waiting" && calls.recorder()) {
    answer(QString::number(calls.recorder()->waitingCalls()));
  } else if (words[0] == u"close") {
    calls.close();
  } else if (words[0] == u"window") {
    answer(QStringLiteral("0x") + QString::number(calls.winId(), 16));
  } else if (words[0] == u"status") {
    answer(calls.statusLine()->text().trimmed());
  }
  QCoreApplication::processEvents();
  answer(QStringLiteral("ok"));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  const bool live = arguments.contains(QStringLiteral("--live"));
  if (const qsizetype at = arguments.indexOf(QStringLiteral("--lock-timeout")); at > 0)
    dbf::Environment::setLockTimeout(std::chrono::milliseconds(arguments.value(at + 1).toInt()));
  registerPlacementTables();
  installMessageBoxAnswerer([](MessageBoxKind, const QString& message) {
    answer(QStringLiteral("box ") + message);
    return false;
  });
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = strip.callWindow();
  if (qEnvironmentVariableIsSet("PLACEON_STOP_AT")) calls->recorder()->setPointReached(stopAtNamedPoint);
  calls->setShowCallPopup([](const CallPopup& call) {
    g_popups << call.number + u' ' + QString::number(call.arrivedAt.msecsTo(QDateTime::currentDateTime()));
  });
  if (!strip.CallerStartUp()) return 1;
  if (!arguments.contains(QStringLiteral("--ready-at-window")))
    while (!calls->isSettled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  if (!live) calls->networkTimer()->stop();

  // Commands are read as they come, so the event loop runs in between.
  QByteArray input;
  QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&commands, &QSocketNotifier::activated, &app, [&] {
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) return QCoreApplication::quit();
    input.append(buffer, got);
    for (qsizetype end = input.indexOf('\n'); end >= 0; end = input.indexOf('\n')) {
      const QString line = QString::fromUtf8(input.left(end)).trimmed();
      input.remove(0, end + 1);
      if (!run(*calls, line)) return QCoreApplication::quit();
    }
  });
  answer(QStringLiteral("ready"));
  return QApplication::exec();
}
