/*
 * Builds the rows of two views of the transactions ledger as text cells. The two list functions
 * open both tables with the ledger order their view needs and hand them to the matching row
 * function. The balances walk the companies and look up each one's last ledger row; the period
 * list walks the ledger by date and looks up each row's company. Cells and titles are joined by
 * position alone, so a column added to one must be added to the other.
 */
#include "companies/transactions/cross_company_lists.h"

#include "companies/transactions/transaction_entry.h"
#include "companies/transactions/transaction_ledger.h"

#include "platform/dbf/table.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

namespace {

const QString kCompanyKind = QStringLiteral("C");

// The titles arrive as plain char literals and are decoded as UTF-8, so they must be compiled in
// that encoding.
QStringList crossCompanyListsTitles(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list.append(QString::fromUtf8(text));
  return list;
}

// Takes the count of rows already listed: with 0 listed, the first row gets number 1.
QString sequence(qsizetype listed) { return xIntToStrPad(listed + 1, 4); }

QString amount(const dbf::Table& ledger, QStringView field) {
  return wonText(transactionMoney(ledger, field), kAmountMask);
}

// The company's representative, contact person, address and telephones,
// trimmed but the postcode.
QStringList contactCells(const dbf::Table& companies) {
  QStringList cells;
  for (const char16_t* field : {u"SLM04", u"SLC08", u"SLM13", u"SLC18", u"SLM12", u"SLC19"})
    cells.append(companies.text(field).trimmed());
  cells.append(companies.text(u"SLM21"));
  for (const char16_t* field : {u"SLM22", u"SLM23", u"SLM27", u"SLM29", u"SLM28"})
    cells.append(companies.text(field).trimmed());
  return cells;
}

// The length of contactCells: 6 names and telephones, the postcode, and 5 address and telephone
// cells. It must change with that function, because the period list blanks this many cells for a
// missing company.
constexpr qsizetype kContactCells = 12;

// SLC.DBF in the order of tag SLM05 and SLLST.DBF in the order of tag
// ledgerTag, both opened for reading in dataFolder.
void openBoth(const QString& dataFolder, dbf::Table& companies, dbf::Table& ledger, QStringView ledgerTag) {
  xOpenSLC(dataFolder, companies, false, false);
  companies.setOrder(companies.orderOf(u"SLM05"));
  xOpenSLLST(dataFolder, ledger, false, false);
  ledger.setOrder(ledger.orderOf(ledgerTag));
}

}  // namespace

// 18 titles for 5 leading cells, the 12 contact cells and the record number.
QStringList companyBalanceTitles() {
  return crossCompanyListsTitles({"순번", "고객번호", "업체명", "최근거래일", "미수잔액", "고객분류", "대표자명", "대표자휴대폰",
                 "담당자명", "담장자휴대폰", "담당직책", "우편번호", "주소(행정구역)", "주소(상세주소)", "전화번호1",
                 "전화번호2", "팩스번호", "자료위치"});
}

// 26 titles for 12 ledger cells, the company name, the 12 contact cells and the record number.
QStringList periodListTitles() {
  return crossCompanyListsTitles({"순번", "적요일자", "거래내용", "비고사항", "거래단가", "부가세", "수량", "거래금액", "입금금액",
                 "미수금액", "미수잔액", "고객번호", "업체명", "고객분류", "대표자명", "대표자휴대폰", "담당자명",
                 "담장자휴대폰", "담당직책", "우편번호", "주소(행정구역)", "주소(상세주소)", "전화번호1", "전화번호2",
                 "팩스번호", "자료위치"});
}

QList<QStringList> companyBalanceRows(dbf::Table& companies, dbf::Table& ledger, const QString& ownerKind,
                                      int limit) {
  QList<QStringList> rows;
  // The limit counts rows listed, not companies visited, so companies skipped below do not use it
  // up.
  for (companies.goTop(); !companies.eof() && rows.size() < limit; companies.skip()) {
    const QString number = companies.text(u"SLM05");
    // A company without a transaction of this kind is left out. On success the ledger cursor
    // stands on its last row, which the reads below rely on.
    if (!seekLastTransaction(ledger, TransactionLedger::ownerKey(number, ownerKind))) continue;
    const qint64 balance = transactionMoney(ledger, u"SLLST07");
    // Only an exact zero is dropped; a negative balance is listed.
    if (balance == 0) continue;
    QStringList row{sequence(rows.size()), number, companies.text(u"SLM01").trimmed(), ledger.text(u"SLLST02"),
                    wonText(balance, kAmountMask)};
    row += contactCells(companies);
    row.append(QString::number(companies.recNo()));
    rows.append(row);
  }
  return rows;
}

QList<QStringList> periodTransactionRows(dbf::Table& ledger, dbf::Table& companies, const QString& first,
                                         const QString& last, int limit) {
  QList<QStringList> rows;
  // The result of seek is not tested: when no row has the date first, the loop counts on the
  // cursor standing at the next later one.
  for (ledger.seek(first); !ledger.eof() && rows.size() < limit; ledger.skip()) {
    if (ledger.text(u"SLLST13") != kCompanyKind) continue;
    const QString date = ledger.text(u"SLLST02");
    // The texts compare as dates because the year comes first and the parts have fixed widths.
    // With last "2024.03.31", a company row of "2024.04.01" ends the walk, as the rows come in
    // date order.
    if (date > last) break;
    const QString owner = ledger.text(u"SLLST01");
    QStringList row{sequence(rows.size()),
                    date,
                    ledger.text(u"SLLST03").trimmed(),
                    ledger.text(u"SLLST09").trimmed(),
                    wonText(transactionMoney(ledger, u"SLLST10"), kPriceMask),
                    wonText(transactionMoney(ledger, u"SLLST12"), kVatMask),
                    wonText(transactionMoney(ledger, u"SLLST11"), kVatMask),
                    amount(ledger, u"SLLST04"),
                    amount(ledger, u"SLLST06"),
                    amount(ledger, u"SLLST05"),
                    amount(ledger, u"SLLST07"),
                    owner};
    // The company by its number alone: the tag's key is the number's 10
    // characters, without the kind letter.
    if (companies.seek(owner.left(10))) {
      row.append(companies.text(u"SLM01").trimmed());
      row += contactCells(companies);
    } else {
      // One blank for the name and 12 for the contacts, so that the record number still lands in
      // the last column.
      row += QStringList(kContactCells + 1);
    }
    row.append(QString::number(ledger.recNo()));
    rows.append(row);
  }
  return rows;
}

QList<QStringList> listCompanyBalances(const QString& dataFolder, const QString& ownerKind) {
  dbf::Table companies, ledger;
  openBoth(dataFolder, companies, ledger, u"SLLST01");
  return companyBalanceRows(companies, ledger, ownerKind);
}

// Needs the ledger by date, where the balances need it by owner. The row function takes the ledger
// first here, the reverse of companyBalanceRows, and both parameters have the same type.
QList<QStringList> listPeriodTransactions(const QString& dataFolder, const QString& first, const QString& last) {
  dbf::Table companies, ledger;
  openBoth(dataFolder, companies, ledger, u"SLLST02");
  return periodTransactionRows(ledger, companies, first, last);
}
