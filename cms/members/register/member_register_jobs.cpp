// The register's imports and its jobs over many members: the handlers of
// TFormSLCashGuestRep; the work itself is in imports/, virtual_account_jobs
// and member_table_jobs.
#include "cms/members/imports/member_importers.h"
#include "cms/members/link/bank_link_boxes.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/register/member_register_screen.h"
#include "cms/members/register/member_table_jobs.h"
#include "cms/members/register/virtual_account_jobs.h"
#include "foundation/journal/same_service_offer.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The members a bulk job left out for a blank unique id, for its closing
// message (the first 20 named).
QString blankIdNote(const BulkJobResult& result) {
  // The count in the heading covers all members left out, while the list stops at kNamed: with 23
  // blank ids it says 23, names 20 and ends with "...". An empty result adds nothing to the
  // closing message.
  if (result.blankIds.isEmpty()) return {};
  constexpr qsizetype kNamed = 20;
  QString note = u"\r\r개인고유번호(SLCMS91)가 공백이라서 제외된 회원 "_s + QString::number(result.blankIds.size()) + u"명:"_s;
  for (const QString& member : result.blankIds.mid(0, kNamed)) note += u"\r  "_s + member;
  if (result.blankIds.size() > kNamed) note += u"\r  ..."_s;
  return note;
}

// What the job says of single members: earlier requests settled, requests
// left unsettled, members another PC was serving.
QString documentsNote(const BulkJobResult& result) {
  if (result.documents.isEmpty()) return {};
  return u"\r\r"_s + result.documents.join(u'\r');
}

}  // namespace

// Runs the import chosen by which: 0, 1 and 2 take their cell layout from m_layouts, and any other
// value runs the one without a layout. The active tab is reloaded afterwards whatever the import
// did, since rows may have changed.
void TFormSLCashGuestRep::ImportClick(int which) {
  switch (which) {
    case 0: {
      TSLCashGuestimport import;
      import.Layout = m_layouts.cell;
      import.HostTable = HostTable;
      import.HostKeyField = HostKeyField;
      import.HostSearchField = HostSearchField;
      import.Run(this);
      break;
    }
    case 1: {
      TSLCashPriImport import;
      import.Layout = m_layouts.pell;
      import.Run(this);
      break;
    }
    case 2: {
      TSLCashRepImport import;
      import.Layout = m_layouts.dell;
      import.Run(this);
      break;
    }
    default: {
      TSLCashNapImport import;
      import.Run(this);
      break;
    }
  }
  ReloadActiveTab();
}

// Runs job with the progress bar and stop button shown and the rest of the register disabled, and
// hands it a step callback to call as it advances. The callback returns false once a stop is asked
// for. Because a job can be run a second time after a refusal, it must create its link and set its
// result from scratch inside the function passed here.
bool TFormSLCashGuestRep::runBulkJob(const std::function<void(const std::function<bool(qint64, qint64)>&)>& job) {
  auto* bar = static_cast<QProgressBar*>(m_progress);
  // Clears a stop left from an earlier run, which would otherwise end this one at its first step.
  m_stop->setProperty("Tag", 0);
  // A range of 0 to 0 makes Qt show a busy bar until the first step brings the total.
  bar->setRange(0, 0);
  bar->setValue(0);
  bar->show();
  m_stop->show();
  // The step callback processes events, so without this a click during the job could start another
  // action on the same tables.
  m_tabs->setEnabled(false);
  m_search->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A virtual-account job refused for a host set anew offers the act in its
  // refusal, and runs again once it is recorded.
  const bool ran = runOfferingSameService(openerDataFolder(), [&](SameServiceOffer&) {
    job([this, bar](qint64 visited, qint64 total) {
      if (bar->maximum() != int(total)) bar->setRange(0, int(total));
      bar->setValue(int(visited));
      // Lets the bar repaint and a press of the stop button be handled before Tag is read in the
      // next line. A stop therefore takes effect between steps, not within one.
      QCoreApplication::processEvents();
      return m_stop->property("Tag").toInt() != 1;
    });
  });
  QApplication::restoreOverrideCursor();
  m_tabs->setEnabled(true);
  m_search->setEnabled(true);
  bar->hide();
  m_stop->hide();
  return ran;
}

void TFormSLCashGuestRep::AdvSmoothButton1VirtClick() {
  if (!xAsk(u"자동이체CMS회원에 대하여 가상계좌 미발급 회원을 일괄적으로 가상계좌 발급합니다\r"
            u"일괄발급에서는 예금주명을 서비스 가입자상호로 처리합니다\r\r확실히 진행하겠습니까 ?"_s))
    return;
  VirtualIssueSettings settings;
  // The settings are read and checked before the job starts, so a refusal costs no request to the
  // service.
  if (!runShowingFailure([&] { settings = readVirtualIssueSettings(); })) return;
  if (const QString refusal = settings.refusal(); !refusal.isEmpty()) {
    xShowMsg(refusal);
    return;
  }
  BulkJobResult result;
  runBulkJob([&](const BulkJobStep& step) {
    const QList<VirtualBank> pool = readVirtualBanks(openerDataFolder());
    TVirtComm comm(bankLinkBoxes());
    comm.Init();
    // result is assigned as a whole, so a repeated run replaces the figures of the first instead
    // of adding to them.
    result = bulkIssueVirtualAccounts(openerDataFolder(), comm, settings, pool, QDate::currentDate(), step);
  });
  xShowMsg(QString::number(result.done) + u"명의 회원에 대하여 가상계좌가 발급되었습니다"_s + blankIdNote(result) +
            documentsNote(result));
  // Tab 0 is loaded whichever tab was active when the job began.
  LoadTab(0);
}

void TFormSLCashGuestRep::PopUp1ClearClick() {
  if (!xAsk(u"자동이체CMS회원에 대하여 가상계좌 발급 회원을 일괄적으로 계좌해지 합니다\r\r확실히 진행하겠습니까 ?"_s))
    return;
  BulkJobResult result;
  // Follows the pattern of the bulk issue, but needs neither issue settings nor the list of bank
  // accounts.
  runBulkJob([&](const BulkJobStep& step) {
    TVirtComm comm(bankLinkBoxes());
    comm.Init();
    result = bulkCancelVirtualAccounts(openerDataFolder(), comm, QDate::currentDate(), step);
  });
  xShowMsg(QString::number(result.done) + u"명의 회원에 대하여 가상계좌가 해지되었습니다"_s + blankIdNote(result) +
            documentsNote(result));
  LoadTab(0);
}

void TFormSLCashGuestRep::PopUpVerifyClick() {
  const int tab = active();
  const int row = currentRow(false);
  // columns has entries for tab indexes 0 and 1 alone, so this check also guards the array access
  // below.
  if (row < 1 || tab > 1) return;
  // Bank, account, depositor and unique id on tabs 1 and 2.
  const int columns[2][4] = {{15, 16, 17, 23}, {8, 9, 10, 20}};
  const int* at = columns[tab];
  QString message;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ran = runShowingFailure([&] {
    TVirtComm comm(bankLinkBoxes());
    comm.Init();
    // The arguments are in another order than the columns: on tab index 0 the cells go in as 23,
    // 15, 17, 16, that is unique id, bank, depositor, account.
    message = verifyVirtualAccount(comm, cell(row, at[3]), cell(row, at[0]), cell(row, at[2]), cell(row, at[1]));
  });
  QApplication::restoreOverrideCursor();
  // No text: the connection failed and the channel has said so.
  if (ran && !message.isEmpty()) xShowMsg(message);
}

void TFormSLCashGuestRep::PopUp1GetClick() {
  // When the refresh is not offered, the method returns before the question is asked.
  if (!m_refreshOffered || !xAsk(u"확실히 진행하겠습니까 ?\r\r"_s)) return;
  if (runBulkJob([&](const TableJobStep& step) {
        refreshMembersFromHost(openerDataFolder(), HostTable, HostKeyField, step);
      })) {
    ReloadActiveTab();
    xShowMsg(u"정상적으로 처리되었습니다"_s);
  }
}

// Uses a progress window of its own instead of runBulkJob. The tabs and the search field are
// disabled for the duration and enabled again even after a failure, which is shown inside
// runShowingFailure.
void TFormSLCashGuestRep::PopUp1CountClick() {
  if (!xAsk(u"전체고객의 납부총액을 개인출금내역을 근거로 다시 계산합니다\r\r이 작업을 진행하겠습니까 ? "_s)) return;
  TFormProgressTerm progress;
  progress.SetTitle(u"납부총액 전체계산"_s);
  progress.show();
  m_tabs->setEnabled(false);
  m_search->setEnabled(false);
  runShowingFailure([&] {
    // With 2500 rows the window moves at 1, 1001, 2001 and 2500; the last test makes the bar reach
    // its end when the total is no round number.
    recomputePaidTotals(openerDataFolder(), [&](qint64 done, qint64 total) {
      // The window is moved every thousand rows: a repaint per row would
      // cost more than the sum.
      if (done % 1000 == 1 || done == total) {
        if (progress.maximum() != int(total)) progress.SetMax(int(total));
        progress.SetPosition(int(done));
      }
      // Asked on every call, not just on those that move the window.
      return !progress.Stopped();
    });
  });
  progress.close();
  m_tabs->setEnabled(true);
  m_search->setEnabled(true);
  LoadTab(0);
}

void TFormSLCashGuestRep::PopUp1CheckClick() {
  QString path;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // path stays empty when writing the list fails, so ran is tested before an attempt to open it.
  const bool ran = runShowingFailure([&] { path = writeDuplicateList(openerDataFolder()); });
  QApplication::restoreOverrideCursor();
  // The list is already on disk here. If no program opens it, the message gives the path in the
  // platform's notation so the user can find the file.
  if (ran && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    xShowMsg(QStringLiteral("검사결과를 열 수 없습니다. 다음 파일에서 확인하세요\r\r") + QDir::toNativeSeparators(path));
}
