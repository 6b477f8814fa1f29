/*
 * Lets the user choose one CMS bank in a modal list and hands it back as code and name.
 * pickCmsBank first loads the list to see that it isn't empty, then sets ListMode and runs the
 * dialog, which loads the list again when it is shown. SelectClick is the one path that stores a
 * choice and accepts; the button, the double-click and the keys lead to it.
 */
#include "cms/members/approval/bank_picker.h"

#include "cms/members/approval/approval_grid.h"
#include "cms/members/approval/approval_lists.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/routines/text_routines.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kBankPickerFormKey = QStringLiteral("SLCashBankMenu");

}  // namespace

QString emptyBankPickerMessage(bool virtualOnly) {
  return (virtualOnly ? QStringLiteral("가상계좌를 지원하는 은행이 등록되어 있지 않습니다.")
                      : QStringLiteral("등록된 은행이 없습니다.")) +
         QStringLiteral("\r\r은행은 메인메뉴의 [CMS 거래은행 테이블관리]에서 추가합니다") +
         (virtualOnly ? QStringLiteral(" (가상계좌 지원을 체크하세요).") : QStringLiteral("."));
}

TFormSLCashBankMenu::TFormSLCashBankMenu(QWidget* parent)
    : QDialog(parent),
      m_grid(approvalGrid(QStringLiteral("AdvStringGrid1"),
                          {QStringLiteral("순번"), QStringLiteral("은행코드"), QStringLiteral("  은행명")})) {
  setObjectName(QStringLiteral("TFormSLCashBankMenu"));
  setWindowTitle(QStringLiteral(" 은행선택"));
  auto* select = commandButton(QStringLiteral("BitBtnSelect"), QStringLiteral("  선택[F12]"), nullptr);
  auto* cancel = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("  취소[Esc]  "), nullptr);
  connect(select, &QPushButton::clicked, this, [this] { SelectClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { SelectClick(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(select);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(320, 420);
}

void TFormSLCashBankMenu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  // The list is loaded at show time, not in the constructor, because callers set ListMode on the
  // finished object. A change made while the dialog is open needs another LoadBanks call.
  runShowingFailure([this] { LoadBanks(); });
  xReadPosition(this, kBankPickerFormKey, 100, 340);
}

void TFormSLCashBankMenu::LoadBanks() {
  QList<QStringList> rows;
  // Only "VIRT" narrows the list; another mode, an empty one included, is treated like "CASH".
  for (const CmsBank& bank : loadCmsBanks(xDataPath(), ListMode == u"VIRT"))
    rows.append({xPadLeft(QString::number(rows.size() + 1), 4), QStringLiteral("   ") + bank.code,
                 QStringLiteral("  ") + bank.name});
  fillApprovalGrid(m_grid, rows);
  // With the first row selected, Enter works at once without a click.
  if (!rows.isEmpty()) m_grid->selectRow(0);
}

void TFormSLCashBankMenu::SelectClick() {
  const int row = m_grid->currentRow();
  // With an empty grid or no selection the dialog stays open and the stored bank isn't touched.
  if (row < 0 || m_grid->selectedItems().isEmpty()) return;
  SelectedBankCode = cellText(m_grid, row, 1);
  SelectedBankName = cellText(m_grid, row, 2);
  accept();
}

void TFormSLCashBankMenu::keyPressEvent(QKeyEvent* event) {
  // Esc isn't among these keys and goes on to QDialog, which rejects.
  if (event->key() == Qt::Key_F12 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SelectClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// accept and reject both end in done, so the position is kept on either way out.
void TFormSLCashBankMenu::done(int result) {
  xWritePosition(this, kBankPickerFormKey);
  QDialog::done(result);
}

std::optional<QString> pickCmsBank(QWidget* parent, const QString& mode) {
  const bool virtualOnly = mode == u"VIRT";
  bool none = false;
  // A failed load ends here with no bank chosen; an empty list is a separate case with its own
  // message below.
  if (!runShowingFailure([&] { none = loadCmsBanks(xDataPath(), virtualOnly).isEmpty(); })) return std::nullopt;
  if (none) {
    xShowMsg(emptyBankPickerMessage(virtualOnly));
    return std::nullopt;
  }
  TFormSLCashBankMenu picker(parent);
  picker.ListMode = mode;
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.SelectedBankCode + u' ' + picker.SelectedBankName;
}
