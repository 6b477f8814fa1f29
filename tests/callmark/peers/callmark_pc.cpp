// One PC of the office running callmark, for the tests that run two at once
// on one data folder (PLACEON_HOME names it; QT_QPA_PLATFORM=offscreen).
// Its network poll is driven by the test, one command a line on stdin:
//
//   call NUMBER HH:MM   logs an incoming call on 2024.03.04 at that time
//   poll                runs the network poll once
//   grid                prints the numbers of the call grid, top to bottom
//   quit
//
// Each command is answered by "ok" (after the grid's lines), so the test
// knows when it is done. Message boxes are answered "no" and printed as
// "box TEXT" before the answer.
#include "callmark/calls/call_recorder.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"
#include "foundation/widgets/message_boxes.h"
#include "placement/ledger/placement_table_layouts.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  registerPlacementTables();
  installMessageBoxAnswerer([](MessageBoxKind, const QString& message) {
    answer(QStringLiteral("box ") + message);
    return false;
  });
  TFormMainCallmark strip;
  if (!strip.CallerStartUp()) return 1;
  TFormSLCallerMain* calls = strip.callWindow();
  calls->networkTimer()->stop();
  answer(QStringLiteral("ready"));

  std::string input;
  while (std::getline(std::cin, input)) {
    const QStringList words = QString::fromStdString(input).split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    if (words[0] == u"call" && words.size() == 3) {
      calls->RecordIncomingCall(callAt(words[1], words[2]));
    } else if (words[0] == u"poll") {
      calls->TimerNetworkTimer();
    } else if (words[0] == u"grid") {
      const CallGridModel* grid = calls->callGrid();
      for (int row = 0; row < grid->rowCount(); ++row)
        answer(grid->index(row, CallGridModel::kNumber).data().toString().remove(u'-').remove(u' '));
    } else if (words[0] == u"quit") {
      break;
    }
    QCoreApplication::processEvents();
    answer(QStringLiteral("ok"));
  }
  return 0;
}
