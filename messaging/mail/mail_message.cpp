/*
 * Turns a MailMessage into the bytes of an HTML mail, and checks whether a text can serve as a
 * mail address. buildMailMessage() writes the headers and then the body, both through encode(), so
 * a character the chosen set cannot hold throws before a message is returned. Names and subjects
 * become encoded words, but addresses are written as they are, so callers should pass them through
 * isMailAddress() first, as sendMailTo() does.
 */
#include "messaging/mail/mail_message.h"

#include "foundation/settings/maker_contacts.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "platform/text/unencodable_character.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <cstdlib>

namespace {

// Header lines of encoded words stay within 75 characters: the word's
// frame ("=?euc-kr?B?" and "?=") leaves 62 for base64, which holds 45
// bytes of text.
constexpr qsizetype kWordBytes = 45;
// A multiple of 4, so each line holds whole base64 groups; 76 is the longest line MIME allows for
// base64.
constexpr qsizetype kBase64Line = 76;

QByteArray charsetName(MailCharset charset) {
  return charset == MailCharset::EucKr ? QByteArrayLiteral("euc-kr") : QByteArrayLiteral("UTF-8");
}

// UTF-8 takes any text. For the Korean set the first character that does not fit is named in the
// Failure, so nothing is silently replaced.
QByteArray encode(QStringView text, MailCharset charset) {
  if (charset == MailCharset::Utf8) return text.toUtf8();
  if (const QString bad = cp949::firstUnencodableCharacter(text); !bad.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("'%1'은(는) 메일에 쓸 수 없는 글자입니다.").arg(bad));
  return cp949::encode(text);
}

QByteArray word(const QByteArray& bytes, MailCharset charset) {
  return "=?" + charsetName(charset) + "?B?" + bytes.toBase64() + "?=";
}

// "Tue, 05 Mar 2024 10:00:00 +0900", in English whatever the locale.
QByteArray dateHeader(const QDateTime& now) {
  // The sign is taken off before dividing, so hours and minutes are both formatted as positive
  // numbers: an offset of -210 minutes gives "-0330", 540 gives "+0900".
  const int minutes = now.offsetFromUtc() / 60;
  const QString zone = QStringLiteral("%1%2%3")
                           .arg(QChar(minutes < 0 ? u'-' : u'+'))
                           .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
                           .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
  return (QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

// A fresh UUID makes each mail's ID differ, also when the same text goes to many recipients. The
// sender's domain follows it, with "localhost" for an address that has none.
QByteArray messageId(const QString& fromAddress) {
  const QString domain = fromAddress.section(u'@', 1);
  return '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
         (domain.isEmpty() ? QByteArrayLiteral("localhost") : domain.toLatin1()) + '>';
}

// 100 bytes become 136 base64 characters, written as lines of 76 and 60. The last line ends with
// CRLF too.
QByteArray base64Lines(const QByteArray& bytes) {
  const QByteArray all = bytes.toBase64();
  QByteArray lines;
  for (qsizetype at = 0; at < all.size(); at += kBase64Line) lines += all.mid(at, kBase64Line) + "\r\n";
  return lines;
}

// Without a name the address stands alone, which avoids empty words and needless angle brackets.
QByteArray addressHeader(const QString& name, const QString& address, MailCharset charset) {
  if (name.trimmed().isEmpty()) return address.toLatin1();
  return encodedWords(name.trimmed(), charset) + " <" + address.toLatin1() + '>';
}

}  // namespace

// Each word is decoded by itself, so a character's bytes must not be split between two. In EUC-KR
// 22 Hangul syllables fill 44 bytes, and the 23rd would make 46, so it opens the next word. The
// words are joined by a folded line break, which readers drop between encoded words. Empty text
// gives an empty result.
QByteArray encodedWords(const QString& text, MailCharset charset) {
  QList<QByteArray> words;
  QByteArray pending;
  for (qsizetype at = 0; at < text.size();) {
    // One character: a surrogate pair stays together.
    const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    const QByteArray bytes = encode(QStringView(text).mid(at, length), charset);
    if (pending.size() + bytes.size() > kWordBytes) {
      words.append(word(pending, charset));
      pending.clear();
    }
    pending += bytes;
    at += length;
  }
  if (!pending.isEmpty()) words.append(word(pending, charset));
  return words.join("\r\n ");
}

// Requires exactly one "@" with at least one allowed ASCII character on each side. Blanks, commas,
// quotes and angle brackets are not allowed, as they would change the meaning of a header. "a@b"
// passes: the domain needs no dot.
bool isMailAddress(const QString& address) {
  static const QRegularExpression kAddress(QStringLiteral(R"(^[!#-'*+\-/-9=?A-Z^-~.]+@[!#-'*+\-/-9=?A-Z^-~.]+$)"));
  return kAddress.match(address).hasMatch();
}

// Takes the time as a parameter, so the Date header depends on the caller and not on the clock.
// The body's breaks are brought to CRLF before encoding, since afterwards they are hidden inside
// the base64.
QByteArray buildMailMessage(const MailMessage& message, const QDateTime& now) {
  QString body = message.htmlBody;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\n', QStringLiteral("\r\n"));
  QByteArray mail;
  mail += "Date: " + dateHeader(now) + "\r\n";
  mail += "From: " + message.fromAddress.toLatin1() + "\r\n";
  mail += "To: " + addressHeader(message.toName, message.toAddress, message.charset) + "\r\n";
  mail += "Subject: " + encodedWords(message.subject, message.charset) + "\r\n";
  mail += "Message-ID: " + messageId(message.fromAddress) + "\r\n";
  mail += "MIME-Version: 1.0\r\n";
  mail += "Content-Type: text/html; charset=" + charsetName(message.charset) + "\r\n";
  // The second CRLF is the empty line that ends the headers; another header has to be added above
  // this one.
  mail += "Content-Transfer-Encoding: base64\r\n\r\n";
  mail += base64Lines(encode(body, message.charset));
  return mail;
}

// The starting text of the memo in the account dialog. Mails go out as HTML, so the pre element is
// what keeps the line breaks visible to the recipient.
QString mailSampleBody() {
  return QStringLiteral(
             "<pre>\n"
             "안녕하세요.\n"
             "항상 저희 사무실을 찾아주셔서 감사합니다.\n\n"
             "<font size=2 color=red> html 의 태그도 사용 가능합니다 </font>\n\n"
             "<img src=\"%1/images/mail_sample.jpg\">\n"
             "</pre>")
      .arg(kSupportWebSite);
}
