#include "tax/etax/etax_screen_rules.h"

#include "foundation/routines/text_routines.h"
#include "platform/dbf/expression.h"
#include "tax/etax/etax_settings.h"
#include "tax/identity/office_identity.h"
#include "tax/invoices/tax_book_services.h"

#include <algorithm>

namespace {

const QString kStatementOnly = QStringLiteral("제외");

// The rows in either state to send within the selection.
QString pendingInSelection(const TaxBookSelection& selection) {
  QString query = QStringLiteral("( ( SLTAX29 = \"%1\" ) .or. ( SLTAX29 = \"%2\" ) )")
                      .arg(QStringView(kEtaxToRegister), QStringView(kEtaxToUpdate));
  if (selection.markedCount > 0)
    query += QStringLiteral(" .and. ( SLTAX99 = ") + dbf::quoteLiteral(selection.mark) + QStringLiteral(" )");
  else if (selection.rangeRows > 0)
    query += QStringLiteral(" .and. ( ") + selection.rangeCondition + QStringLiteral(" )");
  return query;
}

// A row whose issue kind is "제외" or whose business number is not whole:
// a blank among the twelve places of a number laid out as the entry box
// lays it ("999-99-99999"), or among the first ten of one stored without
// hyphens, so that a number typed in part ("12 -  -") is never sent.
QString setAsideCondition() {
  return QStringLiteral("( ( SLTAX21 = \"%1\" ) .or. "
                        "( \" \" $ IIF( SUBSTR(SLTAX04,4,1) = \"-\", SUBSTR(SLTAX04,1,12), SUBSTR(SLTAX04,1,10) ) ) )")
      .arg(kStatementOnly);
}

bool isRoadNamePostcode(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.size() == 5 &&
         std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString sendTargetQuery(const TaxBookSelection& selection) {
  return pendingInSelection(selection) + QStringLiteral(" .and. .not. ") + setAsideCondition();
}

QString setAsideQuery(const TaxBookSelection& selection) {
  return pendingInSelection(selection) + QStringLiteral(" .and. ") + setAsideCondition();
}

QString setAsideReason(const QString& issueKind, const QString& businessNo) {
  if (issueKind.trimmed() == kStatementOnly) return QStringLiteral("발행구분이 제외(거래명세서만 발행)인 자료입니다");
  // The same places as setAsideCondition reads.
  const QString places = xPadRight(businessNo, 12).left(businessNo.mid(3, 1) == u"-" ? 12 : 10);
  const QString groups = businessNo.mid(0, 3) + businessNo.mid(4, 2) + businessNo.mid(7, 5);
  if (groups.trimmed().isEmpty()) return QStringLiteral("공급받는자의 사업자번호가 없습니다");
  if (places.contains(u' ')) return QStringLiteral("공급받는자의 사업자번호가 다 입력되지 않았습니다: ") + businessNo.trimmed();
  return QString();
}

bool isHeldState(qint64 state) { return state >= 1000 && state <= 3999; }

QString invoiceStateText(qint64 state, const QDate& today) {
  static const char16_t* const kNames[] = {u"임시저장", u"발행진행", u"발행완료", u"발행거부", u"발행취소"};
  QString text = today.toString(QStringLiteral("yyyy.MM.dd"));
  const QChar first = QString::number(state).front();
  if (first >= u'1' && first <= u'5') text += QString::fromUtf16(kNames[first.unicode() - u'1']);
  return text;
}

bool isIssuedState(qint64 state) { return state >= 3000 && state <= 3999; }

EtaxSettings sentMemberValues(const EtaxSettings& page) {
  EtaxSettings sent = page;
  for (QString* text : {&sent.NO, &sent.COMP, &sent.NAME, &sent.POST, &sent.ADDR1, &sent.ADDR2, &sent.UP, &sent.JONG,
                        &sent.CONTACT, &sent.JUMIN, &sent.TEL1, &sent.TEL2, &sent.MOBILE, &sent.EMAIL, &sent.ID,
                        &sent.PW})
    *text = text->trimmed();
  // The one box the sign-up sends unrequired goes out blank while it holds
  // its placeholder ("상세주소").
  sent.ADDR2 = withoutPlaceholder(u"ADDR2", sent.ADDR2);
  sent.NO.remove(u'-');
  sent.JUMIN.remove(u'-');
  return sent;
}

QString memberInputProblem(const EtaxSettings& page) {
  struct Check {
    const QString& text;
    int shortest;  // bytes
    const char16_t* field;
    QStringView key;  // the key of the file
  };
  const Check checks[] = {
      {page.NO, 4, u"사업자등록번호", u"NO"},        {page.COMP, 4, u"업체명", u"COMP"},
      {page.NAME, 4, u"대표자명", u"NAME"},          {page.POST, 7, u"우편번호", u"POST"},
      {page.ADDR1, 4, u"사업장주소1", u"ADDR1"},     {page.UP, 4, u"업태", u"UP"},
      {page.JONG, 4, u"종목", u"JONG"},              {page.TEL1, 4, u"전화번호1", u"TEL1"},
      {page.CONTACT, 4, u"담당자명", u"CONTACT"},    {page.JUMIN, 4, u"담당자주민번호", u"JUMIN"},
      {page.MOBILE, 4, u"담당자휴대폰", u"MOBILE"},  {page.EMAIL, 4, u"담당자이메일", u"EMAIL"},
      {page.ID, 4, u"아이다", u"ID"},                {page.PW, 4, u"패스워드", u"PW"},
  };
  for (const Check& check : checks) {
    // A five-digit road-name postcode is as whole as a "135-080".
    if (&check.text == &page.POST && isRoadNamePostcode(page.POST)) continue;
    // A box left at its placeholder ("업태", "000-00-00000", a resident
    // number never set) is not filled.
    if (xByteLen(check.text.trimmed()) < check.shortest || withoutPlaceholder(check.key, check.text).isEmpty() ||
        (check.key == u"JUMIN" && isZeroNumber(check.text)))
      return QStringLiteral("오류: ") + QString::fromUtf16(check.field);
  }
  return QString();
}

EtaxSendCounts etaxSendCounts(qint64 balance, qint64 invoiceCost, qint64 messageCost) {
  EtaxSendCounts counts;
  if (balance <= 0) return counts;
  if (invoiceCost > 0) counts.invoices = balance / invoiceCost;
  if (messageCost > 0) counts.messages = balance / messageCost;
  if (invoiceCost > 0 && messageCost > 0) counts.both = balance / (invoiceCost + messageCost);
  return counts;
}
