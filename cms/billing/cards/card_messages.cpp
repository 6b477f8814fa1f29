/*
 * Builds the charge, query and cancel requests as one byte string each and reads replies back
 * through a table of positions. The three builders share the same head and finish and differ in
 * the body between them. Nothing ties the two directions together in code: the widths joined in
 * the builders and the positions in the table have to be kept in step by hand. Parsing does not
 * judge a reply; checkCardReply does that separately.
 */
#include "cms/billing/cards/card_messages.h"

#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

namespace {

QByteArray field(const QString& text, int width) {
  // The cut can land one byte short of width, and the padding makes up for it: three Korean
  // characters (6 bytes) in a width of 5 leave 4 bytes and one blank.
  const QByteArray bytes = cp949::encode(text);
  return bytes.left(cp949::cutPoint(bytes, width)).leftJustified(width, ' ');
}

QByteArray blanks(int width) { return QByteArray(width, ' '); }

// Positions 1-59: the login, "CARD", the kind, date and sequence.
QByteArray head(const CardLogin& login, char kind, const QString& date, const QString& sequence) {
  return field(login.userId, 10) + field(login.password, 10) + field(login.credential, 10) +
         field(login.credential, 10) + "CARD" + kind + field(date, 8) + field(sequence, 6);
}

QByteArray finish(QByteArray message) {
  // leftJustified pads but never cuts, so a body over 398 bytes would lengthen the message; the
  // longest here, a charge, has 242.
  return message.leftJustified(kCardMessageLength - 2, ' ') + "\r\n";
}

QString without(QString text, QChar character) { return text.remove(character); }

struct ReplySlot {
  const char16_t* label;
  int position;
  int width;
};

// The order is what CardReply's accessors index by, so a new slot in the middle would shift them.
constexpr ReplySlot kReplySlots[kCardReplyFieldCount] = {
    {u"승인일", 46, 8},        {u"연번", 54, 6},          {u"전자동의여부", 60, 1},  {u"업체회원번호", 61, 20},
    {u"카드회원명", 81, 20},   {u"카드번호", 101, 16},    {u"유효기간(y)", 117, 4},  {u"유효시간(m)", 121, 2},
    {u"생년월일", 123, 13},    {u"전자동의", 136, 35},    {u"승인예정금액", 171, 10}, {u"승인휴대폰", 181, 12},
    {u"승인메일", 193, 50},    {u"승인완료", 243, 10},    {u"수수료", 253, 5},       {u"승인번호", 258, 20},
    {u"청구월", 278, 6},       {u"취소가능일", 336, 8},   {u"처리결과", 344, 1},     {u"결과코드", 345, 4},
    {u"결과메시지", 349, 20},
};

// Index into kReplySlots; if the card number's slot moves, this must follow or the listing shows
// it unmasked.
constexpr int kCardNoField = 5;

}  // namespace

CardCharge normalizeCardCharge(const CardCharge& charge) {
  CardCharge normal = charge;
  normal.date = without(charge.date, u'.');
  normal.cardNo = without(charge.cardNo, u'-');
  normal.birthNo = without(charge.birthNo, u'-');
  normal.amount = without(charge.amount, u',');
  normal.mobile = without(charge.mobile, u'-');
  return normal;
}

QByteArray cardChargeMessage(const CardLogin& login, const CardCharge& charge) {
  // Fields are taken as given, so normalize first: "2024.05.01" would be cut to "2024.05.".
  return finish(head(login, 'N', charge.date, charge.sequence) + field(charge.consent, 1) +
                field(charge.memberNo, 20) + field(charge.holder, 20) + field(charge.cardNo, 16) +
                field(charge.expiryYear, 4) + field(charge.expiryMonth, 2) + field(charge.birthNo, 13) +
                field(charge.consentText, 35) + field(charge.amount, 10) + field(charge.mobile, 12) +
                field(charge.mail, 50));
}

QByteArray cardQueryMessage(const CardLogin& login, const QString& date, const QString& sequence) {
  return finish(head(login, 'S', date, sequence));
}

QByteArray cardCancelMessage(const CardLogin& login, const QString& date, const QString& sequence,
                             const QString& approvalNo) {
  // The head's 59 bytes and 198 blanks put the approval number at 258, where the reply has it too.
  return finish(head(login, 'C', date, sequence) + blanks(198) + field(approvalNo, 20));
}

CardReply parseCardReply(QByteArrayView reply) {
  CardReply parsed;
  for (int i = 0; i < kCardReplyFieldCount; ++i) {
    const ReplySlot& slot = kReplySlots[i];
    parsed.fields[i].label = QString::fromUtf16(slot.label);
    // Clamped so that a short reply yields partial or empty values instead of slicing past its
    // end.
    const qsizetype from = qMin<qsizetype>(slot.position - 1, reply.size());
    parsed.fields[i].value = cp949::decode(reply.sliced(from).first(qMin<qsizetype>(slot.width, reply.size() - from)));
  }
  return parsed;
}

bool checkCardReply(QByteArrayView reply, QString& error) {
  // The length comes first because the fixed offsets below rely on it.
  if (reply.size() != kCardMessageLength) {
    error = QStringLiteral("Length error:") + QString::number(reply.size());
    return false;
  }
  if (reply.at(343) != 'Y') {
    error = cp949::decode(reply.sliced(344, 34)).trimmed();
    return false;
  }
  return true;
}

QString maskedCardNo(const QString& cardNo) {
  const QString trimmed = cardNo.trimmed();
  return trimmed.isEmpty() ? QString() : QStringLiteral("****") + trimmed.mid(4);
}

QString cardReplyListing(const CardReply& reply) {
  QString listing;
  for (int i = 0; i < kCardReplyFieldCount; ++i) {
    const QString value = i == kCardNoField ? maskedCardNo(reply.value(i)) : reply.value(i);
    listing += xPadRight(reply.fields[i].label, 13) + value + u'\n';
  }
  return listing;
}
