#include "tax/etax/etax_sender.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/request_journal.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/table_openers.h"
#include "office/agency/record_keys.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/etax/etax_account.h"
#include "tax/etax/etax_answers.h"
#include "tax/etax/etax_requests.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_screen_rules.h"
#include "tax/etax/etax_service.h"
#include "tax/etax/invoice_record.h"

#include <QHash>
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
  setTextKeepingMark(headers, u"SLTAX27", stateText);
  headers.setText(u"SLTAX28", key);
  headers.commit();
  count.alreadyHeld.append(QStringLiteral("%1 (연동문서번호 %2): %3")
                               .arg(headers.text(u"SLTAX01").trimmed(), key, stateText));
}

// Looks up the key the row the cursor stands on stored, written when an
// earlier send failed (see sendEtaxRows). A registration is held back
// unless the service says it holds nothing under the key; an update only
// when the invoice is issued.
StoredKey lookUpStoredKey(const QString& dataFolder, dbf::Table& headers, qint64 recNo, bool update,
                          EtaxLink& link, const QDate& today, EtaxSendCount& count) {
  const QString key = headers.text(u"SLTAX28").trimmed();
  if (key.isEmpty()) return StoredKey::Free;
  std::optional<qint64> state;
  AnswerOutcome held = AnswerOutcome::Unknown;
  awaitLink(QStringLiteral("전자세금계산서의 발행상태를 확인하는 중입니다... (%1)").arg(key), link,
            [&] { held = askEtaxService(dataFolder, link, key, false, etaxDocumentIdentity(dataFolder, key), &state); });
  if (held == AnswerOutcome::Done && state && (!update || isIssuedState(*state))) {
    recordHeld(headers, recNo, key, *state, today, count);
    return StoredKey::Held;
  }
  if (update || held == AnswerOutcome::NotDone) return StoredKey::Free;
  return held == AnswerOutcome::Done ? StoredKey::Free : StoredKey::Unknown;
}

QString numberOf(const QString& document) { return document.section(u'|', 1); }

// One run's requests to the e-tax service through the request journal.
class EtaxRequests {
 public:
  EtaxRequests(const QString& dataFolder, EtaxLink& link, dbf::Table& headers, const QDate& today,
               EtaxSendCount& count)
      : m_dataFolder(dataFolder), m_link(link), m_headers(headers), m_today(today), m_count(count),
        m_journal(dataFolder) {}

  // Settles every e-tax row earlier runs left open, whatever its kind: one
  // that never went out is closed, a kept answer is booked, a
  // registration or a withdrawal without one is asked after (etax_requests.h;
  // it stays open, named, when the service cannot tell), an update is sent
  // again by this run, an attachment is made again. The CMS batch's rows
  // are named: the batch books them into its bills.
  void settle() {
    sendEtaxUnderOffice(m_dataFolder, m_link, m_journal);
    for (const JournalEntry& listed : m_journal.unsettled(etaxServiceName())) {
      const QString& document = listed.request.document;
      const QString name = numberOf(document);
      if (document.startsWith(u"BILL|")) {
        m_count.documents.append(name + QStringLiteral(": CMS 영수증 발행의 요청(") + listed.request.key +
                                 QStringLiteral(")이 확정되지 않음 - 영수증 발행의 승인작업에서 정리"));
        continue;
      }
      DocumentLock lock(m_dataFolder, etaxServiceName(), document);
      if (!lock.isHeld()) {
        m_count.documents.append(name + QStringLiteral(": ") + heldElsewhereNote());
        continue;
      }
      std::optional<JournalEntry> entry = m_journal.last(etaxServiceName(), document);
      if (!entry || entry->row != listed.row || entry->isSettled()) continue;
      if (entry->state == RequestState::Apart) {
        m_count.documents.append(name + QStringLiteral(": 따로 둔 요청 (") + entry->readableNote() + u')');
        continue;
      }
      if (entry->state == RequestState::Opened) {
        m_journal.closeUnsent(*entry, QStringLiteral("보내지 않음"));
        continue;
      }
      const bool withdrawal = entry->request.kind == QStringView(kEtaxDeleteKind);
      if (!withdrawal && etaxInvoiceRow(m_dataFolder, name) == 0) {
        m_journal.setApart(*entry, QStringLiteral("문서 없음"));
        m_count.documents.append(name + QStringLiteral(": 이전 요청의 문서를 찾을 수 없어 따로 둠"));
        continue;
      }
      m_count.documents.append(name + QStringLiteral(": ") + settleEntry(*entry, withdrawal));
    }
    attachOwedStatements();
  }

  // Sends the row recNo (a registration or an update) unless another run
  // holds it or its last request is not settled.
  void send(qint64 recNo, bool update, TTaxBaro& record) {
    const QString document = etaxRowDocument(record.number);
    const QString name = record.number.trimmed();
    DocumentLock lock(m_dataFolder, etaxServiceName(), document);
    if (!lock.isHeld()) {
      m_count.documents.append(name + QStringLiteral(": ") + heldElsewhereNote());
      return;
    }
    const std::optional<JournalEntry> last = m_journal.last(etaxServiceName(), document);
    if (last && !last->isSettled()) {
      m_count.documents.append(name + QStringLiteral(": 이전 요청(") + last->request.key +
                               QStringLiteral(")이 확정되지 않아 보내지 않음"));
      return;
    }
    m_headers.go(recNo);
    const QString state = m_headers.text(u"SLTAX29").trimmed();
    if (state != (update ? kEtaxToUpdate : kEtaxToRegister)) return;  // another run sent it meanwhile
    // The last registration, update or withdrawal (an attachment follows a
    // registration).
    std::optional<JournalEntry> registered = m_journal.last(
        etaxServiceName(), document,
        {QString::fromUtf16(kEtaxRegisterKind), QString::fromUtf16(kEtaxUpdateKind), QString::fromUtf16(kEtaxDeleteKind)});
    if (!update && registered && m_journal.trusted(*registered) &&
        registered->request.kind == QStringView(kEtaxRegisterKind) && etaxAnswerKept(*registered).done &&
        registered->request.amount == qint64(m_headers.number(u"SLTAX15"))) {
      // The invoice was put back to before a registration the service
      // holds: it is booked from the journal, never registered again. One
      // of another total under the number is another invoice (its number
      // handed out again after a restore): it goes.
      const EtaxAnswer answer = etaxAnswerKept(*registered);
      m_journal.bookAgain(*registered, etaxInvoicePlaces(m_dataFolder, name, answer, registered->request.under));
      m_count.documents.append(name + QStringLiteral(": 이전 등록(") + answer.key +
                               QStringLiteral(")이 서비스에 있어 다시 보내지 않고 장부에 다시 반영 (자료를 되돌린 것으로 보임)"));
      return;
    }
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
    const QString storedKey = m_headers.text(u"SLTAX28").trimmed();

    // What the request goes out under is read once, here under the
    // document's lock: its row, its message and its booking all take that
    // reading, whatever another PC saves meanwhile. An update goes under
    // what the invoice went out under.
    const QString kept = update ? etaxDocumentIdentity(m_dataFolder, storedKey) : QString();
    const QString kind = QString::fromUtf16(update ? kEtaxUpdateKind : kEtaxRegisterKind);
    const EtaxGoingOut goingOut(m_dataFolder, m_link, kept, kind);
    if (const QString refusal = update ? etaxSupplierChangeRefusal(kept, m_link.settings()) : QString();
        !refusal.isEmpty()) {
      m_count.documents.append(name + QStringLiteral(": ") + refusal);
      return;
    }
    // An update of an invoice that went to another host goes nowhere: the
    // refusal is told whole, never written to the row.
    if (const QString refusal = m_link.otherHostRefusal(); !refusal.isEmpty()) {
      m_count.documents.append(name + QStringLiteral(": ") + refusal);
      return;
    }

    std::optional<JournalEntry> entry;
    const auto open = [&](const QString& key) {
      entry = goingOut.open(m_journal, {etaxServiceName(), document, kind, key.trimmed(), qint64(record.grandTotal)});
      return m_journal.sending(*entry);
    };
    m_link.KeyChosen = open;
    m_link.Registered = [&] {
      if (entry) m_journal.reached(*entry, "registered");
    };
    if (update && !open(storedKey)) {
      m_link.KeyChosen = nullptr;
      m_count.documents.append(name + QStringLiteral(": ") + entry->readableNote());
      return;
    }
    QString key, result, issueDate;
    std::optional<Failure> failed;
    try {
      awaitLink(QStringLiteral("전자세금계산서를 전송하는 중입니다... (%1)").arg(name), m_link, [&] {
        if (update)
          m_link.UpdateInvoice(m_dataFolder, record, storedKey, key, result, issueDate);
        else
          m_link.RegistInvoice(m_dataFolder, record, key, result, issueDate);
      });
    } catch (const Failure& failure) {
      if (failure.kind() != Failure::Kind::IoError) throw;
      failed = failure;
    }
    m_link.KeyChosen = nullptr;
    m_link.Registered = nullptr;
    if (entry && entry->isSettled()) {  // another request was in flight on the invoice
      m_count.documents.append(name + QStringLiteral(": ") + entry->readableNote());
      return;
    }
    if (!entry) {
      // Nothing went out (no service, no free key): the row shows why.
      writeResult(recNo, result);
      ++m_count.failed;
      m_count.documents.append(name + QStringLiteral(": ") + result);
      if (failed) throw Failure(Failure::Kind::IoError, failed->text());
      return;
    }
    m_journal.reached(*entry, "sent");
    const AnswerOutcome said =
        failed ? AnswerOutcome::Unknown
               : etaxAnswerOutcome(update ? EtaxCall::Update : EtaxCall::Register, m_link.lastAnswer());
    if (failed) {
      // The send stops at its row: the row keeps the key it went out
      // under, its request stays open, and the next send asks the service.
      ++m_count.unanswered;
      m_journal.leaveOpen(*entry, failed->text().left(60));
      const QString usedKey = entry->request.key;
      if (!usedKey.isEmpty()) {
        m_headers.go(recNo);
        RowLock rowLock(m_headers);
        m_headers.setText(u"SLTAX28", usedKey);
        m_headers.commit();
      }
      throw Failure(Failure::Kind::IoError,
                    QStringLiteral("전자세금계산서 전송이 중단되었습니다.\r\r문서번호: %1\r연동문서번호: %2\r\r%3")
                        .arg(name, usedKey.isEmpty() ? QStringLiteral("(없음)") : usedKey, failed->text()));
    }
    if (said == AnswerOutcome::Unknown) {
      ++m_count.unanswered;
      if (update || !askAfter(*entry)) {
        m_journal.leaveOpen(*entry, result.left(60));
        m_count.documents.append(name + QStringLiteral(": 결과를 알 수 없음 (") + result +
                                 QStringLiteral(") - 다음 전송에서 확인"));
        return;
      }
    } else {
      const bool done = said == AnswerOutcome::Done;
      m_journal.answer(*entry, keepEtaxAnswer({done, result, entry->request.key, done && m_link.attachmentFailed()}));
    }
    const EtaxAnswer answer = etaxAnswerKept(*entry);
    m_journal.book(*entry, etaxInvoicePlaces(m_dataFolder, name, answer, entry->request.under),
                   answer.done ? QStringLiteral("연동완료") : QStringLiteral("연동실패"));
    if (said != AnswerOutcome::Unknown) ++(answer.done ? m_count.done : m_count.failed);
    m_count.documents.append(name + QStringLiteral(": ") +
                             (answer.done ? QStringLiteral("연동완료 ") + answer.key : answer.result));
    // A statement the service did not take is attached again by the next
    // run, and named until then.
    if (answer.statementOwed) attachStatement(document, answer.key, result);
  }

 private:
  void writeResult(qint64 recNo, const QString& result) {
    m_headers.go(recNo);
    RowLock rowLock(m_headers);
    setTextKeepingMark(m_headers, u"SLTAX27", result);
    m_headers.commit();
  }

  // Keeps in the row what the service holds under a registration's key;
  // false when it cannot tell.
  bool askAfter(JournalEntry& entry) {
    AnswerOutcome held = AnswerOutcome::Unknown;
    try {
      awaitLink(QStringLiteral("연동문서번호를 확인하는 중입니다... (%1)").arg(entry.request.key), m_link,
                [&] { held = askEtaxService(m_dataFolder, m_link, entry.request.key, false, entry.request.under); });
    } catch (const Failure& failure) {
      if (failure.kind() != Failure::Kind::IoError) throw;
    }
    if (held == AnswerOutcome::Unknown) return false;
    const bool done = held == AnswerOutcome::Done;
    m_journal.answer(entry, keepEtaxAnswer({done,
                                            done ? m_today.toString(QStringLiteral("yyyy.MM.dd"))
                                                 : QStringLiteral("등록되지 않음"),
                                            entry.request.key, done && statementsOn()}));
    return true;
  }

  // Whether the invoices go with their statements (the option FILE).
  bool statementsOn() const { return m_link.settings().FILE == u"Y"; }

  // Opens the request of the statement of the invoice of document,
  // registered under key, and attaches it now; with failed (why the
  // attachment just failed), leaves it for the next run.
  void attachStatement(const QString& document, const QString& key, const QString& failed = {}) {
    JournalEntry attach =
        m_journal.open({etaxServiceName(), document, QString::fromUtf16(kEtaxAttachKind), key, 0});
    const QString name = numberOf(document);
    if (!m_journal.sending(attach)) {
      m_count.documents.append(name + QStringLiteral(": 거래명세서 ") + attach.note);
      return;
    }
    if (!failed.isEmpty()) {
      m_journal.leaveOpen(attach, failed.left(60));
      m_count.documents.append(name + QStringLiteral(": 거래명세서 첨부 실패 - 다음 전송에서 다시 첨부"));
      return;
    }
    m_count.documents.append(name + QStringLiteral(": ") + attachNow(attach));
  }

  // Attaches the statement of the attach request entry (Sending): booked
  // when the service took it, left open (the next run attaches it again)
  // when not. Says what became of it.
  QString attachNow(JournalEntry& entry) {
    const QString key = entry.request.key;
    m_headers.go(etaxInvoiceRow(m_dataFolder, numberOf(entry.request.document)));
    TTaxBaro record = taxBaroOfRow(m_headers);
    m_link.LoadItemLines(m_dataFolder, record);
    QString result;
    awaitLink(QStringLiteral("거래명세서를 첨부하는 중입니다... (%1)").arg(key), m_link,
              [&] { result = m_link.AttachStatement(m_dataFolder, record, key); });
    if (m_link.attachmentFailed()) {
      m_journal.leaveOpen(entry, result.left(60));
      return QStringLiteral("거래명세서 첨부 실패 (") + result + QStringLiteral(") - 다음 전송에서 다시 첨부");
    }
    m_journal.answer(entry, keepEtaxAnswer({true, result, key}));
    m_journal.book(entry, {}, QStringLiteral("첨부완료"));
    return QStringLiteral("거래명세서 첨부 완료");
  }

  // The statements of invoices whose registration was booked owing one,
  // the run stopped before its attachment was asked for: each is attached
  // now, never left missing without a word.
  void attachOwedStatements() {
    QHash<QString, JournalEntry> last;
    for (const JournalEntry& entry : m_journal.all(etaxServiceName()))
      if (entry.request.document.startsWith(u"SLTAX|")) last[entry.request.document] = entry;
    for (const JournalEntry& entry : std::as_const(last)) {
      if (!entry.isSettled() || entry.request.kind == QStringView(kEtaxAttachKind) ||
          entry.request.kind == QStringView(kEtaxDeleteKind))
        continue;
      const EtaxAnswer answer = etaxAnswerKept(entry);
      if (!answer.done || !answer.statementOwed || !m_journal.trusted(entry)) continue;
      if (etaxInvoiceRow(m_dataFolder, numberOf(entry.request.document)) == 0) continue;
      DocumentLock lock(m_dataFolder, etaxServiceName(), entry.request.document);
      if (!lock.isHeld()) continue;
      const std::optional<JournalEntry> now = m_journal.last(etaxServiceName(), entry.request.document);
      if (!now || now->row != entry.row) continue;
      attachStatement(entry.request.document, answer.key);
    }
  }

  QString settleEntry(JournalEntry& entry, bool withdrawal) {
    const QString key = entry.request.key;
    const QString name = numberOf(entry.request.document);
    if (entry.request.kind == QStringView(kEtaxAttachKind)) return QStringLiteral("이전 실행의 ") + attachNow(entry);
    if (entry.state == RequestState::Sending && entry.request.kind == QStringView(kEtaxUpdateKind)) {
      // Sending the same update again changes nothing it did not change.
      m_journal.closeUnsent(entry, QStringLiteral("다시 보냄"));
      return QStringLiteral("이전 실행의 수정 요청은 결과를 알 수 없어 다시 보냄");
    }
    if (entry.state == RequestState::Sending) {
      AnswerOutcome held = AnswerOutcome::Unknown;
      std::optional<qint64> state;
      try {
        awaitLink(QStringLiteral("연동문서번호를 확인하는 중입니다... (%1)").arg(key), m_link,
                  [&] { held = askEtaxService(m_dataFolder, m_link, key, withdrawal, entry.request.under, &state); });
      } catch (const Failure& failure) {
        if (failure.kind() != Failure::Kind::IoError) throw;
      }
      if (held == AnswerOutcome::Unknown) {
        m_journal.leaveOpen(entry, QStringLiteral("등록 여부 확인 불가"));
        return QStringLiteral("이전 요청(") + key + QStringLiteral(")의 결과를 확인하지 못함 - 다시 보내지 않음");
      }
      const bool done = held == AnswerOutcome::Done;
      QString result = withdrawal ? (done ? QStringLiteral("연동취소") : QStringLiteral("연동유지"))
                                  : (done ? m_today.toString(QStringLiteral("yyyy.MM.dd"))
                                          : QStringLiteral("등록되지 않음"));
      if (!withdrawal && done && state) {
        result = invoiceStateText(*state, m_today);
        m_count.alreadyHeld.append(QStringLiteral("%1 (연동문서번호 %2): %3").arg(name, key, result));
      }
      // Whether its statement went before the run stopped is not known.
      m_journal.answer(entry, keepEtaxAnswer({done, result, key, !withdrawal && done && statementsOn()}));
    }
    const EtaxAnswer answer = etaxAnswerKept(entry);
    if (withdrawal) {
      m_journal.book(entry, etaxWithdrawalPlaces(m_dataFolder, key, answer),
                     answer.done ? QStringLiteral("연동취소") : QStringLiteral("취소 실패"));
      return QStringLiteral("이전 실행의 연동취소(") + key + QStringLiteral(") 확인: ") + answer.result;
    }
    m_journal.book(entry, etaxInvoicePlaces(m_dataFolder, name, answer, entry.request.under),
                   answer.done ? QStringLiteral("연동완료") : QStringLiteral("등록되지 않음"));
    if (answer.statementOwed) attachStatement(entry.request.document, answer.key);
    return QStringLiteral("이전 실행의 요청(") + key +
           (answer.done ? QStringLiteral(") 확인: 연동완료") : QStringLiteral(") 확인: 등록되지 않아 다시 보냄"));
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

namespace {

// Settles the requests of the book's invoices left open by earlier runs,
// then does then(headers, requests) with the book open.
template <typename Then>
EtaxSendCount withSettledRequests(const QString& dataFolder, EtaxLink& link, const QDate& today, Then then,
                                  EtaxSendCount* countAtStop = nullptr) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  link.LoadEtaxSettings(dataFolder);
  EtaxSendCount count;
  EtaxRequests requests(dataFolder, link, headers, today, count);
  try {
    requests.settle();
    then(headers, requests);
  } catch (const Failure&) {
    if (countAtStop) *countAtStop = count;
    throw;
  }
  return count;
}

}  // namespace

EtaxSendCount sendEtaxRows(const QString& dataFolder, const QString& query, EtaxLink& link, const QDate& today,
                           EtaxSendCount* countAtStop) {
  return withSettledRequests(
      dataFolder, link, today,
      [&](dbf::Table& headers, EtaxRequests& requests) {
        selectTag(headers, QStringLiteral("SLTAX01"));
        for (const qint64 recNo : rowsOf(headers, query)) {
          headers.go(recNo);
          TTaxBaro record = taxBaroOfRow(headers);
          const bool update = record.linkState == QStringView(kEtaxToUpdate);
          if (!update && record.linkState != QStringView(kEtaxToRegister)) continue;  // changed meanwhile
          requests.send(recNo, update, record);
        }
      },
      countAtStop);
}

QString etaxSendResultText(const EtaxSendCount& count) {
  QString text = QStringLiteral("전송결과: 완료(%1), 실패(%2)").arg(count.done).arg(count.failed);
  if (count.unanswered > 0) text += QStringLiteral(", 응답없음(%1)").arg(count.unanswered);
  return text;
}

void checkEtaxStates(const QString& dataFolder, EtaxLink& link, const QDate& today) {
  link.LoadEtaxSettings(dataFolder);
  if (link.settings().SERVICE.isEmpty()) return;  // no service to ask
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  headers.setOrder(0);
  for (const qint64 recNo :
       rowsOf(headers, QStringLiteral("SLTAX29=\"%1\"").arg(QStringView(kEtaxRegistered)))) {
    headers.go(recNo);
    const QString key = headers.text(u"SLTAX28").trimmed();
    // Each invoice is asked after under what it went out under; one whose
    // service is no longer the one set is not asked.
    link.goUnder(etaxDocumentIdentity(dataFolder, key));
    link.LoadEtaxSettings(dataFolder);
    const bool mayAsk = link.callRefusal().isEmpty();
    std::optional<qint64> state;
    if (mayAsk)
      awaitLink(QStringLiteral("전자세금계산서의 발행상태를 확인하는 중입니다... (%1)").arg(key), link,
                [&] { state = invoiceState(link.service(), link.settings().corpNum(), key); });
    link.goUnder({});
    if (!state) continue;
    headers.go(recNo);
    RowLock lock(headers);
    if (isIssuedState(*state)) headers.setText(u"SLTAX29", kEtaxIssued);
    setTextKeepingMark(headers, u"SLTAX27", invoiceStateText(*state, today));
    headers.commit();
  }
}

QString markNotToIssue(const QString& dataFolder, qint64 recNo) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  headers.go(recNo);
  if (const QString inFlight = inFlightRefusal(headers, etaxRowDocument(headers.text(u"SLTAX01")));
      !inFlight.isEmpty())
    return inFlight;
  RowLock lock(headers);
  headers.setText(u"SLTAX29", kEtaxNotToIssue);
  headers.commit();
  return {};
}

QStringList settleEtaxRequests(const QString& dataFolder, EtaxLink& link, const QDate& today) {
  return withSettledRequests(dataFolder, link, today, [](dbf::Table&, EtaxRequests&) {}).documents;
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
