#include "cms/members/imports/member_importers.h"

#include "cms/members/imports/member_import_cells.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

using namespace Qt::StringLiterals;

QString TSLCashPriImport::Title() const { return Layout + u"번째 엑셀포맷을 지원합니다."_s; }

void TSLCashPriImport::Begin(const QString& dataFolder) {
  m_rows = 0;
  xOpenSLCMSP(dataFolder, m_history, true, false);
  m_list.Open(u"PNMISS.TXT"_s);
}

void TSLCashPriImport::End() {
  m_list.Close();
  m_history.close();
}

bool TSLCashPriImport::findPayment(const QString& customer, const QString& payer, const QString& date,
                                   const QString& code, qint64 amount, const QString& month) {
  m_history.setOrder(m_history.orderOf(u"SLCMSP02"));
  const QString key = xPadRight(payer, 11) + xPadRight(date, 10);
  for (bool more = m_history.seek(key); more && !m_history.eof(); m_history.skip()) {
    if (m_history.text(u"SLCMSP02") + m_history.text(u"SLCMSP03") != key) return false;
    if (m_history.text(u"SLCMSP01") == customer && m_history.text(u"SLCMSP04").trimmed() == code.trimmed() &&
        qint64(m_history.number(u"SLCMSP05")) == amount && m_history.text(u"SLCMSP07").trimmed() == month)
      return true;
  }
  return false;
}

QString TSLCashPriImport::ImportRow(const QString& mode, const QStringList& cells) {
  ++m_rows;
  if (xIsBlank(cells.value(1))) return u"E"_s;
  const QString customer = xPadLeft(cells.value(0).trimmed(), 10);
  const QString payer = xPadLeft(cells.value(1).trimmed(), 11, u'0');
  const QString date = importedDateAt(cells.value(2));
  const QString month = importedMonthAt(cells.value(6));
  const QString code = cells.value(3);
  const qint64 amount = xToInt(cells.value(4));
  if (findPayment(customer, payer, date, code, amount, month)) {
    if (mode != u"over") return u"D"_s;
    m_history.lockRecord();
  } else {
    m_history.append();
  }
  m_history.setText(u"SLCMSP01", customer);
  m_history.setText(u"SLCMSP02", payer);
  m_history.setText(u"SLCMSP03", date);
  m_history.setText(u"SLCMSP04", code);
  m_history.setNumber(u"SLCMSP05", double(amount));
  m_history.setText(u"SLCMSP06", cells.value(5).trimmed() + u' ' + cells.value(8).trimmed());
  m_history.setText(u"SLCMSP07", month);
  m_history.commit();
  m_history.unlockRecord();
  return u"N"_s;
}
