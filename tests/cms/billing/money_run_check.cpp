/*
 * Holds the books of a billing folder against the journal of money requests and returns a line of
 * text for each disagreement. The journal's rows are read first; each row still to be judged gives
 * the list of places its booking writes, and the function of its service looks into the tables for
 * each place. Such a look has three outcomes: the place shows the booking, does not show it, or
 * has nothing to say. The row's state then decides which of the first two is a finding. Tables are
 * read anew at each look, and nothing is written to them.
 */
#include "tests/cms/billing/money_run_check.h"

#include "platform/dbf/table.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <functional>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// A row of a table as its fields read, trimmed.
using Row = QHash<QString, QString>;

// The file may carry a subfolder, as in "BILL/M202605.DBF", and its last part is matched without
// regard to case, since the name on disk may be in either. Deleted rows are left out, so a
// position in the result counts live rows.
QList<Row> liveRows(const QString& dataFolder, const QString& file) {
  QList<Row> rows;
  QString path;
  for (const QString& name : QDir(dataFolder + u'/' + file.section(u'/', 0, -2)).entryList(QDir::Files))
    if (name.compare(file.section(u'/', -1), Qt::CaseInsensitive) == 0)
      path = dataFolder + u'/' + (file.contains(u'/') ? file.section(u'/', 0, -2) + u'/' : QString()) + name;
  // A missing table reads as an empty one: a month without a bill file ends up as "no such bill"
  // and not as a failure.
  if (path.isEmpty()) return rows;
  dbf::Table table;
  table.setTableName(path);
  table.open();
  for (table.goTop(); !table.eof(); table.skip()) {
    if (table.isDeleted()) continue;
    Row row;
    for (const dbf::FieldDef& field : table.fields()) row[field.name] = table.text(field.name).trimmed();
    rows.append(row);
  }
  return rows;
}

// The first match in table order wins. The row is copied out, so the result stays valid after a
// temporary list passed in is gone.
std::optional<Row> firstRow(const QList<Row>& rows, const std::function<bool(const Row&)>& which) {
  for (const Row& row : rows)
    if (which(row)) return row;
  return std::nullopt;
}

bool anyRow(const QList<Row>& rows, const std::function<bool(const Row&)>& which) {
  return firstRow(rows, which).has_value();
}

// A field's text without the mark of a request in flight at its end, and
// without the code of what its document went out under before it.
QString unmarked(const QString& text) {
  // Both patterns are anchored at the end, so the "#" mark has to go first: "완료 @1B7Q #00AB"
  // becomes "완료 @1B7Q" and then "완료". The other way round the "@" code would stay.
  static const QRegularExpression kMark(u"\\s*#[0-9A-Z]{4}$"_s), kUnder(u"\\s*@[0-9A-Z]{4}$"_s);
  return QString(text).remove(kMark).remove(kUnder).trimmed();
}

// The code a document keeps of the identity its request went out under
// ("@" and four letters or digits of the FNV-1a hash of "service|identity").
QString underCode(const QString& service, const QString& under) {
  // The hash runs over UTF-8 bytes and wraps at 32 bits by unsigned arithmetic; a signed or wider
  // type would give other codes than those stored.
  quint32 hash = 2166136261u;
  for (const char byte : (service + u'|' + under).toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  // A 32-bit value needs up to seven digits in base 36. Padding to seven keeps small hashes from
  // giving fewer than four characters, and the last four are kept.
  return u'@' + QString::number(hash, 36).toUpper().rightJustified(7, u'0').right(4);
}

QString digits(QString text) { return text.remove(QRegularExpression(u"[^0-9]"_s)); }

// Goes through a double so that a field with decimals reads too: "12000.00" gives 12000, where a
// direct integer parse would give 0. Empty or non-numeric text gives 0, and fractions are cut off.
qint64 amountOf(const QString& text) { return qint64(text.toDouble()); }

// Whether a result field shows the service's result: the whole of it, or
// as much as the field holds.
bool resultShows(const QString& field, const QString& result) {
  // A cut field counts as a match when it is a beginning of the result, but an empty field does
  // not: it matches an empty result alone.
  const QString stored = unmarked(field);
  return stored == result.trimmed() || (!stored.isEmpty() && result.trimmed().startsWith(stored));
}

// Whether the place of the booking shows it; none when the booking writes
// no such place (it does not apply to this document).
using PlaceShows = std::optional<bool>;

// Whether the member's total holds the addition of the journal's row
// numbered row: SLCMS79 keeps the trace of the last row that added to the
// total ("~", its number in base 36, two letters of its own), and each
// row's plan the trace it read before its write ("...@~1B7Q"), back to row's.
bool totalHoldsRow(const QString& dataFolder, const QString& memberNote, qint64 row) {
  // The last two characters belong to the trace and not to the number: "~1B7Q" names row 1B in
  // base 36, which is 36 + 11 = 47. Looking for row 40, the walk goes on to the note of row 47; if
  // that ends in "@~14XX", it names 36 + 4 = 40 and the answer is yes.
  static const QRegularExpression kTrace(u"~([0-9A-Z]+)[0-9A-Z]{2}(\\s+#[0-9A-Z]{4})?$"_s);
  static const QRegularExpression kRead(u"@~([0-9A-Z]+)[0-9A-Z]{2}$"_s);
  const QList<Row> journal = liveRows(dataFolder, u"SLREQ.DBF"_s);
  QRegularExpressionMatch at = kTrace.match(memberNote.trimmed());
  // A chain without repeats cannot have more links than the journal has rows, so this bound ends a
  // walk through notes that point at each other in a circle.
  for (qsizetype steps = 0; at.hasMatch() && steps <= journal.size(); ++steps) {
    const qint64 named = at.captured(1).toLongLong(nullptr, 36);
    if (named == row) return true;
    // Row numbers start at 1; a number outside the journal would index past the list below, and
    // ends the walk as "not held".
    if (named < 1 || named > journal.size()) return false;
    at = kRead.match(journal[named - 1][u"RQ08"_s].trimmed());
  }
  return false;
}

// --- the journal's rows, as this check reads them ---------------------------------
//
// The check reads the journal's fields itself: a product's parse of its own
// kept answer, state or places that goes wrong would otherwise agree with
// the booking it drove.

enum class State { Opened, Sending, Answered, Finishing, Closed, Apart };

State stateOf(const QString& code) {
  static const QHash<QString, State> kStates = {{u"O"_s, State::Opened},    {u"S"_s, State::Sending},
                                                {u"A"_s, State::Answered},  {u"F"_s, State::Finishing},
                                                {u"C"_s, State::Closed},    {u"X"_s, State::Apart}};
  // An unknown code is taken as Sending, a state in which no booking may show yet, so such a row
  // is still checked and not passed over.
  return kStates.value(code, State::Sending);
}

struct JournalRow {
  QString service, document, kind, key;  // the key without what it went out under ("^...")
  QString under;                         // what it went out under
  qint64 amount = 0;
  State state = State::Sending;
  QString answer, note, opened;
  qint64 number = 0;
  // The first ten characters of the opening time; the history row of a card cancel is looked up by
  // this day.
  QString openedDay() const { return opened.left(10); }
};

// A card answer: "승인|<amount>|<card>|<holder>" or "거절|<reason>".
struct CardKept {
  bool done = false;
  qint64 amount = 0;
};
CardKept cardKept(const JournalRow& row) {
  // Missing parts read as empty, so a row without an answer gives "not done" and 0. "승인|12000|..."
  // gives done and 12000.
  const QStringList parts = row.answer.split(u'|');
  return {parts.value(0) == u"승인"_s, parts.value(1).toLongLong()};
}

// A cash-receipt answer: "0000|<approval>|<message>" accepted,
// "undone|<approval>" undone by a network cancel, "refused|<message>".
struct CashKept {
  enum class Result { Accepted, Undone, Refused } result = Result::Refused;
  QString approvalNo, message, stamp;
};
CashKept cashKept(const JournalRow& row) {
  const QStringList parts = row.answer.split(u'|');
  CashKept kept;
  // The stamp comes from the first part of the request's key, not from the answer, so it is known
  // before any answer arrives.
  kept.stamp = row.key.section(u'|', 0, 0);
  if (parts.value(0) == u"0000"_s) {
    kept.result = CashKept::Result::Accepted;
    kept.approvalNo = parts.value(1);
    // The message may itself contain the separator, so the remaining parts are joined again rather
    // than taking the third alone.
    kept.message = parts.mid(2).join(u'|');
  } else if (parts.value(0) == u"undone"_s) {
    kept.result = CashKept::Result::Undone;
    kept.approvalNo = parts.value(1);
  } else {
    // Whatever is neither "0000" nor "undone" stays at the default, Refused, and the text after
    // its first separator is the message.
    kept.message = parts.mid(1).join(u'|');
  }
  return kept;
}

// An e-tax answer: "done|<result>|<key>[|statement]" or "not done|...";
// rows of an earlier version kept "taken|<result>" for a registration made.
struct EtaxKept {
  bool done = false;
  QString result, key;
};
EtaxKept etaxKept(const JournalRow& row) {
  const QStringList parts = row.answer.split(u'|');
  const QString word = parts.value(0);
  // "연동취소" as first word also counts as done. An answer without a third part, such as
  // "taken|<result>", falls back on the key of the journal row.
  return {word == u"done"_s || word == u"taken"_s || word == u"연동취소"_s, parts.value(1),
          parts.value(2).isEmpty() ? row.key : parts.value(2)};
}

// --- the card service ---------------------------------------------------------

struct CardKey {
  QString period, payer, discriminator, date, sequence;
  // The document splits at "|" into period, payer and discriminator, the key at a blank into date
  // and sequence: "2026.05.20 3" gives "2026.05.20" and "3". Parts that are absent stay empty.
  explicit CardKey(const JournalRow& entry) {
    const QStringList document = entry.document.split(u'|');
    const QStringList key = entry.key.split(u' ');
    period = document.value(0);
    payer = document.value(1);
    discriminator = document.value(2);
    date = key.value(0);
    sequence = key.value(1);
  }
};

// Looks up one place of a card charge or cancel. Before an answer is kept the row is judged as if
// it had been approved for the amount asked, because the question is then whether a booking shows
// too early. Without the bill there is no customer to follow, so nothing is judged.
PlaceShows cardPlace(const QString& dataFolder, const JournalRow& entry, const QString& place, bool answered) {
  const CardKey key(entry);
  const CardKept answer = answered ? cardKept(entry) : CardKept{true, entry.amount};
  const QList<Row> bills = liveRows(dataFolder, u"BILL/M"_s + key.period + u".DBF"_s);
  const std::optional<Row> bill = firstRow(bills, [&](const Row& row) {
    return row[u"BCMS02"_s] == key.payer && row[u"BCMS23"_s] == key.discriminator;
  });
  if (!bill) return std::nullopt;
  const QString customer = (*bill)[u"BCMS01"_s];
  // The total itself proves nothing, since other rows add to it as well; the trace in SLCMS79 is
  // followed back to this row's number instead. A member no longer in the table gives no verdict.
  const auto memberTotal = [&]() -> PlaceShows {
    const std::optional<Row> member =
        firstRow(liveRows(dataFolder, u"SLCMS.DBF"_s), [&](const Row& row) { return row[u"SLCMS01"_s] == customer; });
    if (!member) return std::nullopt;
    return totalHoldsRow(dataFolder, (*member)[u"SLCMS79"_s], entry.number);
  };
  // A charge that was refused touches the bill alone: history and member have no verdict then.
  const bool charge = entry.kind == u"charge"_s;
  if (charge) {
    if (place == u"history"_s)
      return answer.done ? PlaceShows(anyRow(liveRows(dataFolder, u"SLCMSP.DBF"_s), [&](const Row& row) {
        return row[u"SLCMSP02"_s] == key.payer && row[u"SLCMSP03"_s] == key.date &&
               row[u"SLCMSP08"_s] == key.sequence && row[u"SLCMSP04"_s] == u"11"_s && row[u"SLCMSP51"_s] == u"3"_s;
      })) : std::nullopt;
    if (place == u"member"_s) return answer.done ? memberTotal() : std::nullopt;
    // Expects state 11 after an approval and 15 after a refusal, with the request's date and
    // sequence in both cases. The amount is compared when an approval is kept, since before that
    // there is just the amount asked.
    if (place == u"bill"_s)
      return (*bill)[u"BCMS21"_s] == (answer.done ? u"11"_s : u"15"_s) && (*bill)[u"BCMS22"_s] == key.date &&
             (*bill)[u"BCMS92"_s] == key.sequence &&
             (!answer.done || !answered || amountOf((*bill)[u"BCMS98"_s]) == answer.amount);
    return std::nullopt;
  }
  // A refused cancel changes none of the places below.
  if (!answer.done) return std::nullopt;
  if (place == u"previous"_s) {
    const QString month = key.period.left(4) + u'.' + key.period.mid(4);
    // Goes through the first day of the month so that the year turns correctly: "202601" becomes
    // 2026.01.01, one month back is 2025.12.01, and the file is M202512.
    const QDate first = QDate::fromString(month + u".01"_s, u"yyyy.MM.dd"_s).addMonths(-1);
    const std::optional<Row> previous =
        firstRow(liveRows(dataFolder, u"BILL/M"_s + first.toString(u"yyyyMM"_s) + u".DBF"_s),
                 [&](const Row& row) { return row[u"BCMS01"_s] == customer; });
    // A bill with no positive BCMS13 carries nothing over from the month before, so that month's
    // bill has no say.
    if (!previous || amountOf((*bill)[u"BCMS13"_s]) <= 0) return std::nullopt;
    const QString state = (*previous)[u"BCMS21"_s];
    // These four states of the earlier bill give no verdict. Of the others, 15 shows the cancel
    // and anything else does not.
    if (QStringList{u"11"_s, u"12"_s, u"13"_s, u"16"_s}.contains(state)) return std::nullopt;
    return state == u"15"_s;
  }
  if (place == u"member"_s) return memberTotal();
  // A cancel stands in the history as a row of its own with the negative amount, -12000 for an
  // answer of 12000, under the day the request was opened and not the date in its key.
  if (place == u"history"_s)
    return anyRow(liveRows(dataFolder, u"SLCMSP.DBF"_s), [&](const Row& row) {
      return row[u"SLCMSP02"_s] == key.payer && row[u"SLCMSP03"_s] == entry.openedDay() &&
             row[u"SLCMSP04"_s] == u"16"_s && row[u"SLCMSP51"_s] == u"3"_s &&
             amountOf(row[u"SLCMSP05"_s]) == -answer.amount && row[u"SLCMSP08"_s] == key.sequence;
    });
  if (place == u"bill"_s)
    return (*bill)[u"BCMS21"_s] == u"15"_s && (*bill)[u"BCMS78"_s] == u"승인취소"_s && amountOf((*bill)[u"BCMS98"_s]) == 0;
  return std::nullopt;
}

// --- the cash-receipt service --------------------------------------------------

PlaceShows cashBookPlace(const QString& dataFolder, const JournalRow& entry, const CashKept& answer, bool cancel) {
  // The receipt number is the whole rest of the document after the first separator, matched
  // against SLEC18.
  const QString number = entry.document.section(u'|', 1);
  const std::optional<Row> receipt =
      firstRow(liveRows(dataFolder, u"SLECASH.DBF"_s), [&](const Row& row) { return row[u"SLEC18"_s] == number; });
  if (!receipt) return std::nullopt;
  // Reads a receipt field without its trailing marks, so that a request in flight on the same
  // receipt does not make the comparison fail.
  const auto field = [&](const char16_t* name) { return unmarked((*receipt)[QString::fromUtf16(name)]); };
  using Result = CashKept::Result;
  // An accepted cancel shows in the receipt's state SLEC10. One that was refused or undone shows
  // in the text of SLEC23 instead, and the state is not looked at.
  if (cancel)
    return answer.result == Result::Accepted
               ? field(u"SLEC10") == u"승인취소"_s
               : field(u"SLEC23") == (answer.result == Result::Undone ? u"망취소성공"_s : answer.message.trimmed());
  // Accepted and refused requests are tied to the receipt by their stamp, an undone one by its
  // approval number. The approval number of an accepted one is compared when it is known, which it
  // is not before the answer.
  switch (answer.result) {
    case Result::Accepted:
      return field(u"SLEC10") == u"승인완료"_s && field(u"SLEC24") == answer.stamp &&
             (answer.approvalNo.isEmpty() || field(u"SLEC05") == answer.approvalNo.trimmed());
    case Result::Undone:
      return field(u"SLEC10") == u"승인실패"_s && field(u"SLEC13") == u"망취소성공"_s &&
             field(u"SLEC05") == answer.approvalNo.trimmed();
    default:
      return field(u"SLEC10") == u"승인실패"_s && field(u"SLEC24") == answer.stamp &&
             field(u"SLEC13") == answer.message.trimmed();
  }
}

// Finds the bill of a document "BILL|period|customer|BCMS02|BCMS23"; the first part is skipped.
// The customer number compares without padding because liveRows trims the fields.
std::optional<Row> billOf(const QString& dataFolder, const QString& document) {
  const QStringList parts = document.split(u'|');
  return firstRow(liveRows(dataFolder, u"BILL/M"_s + parts.value(1) + u".DBF"_s), [&](const Row& row) {
    return row[u"BCMS01"_s] == parts.value(2) && row[u"BCMS02"_s] == parts.value(3) && row[u"BCMS23"_s] == parts.value(4);
  });
}

// The bill's receipt fields: state, and the result when given.
bool billShows(const Row& bill, const QString& state, const std::optional<QString>& result = std::nullopt) {
  // BCMS54 is compared with the first 20 characters of the result, so a message of 25 characters
  // matches by its beginning. Without a result the state alone decides.
  return bill[u"BCMS55"_s] == state && (!result || bill[u"BCMS54"_s] == result->left(20).trimmed());
}

// Judges a cash receipt issued for a bill. The bill's BCMS55 is expected at "1" after an accepted
// registration, "5" after a failed one, "0" after an accepted cancel, and "1" again with the
// result text after a failed cancel.
PlaceShows cashBillPlace(const QString& dataFolder, const JournalRow& entry, const QString& place,
                         const CashKept& answer, bool cancel) {
  const std::optional<Row> bill = billOf(dataFolder, entry.document);
  if (!bill) return std::nullopt;
  using Result = CashKept::Result;
  const QList<Row> book = liveRows(dataFolder, u"SLECASH.DBF"_s);
  if (!cancel && answer.result == Result::Accepted) {
    // The receipt of this request: its stamp and identification number
    // (the request's key), and once answered its approval.
    const QString idNumber = entry.key.section(u'|', 2, 2);
    const std::optional<Row> receipt = firstRow(book, [&](const Row& row) {
      return row[u"SLEC24"_s] == answer.stamp && digits(row[u"SLEC04"_s]) == idNumber &&
             (answer.approvalNo.isEmpty() || row[u"SLEC05"_s] == answer.approvalNo.trimmed());
    });
    // A receipt that is not found is a plain "no" here, unlike a missing bill: it is what the
    // registration should have created. The bill also has to name that very receipt in BCMS53.
    if (place == u"receipt"_s) return receipt.has_value();
    if (place == u"bill"_s)
      return receipt && billShows(*bill, u"1"_s) && (*bill)[u"BCMS53"_s] == (*receipt)[u"SLEC18"_s];
    return std::nullopt;
  }
  if (!cancel) {
    // A registration that failed gives no verdict on a receipt; its outcome is looked for on the
    // bill.
    if (place != u"bill"_s) return std::nullopt;
    return billShows(*bill, u"5"_s, answer.result == Result::Undone ? u"망취소성공"_s : answer.message);
  }
  if (answer.result == Result::Accepted) {
    if (place == u"receipt"_s) {
      // A cancel finds its receipt through the number the bill keeps in BCMS53, not through stamp
      // or identification number as a registration does.
      const std::optional<Row> receipt =
          firstRow(book, [&](const Row& row) { return row[u"SLEC18"_s] == (*bill)[u"BCMS53"_s]; });
      if (!receipt) return std::nullopt;
      return (*receipt)[u"SLEC10"_s] == u"승인취소"_s;
    }
    if (place == u"bill"_s) return billShows(*bill, u"0"_s);
    return std::nullopt;
  }
  if (place != u"bill"_s) return std::nullopt;
  return billShows(*bill, u"1"_s, answer.result == Result::Undone ? u"망취소성공"_s : answer.message);
}

PlaceShows cashPlace(const QString& dataFolder, const JournalRow& entry, const QString& place, bool answered) {
  CashKept answer = cashKept(entry);
  // An empty answer parses as Refused, which would look for the traces of a failure. Accepted
  // makes the check look for the booking that must not be there yet; its empty approval number is
  // then left out of the comparisons.
  if (!answered) answer.result = CashKept::Result::Accepted;
  const bool cancel = entry.kind == u"cancel"_s;
  if (entry.document.startsWith(u"BILL|"_s)) return cashBillPlace(dataFolder, entry, place, answer, cancel);
  return place == u"receipt"_s ? cashBookPlace(dataFolder, entry, answer, cancel) : std::nullopt;
}

// --- the e-tax service -------------------------------------------------------------

PlaceShows etaxBillPlace(const QString& dataFolder, const JournalRow& entry, const QString& place,
                         const EtaxKept& answer) {
  // The bill is the anchor for all that follows: when it is gone, neither the invoice nor its line
  // is judged.
  const std::optional<Row> bill = billOf(dataFolder, entry.document);
  if (!bill) return std::nullopt;
  const QList<Row> invoices = liveRows(dataFolder, u"SLTAX.DBF"_s);
  // For a deletion the key is the management key as it stands. Done, it sets the bill to "0" and
  // the invoice to "연동취소"; refused, it leaves the bill at "1" with the result beside it.
  if (entry.kind == u"delete"_s) {
    if (!answer.done) return place == u"bill"_s ? PlaceShows(billShows(*bill, u"1"_s, answer.result)) : std::nullopt;
    if (place == u"bill"_s) return billShows(*bill, u"0"_s);
    if (place != u"invoice"_s) return std::nullopt;
    const std::optional<Row> invoice =
        firstRow(invoices, [&](const Row& row) { return row[u"SLTAX28"_s] == entry.key; });
    if (!invoice) return std::nullopt;
    return (*invoice)[u"SLTAX29"_s] == u"연동취소"_s;
  }
  // A registration's key: "<management key>|<number>|<write date>".
  const QString managementKey = entry.key.section(u'|', 0, 0), number = entry.key.section(u'|', 1, 1);
  // A refused registration shows on the bill alone: state "5", the result, and in BCMS53 the
  // number taken from the key's second part.
  if (!answer.done)
    return place == u"bill"_s ? PlaceShows(billShows(*bill, u"5"_s, answer.result) && (*bill)[u"BCMS53"_s] == number)
                              : std::nullopt;
  const std::optional<Row> invoice =
      firstRow(invoices, [&](const Row& row) { return row[u"SLTAX28"_s] == managementKey; });
  // A missing invoice is "no" here, not "no verdict", because the registration itself creates it;
  // the line and the bill then fail along with it.
  if (place == u"invoice"_s) return invoice.has_value();
  if (place == u"line"_s)
    return invoice && anyRow(liveRows(dataFolder, u"SLTAXB.DBF"_s), [&](const Row& row) {
             return row[u"SLTAXB01"_s] == (*invoice)[u"SLTAX01"_s] && row[u"SLTAXB02"_s] == u"1"_s;
           });
  if (place == u"bill"_s) return invoice && billShows(*bill, u"1"_s) && (*bill)[u"BCMS53"_s] == (*invoice)[u"SLTAX01"_s];
  return std::nullopt;
}

// Judges an e-tax request. Without an answer it is taken as done, as in cashPlace, with the row's
// own key standing in for the answer's. An attachment has no place to look at, and documents of a
// bill go to etaxBillPlace.
PlaceShows etaxPlace(const QString& dataFolder, const JournalRow& entry, const QString& place, bool answered) {
  EtaxKept answer = etaxKept(entry);
  if (!answered) answer.done = true;
  if (entry.kind == u"attach"_s) return std::nullopt;
  if (entry.document.startsWith(u"BILL|"_s)) return etaxBillPlace(dataFolder, entry, place, answer);
  if (place != u"invoice"_s) return std::nullopt;
  const QList<Row> invoices = liveRows(dataFolder, u"SLTAX.DBF"_s);
  if (entry.kind == u"delete"_s) {
    const std::optional<Row> invoice =
        firstRow(invoices, [&](const Row& row) { return row[u"SLTAX28"_s] == entry.key; });
    if (!invoice) return std::nullopt;
    return resultShows((*invoice)[u"SLTAX27"_s], answer.result) &&
           (!answer.done || (*invoice)[u"SLTAX29"_s] == u"연동취소"_s);
  }
  // An invoice registered by itself is found by its number. What the request went out under may be
  // kept in the row as the ready "@" code or as the full identity; the latter is hashed by
  // underCode before it is sought in SLTAX27.
  const QString number = entry.document.section(u'|', 1);
  const std::optional<Row> invoice =
      firstRow(invoices, [&](const Row& row) { return row[u"SLTAX01"_s] == number; });
  if (!invoice) return std::nullopt;
  // A registration made keeps with the invoice what it went out under.
  if (answer.done)
    return (*invoice)[u"SLTAX28"_s] == answer.key &&
           QStringList{u"연동완료"_s, u"발행완료"_s}.contains((*invoice)[u"SLTAX29"_s]) &&
           (entry.under.isEmpty() ||
            (*invoice)[u"SLTAX27"_s].contains(entry.under.startsWith(u'@') ? entry.under
                                                                           : underCode(entry.service, entry.under)));
  // After a refusal the result text has to stand in SLTAX27, whole or as far as the field holds
  // it.
  return resultShows((*invoice)[u"SLTAX27"_s], answer.result);
}

// --- the virtual-account service -----------------------------------------------------

PlaceShows virtualPlace(const QString& dataFolder, const JournalRow& entry, const QString& place, bool answered) {
  const QString customer = entry.document.section(u'|', 1);
  const std::optional<Row> member =
      firstRow(liveRows(dataFolder, u"SLCMS.DBF"_s), [&](const Row& row) { return row[u"SLCMS01"_s] == customer; });
  if (!member) return std::nullopt;
  const bool issue = entry.kind == u"issue"_s;
  // Without an answer the word of a successful outcome stands in for it. It brings no account
  // number, so the comparisons below skip the account.
  const QStringList answer = answered ? entry.answer.split(u'|') : QStringList{issue ? u"발급"_s : u"해지"_s};
  const QString word = answer.value(0);
  if (word == u"거절"_s)
    return place == u"member"_s ? PlaceShows(unmarked((*member)[u"SLCMS79"_s]) == answer.mid(1).join(u'|').trimmed())
                                : std::nullopt;
  // A refusal has been dealt with above by its text in SLCMS79; any other word gives no verdict.
  if (word != u"발급"_s && word != u"해지"_s) return std::nullopt;
  const bool issued = word == u"발급"_s;
  // Accounts are compared by digits alone, so "123-456" and "123456" are the same. A release has
  // no account to compare.
  const QString account = issued ? digits(answer.value(3)) : QString();
  if (place == u"member"_s)
    return issued ? (*member)[u"SLCMS61"_s] == u"1"_s && (account.isEmpty() || digits((*member)[u"SLCMS64"_s]) == account)
                  : (*member)[u"SLCMS61"_s] == u"2"_s;
  if (place != u"event"_s) return std::nullopt;
  // The member's last account event under its unique id.
  std::optional<Row> last;
  // The loop runs on after a match on purpose: several events can carry the same id, and the
  // latest in table order is the one that counts.
  for (const Row& row : liveRows(dataFolder, u"SLCMSP.DBF"_s))
    if (row[u"SLCMSP01"_s] == customer && (row[u"SLCMSP04"_s] == u"21"_s || row[u"SLCMSP04"_s] == u"22"_s) &&
        row[u"SLCMSP91"_s] == entry.key)
      last = row;
  // Issue and release both write an event, so its absence is a "no" and a closed row without one
  // is reported.
  if (!last) return false;
  return (*last)[u"SLCMSP04"_s] == (issued ? u"21"_s : u"22"_s) &&
         (!issued || account.isEmpty() || digits((*last)[u"SLCMSP12"_s]) == account);
}

// --- the journal ----------------------------------------------------------------------

// The places a booking of a request of entry's kind writes, in order.
QStringList placeNamesOf(const JournalRow& entry) {
  return moneyRunBookingPlaces(entry.service, entry.kind, entry.document.startsWith(u"BILL|"_s));
}

// Hands the question to the function of the row's service; a service not named here gives no
// verdict, so its rows cannot lead to a booking finding.
PlaceShows placeShows(const QString& dataFolder, const JournalRow& entry, const QString& place, bool answered) {
  const QString& service = entry.service;
  if (service == u"CARD"_s) return cardPlace(dataFolder, entry, place, answered);
  if (service == u"CASH"_s) return cashPlace(dataFolder, entry, place, answered);
  if (service == u"ETAX"_s) return etaxPlace(dataFolder, entry, place, answered);
  if (service == u"VIRT"_s) return virtualPlace(dataFolder, entry, place, answered);
  return std::nullopt;
}

QList<JournalRow> journalRows(const QString& dataFolder) {
  QList<JournalRow> entries;
  qint64 count = 0;
  for (const Row& row : liveRows(dataFolder, u"SLREQ.DBF"_s)) {
    JournalRow entry;
    entry.service = row[u"RQ01"_s];
    entry.document = row[u"RQ02"_s];
    entry.kind = row[u"RQ03"_s];
    // RQ04 splits at the first "^": "A|1^B" gives the key "A|1" and "B" as what the request went
    // out under.
    entry.key = row[u"RQ04"_s].section(u'^', 0, 0);
    entry.under = row[u"RQ04"_s].section(u'^', 1);
    entry.amount = amountOf(row[u"RQ05"_s]);
    entry.state = stateOf(row[u"RQ06"_s]);
    entry.answer = row[u"RQ07"_s];
    entry.note = row[u"RQ08"_s];
    entry.opened = row[u"RQ09"_s];
    // The number is the row's position among the live rows, counted from 1. totalHoldsRow indexes
    // the same reading of the journal with it, so the two must go on counting alike.
    entry.number = ++count;
    entries.append(entry);
  }
  return entries;
}

}  // namespace

// Names the places in the order they are booked. The names must match those the place functions
// test for: one they do not know gives no verdict and would silently go unchecked. Whether the
// document is a bill makes no difference for cards, and an unknown service has no places.
QStringList moneyRunBookingPlaces(const QString& service, const QString& kind, bool ofABill) {
  if (service == u"CARD"_s)
    return kind == u"charge"_s ? QStringList{u"history"_s, u"member"_s, u"bill"_s}
                               : QStringList{u"previous"_s, u"member"_s, u"history"_s, u"bill"_s};
  if (ofABill) {
    if (service == u"ETAX"_s && kind == u"register"_s) return {u"invoice"_s, u"line"_s, u"bill"_s};
    return service == u"ETAX"_s ? QStringList{u"invoice"_s, u"bill"_s} : QStringList{u"receipt"_s, u"bill"_s};
  }
  if (service == u"CASH"_s) return {u"receipt"_s};
  if (service == u"ETAX"_s) return {u"invoice"_s};
  if (service == u"VIRT"_s) return {u"event"_s, u"member"_s};
  return {};
}

QStringList checkBooksAgainstJournal(const QString& dataFolder) {
  QStringList found;
  // A later request of a document changes it again: a closed row is held to
  // its booking while it is the document's last.
  const QList<JournalRow> rows = journalRows(dataFolder);
  QHash<QString, qint64> lastRow;
  // Later rows overwrite earlier ones, which leaves the highest number per service and document.
  // Requests of another service on the same document do not count as later.
  for (const JournalRow& entry : rows) lastRow[entry.service + u'|' + entry.document] = entry.number;
  for (const JournalRow& entry : rows) {
    const bool last = lastRow[entry.service + u'|' + entry.document] == entry.number;
    // Rows not yet closed are judged even when a later one exists.
    if (entry.state == State::Closed && !last) continue;
    const QString name = entry.service + u' ' + entry.document + u' ' + entry.kind + u' ';
    // A row closed with an empty answer has no booking to look for, so it is passed over like
    // those set apart.
    const bool closedUnsent = entry.state == State::Closed && entry.answer.isEmpty();
    if (entry.state == State::Apart || closedUnsent) continue;
    const bool booking = entry.state == State::Finishing || entry.state == State::Closed;
    // Closed rows without an answer have left the loop above, so this reports a row in Finishing
    // that has none.
    if (booking && entry.answer.isEmpty()) {
      found.append(name + u"booked without an answer"_s);
      continue;
    }
    const bool answered = !entry.answer.isEmpty();
    for (const QString& place : placeNamesOf(entry)) {
      const PlaceShows shows = placeShows(dataFolder, entry, place, answered);
      if (!shows) continue;
      // Before Finishing, no place may show the booking, even if the answer is already kept. A
      // card charge still in Sending whose history row exists is reported with "history".
      if (!booking && *shows) found.append(name + u"booked before its answer: "_s + place);
      // Once closed, each place with a verdict must show the booking. A row in Finishing is
      // reported by neither line, since its places may be partly written.
      if (entry.state == State::Closed && !*shows) found.append(name + u"closed before its booking: "_s + place);
    }
  }
  return found;
}
