/*
 * Shows a member's notice log in a read-out grid that is filled when the dialog is shown, not when
 * it is built. The caller therefore constructs it, sets MemberTitle and MemberKey, and then runs
 * it. Showing also restores the window's place, and done stores it again under the same key.
 */
#include "cms/members/notices/notice_history_screen.h"

#include "cms/members/approval/approval_grid.h"
#include "cms/members/notices/notice_history.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kNoticeHistoryScreenFormKey = QStringLiteral("SLTrans");

}  // namespace

TFormSLTrans::TFormSLTrans(QWidget* parent)
    : QDialog(parent),
      m_grid(approvalGrid(QStringLiteral("AdvStringGrid1"), {QStringLiteral("순번"), QStringLiteral("전송일시"),
                                                              QStringLiteral("전송번호"), QStringLiteral("문자구분"),
                                                              QStringLiteral("수납구분")})) {
  setObjectName(QStringLiteral("TFormSLTrans"));
  addGridExportMenu(m_grid, QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                    [this] { ExportClick(); });
  auto* close = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("   닫기[Esc]"), nullptr);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  // The grid and the button are made without this dialog as parent; placing them in its layout
  // makes the dialog their owner.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(520, 420);
}

void TFormSLTrans::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  setWindowTitle(QStringLiteral(" 문자전송이력 (") + MemberTitle.trimmed() + QStringLiteral(" )"));
  xReadPosition(this, kNoticeHistoryScreenFormKey, 100, 280);
  // loadNoticeHistory throws on an engine failure, hence the wrapper. The lines after it work with
  // whatever rows the grid then holds.
  runShowingFailure([this] { fillApprovalGrid(m_grid, loadNoticeHistory(xDataPath(), MemberKey)); });
  m_grid->resizeColumnsToContents();
  // Rows run oldest first, so the last one is the newest; the test keeps an empty grid from being
  // asked for row -1.
  if (m_grid->rowCount() > 0) {
    m_grid->setCurrentCell(m_grid->rowCount() - 1, 1);
    m_grid->setFocus();
  }
}

void TFormSLTrans::ExportClick() {
  exportApprovalGrid(this, m_grid, kNoticeHistoryScreenFormKey,
                     programFolder() + QStringLiteral("DOC/PELNOR-문자전송이력") +
                         QDate::currentDate().toString(QStringLiteral("-yy-MM-dd")) + QStringLiteral(".xlsx"));
}

// Both the button and Esc end in reject, which calls done, so one override stores the place for
// either way out.
void TFormSLTrans::done(int result) {
  xWritePosition(this, kNoticeHistoryScreenFormKey);
  QDialog::done(result);
}
