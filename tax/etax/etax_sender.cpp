#include "tax/etax/etax_sender.h"

#include "foundation/journal/request_journal.h"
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

// What the service holds under the key a row stored: nothing (the row may
// be sent), the invoice (the row records that state and count names it),
// or it cannot tell (the row must not be registered under another key).
enum class StoredKey { Free, Held, Unknown };

// Records on the row recNo that the service holds it under key in state.
void recordHeld(dbf::Table& headers, qint64 recNo, const QString& key, qint64 state, const QDate& today,
                EtaxSendCount& count) {
  const QString stateText = invoiceStateText(state, today);
  headers.go(recNo);
  RowLock lock(headers);
  headers.setText(u"SLTAX29", isIssuedState(state) ? kEtaxIssued : kEtaxRegistered);
  headers.setText(u"SLTAX27", stateText);
  headers.setText(u"SLTAX28", key);
  headers.commit();
  count.alreadyHeld.append(QStringLiteral("%1 (연동문서번호 %2): %3")
                               .arg(headers.text(u"SLTAX01").trimmed(), key, stateText));
}

// Looks up the key the row the cursor stands on stored (see sendEtaxRows).
// A registration is held back unless the service holds nothing under the
// key; an update only when the invoice is issued.
StoredKey lookUpStoredKey(const QString& dataFolder, dbf::Table& headers, qint64 recNo, bool update,
                          EtaxLink& link, const QDate& today, EtaxSendCount& count) {
  const QString key = headers.text(u"SLTAX28").trimmed();
  if (key.isEmpty()) return StoredKey::Free;
  const std::optional<qint64> state = stateAtService(link, key);
  if (state && isHeldState(*state) && (!update || isIssuedState(*state))) {
    recordHeld(headers, recNo, key, *state, today, count);
    return StoredKey::Held;
  }
  if (update) return StoredKey::Free;
  std::optional<bool> free;
  awaitLink(QStringLiteral("연동문서번호를 확인하는 중입니다... (%1)").arg(key), link,
            [&] { free = link.KeyIsFree(dataFolder, key); });
  return free == true ? StoredKey::Free : StoredKey::Unknown;
}

const QString kEtaxService = QStringLiteral("ETAX");
const QString kRegisterKind = QStringLiteral("register");
const QString kUpdateKind = QStringLiteral("update");
const QString kAttachKind = QStringLiteral("attach");
const QString kTaken = QStringLiteral("taken");

QString etaxDocument(const QString& number) { return QStringLiteral("SLTAX|") + number.trimmed(); }
QString numberOf(const QString& document) { return document.section(u'|', 1); }

// Writes a registration the service took into the row recNo.
void writeRegistered(dbf::Table& headers, qint64 recNo, const QString& key, const QString& result,
                     QStringView state) {
  headers.go(recNo);
  RowLock lock(headers);
  headers.setText(u"SLTAX27", result);
  headers.setText(u"SLTAX28", key);
  headers.setText(u"SLTAX29", state);
  headers.commit();
}

// One run's requests to the e-tax service through the request journal.
class EtaxRequests {
 public:
  EtaxRequests(const QString& dataFolder, EtaxLink& link, dbf::Table& headers, const QDate& today,
               EtaxSendCount& count)
      : m_dataFolder(dataFolder), m_link(link), m_headers(headers), m_today(today), m_count(count),
        m_journal(dataFolder) {}

  // Settles the rows earlier runs left open: a kept answer is booked, a
  // registration without one is looked up under its key (held: booked;
  // key free: never made; otherwise it stays open, named), an update is
  // sent again by this run, an attachment is made again.
  void settle() {
    for (const JournalEntry& listed : m_journal.unsettled(kEtaxService)) {
      const QString& document = listed.request.document;
      const QString name = numberOf(document);
      DocumentLock lock(m_dataFolder, kEtaxService, document);
      if (!lock.isHeld()) {
        m_count.documents.append(name + QStringLiteral(": ") + heldElsewhereNote());
        continue;
      }
      std::optional<JournalEntry> entry = m_journal.last(kEtaxService, document);
      if (!entry || entry->isSettled()) continue;
      if (entry->state == RequestState::Apart) {
        m_count.documents.append(name + QStringLiteral(": 따로 둔 요청 (") + entry->note + u')');
        continue;
      }
      const qint64 recNo = rowOf(name);
      if (recNo == 0) {
        m_journal.setApart(*entry, QStringLiteral("문서 없음"));
        m_count.documents.append(name + QStringLiteral(": 이전 요청의 문서를 찾을 수 없어 따로 둠"));
        continue;
      }
      m_count.documents.append(name + QStringLiteral(": ") + settleEntry(*entry, recNo));
    }
  }

  // Sends the row recNo (a registration or an update) unless another run
  // holds it or its last request is not settled.
  void send(qint64 recNo, bool update, TTaxBaro& record) {
    const QString document = etaxDocument(record.number);
    const QString name = record.number.trimmed();
    DocumentLock lock(m_dataFolder, kEtaxService, document);
    if (!lock.isHeld()) {
      m_count.documents.append(name + QStringLiteral(": ") + heldElsewhereNote());
      return;
    }
    if (const std::optional<JournalEntry> last = m_journal.last(kEtaxService, document); last && !last->isSettled()) {
      m_count.documents.append(name + QStringLiteral(": 이전 요청(") + last->request.key +
                               QStringLiteral(")이 확정되지 않아 보내지 않음"));
      return;
    }
    m_headers.go(recNo);
    const QString state = m_headers.text(u"SLTAX29").trimmed();
    if (state != (update ? kEtaxToUpdate : kEtaxToRegister)) return;  // another run sent it meanwhile
    switch (lookUpStoredKey(m_dataFolder, m_headers, recNo, update, m_link, m_today, m_count)) {
      case StoredKey::Free:
        break;
      case StoredKey::Held:
        return;
      case StoredKey::Unknown:
        m_count.documents.append(name + QStringLiteral(": 저장된 연동문서번호(") + m_headers.text(u"SLTAX28").trimmed() +
                                 QStringLiteral(")의 등록 여부를 알 수 없어 보내지 않음"));
        return;
    }
    m_headers.go(recNo);
    m_link.LoadItemLines(m_dataFolder, record);
    const QString storedKey = m_headers.text(u"SLTAX28");

    std::optional<JournalEntry> entry;
    const auto open = [&](const QString& key) {
      entry = m_journal.open({kEtaxService, document, update ? kUpdateKind : kRegisterKind, key.trimmed(), 0});
    };
    m_link.KeyChosen = open;
    if (update) open(storedKey);
    bool ok = false;
    QString key, result, issueDate;
    try {
      awaitLink(QStringLiteral("전자세금계산서를 전송하는 중입니다... (%1)").arg(name), m_link, [&] {
        ok = update ? m_link.UpdateInvoice(m_dataFolder, record, storedKey, key, result, issueDate)
                    : m_link.RegistInvoice(m_dataFolder, record, key, result, issueDate);
      });
    } catch (const Failure& failure) {
      m_link.KeyChosen = nullptr;
      const QString usedKey = update ? storedKey.trimmed() : key;
      if (entry) m_journal.leaveOpen(*entry, failure.text().left(60));
      if (!usedKey.isEmpty()) {
        m_headers.go(recNo);
        RowLock rowLock(m_headers);
        m_headers.setText(u"SLTAX28", usedKey);
        m_headers.commit();
      }
      throw Failure(Failure::Kind::IoError,
                    QStringLiteral("전자세금계산서 전송이 중단되었습니다.\r\r문서번호: %1\r연동문서번호: %2\r\r%3")
                        .arg(name, usedKey.isEmpty() ? QStringLiteral("(없음)") : usedKey, failure.text()));
    }
    m_link.KeyChosen = nullptr;
    if (entry) {
      m_journal.reached(*entry, "sent");
      m_journal.answer(*entry, (ok ? kTaken : QStringLiteral("refused")) + u'|' + result);
    }
    m_headers.go(recNo);
    {
      RowLock rowLock(m_headers);
      m_headers.setText(u"SLTAX27", result);
      if (ok) {
        m_headers.setText(u"SLTAX28", key);
        m_headers.setText(u"SLTAX29", kEtaxRegistered);
      }
      m_headers.commit();
    }
    ++(ok ? m_count.done : m_count.failed);
    if (entry) {
      m_journal.reached(*entry, "booked");
      m_journal.close(*entry, ok ? QStringLiteral("연동완료") : QStringLiteral("연동실패"));
    }
    m_count.documents.append(name + QStringLiteral(": ") + (ok ? QStringLiteral("연동완료 ") + key : result));
    // A statement the service did not take is attached again by the next
    // run, and named until then.
    if (ok && m_link.attachmentFailed()) {
      JournalEntry attach = m_journal.open({kEtaxService, document, kAttachKind, key, 0});
      m_journal.leaveOpen(attach, result.left(60));
      m_count.documents.append(name + QStringLiteral(": 거래명세서 첨부 실패 - 다음 전송에서 다시 첨부"));
    }
  }

 private:
  qint64 rowOf(const QString& number) {
    selectTag(m_headers, QStringLiteral("SLTAX01"));
    if (!m_headers.seek(number.leftJustified(10, u' ')) || m_headers.text(u"SLTAX01").trimmed() != number) return 0;
    return m_headers.recNo();
  }

  QString settleEntry(JournalEntry& entry, qint64 recNo) {
    const QString key = entry.request.key;
    if (entry.request.kind == kAttachKind) {
      m_headers.go(recNo);
      TTaxBaro record = taxBaroOfRow(m_headers);
      m_link.LoadItemLines(m_dataFolder, record);
      QString result;
      awaitLink(QStringLiteral("거래명세서를 첨부하는 중입니다... (%1)").arg(key), m_link,
                [&] { result = m_link.AttachStatement(m_dataFolder, record, key); });
      if (m_link.attachmentFailed()) {
        m_journal.leaveOpen(entry, result.left(60));
        return QStringLiteral("거래명세서 첨부 다시 실패 (") + result + u')';
      }
      m_journal.close(entry, QStringLiteral("첨부완료"));
      return QStringLiteral("이전 실행의 거래명세서 첨부를 다시 하여 완료");
    }
    if (entry.state == RequestState::Answered) {
      const QString result = entry.answer.section(u'|', 1);
      if (entry.answer.startsWith(kTaken + u'|')) writeRegistered(m_headers, recNo, key, result, kEtaxRegistered);
      m_journal.close(entry, QStringLiteral("연동완료"));
      return QStringLiteral("이전 실행의 요청 확인: ") + result;
    }
    if (entry.request.kind == kUpdateKind) {
      // Sending the same update again changes nothing it did not change.
      m_journal.close(entry, QStringLiteral("다시 보냄"));
      return QStringLiteral("이전 실행의 수정 요청은 결과를 알 수 없어 다시 보냄");
    }
    std::optional<qint64> state;
    std::optional<bool> free;
    try {
      state = stateAtService(m_link, key);
      if (!state || !isHeldState(*state)) {
        awaitLink(QStringLiteral("연동문서번호를 확인하는 중입니다... (%1)").arg(key), m_link,
                  [&] { free = m_link.KeyIsFree(m_dataFolder, key); });
      }
    } catch (const Failure& failure) {
      m_journal.leaveOpen(entry, failure.text().left(60));
      return QStringLiteral("이전 등록(") + key + QStringLiteral(")의 결과를 확인하지 못함 - 다시 보내지 않음");
    }
    if (state && isHeldState(*state)) {
      recordHeld(m_headers, recNo, key, *state, m_today, m_count);
      m_journal.answer(entry, kTaken + u'|' + invoiceStateText(*state, m_today));
      m_journal.close(entry, QStringLiteral("연동완료"));
      return QStringLiteral("이전 실행의 등록(") + key + QStringLiteral(") 확인: 연동완료");
    }
    if (free == true) {
      m_journal.close(entry, QStringLiteral("등록되지 않음"));
      return QStringLiteral("이전 실행의 등록(") + key + QStringLiteral(") 확인: 등록되지 않아 다시 보냄");
    }
    m_journal.leaveOpen(entry, QStringLiteral("등록 여부 확인 불가"));
    return QStringLiteral("이전 등록(") + key + QStringLiteral(")의 결과를 확인하지 못함 - 다시 보내지 않음");
  }

  QString m_dataFolder;
  EtaxLink& m_link;
  dbf::Table& m_headers;
  QDate m_today;
  EtaxSendCount& m_count;
  RequestJournal m_journal;
};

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
  link.LoadEtaxSettings(dataFolder);
  EtaxSendCount count;
  EtaxRequests requests(dataFolder, link, headers, today, count);
  requests.settle();
  selectTag(headers, QStringLiteral("SLTAX01"));
  for (const qint64 recNo : rowsOf(headers, query)) {
    headers.go(recNo);
    TTaxBaro record = taxBaroOfRow(headers);
    const bool update = record.linkState == QStringView(kEtaxToUpdate);
    if (!update && record.linkState != QStringView(kEtaxToRegister)) continue;  // changed meanwhile
    requests.send(recNo, update, record);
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
