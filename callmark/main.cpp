#include "cms/billing/restored_money_documents.h"
#include "foundation/screens/application.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/news_windows.h"
#include "office/admin/start_checks.h"
#include "callmark/carriers/carrier_lines.h"
#include "callmark/start/single_instance.h"
#include "platform/carrier/kt_pc_biz.h"
#include "platform/carrier/lg_open_api.h"
#include "organiser/family/owner_purge.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"

#include <chrono>
#include <cstdlib>

int main(int argc, char* argv[]) {
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("발신자표시(CID)"));
  // The strip hides to the notification area; the program ends from its menu.
  QApplication::setQuitOnLastWindowClosed(false);

  SingleInstance instance;
  bool tookOver = false;
  if (!instance.claim()) {
    // The session's running one takes over, quietly, when it answers on
    // this display; one on another display is named, and this start ends.
    switch (instance.raiseRunningOrTakeOver([&] { tookOver = true; })) {
      case SingleInstance::Answer::Raised:
        return 0;
      case SingleInstance::Answer::Elsewhere:
        xShowMsg(runsElsewhereMessage(instance.runningAt()));
        return 0;
      case SingleInstance::Answer::None:
        break;
    }
  }
  // A carrier rings only a line logged in, and a call that rang while none
  // was is gone: the lines log in now, before the slower start, and the
  // call window takes them once it is made.
  auto carrierLines = std::make_unique<CarrierLines>(&makeKtBridgeControl, &makeLgBridgeControl);
  carrierLines->logInEarly();
  // Told in the call window's status line, not in a box: the program may
  // start while the user types elsewhere. Nothing here reaches the data
  // folder, which may be away or hang: the call window keeps the calls
  // first, and its folder's lane settles a cut-short restore, marks the
  // folder and asks for the login once the folder answers.
  // A restore cut short and finished there ends with the money services'
  // step.
  registerRestoredMoneyDocuments();
  QStringList startNotes = runThisPcsStartChecks();
  if (instance.endedStopped() > 0)
    startNotes.prepend(QStringLiteral("먼저 실행된 발신자표시(프로세스 %1)가 멈춰 있어 응답하지 않으므로, 그 프로그램을 끝내고 대신 "
                                      "시작했습니다.")
                           .arg(instance.endedStopped()));
  else if (tookOver)
    startNotes.prepend(QStringLiteral("먼저 실행된 발신자표시가 응답하지 않아, 그 프로그램이 끝나기를 기다렸다가 대신 시작했습니다."));
  installOrganiserFamilyPurge();
  TFormMainCallmark strip;
  if (TFormSLCallerMain* calls = strip.callWindow()) calls->adoptCarrierLines(std::move(carrierLines));
  QObject::connect(&instance, &SingleInstance::raiseRequested, &strip, &TFormMainCallmark::restoreStrip);
  showWithoutKeyboard(&strip);
  for (const QString& note : startNotes) strip.callWindow()->showStatus(QString(note).replace(u'\r', u' '));
  const int ended = QApplication::exec();
  // A data folder that hangs may hold a lane inside a read for minutes:
  // the program ends without it, its calls on this PC's disk.
  constexpr std::chrono::seconds kEndWait{5};
  if (!strip.callWindow()->letGoOfTheShare(kEndWait)) {
    qWarning("%s", qUtf8Printable(QStringLiteral("데이터 폴더가 응답하지 않아 기다리지 않고 끝냅니다.")));
    std::_Exit(ended);
  }
  return ended;
}
