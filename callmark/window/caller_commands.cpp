// The call window's commands on the selected row of the call grid.

#include "window/call_grid_model.h"
#include "window/caller_window.h"

#include <QPushButton>
#include <QTableView>

namespace {

constexpr int kCustomerNoWidth = 10;

}  // namespace

void TFormSLCallerMain::NewOfferClick() {
  if (!m_grid->currentIndex().isValid() || !m_hooks.newOffer) return;
  const bool known = !selectedCell(CallGridModel::kCustomerNo).trimmed().isEmpty();
  if (known)
    m_hooks.newOffer(QString(), QString(), QString());
  else
    m_hooks.newOffer(selectedCell(CallGridModel::kNumber), selectedCell(CallGridModel::kLine),
                     selectedCell(CallGridModel::kCallKey));
}

void TFormSLCallerMain::NewSeekerClick() {
  if (!m_grid->currentIndex().isValid() || !m_hooks.newSeeker) return;
  const bool known = !selectedCell(CallGridModel::kCustomerNo).trimmed().isEmpty();
  if (known)
    m_hooks.newSeeker(QString(), QString(), QString());
  else
    m_hooks.newSeeker(selectedCell(CallGridModel::kNumber), selectedCell(CallGridModel::kLine),
                      selectedCell(CallGridModel::kCallKey));
}

void TFormSLCallerMain::ConsultClick() {
  if (!m_grid->currentIndex().isValid() || !m_hooks.consult) return;
  m_hooks.consult(selectedCell(CallGridModel::kCustomerNo).trimmed().rightJustified(kCustomerNoWidth, u' '),
                  selectedCell(CallGridModel::kName), selectedCell(CallGridModel::kNumber));
}

void TFormSLCallerMain::InfoClick() {
  if (!m_grid->currentIndex().isValid() || !m_hooks.openRecord) return;
  const QString customerNo = selectedCell(CallGridModel::kCustomerNo).trimmed();
  if (customerNo.isEmpty()) return;
  const QString date = m_settings.passCallDate ? selectedCell(CallGridModel::kDateTime).left(10) : QString();
  m_hooks.openRecord(date, selectedCell(CallGridModel::kNumber), customerNo.rightJustified(kCustomerNoWidth, u' '),
                     selectedCell(CallGridModel::kKind), selectedCell(CallGridModel::kLine),
                     selectedCell(CallGridModel::kCallKey));
}

void TFormSLCallerMain::EnterOnRow() {
  if (!m_grid->currentIndex().isValid()) return;
  Command command = Command::NewOffer;
  if (!selectedCell(CallGridModel::kCustomerNo).trimmed().isEmpty())
    command = Command::Info;
  else if (m_settings.newSeekerFirst && button(Command::NewSeeker)->isEnabled())
    command = Command::NewSeeker;
  if (QPushButton* target = button(command); target->isEnabled()) target->click();
}
