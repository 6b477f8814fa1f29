/*
 * Gives DateScopeDialog the caption, position key and default place of the release report's range
 * dialog. Two hooks do the rest: resetOnShow() titles the date group and takeChoice() copies the
 * two dates out as text.
 */
#include "companies/releases/release_scope_dialog.h"

#include "foundation/widgets/date_scope_box.h"

namespace {

const QString kReleaseScopeDialogPositionKey = QStringLiteral("SLScope44");
const QString kDefaultCaption = QStringLiteral(" 발행일자 범위지정 ");
constexpr int kReleaseScopeDialogDefaultTop = 330;
constexpr int kReleaseScopeDialogDefaultLeft = 360;

}  // namespace

TFormSLScope44::TFormSLScope44(QWidget* parent, QDate today)
    : DateScopeDialog(parent, today, kDefaultCaption, false, kReleaseScopeDialogPositionKey, kReleaseScopeDialogDefaultTop, kReleaseScopeDialogDefaultLeft) {
  dates()->setObjectName(QStringLiteral("GroupBoxScope"));
  layOut();
}

// Caption "출고일" is shown as " 출고일 "; the default already carries its own blanks.
void TFormSLScope44::resetOnShow() { dates()->setTitle(Caption.isEmpty() ? kDefaultCaption : u' ' + Caption + u' '); }

void TFormSLScope44::takeChoice() {
  FromDate = dates()->from();
  ToDate = dates()->to();
}
