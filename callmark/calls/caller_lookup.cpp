#include "callmark/calls/caller_lookup.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString phone(const dbf::Table& table, QStringView field) { return table.text(field).remove(u' '); }
QString trimmed(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

// The literal of needle for a condition, or an empty text when there is no
// query to run for it (see callerQueries).
QString literalOf(const QString& needle) {
  if (needle.isEmpty()) return {};
  try {
    return dbf::quoteLiteral(needle);
  } catch (const Failure&) {
    return {};  // no literal holds it, so no search key holds it either
  }
}

void addQuery(QList<CallerQuery>& queries, const QString& kind, const QString& needle, const QString& key) {
  const QString literal = literalOf(needle);
  if (literal.isEmpty()) return;
  const CallerQuery query{kind, literal + QStringLiteral(" $ ") + key};
  if (!queries.isEmpty() && queries.last() == query) return;
  queries.append(query);
}

void fillSeeker(const dbf::Table& t, TCallerData& caller) {
  caller.Mode = QStringLiteral("M");
  caller.CustomerNo = t.text(u"ILM01");
  caller.Name = trimmed(t, u"ILM03");
  caller.Address1 = t.text(u"ILM10");
  caller.Address2 = t.text(u"ILM11");
  caller.Memo = QStringLiteral(" 관리번호 : ") + caller.CustomerNo.trimmed() + kLineBreak +
                QStringLiteral(" 구직자명 : ") + caller.Name + kLineBreak +
                QStringLiteral(" 전화번호 : ") + phone(t, u"ILM12") + kLineBreak +
                QStringLiteral(" 휴 대 폰 : ") + phone(t, u"ILM14") + kLineBreak +
                QStringLiteral(" 비상전화 : ") + phone(t, u"ILM13") + QStringLiteral(" (") + trimmed(t, u"ILM50") +
                u')' + kLineBreak +
                QStringLiteral(" 기타 (1) : ") + trimmed(t, u"ILM30") + kLineBreak +
                QStringLiteral(" 기타 (2) : ") + trimmed(t, u"ILM31");
}

void fillOffer(const dbf::Table& t, TCallerData& caller) {
  caller.Mode = QStringLiteral("Y");
  caller.CustomerNo = t.text(u"ILY01");
  caller.Name = trimmed(t, u"ILY03");
  caller.Address1 = t.text(u"ILY32");
  caller.Address2 = t.text(u"ILY33");
  caller.Memo = QStringLiteral(" 관리번호 : ") + caller.CustomerNo.trimmed() + kLineBreak +
                QStringLiteral(" 구인자명 : ") + caller.Name + QStringLiteral(" (") + phone(t, u"ILY15") + u')' +
                kLineBreak +
                QStringLiteral(" 보 호 자 : ") + trimmed(t, u"ILY09") + QStringLiteral(" (") + phone(t, u"ILY10") +
                u')' + kLineBreak +
                QStringLiteral(" 전화번호 : ") + phone(t, u"ILY13") + QStringLiteral(" / ") + phone(t, u"ILY14") +
                kLineBreak +
                QStringLiteral(" 주소 (1) : ") + caller.Address1.trimmed() + kLineBreak +
                QStringLiteral(" 주소 (2) : ") + caller.Address2.trimmed() + kLineBreak;
}

// The company's name and division are given as stored, blanks and all.
void fillCompany(const dbf::Table& t, TCallerData& caller) {
  caller.Mode = QStringLiteral("C");
  caller.CustomerNo = t.text(u"SLM05");
  caller.Name = t.text(u"SLM01");
  const bool secondAddress = t.text(u"SLM39") == u"2";
  caller.Address1 = t.text(secondAddress ? u"SLM32" : u"SLM22");
  caller.Address2 = t.text(secondAddress ? u"SLM33" : u"SLM23");
  caller.Memo = QStringLiteral(" 관리번호 : ") + caller.CustomerNo.trimmed() + kLineBreak +
                QStringLiteral(" 업 체 명 : ") + caller.Name + kLineBreak +
                QStringLiteral(" 사 업 부 : ") + t.text(u"SLM27") + kLineBreak +
                QStringLiteral(" 본사전화 : ") + phone(t, u"SLM34") + kLineBreak +
                QStringLiteral(" 휴 대 폰 : ") + phone(t, u"SLM12");
}

}  // namespace

QString normalisedCallerNumber(const QString& number) {
  const QString raw = number.trimmed();
  if (raw.startsWith(QStringLiteral("02"))) return raw.mid(2);
  if (raw.startsWith(QStringLiteral("01"))) return raw;
  if (raw.startsWith(u'0')) return raw.mid(3);
  return raw;
}

QList<CallerQuery> callerQueries(const QString& number) {
  const QString raw = number.trimmed();
  const QString normalised = normalisedCallerNumber(raw);
  const QString seekerKey = QStringLiteral("SLM55");
  QList<CallerQuery> queries;
  for (const QString& kind : {QStringLiteral("M"), QStringLiteral("Y")}) {
    addQuery(queries, kind, raw, seekerKey);
    addQuery(queries, kind, normalised, seekerKey);
  }
  addQuery(queries, QStringLiteral("C"), normalised, QStringLiteral("SLM65"));
  return queries;
}

CallerLookup::CallerLookup(dbf::Table& seekers, dbf::Table& offers, dbf::Table& companies)
    : m_seekers(seekers), m_offers(offers), m_companies(companies) {}

TCallerData CallerLookup::LookupCaller(const QString& number) {
  TCallerData caller;
  for (const CallerQuery& query : callerQueries(number)) {
    dbf::Table& table = tableOf(query.kind);
    if (!runQuery(table, query.condition)) continue;
    if (query.kind == u"M")
      fillSeeker(table, caller);
    else if (query.kind == u"Y")
      fillOffer(table, caller);
    else
      fillCompany(table, caller);
    break;
  }
  return caller;
}

bool CallerLookup::CallerRecordExists(const QString& customerNo, const QString& kind) {
  if (customerNo.trimmed().isEmpty()) return false;
  dbf::Table& table = tableOf(kind);
  const QString keyTag = kind == u"C" ? QStringLiteral("SLM05") : kind == u"M" ? QStringLiteral("ILM01")
                                                                               : QStringLiteral("ILY01");
  const int order = table.order();
  selectTag(table, keyTag);
  const bool found = table.seek(storedCode(customerNo));
  table.setOrder(order);
  return found;
}

dbf::Table& CallerLookup::tableOf(const QString& kind) {
  if (kind == u"C") return m_companies;
  if (kind == u"M") return m_seekers;
  return m_offers;
}

// Positions the table on the first row of the condition in its order and
// answers whether there is one. A pass in the file's own order, which
// reads the rows in long runs, first tells whether any row matches: for a
// number no one has, the usual case, that is the whole answer. Only then
// is the tag's order walked, up to its first match. Both stop at their
// first match; the table gets its order back and loses the filter.
bool CallerLookup::runQuery(dbf::Table& table, const QString& condition) {
  struct Restore {
    dbf::Table& table;
    int order;
    ~Restore() {
      // Neither can fail on an open table: only compiling a filter or naming
      // a missing order can. A table that is not open (its folder went away)
      // has nothing to restore, and a throw here would end the program.
      if (!table.isOpen()) return;
      table.setFilter(QString());
      table.setOrder(order);
    }
  } restore{table, table.order()};
  table.setFilter(condition);
  table.setOrder(0);
  table.goTop();
  if (table.eof()) return false;
  table.setOrder(restore.order);
  table.goTop();
  return !table.eof();
}
