#include "cms/members/approval/cms_records.h"

#include <QRegularExpression>

#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <algorithm>

namespace {

// A record is one line of fixed widths: a control character of a field
// (a line break above all) is written as a blank.
QString withoutControls(QString text) {
  for (QChar& c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
  return text;
}

QString pad(const QString& text, int width) { return xPadRight(withoutControls(text).trimmed(), width); }

QString withoutDashes(QString text) { return text.remove(u'-').trimmed(); }

// The name cut to 20 bytes without splitting a two-byte character (19
// bytes then), padded back to 20.
QString nameField(const QString& name) {
  QString head;
  QString tail;
  xSplitAt(withoutControls(name).trimmed(), 1, 20, head, tail);
  return xPadRight(head, 20);
}

// The first character boundary at or after byte index from.
qsizetype boundaryFrom(const QByteArray& bytes, qsizetype from) {
  qsizetype at = 0;
  while (at < from && at < bytes.size()) at += cp949::isLeadByte(uchar(bytes.at(at))) ? 2 : 1;
  return at;
}

}  // namespace

QByteArray cmsStartRecord(const CmsLogin& login, char workCode, const QString& yyyymmdd) {
  return cp949::encode(u'S' + pad(login.userId, 8) + pad(login.password, 8) + pad(login.credential, 8) +
                       pad(login.credential, 8) + QStringLiteral("MEM") + QChar::fromLatin1(workCode) +
                       pad(yyyymmdd, 8));
}

QByteArray cmsHeaderRecord(const QString& userId, int count) {
  return cp949::encode(u'H' + pad(userId, 8) + pad(QString::number(count), 6));
}

QByteArray cmsDataRecord(const QString& userId, const CmsDataFields& fields) {
  return cp949::encode(u'D' + pad(userId, 8) + pad(fields.kind, 1) + pad(fields.payer, 20) + nameField(fields.name) +
                       QStringLiteral("01") + pad(QString::number(fields.amount), 10) + xSpaces(8) +
                       xPadRight(withoutControls(fields.bank.left(2)), 2) + pad(withoutDashes(fields.account), 15) +
                       pad(fields.holder, 20) + pad(withoutDashes(fields.birth), 13));
}

QByteArray cmsTrailerRecord(const QString& userId) { return cp949::encode(u'T' + pad(userId, 8)); }

QString CmsReply::field(int position, int count, bool* replaced) const {
  const qsizetype start = boundaryFrom(m_bytes, position - 1);
  qsizetype end = start;
  const qsizetype limit = qMin<qsizetype>(position - 1 + count, m_bytes.size());
  while (end < limit) {
    const qsizetype next = end + (cp949::isLeadByte(uchar(m_bytes.at(end))) ? 2 : 1);
    if (next > limit) break;
    end = next;
  }
  return trimRightSpaceAndControls(cp949::decodeReplacing(QByteArrayView(m_bytes).sliced(start, end - start), replaced));
}

std::optional<CmsResultLine> readResultLine(const CmsReply& reply) {
  CmsResultLine line;
  bool payerReplaced = false;
  line.payer = reply.payer(&payerReplaced).trimmed();
  // Letters and digits, or the daily form the state dialog hands out
  // ("YYMMDD-NNNN", payer_numbers.h).
  static const QRegularExpression kDailyForm(QStringLiteral("^[0-9]{6}-[0-9]{4}$"));
  const bool payerNumber = !line.payer.isEmpty() &&
                           (kDailyForm.match(line.payer).hasMatch() ||
                            std::all_of(line.payer.cbegin(), line.payer.cend(),
                                        [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); }));
  if (payerReplaced || !payerNumber) return std::nullopt;
  line.text = reply.resultText(&line.replaced);
  return line;
}
