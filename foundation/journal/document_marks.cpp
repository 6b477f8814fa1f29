#include "foundation/journal/document_marks.h"

#include "foundation/journal/request_journal.h"
#include "foundation/tables/batched_writes.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

enum class Kind { None, Bill, CashReceipt, Invoice, Member, RequestDay };

// A document as its name gives it.
struct Parsed {
  Kind kind = Kind::None;
  QString period, customer, payer, discriminator;  // a bill's
  QString number;                                  // a receipt's, an invoice's
  QString member;                                  // a member's customer number
  QString date;                                    // a request date's, "yyyy.mm.dd"
};

Parsed parse(const QString& document) {
  const QStringList parts = document.split(u'|');
  Parsed parsed;
  if (parts.size() == 5 && parts[0] == u"BILL") {
    parsed = {Kind::Bill, parts[1], parts[2], parts[3], parts[4], {}, {}, {}};
  } else if (parts.size() == 3 && parts[0].size() == 6 && parts[0].toInt() > 0) {
    parsed = {Kind::Bill, parts[0], {}, parts[1], parts[2], {}, {}, {}};
  } else if (parts.size() == 2 && parts[0] == u"SLEC") {
    parsed.kind = Kind::CashReceipt;
    parsed.number = parts[1];
  } else if (parts.size() == 2 && parts[0] == u"SLTAX") {
    parsed.kind = Kind::Invoice;
    parsed.number = parts[1];
  } else if (parts.size() == 2 && parts[0] == u"MEMBER") {
    parsed.kind = Kind::Member;
    parsed.member = parts[1];
  } else if (parts.size() == 2 && parts[0] == u"DAY") {
    parsed.kind = Kind::RequestDay;
    parsed.date = parts[1];
  }
  return parsed;
}

// The field a kind keeps its mark in, and the field's width in bytes; 0
// for the bills' field, which holds the mark alone.
struct MarkField {
  const char16_t* name;
  int width;
};
MarkField markField(Kind kind) {
  switch (kind) {
    case Kind::Bill: return {u"BCMS80", 0};
    case Kind::CashReceipt: return {u"SLEC13", 20};
    case Kind::Invoice: return {u"SLTAX27", 30};
    case Kind::Member: return {u"SLCMS79", 40};
    case Kind::RequestDay: return {u"SLCMSH09", 16};
    case Kind::None: break;
  }
  return {u"", 0};
}

QString padRight(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

// Opens the table that holds the document; false when there is none.
bool openDocumentTable(const QString& dataFolder, const Parsed& parsed, dbf::Table& table) {
  switch (parsed.kind) {
    case Kind::Bill:
      if (!QFileInfo::exists(fs::resolveCase(dataFolder + u"/BILL/M"_s + parsed.period + u".DBF"_s))) return false;
      xOpenBillM(dataFolder, table, true, false, parsed.period);
      return true;
    case Kind::CashReceipt:
      xOpenSLECASH(dataFolder, table, true, false);
      return true;
    case Kind::Invoice:
      xOpenSLTAX(dataFolder, table, true, false);
      return true;
    case Kind::Member:
      xOpenSLCMS(dataFolder, table, true, false);
      return true;
    case Kind::RequestDay:
      if (!QFileInfo::exists(fs::resolveCase(dataFolder + u"/SLCMSH.DBF"_s))) return false;
      xOpenSLCMSH(dataFolder, table, true, false);
      return true;
    case Kind::None:
      break;
  }
  return false;
}

// The table of documents of the kind (and period) of parsed: one per kind,
// the bills one per month.
QString documentTableName(const Parsed& parsed) {
  return QString::number(int(parsed.kind)) + (parsed.kind == Kind::Bill ? parsed.period : QString());
}

// Goes to the document's row in its table (open); false when no row holds it.
bool seekDocumentRow(const Parsed& parsed, dbf::Table& table) {
  switch (parsed.kind) {
    case Kind::Bill: {
      table.setOrder(table.orderOf(u"BCMS02"));
      if (!table.seek(padRight(parsed.payer, 11) + padRight(parsed.discriminator, 6))) return false;
      qint64 row = 0;
      table.walk([&] {
        if (table.text(u"BCMS02").trimmed() != parsed.payer || table.text(u"BCMS23").trimmed() != parsed.discriminator)
          return false;
        if (parsed.customer.isEmpty() || table.text(u"BCMS01").trimmed() == parsed.customer) row = table.recNo();
        return row == 0;
      });
      if (row != 0) table.go(row);
      return row != 0;
    }
    case Kind::CashReceipt:
      table.setOrder(table.orderOf(u"SLEC18"));
      return table.seek(padRight(parsed.number, 10)) && table.text(u"SLEC18").trimmed() == parsed.number;
    case Kind::Invoice:
      table.setOrder(table.orderOf(u"SLTAX01"));
      return table.seek(padRight(parsed.number, 10)) && table.text(u"SLTAX01").trimmed() == parsed.number;
    case Kind::Member:
      table.setOrder(table.orderOf(u"SLCMS01"));
      return table.seek(xPadLeft(parsed.member, 10)) && table.text(u"SLCMS01").trimmed() == parsed.member;
    case Kind::RequestDay:
      table.setOrder(table.orderOf(u"SLCMSH01"));
      return table.seek(parsed.date) && table.text(u"SLCMSH01").trimmed() == parsed.date;
    case Kind::None:
      break;
  }
  return false;
}

// Opens the table of the document and goes to its row; false when no row
// holds it.
bool seekDocument(const QString& dataFolder, const Parsed& parsed, dbf::Table& table) {
  return openDocumentTable(dataFolder, parsed, table) && seekDocumentRow(parsed, table);
}

// The width of a text field that keeps marks at its end; 0 for any other.
int markedTextWidth(QStringView field) {
  for (const Kind kind : {Kind::CashReceipt, Kind::Invoice, Kind::Member, Kind::RequestDay})
    if (field.compare(markField(kind).name, Qt::CaseInsensitive) == 0) return markField(kind).width;
  return 0;
}

// A marked field's text in its parts: what people read, then what the
// document went out under (sent_under.h), the trace and the mark.
struct MarkedText {
  QString text, under, trace, mark;
};

MarkedText splitMarked(const QString& stored) {
  static const QRegularExpression kMark(u"#[0-9A-Z]{4}$"_s);
  static const QRegularExpression kTrace(u"(^|\\s)(~[0-9A-Z]{3,9})$"_s);
  static const QRegularExpression kUnder(u"(^|\\s)(@[0-9A-Z]{4})$"_s);
  MarkedText parts{stored.trimmed(), {}, {}, {}};
  if (const QRegularExpressionMatch mark = kMark.match(parts.text); mark.hasMatch()) {
    parts.mark = mark.captured();
    parts.text = parts.text.chopped(parts.mark.size()).trimmed();
  }
  if (const QRegularExpressionMatch trace = kTrace.match(parts.text); trace.hasMatch()) {
    parts.trace = trace.captured(2);
    parts.text = parts.text.chopped(parts.trace.size()).trimmed();
  }
  if (const QRegularExpressionMatch under = kUnder.match(parts.text); under.hasMatch()) {
    parts.under = under.captured(2);
    parts.text = parts.text.chopped(parts.under.size()).trimmed();
  }
  return parts;
}

// The parts stored in widthBytes (CP949): the text cut to leave room for
// what the document went out under, the trace and the mark after it.
QString joinMarked(const MarkedText& parts, int widthBytes) {
  QStringList tail;
  for (const QString& part : {parts.under, parts.trace, parts.mark})
    if (!part.isEmpty()) tail.append(part);
  if (tail.isEmpty()) return parts.text;
  const QString kept = tail.join(u' ');
  const QString cut = cp949::cutToWidth(parts.text.trimmed(), widthBytes - int(kept.size()) - 1).trimmed();
  return cut.isEmpty() ? kept : cut + u' ' + kept;
}

QString markOfField(const dbf::Table& table, const MarkField& field) {
  const QString stored = table.text(QStringView(field.name));
  if (field.width == 0) return stored.trimmed().isEmpty() ? QString() : u'#' + stored.trimmed();
  return markIn(stored);
}

void writeMarkField(dbf::Table& table, const MarkField& field, const QString& mark) {
  if (field.width == 0) {
    table.setText(QStringView(field.name), mark.mid(1));
    return;
  }
  MarkedText parts = splitMarked(table.text(QStringView(field.name)));
  parts.mark = mark;
  table.setText(QStringView(field.name), joinMarked(parts, field.width));
}

// The marks of every row of table that carries one, named by document.
void collectMarks(dbf::Table& table, const MarkField& field, const std::function<QString()>& document,
                  QList<MarkedDocument>& marked) {
  table.setOrder(0);
  table.goTop();
  table.walk([&] {
    const QString mark = markOfField(table, field);
    if (!mark.isEmpty()) marked.append({document(), mark});
    return true;
  });
}

}  // namespace

QString markIn(const QString& text) { return splitMarked(text).mark; }

QString traceIn(const QString& text) { return splitMarked(text).trace; }

QString textWithoutMark(const QString& text) { return splitMarked(text).text; }

bool keepsMark(QStringView field) { return markedTextWidth(field) > 0; }

QList<dbf::GridColumn> markFreeColumns(QList<dbf::GridColumn> columns) {
  for (dbf::GridColumn& column : columns) {
    if (!keepsMark(column.field)) continue;
    column.format = [format = std::move(column.format)](const QString& stored) {
      return format ? format(textWithoutMark(stored)) : textWithoutMark(stored);
    };
  }
  return columns;
}

QString textWithMark(const QString& text, const QString& mark, int widthBytes) {
  if (mark.isEmpty()) return text;
  return joinMarked({text, {}, mark}, widthBytes);
}

QString textKeepingMark(const QString& newText, const QString& stored, int widthBytes) {
  // A text read with its mark and written back carries it once.
  MarkedText parts = splitMarked(stored);
  if (parts.under.isEmpty() && parts.trace.isEmpty() && parts.mark.isEmpty()) return newText;
  parts.text = textWithoutMark(newText);
  return joinMarked(parts, widthBytes);
}

void setTextKeepingMark(dbf::Table& table, QStringView field, const QString& text) {
  const int width = markedTextWidth(field);
  table.setText(field, width > 0 ? textKeepingMark(text, table.text(field), width) : text);
}

QString underIn(const QString& text) { return splitMarked(text).under; }

void setUnderKeepingText(dbf::Table& table, QStringView field, const QString& code) {
  MarkedText parts = splitMarked(table.text(field));
  parts.under = code;
  table.setText(field, joinMarked(parts, markedTextWidth(field)));
}

void setTraceKeepingText(dbf::Table& table, QStringView field, const QString& trace) {
  MarkedText parts = splitMarked(table.text(field));
  parts.trace = trace;
  table.setText(field, joinMarked(parts, markedTextWidth(field)));
}

DocumentMark readDocumentMark(const QString& dataFolder, const QString& document) {
  const Parsed parsed = parse(document);
  DocumentMark read;
  read.kept = parsed.kind != Kind::None;
  if (!read.kept) return read;
  dbf::Table table;
  read.exists = seekDocument(dataFolder, parsed, table);
  if (read.exists) read.mark = markOfField(table, markField(parsed.kind));
  return read;
}

MarkSwap swapDocumentMark(const QString& dataFolder, const QString& document, const QString& expected,
                          const QString& mark, QString* found) {
  const Parsed parsed = parse(document);
  dbf::Table table;
  if (parsed.kind == Kind::None || !seekDocument(dataFolder, parsed, table)) return MarkSwap::NoDocument;
  const MarkField field = markField(parsed.kind);
  // The row is read again under its lock: a mark another PC wrote since is seen.
  table.lockRecord();
  const QString now = markOfField(table, field);
  if (now != expected) {
    table.unlockRecord();
    if (found) *found = now;
    return MarkSwap::Other;
  }
  writeMarkField(table, field, mark);
  table.commit();
  table.unlockRecord();
  return MarkSwap::Done;
}

void swapDocumentMarks(const QString& dataFolder, QList<MarkChange>& changes) {
  // Each table is opened once and written under its lock, which stands for
  // every row's: a mark another PC wrote before it is seen.
  struct Batch {
    dbf::Table table;
    std::optional<BatchedWrites> writes;
  };
  std::map<QString, Batch> tables;
  for (MarkChange& change : changes) {
    const Parsed parsed = parse(change.document);
    change.result = MarkSwap::NoDocument;
    if (parsed.kind == Kind::None) continue;
    const auto [at, opened] = tables.try_emplace(documentTableName(parsed));
    Batch& batch = at->second;
    if (opened && openDocumentTable(dataFolder, parsed, batch.table)) batch.writes.emplace(batch.table);
    if (!batch.writes || !seekDocumentRow(parsed, batch.table)) continue;
    const MarkField field = markField(parsed.kind);
    change.found = markOfField(batch.table, field);
    if (change.found != change.expected) {
      change.result = MarkSwap::Other;
      continue;
    }
    writeMarkField(batch.table, field, change.mark);
    batch.table.commit();
    batch.writes->rowWritten();
    change.result = MarkSwap::Done;
  }
  for (auto& [name, batch] : tables)
    if (batch.writes) batch.writes->finish();
}

namespace {

// Calls visit with the table of each kind of document that keeps a mark
// (and what its documents went out under), and how a row of it names its
// document: the cash-receipt book, the invoice book, the members, the bank
// request dates and the bills of every month.
using DocumentName = std::function<QString(const dbf::Table&)>;
void visitDocumentTables(const QString& dataFolder, const std::function<void(Kind, dbf::Table&, const DocumentName&)>& visit) {
  const auto scan = [&](const QString& file, Kind kind, const std::function<void(dbf::Table&)>& open,
                        const DocumentName& name) {
    if (!QFileInfo::exists(fs::resolveCase(dataFolder + u'/' + file))) return;
    dbf::Table table;
    open(table);
    visit(kind, table, name);
  };
  scan(u"SLECASH.DBF"_s, Kind::CashReceipt, [&](dbf::Table& t) { xOpenSLECASH(dataFolder, t, true, false); },
       [](const dbf::Table& t) { return u"SLEC|"_s + t.text(u"SLEC18").trimmed(); });
  scan(u"SLTAX.DBF"_s, Kind::Invoice, [&](dbf::Table& t) { xOpenSLTAX(dataFolder, t, true, false); },
       [](const dbf::Table& t) { return u"SLTAX|"_s + t.text(u"SLTAX01").trimmed(); });
  scan(u"SLCMS.DBF"_s, Kind::Member, [&](dbf::Table& t) { xOpenSLCMS(dataFolder, t, true, false); },
       [](const dbf::Table& t) { return u"MEMBER|"_s + t.text(u"SLCMS01").trimmed(); });
  scan(u"SLCMSH.DBF"_s, Kind::RequestDay, [&](dbf::Table& t) { xOpenSLCMSH(dataFolder, t, true, false); },
       [](const dbf::Table& t) { return u"DAY|"_s + t.text(u"SLCMSH01").trimmed(); });
  const QDir bills(fs::resolveCase(dataFolder + u"/BILL"_s));
  static const QRegularExpression kMonth(u"^M(\\d{6})\\.DBF$"_s, QRegularExpression::CaseInsensitiveOption);
  for (const QString& file : bills.entryList(QDir::Files, QDir::Name)) {
    const QRegularExpressionMatch month = kMonth.match(file);
    if (!month.hasMatch()) continue;
    const QString period = month.captured(1);
    scan(u"BILL/"_s + file, Kind::Bill, [&](dbf::Table& t) { xOpenBillM(dataFolder, t, true, false, period); },
         [&](const dbf::Table& t) {
           return QStringList{u"BILL"_s, period, t.text(u"BCMS01").trimmed(), t.text(u"BCMS02").trimmed(),
                              t.text(u"BCMS23").trimmed()}
               .join(u'|');
         });
  }
}

// The service a document of kind went out to and the field it keeps the
// code of what it went out under in (sent_under.h); none for a kind that
// keeps none.
std::optional<std::pair<QString, QString>> underField(Kind kind) {
  switch (kind) {
    case Kind::CashReceipt: return std::pair{u"CASH"_s, u"SLEC13"_s};
    case Kind::Invoice: return std::pair{u"ETAX"_s, u"SLTAX27"_s};
    case Kind::Bill: return std::pair{u"CARD"_s, u"BCMS79"_s};
    default: return std::nullopt;
  }
}

}  // namespace

QList<MarkedDocument> markedDocuments(const QString& dataFolder) {
  QList<MarkedDocument> marked;
  visitDocumentTables(dataFolder, [&](Kind kind, dbf::Table& table, const DocumentName& name) {
    collectMarks(table, markField(kind), [&] { return name(table); }, marked);
  });
  return marked;
}

QHash<QString, QSet<QString>> sentUnderCodes(const QString& dataFolder) {
  QHash<QString, QSet<QString>> codes;
  visitDocumentTables(dataFolder, [&](Kind kind, dbf::Table& table, const DocumentName&) {
    const std::optional<std::pair<QString, QString>> kept = underField(kind);
    if (!kept) return;
    table.setOrder(0);
    table.goTop();
    table.walk([&] {
      if (const QString code = underIn(table.text(kept->second)); !code.isEmpty()) codes[kept->first].insert(code);
      return true;
    });
  });
  return codes;
}

namespace {

// Why the document, found or not (its mark and, for a member, its payer
// number as its row holds them), may not be changed now; openDocuments:
// the journal's open documents when the caller read them, else read here.
QString refusalFor(const QString& dataFolder, const Parsed& parsed, const QString& document, bool exists,
                   const QString& mark, const QString& payer, const QStringList* openDocuments = nullptr) {
  if (!mark.isEmpty())
    return documentLabel(document) + u"에 진행 중인 요청("_s + mark +
           u")이 있어 바꿀 수 없습니다. 요청이 정리된 뒤에 하세요."_s;
  if (parsed.kind != Kind::Member || !exists) return {};
  // A card charge or a receipt of the member's bill carries what the member
  // row holds (the card, the receipt's number): it marks the bill, found
  // through the journal's open rows.
  const QStringList read = openDocuments ? QStringList() : openRequestDocuments(dataFolder);
  for (const QString& open : openDocuments ? *openDocuments : read) {
    const Parsed about = parse(open);
    if (about.kind != Kind::Bill) continue;
    if (about.customer == parsed.member || (!payer.isEmpty() && about.payer == payer))
      return documentLabel(open) + u"에 진행 중인 요청이 있어 회원의 결제 정보를 바꿀 수 "_s
                                   u"없습니다. 요청이 정리된 뒤에 하세요."_s;
  }
  return {};
}

QString payerOf(const Parsed& parsed, const dbf::Table& row) {
  return parsed.kind == Kind::Member ? row.text(u"SLCMS02").trimmed() : QString();
}

}  // namespace

QString inFlightRefusal(const QString& dataFolder, const QString& document) {
  const Parsed parsed = parse(document);
  if (parsed.kind == Kind::None) return {};
  dbf::Table table;
  if (!seekDocument(dataFolder, parsed, table)) return refusalFor(dataFolder, parsed, document, false, {}, {});
  return refusalFor(dataFolder, parsed, document, true, markOfField(table, markField(parsed.kind)),
                    payerOf(parsed, table));
}

QString inFlightRefusal(const dbf::Table& row, const QString& document) {
  const Parsed parsed = parse(document);
  if (parsed.kind == Kind::None) return {};
  return refusalFor(row.folder(), parsed, document, true, markOfField(row, markField(parsed.kind)),
                    payerOf(parsed, row));
}

QStringList openRequestDocuments(const QString& dataFolder) {
  if (!requestJournalExists(dataFolder)) return {};
  QStringList documents;
  for (const JournalEntry& entry : RequestJournal(dataFolder, RequestJournal::Check::None).unsettled())
    documents.append(entry.request.document);
  return documents;
}

QString inFlightRefusal(const dbf::Table& row, const QString& document, const QStringList& openDocuments) {
  const Parsed parsed = parse(document);
  if (parsed.kind == Kind::None) return {};
  return refusalFor(row.folder(), parsed, document, true, markOfField(row, markField(parsed.kind)),
                    payerOf(parsed, row), &openDocuments);
}

QString billDocument(const QString& period, const QString& customer, const QString& payer,
                     const QString& discriminator) {
  return QStringList{u"BILL"_s, period, customer.trimmed(), payer.trimmed(), discriminator.trimmed()}.join(u'|');
}

QString memberDocument(const QString& customer) { return u"MEMBER|"_s + customer.trimmed(); }

QString documentLabel(const QString& document) {
  const Parsed parsed = parse(document);
  switch (parsed.kind) {
    case Kind::Bill:
      return u"청구 "_s + parsed.period.left(4) + u'.' + parsed.period.mid(4) + u' ' +
             (parsed.payer.isEmpty() ? parsed.customer : parsed.payer) +
             (parsed.discriminator.isEmpty() ? QString() : u'-' + parsed.discriminator);
    case Kind::CashReceipt: return u"현금영수증 "_s + parsed.number;
    case Kind::Invoice: return u"세금계산서 "_s + parsed.number;
    case Kind::Member: return u"회원 "_s + parsed.member;
    case Kind::RequestDay: return u"신청일 "_s + parsed.date;
    case Kind::None: break;
  }
  if (document.startsWith(u"KEY|")) return u"연동문서번호 "_s + document.mid(4);
  return document;
}

QString requestLabel(const QString& document, const QString& key) {
  const QString label = documentLabel(document);
  return key.isEmpty() ? label : label + u' ' + key;
}
