#include "organiser/money_books/bank_exchange.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"

#include <QScopeGuard>

#include <exception>

namespace {

enum BankExchangeCell { kBankExchangeDate, kBankExchangeItem, kBank, kWithdrawal, kDeposit, kBankExchangeBalance, kBankExchangeRemark, kBankExchangeOther, kMemo };

int bankExchangeWidthOf(const dbf::Table& table, QStringView field) {
  return table.fields().value(table.fieldIndex(field)).width;
}

// text blank-padded, or cut, to width bytes: the field as bankExchangeStored.
QString bankExchangeStored(const QString& text, int width) {
  const QString cut = cp949::cutToWidth(text, width);
  return cut + QString(width - xByteLen(cut), u' ');
}

struct Amounts {
  qint64 withdrawal = 0;
  qint64 deposit = 0;
  qint64 balance = 0;
};

// Moves the cursor to the row of key (item and date, tag SLB02) with the
// same bank and amounts; false when there is none.
bool seekSameRow(dbf::Table& table, const QString& key, const QString& bank, const Amounts& amounts) {
  if (!table.seek(key)) return false;
  const QString wantedBank = bank.trimmed();
  for (; !table.eof() && table.text(u"SLB02") + table.text(u"SLB01") == key; table.skip()) {
    if (table.text(u"SLB03").trimmed() == wantedBank &&
        static_cast<qint64>(table.number(u"SLB12")) == amounts.withdrawal &&
        static_cast<qint64>(table.number(u"SLB11")) == amounts.deposit)
      return true;
  }
  return false;
}

}  // namespace

const QList<ExportField>& bankExchangeColumns() {
  static const QList<ExportField> columns = {
      {QStringLiteral("SLB01"), QStringLiteral("적요일")},
      {QStringLiteral("SLB02"), QStringLiteral("적요")},
      {QStringLiteral("SLB03"), QStringLiteral("거래은행")},
      {QStringLiteral("SLB12"), QStringLiteral("출금액"), sheet::CellKind::Number},
      {QStringLiteral("SLB11"), QStringLiteral("입금액"), sheet::CellKind::Number},
      {QStringLiteral("SLB13"), QStringLiteral("잔액"), sheet::CellKind::Number},
      {QStringLiteral("SLB04"), QStringLiteral("비고")},
      {QStringLiteral("SLB05"), QStringLiteral("기타사항")},
      {QStringLiteral("SLB09"), QStringLiteral("참고사항")},
  };
  return columns;
}

QString TSLBankimport::ImportRow(const QString& mode, const QStringList& cells) {
  const auto cell = [&cells](BankExchangeCell at) { return cells.value(at); };
  if (xIsBlank(cell(kBankExchangeDate))) return QStringLiteral("E");

  const std::pair<BankExchangeCell, QStringView> amountCells[] = {{kWithdrawal, u"SLB12"}, {kDeposit, u"SLB11"}, {kBankExchangeBalance, u"SLB13"}};
  qint64 values[3] = {};
  for (int i = 0; i < 3; ++i) {
    const auto& [at, field] = amountCells[i];
    try {
      values[i] = xToInt(cell(at));
    } catch (const Failure&) {
      return QStringLiteral("X") + cell(at).trimmed() + QStringLiteral(": 금액이 너무 큽니다");
    }
    if (!xIntFitsWidth(values[i], bankExchangeWidthOf(Table, field)))
      return QStringLiteral("X") + cell(at).trimmed() +
             QStringLiteral(": 금액이 %1자리를 넘습니다").arg(bankExchangeWidthOf(Table, field));
  }
  const Amounts amounts{values[0], values[1], values[2]};

  const QString date = xNormalizeDate(cell(kBankExchangeDate).trimmed());
  const QString item = bankExchangeStored(cell(kBankExchangeItem), bankExchangeWidthOf(Table, u"SLB02"));
  const bool exists = seekSameRow(Table, item + date, cell(kBank), amounts);
  if (exists && mode != u"over") return QStringLiteral("D");
  if (!exists) Table.append(); else Table.lockRecord();

  const auto release = qScopeGuard([this] {
    if (std::uncaught_exceptions() > 0) {
      Table.cancel();
      Table.unlockRecord();
    }
  });
  QString memo = cell(kMemo);
  memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  Table.setText(u"SLB01", date);
  Table.setText(u"SLB02", item);
  Table.setText(u"SLB03", cell(kBank));
  Table.setNumber(u"SLB12", static_cast<double>(amounts.withdrawal));
  Table.setNumber(u"SLB11", static_cast<double>(amounts.deposit));
  Table.setNumber(u"SLB13", static_cast<double>(amounts.balance));
  Table.setText(u"SLB04", cell(kBankExchangeRemark));
  Table.setText(u"SLB05", cell(kBankExchangeOther));
  Table.setText(u"SLB09", memo);
  Table.unlockRecord();
  Table.commit();
  return QStringLiteral("N");
}
