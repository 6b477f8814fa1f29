/*
 * Walks the listed rows once, fills the one shared TTransComm from each qualifying row and its
 * member record, then sends the notice and logs it.
 */
#include "cms/billing/results/batch_notices.h"

#include "cms/members/notices/notice_sender.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

using namespace Qt::StringLiterals;

int sendBatchNotices(TTransComm& comm, const QString& dataFolder, const QString& batchDate, const QString& kind,
                     const QList<BatchResultRow>& rows) {
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  int sent = 0;
  for (const BatchResultRow& row : rows) {
    const QStringList& cells = row.cells;
    if (!row.ticked || row.notice != NoticeCell::Box || cells.value(15).trimmed().size() <= 9) continue;
    // comm is reused for every row, so without clearing, a customer not found in SLCMS would carry
    // the previous row's bank details.
    comm.BankName.clear();
    comm.AccountNo.clear();
    comm.Holder.clear();
    if (members.seek(xPadLeft(cells.value(1).trimmed(), 10))) {
      comm.BankName = members.text(u"SLCMS42").trimmed();
      const QString account = members.text(u"SLCMS43").trimmed();
      // "12345678" becomes "**345678"; an empty account stays empty instead of becoming "**".
      comm.AccountNo = account.isEmpty() ? QString() : u"**"_s + account.mid(2);
      comm.Holder = members.text(u"SLCMS44").trimmed();
    }
    comm.MemberKey = cells.value(16);
    comm.CustomerCode = cells.value(1);
    comm.CustomerInfo = cells.value(3);
    comm.CustomerName = cells.value(14);
    comm.Mobile = cells.value(15);
    comm.Contract = cells.value(6);
    comm.EventDate = batchDate;
    comm.EventRef = cells.value(12);
    comm.Amount = cells.value(5).trimmed();
    const TTransComm::Notice notice = comm.SendNotice(true, kind, u"1"_s);
    // Refused ends the whole run, while any other result except Sent skips just this row, neither
    // logged nor counted.
    if (notice == TTransComm::Notice::Refused) break;
    if (notice != TTransComm::Notice::Sent) continue;
    comm.LogSend(kind, u"1"_s);
    ++sent;
  }
  return sent;
}
