/*
 * Builds the finished texts that the maintenance dialog shows after a general check or a
 * delete-all, or in place of one it refuses. The functions keep no state and combine only their
 * arguments with constant texts, so they can be called in any order. Both texts about a stopped
 * command end in the list that problemLines formats; the dialog picks the done or the stopped text
 * by whether that list is empty.
 */
#include "office/admin/system_check_messages.h"

#include "foundation/settings/maker_contacts.h"

namespace {

const QString kRepairCentre = QStringLiteral("홈페이지(") + kSupportWebSite + QStringLiteral(") 수리센터에 올려주세요");

// Puts a rule of ruleLength dashes above the problems and ends each line, the last too, with "\r":
// length 3 with the problems A and B gives "---\rA\rB\r". An empty list leaves the rule alone.
QString problemLines(const QStringList& problems, int ruleLength) {
  QString text = QString(ruleLength, u'-') + u'\r';
  for (const QString& problem : problems) text += problem + u'\r';
  return text;
}

}  // namespace

QString systemCheckServerOnlyMessage(const QString& dataFolder) {
  return QStringLiteral("이 작업은 서버(Server)에서만 가능합니다.  클라이언트(Client)에서\r"
                        "관리프로그램을 완전히 종료하고 서버 컴퓨터위치에서 시스템점검을\r"
                        "다시 시도하십시오\r\r") +
         dataFolder;
}

QString systemCheckDoneMessage(const QString& dataFolder) {
  return QStringLiteral("시스템점검을 완료하였습니다.\r\r만약, 문제가 계속 발생한다면 더 이상 다른 작업을 하지 마시고\r"
                        "현재 프로그램이 설치된 ") +
         dataFolder + QStringLiteral(" 폴더를 압축하여\r") + kRepairCentre;
}

QString systemCheckStoppedMessage(const QString& dataFolder, const QStringList& problems) {
  return QStringLiteral("시스템점검을 중지하였습니다.\r\r원인은 시스템점검 외의 모든 창이 닫혀 있지 않거나 네트웍상에 다른 사용자가\r"
                        "프로그램을 사용중이기 때문입니다.\r\r다음과 같은 방법으로 문제를 해결하십시오.\r\r"
                        "  1. 프로그램을 완전히 종료하고 나서 다시 실행하십시오.\r"
                        "      다른 메뉴에는 들어가지 말고 시스템점검을 다시 시도하십시오.\r"
                        "  2. 그래도 이 메시지가 보이면 컴퓨터를 껐다 키고\r"
                        "      시스템점검을 다시 시도하십시오.\r"
                        "  3. 그래도 이 메시지가 보이면\r"
                        "      현재 프로그램이 설치된 ") +
         dataFolder + QStringLiteral(" 폴더를 압축하여\r      ") + kRepairCentre +
         QStringLiteral("\r\r\r다음과 같은 파일들에서 문제가 발견되었습니다.\r") + problemLines(problems, 63);
}

QString deleteAllServerOnlyMessage(const QString& dataFolder) { return systemCheckServerOnlyMessage(dataFolder); }

QString deleteAllNoRightMessage() {
  return QStringLiteral("모든자료삭제는 관리자 권한이 있는 사용자만 할 수 있습니다.");
}

QString deleteAllDoneMessage() {
  return QStringLiteral("모든 자료를 삭제하였습니다.\r\r경우에 따라 제품정보는 삭제되지 않을수도 있습니다.\r");
}

// The problems here are file names, as deleteAllData returns them.
QString deleteAllStoppedMessage(const QStringList& problems) {
  return QStringLiteral("모든자료삭제를 중지하였습니다.\r\r화일의 삭제중에 문제가 발생하였습니다.\r\r\r\r"
                        "다음과 같은 파일들을 찾지못하거나 다른사용자가 사용중입니다.\r") +
         problemLines(problems, 60);
}
