#include "tax/etax/etax_sender.h"

#include "foundation/net/peer_wait.h"
#include "foundation/tables/table_openers.h"
#include "office/agency/record_keys.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/etax/etax_account.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_screen_rules.h"
#include "tax/etax/etax_service.h"
#include "tax/etax/invoice_record.h"

#include <QList>

namespace {

// The record numbers of the rows filter selects in order, read before any
// of them changes (a changed row leaves the filter).
QList<qint64> rowsOf(dbf::Table& table, const QString& filter) {
  table.setFilter(filter);
  QList<qint64> rows;
  for (table.goTop(); !table.eof(); table.skip()) rows.append(table.recNo());
  table.setFilter(QString());
  return rows;
}

// Runs call on link through awaitPeer, with the stop of the wait.
void awaitLink(const QString& what, EtaxLink& link, const std::function<void()>& call) {
  awaitPeer(what, [&](const net::StopFlag& stop) {
    link.setStop(&stop);
    try {
      call();
    } catch (...) {
      link.setStop(nullptr);
      throw;
    }
    link.setStop(nullptr);
  });
}

// The service's state of the invoice under key; nullopt when it gives none
// (or no service is set).
std::optional<qint64> stateAtService(EtaxLink& link, const QString& key) {
  if (link.settings().SERVICE.isEmpty()) return std::nullopt;
  std::optional<qint64> state;
  awaitLink(QStringLiteral("전자세금계산서의 발행상태를 확인하는 중입니다... (%1)").arg(key), link,
            [&] { state = invoiceState(link.service(), link.settings().corpNum(), key); });
  return state;
}

// Whether the row the cursor stands on is held by the service under its
// stored key in a way that forbids its send (see sendEtaxRows); if so the
// row records that state and count names it.
bool heldAlready(dbf::Table& headers, qint64 recNo, bool update, EtaxLink& link, const QDate& today,
                 EtaxSendCount& count) {
  const QString key = headers.text(u"SLTAX28").trimmed();
  if (key.isEmpty()) return false;
  const std::optional<qint64> state = stateAtService(link, key);
  if (!state || !isHeldState(*state) || (update && !isIssuedState(*state))) return false;
  const QString stateText = invoiceStateText(*state, today);
  headers.go(recNo);
  RowLock lock(headers);
  headers.setText(u"SLTAX29", isIssuedState(*state) ? kEtaxIssued : kEtaxRegistered);
  headers.setText(u"SLTAX27", stateText);
  headers.commit();
  count.alreadyHeld.append(QStringLiteral("%1 (연동문서번호 %2): %3")
                               .arg(headers.text(u"SLTAX01").trimmed(), key, stateText));
  return true;
}

}  // namespace

TTaxBaro taxBaroOfRow(const dbf::Table& headers) {
  TTaxBaro record;
  const auto text = [&](const char16_t* field) { return headers.text(QStringView(field)); };
  record.number = text(u"SLTAX01");
  record.company = text(u"SLTAX05");
  record.ceo = text(u"SLTAX06");
  record.address1 = text(u"SLTAX07");
  record.address2 = text(u"SLTAX08");
  record.businessKind = text(u"SLTAX09");
  record.businessItem = text(u"SLTAX10");
  record.businessNo = text(u"SLTAX04");
  record.contact = text(u"SLTAX24");
  record.mobile = text(u"SLTAX25");
  record.email = text(u"SLTAX26");
  record.receiptOrClaim = text(u"SLTAX21").trimmed();
  record.issueDate = text(u"SLTAX02").trimmed();
  record.paymentKind = text(u"SLTAX23").trimmed();
  record.linkState = text(u"SLTAX29").trimmed();
  record.remark1 = text(u"SLTAX19");
  record.remark2 = text(u"SLTAX20");
  return record;
}

EtaxSendCount sendEtaxRows(const QString& dataFolder, const QString& query, EtaxLink& link, const QDate& today) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  selectTag(headers, QStringLiteral("SLTAX01"));
  link.LoadEtaxSettings(dataFolder);
  EtaxSendCount count;
  for (const qint64 recNo : rowsOf(headers, query)) {
    headers.go(recNo);
    TTaxBaro record = taxBaroOfRow(headers);
    const bool update = record.linkState == QStringView(kEtaxToUpdate);
    if (!update && record.linkState != QStringView(kEtaxToRegister)) continue;  // changed meanwhile
    if (heldAlready(headers, recNo, update, link, today, count)) continue;
    headers.go(recNo);
    link.LoadItemLines(dataFolder, record);
    const QString storedKey = headers.text(u"SLTAX28");

    bool ok = false;
    QString key, result, issueDate;
    try {
      awaitLink(QStringLiteral("전자세금계산서를 전송하는 중입니다... (%1)").arg(record.number.trimmed()), link, [&] {
        ok = update ? link.UpdateInvoice(dataFolder, record, storedKey, key, result, issueDate)
                    : link.RegistInvoice(dataFolder, record, key, result, issueDate);
      });
    } catch (const Failure& failure) {
      const QString usedKey = update ? storedKey.trimmed() : key;
      if (!usedKey.isEmpty()) {
        headers.go(recNo);
        RowLock lock(headers);
        headers.setText(u"SLTAX28", usedKey);
        headers.commit();
      }
      throw Failure(Failure::Kind::IoError,
                    QStringLiteral("전자세금계산서 전송이 중단되었습니다.\r\r문서번호: %1\r연동문서번호: %2\r\r%3")
                        .arg(record.number.trimmed(), usedKey.isEmpty() ? QStringLiteral("(없음)") : usedKey,
                             failure.text()));
    }

    headers.go(recNo);
    RowLock lock(headers);
    headers.setText(u"SLTAX27", result);
    if (ok) {
      headers.setText(u"SLTAX28", key);
      headers.setText(u"SLTAX29", kEtaxRegistered);
      ++count.done;
    } else {
      ++count.failed;
    }
    headers.commit();
  }
  return count;
}

void checkEtaxStates(const QString& dataFolder, EtaxLink& link, const QDate& today) {
  link.LoadEtaxSettings(dataFolder);
  if (link.settings().SERVICE.isEmpty()) return;  // no service to ask
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  headers.setOrder(0);
  const QString corpNum = link.settings().corpNum();
  for (const qint64 recNo :
       rowsOf(headers, QStringLiteral("SLTAX29=\"%1\"").arg(QStringView(kEtaxRegistered)))) {
    headers.go(recNo);
    const QString key = headers.text(u"SLTAX28").trimmed();
    std::optional<qint64> state;
    awaitLink(QStringLiteral("전자세금계산서의 발행상태를 확인하는 중입니다... (%1)").arg(key), link,
              [&] { state = invoiceState(link.service(), corpNum, key); });
    if (!state) continue;
    headers.go(recNo);
    RowLock lock(headers);
    if (isIssuedState(*state)) headers.setText(u"SLTAX29", kEtaxIssued);
    headers.setText(u"SLTAX27", invoiceStateText(*state, today));
    headers.commit();
  }
}

void markNotToIssue(const QString& dataFolder, qint64 recNo) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  headers.go(recNo);
  RowLock lock(headers);
  headers.setText(u"SLTAX29", kEtaxNotToIssue);
  headers.commit();
}

QList<EtaxSetAside> setAsideRows(const QString& dataFolder, const QString& query) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, false, false);
  selectTag(headers, QStringLiteral("SLTAX01"));
  headers.setFilter(query);
  QList<EtaxSetAside> rows;
  for (headers.goTop(); !headers.eof(); headers.skip())
    rows.append({headers.text(u"SLTAX01").trimmed(), headers.text(u"SLTAX05").trimmed(),
                 setAsideReason(headers.text(u"SLTAX21"), headers.text(u"SLTAX04"))});
  return rows;
}
