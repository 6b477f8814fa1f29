/*
 * Turns a call and the caller settings into texts and a list of steps, and sorts windows by their
 * object names. The functions keep no state and open nothing; carrying out the steps is left to
 * the caller. An empty memo stands for a caller the lookup did not find, except while
 * callerNotLookedUp is set.
 */
#include "callmark/popup/call_announcement.h"

#include "foundation/routines/format_routines.h"
#include "callmark/settings/caller_settings.h"

bool isWithheldNumber(const QString& number) {
  return number.isEmpty() || number == u"?" || number.startsWith(u"발신자");
}

QString callPaneText(const CallPopup& call) {
  QString text;
  // Tested before the withheld number, so a text message keeps its own heading whatever its number
  // is.
  if (call.status == u"S")
    text = QStringLiteral(" 문자수신 : ") + xFormatPhone(call.number);
  else if (isWithheldNumber(call.number))
    text = QStringLiteral(" 발신자표시제한 : ---------");
  else
    text = QStringLiteral(" 수신번호 : ") + xFormatPhone(call.number);
  // The time is characters 12 to 16 of "YYYY.MM.DD HH:MM".
  text += QStringLiteral("  ( ") + call.dateTimeText.mid(11, 5) + QStringLiteral(" )\r\n\r\n") + call.memo;
  // While the lookup is still out, the empty memo proves nothing, so the pane ends after the blank
  // line.
  if (call.memo.isEmpty() && !call.callerNotLookedUp)
    text += call.status == u"S" ? QStringLiteral(" 등록 안된 곳에서 문자가 왔습니다.")
                                : QStringLiteral(" 등록 안된 곳에서 전화가 걸려왔습니다.");
  return text;
}

QList<AnnouncementStep> announcementSteps(const CallPopup& call, const CallerSettings& settings) {
  if (call.status == u"S" || call.purpose != u"C" || call.bufferMark == u"B") return {};
  // The order of the appends is the order in which the steps are taken.
  QList<AnnouncementStep> steps;
  if (settings.bringForward) steps.append(AnnouncementStep::BringForward);
  if (settings.alternateColour) steps.append(AnnouncementStep::AlternateColour);
  if (settings.autoClose && !call.memo.isEmpty()) steps.append(AnnouncementStep::OfferAutoClose);
  if (settings.bigWindow) steps.append(AnnouncementStep::ShowBigWindow);
  if (settings.awayNotifier && call.takenHere) steps.append(AnnouncementStep::NotifyAway);
  if (settings.lastCallOnStrip) steps.append(AnnouncementStep::ShowOnStrip);
  return steps;
}

QString awayNoticeText(const CallPopup& call) {
  if (!call.memo.isEmpty()) return call.name;
  if (call.callerNotLookedUp) return call.displayedNumber.trimmed();
  return QStringLiteral("등록 안된 곳에서 전화가 걸려왔습니다 [알림이]");
}

QString lateAwayNotice(const CallPopup& call, const QDateTime& now, int minutes) {
  // The limit itself still passes: with 5 minutes, 300 seconds gives an empty text and 301 gives
  // the notice. A call without a valid arrival time never counts as late.
  if (!call.arrivedAt.isValid() || call.arrivedAt.secsTo(now) <= qint64(minutes) * 60) return QString();
  const QString who = (call.displayedNumber.trimmed() + u' ' + call.name.trimmed()).trimmed();
  // The time and the caller are filled in by one arg call, so a "%" sequence within the caller's
  // name is not taken for a placeholder.
  return QStringLiteral("%1분이 넘게 지난 전화라 알림이 문자를 보내지 않았습니다: %2 %3")
      .arg(minutes)
      .arg(call.arrivedAt.toString(QStringLiteral("HH:mm:ss")), who);
}

QString formName(const QString& objectName) {
  return objectName.startsWith(u"TForm") ? objectName.mid(1) : objectName;
}

// A window without a name counts as work here, though sparedByAutoClose leaves it open.
bool countsAsWork(const QString& objectName) {
  return !formName(objectName).toUpper().startsWith(u"FORMMAIN");
}

// Only the main form is matched by prefix; the other two names must match whole, so
// "FormSLCallerBig" is not spared.
bool sparedByAutoClose(const QString& objectName) {
  const QString name = formName(objectName).toUpper();
  return name.trimmed().isEmpty() || name.startsWith(u"FORMMAIN") || name == u"FORMSLCALLERMAIN" ||
         name == u"FORMSLCALLERYN";
}
