/*
 * Cuts the byte stream into frames with a state machine that keeps its place between reads, so a
 * frame may arrive in pieces. A complete payload then becomes a call report, a status note or a
 * drop message.
 */
#include "callmark/serial/call_keeper_parser.h"

#include <cctype>

namespace {

constexpr int kKeyLength = 5;
constexpr int kNumberMarker = 0x02;
constexpr int kLongestNumber = 15;
constexpr unsigned char kCheckAnswerEnd = 0x20;

}  // namespace

CallKeeperParser::CallKeeperParser(ParserContext context, QByteArray key, bool& checkFlag)
    : CallerIdParser(std::move(context)), m_key(std::move(key)), m_checkFlag(checkFlag) {}

void CallKeeperParser::feed(QByteArrayView chunk) {
  for (const char byte : chunk) take(static_cast<unsigned char>(byte));
}

void CallKeeperParser::take(unsigned char byte) {
  switch (m_state) {
    case State::WaitFor80:
      if (byte == 0x80) m_state = State::WaitFor81;
      break;
    case State::WaitFor81:
      m_state = byte == 0x81 ? State::WaitForLength : State::WaitFor80;
      break;
    case State::WaitForLength:
      if (byte >= 1 && byte <= kMaxPayload) {
        m_length = byte;
        m_payload.clear();
        m_state = State::Payload;
      } else {
        m_state = State::WaitFor80;
      }
      break;
    case State::Payload:
      m_payload.append(char(byte));
      if (m_payload.size() == m_length) {
        // The payload stays filled for frameComplete; it is cleared only at the next valid length
        // byte.
        m_state = State::WaitFor80;
        frameComplete();
      }
      break;
  }
}

void CallKeeperParser::frameComplete() {
  // back() needs a payload of at least one byte, which the length check ensures. The byte is
  // compared as received, before descrambling.
  if (static_cast<unsigned char>(m_payload.back()) == kCheckAnswerEnd && m_checkFlag) {
    noteStatus(QStringLiteral(" 콜키퍼(Call Keeper) 단말기가"));
    m_checkFlag = false;
  } else if (m_length != 1) {
    if (const std::optional<QString> number = DescrambleCallKeeper(m_payload, m_key))
      report({1, *number, clockText(), QString()});
    else
      drop(QStringLiteral("콜키퍼 틀에 번호가 없음"));
  }
}

std::optional<QString> DescrambleCallKeeper(QByteArrayView payload, QByteArrayView key) {
  QByteArray plain(payload.data(), payload.size());
  // The byte at index 7 takes key[2], as 7 % 5 = 2; key must hold at least five bytes.
  for (qsizetype i = 0; i < plain.size(); ++i) plain[i] = char(plain[i] ^ key[i % kKeyLength]);
  const qsizetype marker = plain.indexOf(char(kNumberMarker));
  if (marker < 0 || marker + 1 >= plain.size()) return std::nullopt;
  const int length = static_cast<unsigned char>(plain[marker + 1]);
  if (length > kLongestNumber) return std::nullopt;
  // Plain bytes 0x02 0x03 "112" give marker 0, length 3 and the number "112"; mid() cuts a length
  // that reaches past the end.
  return QString::fromLatin1(plain.mid(marker + 2, length));
}

std::optional<QByteArray> callKeeperKeyBytes(const QString& setting) {
  const QString digits = setting.trimmed();
  if (digits.size() != 2 * kKeyLength) return std::nullopt;
  // Checked beforehand because fromHex skips characters that are no hex digits and would return a
  // shorter key instead of failing.
  for (const QChar c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1()))) return std::nullopt;
  return QByteArray::fromHex(digits.toLatin1());
}
