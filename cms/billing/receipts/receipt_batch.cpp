#include "cms/billing/receipts/receipt_batch.h"

#include "foundation/journal/request_journal.h"
#include "foundation/net/peer_wait.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/etax/etax_cancel.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/invoice_record.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_book_rows.h"
#include "tax/invoices/tax_numbering.h"

namespace {

using namespace Qt::StringLiterals;

const QString kMissingNumber = u"영수번호없음"_s;
const QString kEtaxService = u"ETAX"_s;
const QString kRegisterKind = u"register"_s;
const QString kTaken = u"taken"_s;
const QString kCancelReason = u"발행취소"_s;

// The outcome of one service call.
struct Answer {
  bool accepted = false;
  QString text;  // the service's message, or the failure's
  bool stopped = false;
  bool broken = false;  // the transport failed: the service may have acted
};

QString trimmed(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

// The bills of the month and the books, open for the whole batch.
struct Books {
  dbf::Table bills, cash, invoices, lines;

  Books(const QString& dataFolder, const QString& period) {
    xOpenBillM(dataFolder, bills, true, false, period);
    bills.setOrder(0);
    xOpenSLECASH(dataFolder, cash, true, false);
    cash.setOrder(cash.orderOf(u"SLEC18"));
    xOpenSLTAX(dataFolder, invoices, true, false);
    invoices.setOrder(invoices.orderOf(u"SLTAX01"));
    xOpenSLTAXB(dataFolder, lines, true, false);
  }

  // Goes to the bill of row; false when it is gone or no longer in state
  // (one of states).
  bool billStillIn(const ReceiptRow& row, const QStringList& states) {
    bills.go(row.recNo);
    return !bills.eof() && !bills.isDeleted() && states.contains(trimmed(bills, u"BCMS55"));
  }

  // The journal's name of the bill the cursor stands on.
  QString document(const QString& period) const {
    return QStringList{u"BILL"_s, period, trimmed(bills, u"BCMS01"), trimmed(bills, u"BCMS02"),
                       trimmed(bills, u"BCMS23")}
        .join(u'|');
  }

  // Goes to the bill of document; false when none holds it.
  bool goToBill(const QString& document, const QString& period) {
    for (bills.goTop(); !bills.eof(); bills.skip())
      if (this->document(period) == document) return true;
    return false;
  }

  // Goes to the bill of document among rows; the row, or none.
  const ReceiptRow* billOf(const QString& document, const QString& period, const QList<ReceiptRow>& rows) {
    for (const ReceiptRow& row : rows) {
      bills.go(row.recNo);
      if (!bills.eof() && this->document(period) == document) return &row;
    }
    return nullptr;
  }

  // Writes the receipt fields of the bill the cursor stands on, locked; a
  // null number keeps BCMS53.
  void writeBill(const QString& number, const QString& result, const QString& state) {
    bills.lockRecord();
    if (!number.isNull()) bills.setText(u"BCMS53", number);
    bills.setText(u"BCMS54", result);
    if (!state.isNull()) bills.setText(u"BCMS55", state);
    bills.unlockRecord();
  }
};

// Runs call; a failure of its transport is a refusal with the failure's
// text.
template <typename Call>
Answer ask(Call&& call) {
  Answer answer;
  try {
    answer.accepted = call(answer.text, answer.stopped);
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::IoError) throw;
    answer.accepted = false;
    answer.broken = true;
    answer.text = QString::fromUtf8(failure.what());
  }
  return answer;
}

// Runs one call of a fresh e-tax link through awaitPeer; stopped tells
// whether the user stopped it.
bool callEtax(const QString& what, bool& stopped, const std::function<bool(EtaxLink&)>& call) {
  bool accepted = false;
  awaitPeer(what, [&](const net::StopFlag& stop) {
    EtaxLink link;
    link.setStop(&stop);
    try {
      accepted = call(link);
    } catch (...) {
      stopped = stop.load();
      throw;
    }
  });
  return accepted;
}

QString compactDate(const QString& date) { return QString(date).remove(u'.'); }

TTaxBaro invoiceOf(const ReceiptRow& row, const QString& number, const QString& writeDate,
                   const ReceiptAmounts& amounts, const ReceiptGoods& goods) {
  TTaxBaro invoice;
  invoice.number = number;
  invoice.company = row.company;
  invoice.ceo = row.ceo;
  invoice.address1 = row.address1;
  invoice.address2 = row.address2;
  invoice.businessKind = row.businessType;
  invoice.businessItem = row.businessItem;
  invoice.businessNo = row.idNumber;
  invoice.contact = row.contact;
  invoice.mobile = row.mobile;
  invoice.email = row.email;
  invoice.receiptOrClaim = u"영수"_s;
  invoice.issueDate = writeDate;
  invoice.paymentKind = u"현금"_s;
  invoice.linkState = u"연동예정"_s;
  invoice.supplyTotal = amounts.supply;
  invoice.vatTotal = amounts.vat;
  invoice.grandTotal = amounts.total;
  invoice.lineCount = TTaxBaro::kSummaryEntry;
  invoice.summaryOnly = true;
  invoice.summary() = {compactDate(writeDate), goods.GName, goods.GSpec, 1, amounts.supply, amounts.supply,
                       amounts.vat};
  return invoice;
}

// Appends under wanted, or under the next free number when another PC
// took wanted meanwhile.
BookNumberResult appendUnder(const QString& wanted, const std::function<BookNumberResult(const QString&)>& append) {
  BookNumberResult result = append(wanted);
  return result.taken ? append(QString()) : result;
}

// Finds number (trimmed) in book by its tag on field; false when no live
// row holds it.
bool seekNumber(dbf::Table& book, QStringView field, const QString& number) {
  return !number.isEmpty() && book.seek(xPadRight(number, 10)) && trimmed(book, field) == number;
}

// Writes the answer of the cancel of document's cash receipt into the book
// and the bill.
void bookCashCancel(Books& books, const QString& period, const QString& document, const CashAnswer& answer,
                    ReceiptBatchCounts& counts, const ReceiptCancelHook& onCancel) {
  if (!books.goToBill(document, period) || trimmed(books.bills, u"BCMS55") != receipt_state::kApproved) return;
  const QString number = trimmed(books.bills, u"BCMS53");
  if (answer.result != CashAnswer::Result::Accepted) {
    books.writeBill(QString(), answer.result == CashAnswer::Result::Undone ? u"망취소성공"_s : answer.message, QString());
    ++counts.refused;
    return;
  }
  if (seekNumber(books.cash, u"SLEC18", number))
    writeCashReceiptCancel(books.cash, true, kCancelReason, answer.approvalNo, answer.message, answer.stamp);
  books.writeBill(QString(), QString(""), receipt_state::kNone);
  ++counts.issued;
  if (onCancel) onCancel(number);
}

class IssueRun {
 public:
  IssueRun(const QString& dataFolder, const QString& period, const ReceiptGoods& goods, QDate today,
           const ReceiptSaleHook& onSale)
      : m_dataFolder(dataFolder), m_period(period), m_goods(goods), m_today(today), m_onSale(onSale),
        m_books(dataFolder, period) {}

  ReceiptBatchCounts run(const QList<ReceiptRow>& rows) {
    CashReceiptApprovalLink link(m_dataFolder);
    CashReceiptRequests requests(m_dataFolder, link);
    m_requests = &requests;
    m_counts.documents += requests.settle(u"BILL|"_s + m_period + u'|', [&](const QString& document, bool cancel,
                                                                          const CashAnswer& answer) {
      if (cancel) return bookCashCancel(m_books, m_period, document, answer, m_counts, {});
      if (const ReceiptRow* row = m_books.billOf(document, m_period, rows)) bookCashIssue(*row, answer);
    });
    settleInvoices(rows);
    m_counts.hasNews = m_counts.hasNews || !m_counts.documents.isEmpty();
    for (const ReceiptRow& row : rows) {
      if (row.ticked) continue;
      if (!m_books.billStillIn(row, {receipt_state::kNone, receipt_state::kFailed, receipt_state::kWaiting, QString()}))
        continue;
      const ReceiptAmounts amounts = receiptAmountsOf(row.amount);
      if (row.kind == receipt_kind::kCash)
        issueCash(row, amounts);
      else if (row.kind == receipt_kind::kInvoice)
        issueInvoice(row, amounts);
      if (m_counts.stopped) break;
    }
    return m_counts;
  }

 private:
  void issueCash(const ReceiptRow& row, const ReceiptAmounts& amounts) {
    const QString document = m_books.document(m_period);
    const CashAnswer answer = m_requests->send(
        {document, false, row.idNumber, row.idKind, amounts.supply, amounts.vat, {}, {}, {}},
        [&](const QString&, bool, const CashAnswer& said) { bookCashIssue(row, said); });
    m_counts.documents.append(CashReceiptRequests::line(document, CashReceiptRequests::describe(answer)));
    if (answer.result == CashAnswer::Result::HeldElsewhere || answer.result == CashAnswer::Result::Blocked)
      ++m_counts.refused;
    m_counts.hasNews = m_counts.hasNews || CashReceiptRequests::leavesWaiting(answer);
  }

  // Writes the answer of the cash receipt of row into the book and its
  // bill, once: a bill approved already keeps its receipt.
  void bookCashIssue(const ReceiptRow& row, const CashAnswer& answer) {
    m_books.bills.go(row.recNo);
    if (trimmed(m_books.bills, u"BCMS55") == receipt_state::kApproved) return;
    const BookNumberResult proposed = proposeCashReceiptNumber(m_books.cash);
    switch (answer.result) {
      case CashAnswer::Result::Accepted:
        break;
      case CashAnswer::Result::Undone:
        return refuse(row, proposed.number, Answer{false, u"망취소성공"_s});
      case CashAnswer::Result::Unsettled:
        return refuse(row, proposed.number, Answer{false, u"결과 확인 필요: "_s + answer.message});
      default:
        return refuse(row, proposed.number, Answer{false, answer.message});
    }
    const ReceiptAmounts amounts = receiptAmountsOf(row.amount);
    const BookNumberResult written = appendUnder(proposed.number, [&](const QString& wanted) {
      return appendCashReceipt(m_books.cash, wanted, [&](dbf::Table& book) {
        book.setText(u"SLEC01", row.withdrawalDate);
        book.setText(u"SLEC02", m_period.left(4) + u'.' + m_period.mid(4, 2));
        book.setText(u"SLEC03", row.idKind);
        book.setText(u"SLEC04", row.idNumber);
        book.setText(u"SLEC05", answer.approvalNo);
        book.setNumber(u"SLEC06", double(amounts.supply));
        book.setNumber(u"SLEC07", double(amounts.vat));
        book.setNumber(u"SLEC09", double(amounts.total));
        book.setText(u"SLEC10", cash_receipt::kApproved);
        book.setText(u"SLEC13", answer.message);
        book.setText(u"SLEC14", xPadLeft(row.customerNo, 10));
        book.setText(u"SLEC15", row.name);
        book.setText(u"SLEC16", u"P");
        book.setText(u"SLEC17", m_goods.GName);
        book.setText(u"SLEC24", answer.stamp);
      });
    });
    approve(row, amounts, written, u"현금영수"_s);
  }

  // The invoice of row, registered through the request journal under the
  // bill's lock: a bill another run holds, issued meanwhile, or whose last
  // registration is unsettled is passed over and named.
  void issueInvoice(const ReceiptRow& row, const ReceiptAmounts& amounts) {
    const QString document = m_books.document(m_period);
    const auto report = [&](const QString& what) { m_counts.documents.append(CashReceiptRequests::line(document, what)); };
    DocumentLock lock(m_dataFolder, kEtaxService, document);
    if (!lock.isHeld()) {
      report(heldElsewhereNote());
      m_counts.hasNews = true;
      ++m_counts.refused;
      return;
    }
    if (!m_books.billStillIn(row, {receipt_state::kNone, receipt_state::kFailed, receipt_state::kWaiting, QString()})) {
      report(u"다른 실행에서 이미 발행함"_s);
      return;
    }
    if (const std::optional<JournalEntry> last = m_journal.last(kEtaxService, document); last && !last->isSettled()) {
      report(u"이전 발행 요청("_s + last->request.key + u")이 확정되지 않아 보내지 않음"_s);
      m_counts.hasNews = true;
      ++m_counts.refused;
      return;
    }
    const BookNumberResult proposed = proposeTaxDocumentNumber(m_books.invoices);
    if (!proposed.ok()) return refuse(row, proposed.number, Answer{false, proposed.refusal});
    const TTaxBaro invoice = invoiceOf(row, proposed.number.trimmed(), writeDateOf(row), amounts, m_goods);
    std::optional<JournalEntry> entry;
    QString key, issueDate;
    const Answer answer = ask([&](QString& result, bool& stopped) {
      return callEtax(u"전자세금계산서를 발행하는 중입니다... (%1)"_s.arg(row.name), stopped, [&](EtaxLink& link) {
        link.KeyChosen = [&](const QString& chosen) {
          entry = m_journal.open({kEtaxService, document, kRegisterKind, chosen, amounts.total});
        };
        return link.RegistInvoice(m_dataFolder, invoice, key, result, issueDate);
      });
    });
    if (answer.stopped) m_counts.stopped = true;
    if (entry) m_journal.reached(*entry, "sent");
    if (entry && answer.broken) {
      m_journal.leaveOpen(*entry, answer.text.left(60));
      refuse(row, proposed.number, answer);
      report(u"결과를 알 수 없음 - 다음 승인작업에서 연동문서번호 "_s + entry->request.key + u"를 조회"_s);
      m_counts.hasNews = true;
      return;
    }
    if (entry) m_journal.answer(*entry, (answer.accepted ? kTaken : u"refused"_s) + u'|' + answer.text);
    if (!answer.accepted) {
      refuse(row, proposed.number, answer);
    } else {
      bookInvoice(row, amounts, key);
      report(u"발행 "_s + key);
    }
    if (entry) {
      m_journal.reached(*entry, "booked");
      m_journal.close(*entry, answer.accepted ? u"연동완료"_s : u"발행 실패"_s);
    }
  }

  QString writeDateOf(const ReceiptRow& row) const {
    return m_goods.GDate ? row.withdrawalDate : m_today.toString(u"yyyy.MM.dd"_s);
  }

  // Writes the invoice of row the service registered under key into the
  // books and its bill, once: a bill approved already keeps its invoice.
  void bookInvoice(const ReceiptRow& row, const ReceiptAmounts& amounts, const QString& key) {
    m_books.bills.go(row.recNo);
    if (trimmed(m_books.bills, u"BCMS55") == receipt_state::kApproved) return;
    const BookNumberResult proposed = proposeTaxDocumentNumber(m_books.invoices);
    const QString writeDate = writeDateOf(row);
    const TTaxBaro invoice = invoiceOf(row, proposed.number.trimmed(), writeDate, amounts, m_goods);
    const BookNumberResult written = appendUnder(proposed.number, [&](const QString& wanted) {
      return appendNumberedRow(m_books.invoices, u"SLTAX01"_s, wanted, [&](dbf::Table& book) {
        book.setText(u"SLTAX02", writeDate);
        book.setText(u"SLTAX03", xPadLeft(row.customerNo, 10));
        book.setText(u"SLTAX04", row.idNumber);
        book.setText(u"SLTAX05", row.company);
        book.setText(u"SLTAX06", row.ceo);
        book.setText(u"SLTAX07", row.address1);
        book.setText(u"SLTAX08", row.address2);
        book.setText(u"SLTAX09", row.businessType);
        book.setText(u"SLTAX10", row.businessItem);
        book.setNumber(u"SLTAX13", double(amounts.supply));
        book.setNumber(u"SLTAX14", double(amounts.vat));
        book.setNumber(u"SLTAX15", double(amounts.total));
        book.setText(u"SLTAX21", invoice.receiptOrClaim);
        book.setText(u"SLTAX22", u"P");
        book.setText(u"SLTAX23", invoice.paymentKind);
        book.setText(u"SLTAX24", row.contact);
        book.setText(u"SLTAX25", row.mobile);
        book.setText(u"SLTAX26", row.email);
        book.setText(u"SLTAX28", key);
        book.setText(u"SLTAX29", u"연동완료");
        book.setText(u"SLTAX65", taxSearchKey(book.text(u"SLTAX01"), row.idNumber, row.company));
      });
    });
    if (written.ok()) writeLine(row, written.number, amounts);
    approve(row, amounts, written, u"전자세금"_s);
  }

  // Settles the registrations of the month's bills earlier batches left
  // open: a kept answer is booked; otherwise the service is asked whether
  // it holds the key (held: booked; free: the bill is issued anew;
  // neither: it stays open and named).
  void settleInvoices(const QList<ReceiptRow>& rows) {
    const QString prefix = u"BILL|"_s + m_period + u'|';
    for (const JournalEntry& listed : m_journal.unsettled(kEtaxService)) {
      const QString& document = listed.request.document;
      if (!document.startsWith(prefix) || listed.request.kind != kRegisterKind) continue;
      const auto report = [&](const QString& what) {
        m_counts.documents.append(CashReceiptRequests::line(document, what));
        m_counts.hasNews = true;
      };
      DocumentLock lock(m_dataFolder, kEtaxService, document);
      if (!lock.isHeld()) {
        report(heldElsewhereNote());
        continue;
      }
      std::optional<JournalEntry> entry = m_journal.last(kEtaxService, document);
      if (!entry || entry->isSettled() || entry->state == RequestState::Apart) continue;
      const ReceiptRow* row = m_books.billOf(document, m_period, rows);
      if (!row) {
        // A bill no longer listed was booked before its row could close.
        if (m_books.goToBill(document, m_period) && trimmed(m_books.bills, u"BCMS55") == receipt_state::kApproved) {
          m_journal.close(*entry, u"연동완료"_s);
          report(u"이전 승인작업의 발행("_s + entry->request.key + u") 확인: 발행됨"_s);
        }
        continue;
      }
      const QString key = entry->request.key;
      bool held = entry->state == RequestState::Answered && entry->answer.startsWith(kTaken + u'|');
      if (entry->state == RequestState::Sending) {
        std::optional<bool> free;
        const Answer asked = ask([&](QString&, bool& stopped) {
          return callEtax(u"연동문서번호를 확인하는 중입니다... (%1)"_s.arg(key), stopped, [&](EtaxLink& link) {
            free = link.KeyIsFree(m_dataFolder, key);
            return true;
          });
        });
        if (!free || asked.broken) {
          m_journal.leaveOpen(*entry, u"등록 여부 확인 불가"_s);
          report(u"이전 발행("_s + key + u")의 결과를 확인하지 못함 - 다시 보내지 않음"_s);
          continue;
        }
        held = !*free;
        m_journal.answer(*entry, (held ? kTaken : u"free"_s) + u'|');
      }
      if (held) bookInvoice(*row, receiptAmountsOf(row->amount), key);
      m_journal.close(*entry, held ? u"연동완료"_s : u"등록되지 않음"_s);
      report(u"이전 승인작업의 발행("_s + key + (held ? u") 확인: 발행됨"_s : u") 확인: 등록되지 않아 다시 발행"_s));
    }
  }

  void writeLine(const ReceiptRow& row, const QString& number, const ReceiptAmounts& amounts) {
    dbf::Table& lines = m_books.lines;
    lines.append();
    lines.setText(u"SLTAXB01", number);
    lines.setText(u"SLTAXB02", u"1");
    lines.setText(u"SLTAXB03", row.withdrawalDate);
    lines.setText(u"SLTAXB04", m_goods.GName);
    lines.setText(u"SLTAXB05", m_goods.GSpec);
    lines.setNumber(u"SLTAXB06", double(amounts.supply));
    lines.setNumber(u"SLTAXB07", 1);
    lines.setNumber(u"SLTAXB08", double(amounts.supply));
    lines.setText(u"SLTAXB09", u"N");
    lines.setNumber(u"SLTAXB10", double(amounts.vat));
    lines.setText(u"SLTAXB11", u"");
    lines.unlockRecord();
  }

  // The service took the receipt and the book holds written (or refused
  // it: the number ran out between the proposal and the write).
  void approve(const ReceiptRow& row, const ReceiptAmounts& amounts, const BookNumberResult& written,
               const QString& kindWord) {
    m_books.bills.go(row.recNo);
    if (!written.ok()) return refuse(row, written.number, Answer{false, written.refusal});
    m_books.writeBill(written.number, QString(""), receipt_state::kApproved);
    ++m_counts.issued;
    if (!m_onSale) return;
    m_onSale({m_goods.GCode, m_goods.GName, m_goods.GSpec, kindWord, written.number.trimmed(), amounts.vat,
              amounts.total, 1, amounts.supply, row.salesPerson, row.withdrawalDate, row.memberInfo, row.name,
              row.customerNo, m_goods.GBuru});
  }

  void refuse(const ReceiptRow& row, const QString& number, const Answer& answer) {
    m_books.bills.go(row.recNo);
    m_books.writeBill(number.isNull() ? QString("") : number, answer.text, receipt_state::kFailed);
    ++m_counts.refused;
  }

  QString m_dataFolder;
  QString m_period;
  ReceiptGoods m_goods;
  QDate m_today;
  const ReceiptSaleHook& m_onSale;
  Books m_books;
  ReceiptBatchCounts m_counts;
  CashReceiptRequests* m_requests = nullptr;
  RequestJournal m_journal{m_dataFolder};
};

Answer cancelInvoice(const QString& dataFolder, dbf::Table& book, const QString& number) {
  if (!seekNumber(book, u"SLTAX01", number)) return {false, kMissingNumber};
  const QString storedKey = book.text(u"SLTAX28");
  const Answer answer = ask([&](QString& result, bool& stopped) {
    return callEtax(u"전자세금계산서의 연동을 취소하는 중입니다... (%1)"_s.arg(storedKey.trimmed()), stopped,
                    [&](EtaxLink& link) {
                      const EtaxCancelOutcome outcome = cancelEtaxRegistration(dataFolder, storedKey, link);
                      result = outcome.resultText;
                      return outcome.cancelled;
                    });
  });
  if (answer.accepted) recordTaxLinkCancel(book, true, answer.text);
  return answer;
}

}  // namespace

ReceiptAmounts receiptAmountsOf(qint64 withdrawn) {
  const qint64 vat = xVatOf(withdrawn);
  return {withdrawn - vat, vat, withdrawn};
}

ReceiptBatchCounts runReceiptIssue(const QString& dataFolder, const QString& period, const QList<ReceiptRow>& rows,
                                   const ReceiptGoods& goods, QDate today, const ReceiptSaleHook& onSale) {
  IssueRun run(dataFolder, period, goods, today, onSale);
  return run.run(rows);
}

ReceiptBatchCounts runReceiptCancel(const QString& dataFolder, const QString& period, const QList<ReceiptRow>& rows,
                                    const ReceiptCancelHook& onCancel) {
  Books books(dataFolder, period);
  ReceiptBatchCounts counts;
  CashReceiptApprovalLink link(dataFolder);
  CashReceiptRequests requests(dataFolder, link);
  const CashBook bookCancel = [&](const QString& document, bool, const CashAnswer& answer) {
    bookCashCancel(books, period, document, answer, counts, onCancel);
  };
  counts.documents += requests.settle(u"BILL|"_s + period + u'|', bookCancel, CashReceiptRequests::Kinds::Cancels);
  counts.hasNews = !counts.documents.isEmpty();
  for (const ReceiptRow& row : rows) {
    if (!row.ticked || !books.billStillIn(row, {receipt_state::kApproved})) continue;
    const QString number = trimmed(books.bills, u"BCMS53");
    Answer answer;
    if (row.kind == receipt_kind::kCash) {
      const QString document = books.document(period);
      if (!seekNumber(books.cash, u"SLEC18", number)) {
        books.writeBill(QString(), kMissingNumber, QString());
        ++counts.refused;
        continue;
      }
      const dbf::Table& book = books.cash;
      const CashAnswer said = requests.send(
          {document, true, trimmed(book, u"SLEC04"), trimmed(book, u"SLEC03"), qint64(book.number(u"SLEC06")),
           qint64(book.number(u"SLEC07")), trimmed(book, u"SLEC05"), trimmed(book, u"SLEC01"), kCancelReason},
          bookCancel);
      counts.documents.append(CashReceiptRequests::line(document, CashReceiptRequests::describe(said)));
      if (said.result == CashAnswer::Result::HeldElsewhere || said.result == CashAnswer::Result::Blocked)
        ++counts.refused;
      counts.hasNews = counts.hasNews || CashReceiptRequests::leavesWaiting(said);
      continue;
    }
    if (row.kind == receipt_kind::kInvoice)
      answer = cancelInvoice(dataFolder, books.invoices, number);
    else
      continue;
    books.bills.go(row.recNo);
    if (answer.accepted) {
      books.writeBill(QString(), QString(""), receipt_state::kNone);
      ++counts.issued;
      if (onCancel) onCancel(number);
    } else {
      books.writeBill(QString(), answer.text, QString());
      ++counts.refused;
    }
    if (answer.stopped) {
      counts.stopped = true;
      break;
    }
  }
  return counts;
}
