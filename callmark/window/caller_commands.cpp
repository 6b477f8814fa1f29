// The call window's commands on the selected row of the call grid.

#include "foundation/widgets/message_boxes.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"

#include <QPushButton>
#include <QTableView>

namespace {

// Customer numbers go to the hooks padded on the left to this width: "1234" becomes six spaces and
// "1234". A longer one is passed uncut.
constexpr int kCustomerNoWidth = 10;

}  // namespace

// A row with a customer number opens a blank offer; only a caller without one has the number, line
// and call key carried into the new record.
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

// Unlike InfoClick(), this also works for a caller without a customer number: the hook then gets
// ten spaces, not an empty string.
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

// A customer number decides first and opens the record. Without one, a new seeker is chosen only
// if the setting asks for it and its button is enabled; otherwise it is a new offer.
void TFormSLCallerMain::EnterOnRow() {
  if (!m_grid->currentIndex().isValid()) return;
  Command command = Command::NewOffer;
  if (!selectedCell(CallGridModel::kCustomerNo).trimmed().isEmpty())
    command = Command::Info;
  else if (m_settings.newSeekerFirst && button(Command::NewSeeker)->isEnabled())
    command = Command::NewSeeker;
  // Goes through the button, so a command that is disabled at the moment does nothing here either.
  if (QPushButton* target = button(command); target->isEnabled()) target->click();
}

void TFormSLCallerMain::CopyClick() {
  if (!m_grid->currentIndex().isValid() || !m_callLogSet || !m_hooks.recordExists || !m_hooks.openRecord) return;
  const QString trimmedNo = selectedCell(CallGridModel::kCustomerNo).trimmed();
  if (trimmedNo.isEmpty()) return;
  const QString customerNo = trimmedNo.rightJustified(kCustomerNoWidth, u' ');
  const QString kind = selectedCell(CallGridModel::kKind);
  if (!m_hooks.recordExists(customerNo, kind)) {
    xShowMsg(QStringLiteral("고객번호( ") + trimmedNo + QStringLiteral(" )가 존재하지 않아 복사가 안됩니다"));
    return;
  }
  // Both branches give at most the 16 characters of "yyyy.MM.dd HH:mm", without seconds.
  const QString dateTime = m_settings.copyAtNow
                               ? m_recorder->now().toString(QStringLiteral("yyyy.MM.dd HH:mm"))
                               : selectedCell(CallGridModel::kDateTime).left(16);
  // Filled by position, so the order must follow the fields of CallCopy. The values are taken
  // before the grid is reloaded, after which the selection may be another row.
  CallCopy copy{dateTime,
                      selectedCell(CallGridModel::kNumber),
                      selectedCell(CallGridModel::kLine),
                      customerNo,
                      selectedCell(CallGridModel::kName),
                      selectedCell(CallGridModel::kAddress),
                      selectedCell(CallGridModel::kReceived),
                      kind,
                      selectedCell(CallGridModel::kBuffer),
                      selectedCell(CallGridModel::kStatus),
                      QString()};
  QString key;
  // The memo comes first: memoOf() may have to wait for the log to be read, and its row number
  // holds only until ReloadCallGrid(). If a step fails, the failure is shown and no record is
  // opened.
  if (!runShowingFailure([&] {
        copy.memo = memoOf(m_grid->currentIndex().row());
        key = m_recorder->RecordCopy(copy);
        ReloadCallGrid();
      }))
    return;
  // The first ten characters are the day: "2031.04.05 09:30" gives "2031.04.05". The record is
  // opened with the key RecordCopy() gave, not with that of the row copied from.
  const QString date = m_settings.passCallDate ? dateTime.left(10) : QString();
  m_hooks.openRecord(date, copy.displayedNumber, customerNo, kind, copy.lineLabel, key);
}
