#include "cms/billing/results/result_import.h"

#include "cms/members/records/cms_codes.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QDir>

namespace {

using namespace Qt::StringLiterals;

QString resultImportPeriod(const QString& month) { return QString(month).remove(u'.'); }

QString cell(const QStringList& cells, int index) { return cells.value(index); }

qint64 amountOf(const dbf::Table& table, QStringView field) { return qint64(table.number(field)); }

// Rewrites the error list empty and keeps it open for the lines.
void openErrorList(QFile& file) {
  QDir().mkpath(programFolder() + u"DOC"_s);
  file.close();
  file.setFileName(batchErrorListPath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Failure(Failure::Kind::IoError, u"오류목록 파일을 만들 수 없습니다: "_s + file.fileName());
}

// One line and an empty line.
void writeError(QFile& file, const QString& line) {
  const QByteArray bytes = cp949::encode(line) + "\r\n\r\n";
  if (file.write(bytes) != bytes.size() || !file.flush())
    throw Failure(Failure::Kind::IoError, u"오류목록 파일에 쓸 수 없습니다: "_s + file.fileName());
}

// Layouts 1 and 2: the digits of the cell; 3 and 4: the trimmed cell; both
// left-filled with "0" to 11 characters.
QString payerOfDigits(const QString& text) { return xPadLeft(xDigitsOnly(text, false), 11, u'0'); }
QString payerAsTyped(const QString& text) { return xPadLeft(text.trimmed(), 11, u'0'); }
QString resultImportCustomerKey(const QString& text) { return xPadLeft(text.trimmed(), 10); }

}  // namespace

QString batchErrorListPath() { return programFolder() + u"DOC/PNERR.TXT"_s; }

QString errorRowNumber(int row) { return u"%1"_s.arg(row, 3, 10, QChar(u'0')); }

// --- TSLCashBILLimport --------------------------------------------------------

void TSLCashBILLimport::Open(const QString& dataFolder) {
  m_row = 0;
  openErrorList(m_errors);
  xOpenBillM(dataFolder, m_bills, true, false, resultImportPeriod(Month));
  m_bills.setOrder(m_bills.orderOf(u"BCMS02"));
  xOpenSLCMSP(dataFolder, m_history, true, false);
  m_history.setOrder(m_history.orderOf(u"SLCMSP02"));
  xOpenSLCMS(dataFolder, m_members, false, false);
  m_members.setOrder(m_members.orderOf(u"SLCMS01"));
}

void TSLCashBILLimport::Close() {
  m_errors.close();
  m_bills.close();
  m_history.close();
  m_members.close();
}

QString TSLCashBILLimport::Title() const { return Layout + u"번째 "_s + u" 엑셀포맷을 지원합니다."_s; }

QString TSLCashBILLimport::ImportRow(const QString& mode, const QStringList& cells) {
  if (Layout == u"2") return ImportFailure(mode, cells);
  if (Layout == u"3") return ImportResult(mode, cells);
  if (Layout == u"4") return ImportTotal(mode, cells);
  if (Layout == u"5") return ImportByCustomer(mode, cells);
  return ImportSuccess(mode, cells);
}

bool TSLCashBILLimport::seekPayer(const QString& payer) {
  m_bills.setOrder(m_bills.orderOf(u"BCMS02"));
  return m_bills.seek(payer);
}

QString TSLCashBILLimport::error(const QString& line) {
  writeError(m_errors, line);
  return u"E"_s;
}

QString TSLCashBILLimport::ImportSuccess(const QString&, const QStringList& cells) {
  if (xIsBlank(cell(cells, 0))) return u"E"_s;
  ++m_row;
  const QString payer = payerOfDigits(cell(cells, 0));
  const qint64 amount = xToInt(cell(cells, 1));
  if (!seekPayer(payer))
    return error(u"[미확인] "_s + errorRowNumber(m_row) + u"-"_s + payer + u" - "_s + xPadRight(cell(cells, 2), 20));
  const QDate today = Today.isValid() ? Today : QDate::currentDate();
  m_bills.lockRecord();
  m_bills.setText(u"BCMS21", u"12");
  m_bills.setText(u"BCMS22", today.toString(u"yyyy.MM.dd"_s));
  m_bills.setText(u"BCMS78", u"CMS출금");
  const qint64 monthly = amountOf(m_bills, u"BCMS07");
  if (monthly == amount) {
    m_bills.setNumber(u"BCMS97", 0);
    m_bills.setNumber(u"BCMS96", double(amount));
  } else {
    const qint64 adjustment = amount - amountOf(m_bills, u"BCMS96");
    m_bills.setNumber(u"BCMS97", double(adjustment));
    m_bills.setNumber(u"BCMS96", double(monthly + amountOf(m_bills, u"BCMS13") + adjustment));
  }
  m_bills.setNumber(u"BCMS98", double(amount));
  m_bills.commit();
  m_bills.unlockRecord();
  return u"N"_s;
}

QString TSLCashBILLimport::ImportFailure(const QString&, const QStringList& cells) {
  ++m_row;
  if (xIsBlank(cell(cells, 0))) return u"E"_s;
  const QString payer = payerOfDigits(cell(cells, 0));
  const QString name = xPadRight(cell(cells, 2), 20);
  if (!seekPayer(payer))
    return error(u"[고객없음] "_s + errorRowNumber(m_row) + u"-"_s + payer + u"-"_s + name);
  // Only a member whose account the bank approved can have failed a withdrawal.
  QString state;
  if (m_members.seek(xPadRight(m_bills.text(u"BCMS01"), 10))) state = m_members.text(u"SLCMS21").trimmed();
  if (state != u"11")
    return error(u"[회원상태] "_s + errorRowNumber(m_row) + u"-"_s + xPadRight(payer, 12) + u" - "_s + name +
                 u" - "_s + cmsBankStateWord(state));
  const qint64 monthly = amountOf(m_bills, u"BCMS07");
  const qint64 adjustment = xToInt(cell(cells, 1)) - monthly;
  m_bills.lockRecord();
  m_bills.setText(u"BCMS21", u"15");
  m_bills.setNumber(u"BCMS97", double(adjustment));
  m_bills.setNumber(u"BCMS96", double(monthly + adjustment));
  m_bills.setNumber(u"BCMS98", 0);
  m_bills.setText(u"BCMS79", cell(cells, 3).trimmed());
  m_bills.commit();
  m_bills.unlockRecord();
  return u"N"_s;
}

QString TSLCashBILLimport::ImportResult(const QString&, const QStringList& cells) {
  if (xIsBlank(cell(cells, 0))) return u"E"_s;
  ++m_row;
  const QString payer = payerAsTyped(cell(cells, 0));
  const QString date = xNormalizeDate(cell(cells, 2));
  const qint64 amount = xToInt(cell(cells, 3));
  if (!seekPayer(payer))
    return error(u"[미확인] "_s + errorRowNumber(m_row) + u"-"_s + payer + u" - "_s + xPadRight(cell(cells, 1), 20));
  const bool failed = cell(cells, 4).contains(u"실패");
  const qint64 monthly = amountOf(m_bills, u"BCMS07");
  const QString customer = m_bills.text(u"BCMS01");
  m_bills.lockRecord();
  m_bills.setText(u"BCMS21", failed ? u"15" : u"11");
  m_bills.setText(u"BCMS22", date);
  m_bills.setText(u"BCMS78", u"CMS출금");
  if (failed) {
    m_bills.setNumber(u"BCMS97", double(amount - monthly));
    m_bills.setNumber(u"BCMS96", double(amount));
    m_bills.setNumber(u"BCMS98", 0);
  } else {
    m_bills.setNumber(u"BCMS98", double(amount));
    if (const qint64 due = amountOf(m_bills, u"BCMS96"); due != amount) {
      m_bills.setNumber(u"BCMS97", double(amount - due));
      m_bills.setNumber(u"BCMS96", double(monthly + amountOf(m_bills, u"BCMS13") + amount - due));
    }
  }
  m_bills.commit();
  m_bills.unlockRecord();
  writeHistory(payer, date, failed ? u"15"_s : u"11"_s, amount, failed ? u"잔액부족"_s : QString(), date.left(7));
  m_history.setText(u"SLCMSP01", customer);
  m_history.commit();
  m_history.unlockRecord();
  return u"N"_s;
}

QString TSLCashBILLimport::ImportTotal(const QString&, const QStringList& cells) {
  if (xIsBlank(cell(cells, 0))) return u"E"_s;
  ++m_row;
  const QString payer = payerAsTyped(cell(cells, 0));
  const QString date = xNormalizeDate(cell(cells, 2));
  if (!seekPayer(payer))
    return error(u"[미확인] "_s + errorRowNumber(m_row) + u"-"_s + payer + u" - "_s + xPadRight(cell(cells, 1), 20));
  const QString customer = m_bills.text(u"BCMS01");
  writeHistory(payer, date, u"11"_s, xToInt(cell(cells, 3)), u"납부총액"_s, u"0000.00"_s);
  m_history.setText(u"SLCMSP01", customer);
  m_history.commit();
  m_history.unlockRecord();
  return u"N"_s;
}

// The history row of payer and date, appended when absent, locked and
// filled; the caller adds the customer number and commits.
void TSLCashBILLimport::writeHistory(const QString& payer, const QString& date, const QString& state, qint64 amount,
                                     const QString& memo, const QString& month) {
  if (m_history.seek(xPadRight(payer, 11) + xPadRight(date, 10)))
    m_history.lockRecord();
  else
    m_history.append();
  m_history.setText(u"SLCMSP02", payer);
  m_history.setText(u"SLCMSP03", date);
  m_history.setText(u"SLCMSP04", state);
  m_history.setNumber(u"SLCMSP05", double(amount));
  m_history.setText(u"SLCMSP06", memo);
  m_history.setText(u"SLCMSP07", month);
}

QString TSLCashBILLimport::ImportByCustomer(const QString&, const QStringList& cells) {
  if (xIsBlank(cell(cells, 0))) return u"E"_s;
  ++m_row;
  const QString key = resultImportCustomerKey(cell(cells, 0));
  m_bills.setOrder(m_bills.orderOf(u"BCMS01"));
  if (!m_bills.seek(key)) return error(u"[미확인] "_s + errorRowNumber(m_row) + u"-"_s + key);
  const qint64 amount = xToInt(cell(cells, 1));
  const qint64 adjustment = amountOf(m_bills, u"BCMS97");
  m_bills.lockRecord();
  if (m_bills.text(u"BCMS21").trimmed() == u"11")
    m_bills.setNumber(u"BCMS97", double(adjustment - amount));
  else
    m_bills.setNumber(u"BCMS97", double(adjustment + amount - amountOf(m_bills, u"BCMS07")));
  m_bills.setText(u"BCMS21", u"11");
  m_bills.commit();
  m_bills.unlockRecord();
  return u"N"_s;
}

// --- TSLCashBillNapImport -----------------------------------------------------

void TSLCashBillNapImport::Open(const QString& dataFolder) {
  m_rows = 0;
  m_missing = 0;
  xOpenBillM(dataFolder, m_bills, true, false, resultImportPeriod(Month));
  m_bills.setOrder(m_bills.orderOf(u"BCMS01"));
  openErrorList(m_errors);
}

void TSLCashBillNapImport::Close() {
  m_errors.close();
  m_bills.close();
}

QString TSLCashBillNapImport::ImportDue(const QString&, const QStringList& cells) {
  if (xIsBlank(cell(cells, 0))) return u"E"_s;
  ++m_rows;
  const QString key = resultImportCustomerKey(cell(cells, 0));
  if (!m_bills.seek(key)) {
    writeError(m_errors, u"[누락] "_s + key);
    ++m_missing;
    return u"N"_s;
  }
  const qint64 due = xToInt(cell(cells, 1));
  m_bills.lockRecord();
  m_bills.setNumber(u"BCMS96", double(due));
  m_bills.setNumber(u"BCMS97", double(due - amountOf(m_bills, u"BCMS13") - amountOf(m_bills, u"BCMS07")));
  m_bills.setText(u"BCMS20", u"1");
  m_bills.commit();
  m_bills.unlockRecord();
  return u"N"_s;
}

QString TSLCashBillNapImport::Summary() const {
  return u"%1 자료중에 %2건이 누락되었습니다"_s.arg(m_rows).arg(m_missing);
}
