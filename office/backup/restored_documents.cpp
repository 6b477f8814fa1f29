/*
 * Keeps the services' steps in one map for the whole program and runs them on a restored folder.
 * Steps must be registered before bringRestoredDocuments runs; it gathers their findings or
 * failures, then hands them to offerNamesAsASheet for the long ones. The last two functions build
 * findings in fixed wording for steps to return.
 */
#include "office/backup/restored_documents.h"

#include "office/backup/restored_names_sheet.h"
#include "platform/failure.h"

#include <QMap>

namespace {

using namespace Qt::StringLiterals;

// A local static is built at the first call, so a step may register even during another file's
// static initialisation.
QMap<QString, RestoredDocumentsStep>& registeredSteps() {
  static QMap<QString, RestoredDocumentsStep> registered;
  return registered;
}

}  // namespace

void registerRestoredDocumentsStep(const QString& what, RestoredDocumentsStep step) {
  registeredSteps().insert(what, std::move(step));
}

QList<RestoredDocuments> bringRestoredDocuments(const QString& dataFolder) {
  QList<RestoredDocuments> brought;
  for (auto it = registeredSteps().cbegin(); it != registeredSteps().cend(); ++it) {
    RestoredDocuments done{it.key(), {}, {}};
    // Caught inside the loop, one step's Failure leaves the later steps to run.
    try {
      for (const RestoredFinding& finding : it.value()(dataFolder))
        if (!finding.names.isEmpty()) done.findings.append(finding);
    } catch (const Failure& failure) {
      done.failure = failure.text();
    }
    if (!done.findings.isEmpty() || !done.failure.isEmpty()) brought.append(done);
  }
  offerNamesAsASheet(brought);
  return brought;
}

QList<RestoredFinding> lackedFinding(const QString& what, const QStringList& names) {
  if (names.isEmpty()) return {};
  return {{u"자금 요청 기록에 따르면 %1 가운데 다음 %2건은 복구한 자료에 없습니다(백업파일을 만든 뒤에 보낸 것)."_s.arg(
               what, QString::number(names.size())),
           names,
           u"서비스에는 그대로 있으니 다시 보내지 말고, 같은 번호로 다시 입력하십시오. 다시 입력한 것은 보내지 않고 "
           u"요청 기록대로 반영합니다."_s}};
}

QList<RestoredFinding> neverUsedFinding(const QStringList& codes) {
  if (codes.isEmpty()) return {};
  return {{u"복구한 문서 가운데 이 자료폴더가 보낸 적 없는 사업자 정보로 나간 것이 있습니다(다른 사무소의 백업으로 "
           u"보임)."_s,
           codes, u"그 문서의 취소·조회·수정은 어디로도 보내지 않습니다."_s}};
}
