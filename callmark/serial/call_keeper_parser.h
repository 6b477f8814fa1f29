#pragma once

#include "callmark/serial/caller_id_parser.h"

#include <QByteArray>

#include <optional>

// The one-line box (device "5"): frames 0x80 0x81, a length byte of 1 to 67
// and that many payload bytes, which the box scrambles with a five-byte key
// of its maker's (DescrambleCallKeeper). A byte out of this sequence starts
// the search for 0x80 again. A frame whose payload holds a number is a call
// on line 1, stamped with the PC's clock. A frame of length 1 is dropped
// quietly, one without a number (DescrambleCallKeeper) is line noise,
// dropped and told; while the check flag is up, a frame whose last byte is
// 0x20 is the box's answer to the check, noted in the left pane, and it
// lowers the flag.
class CallKeeperParser : public CallerIdParser {
 public:
  static constexpr int kMaxPayload = 67;

  // key: five bytes. checkFlag: one flag for every port's parser, raised by
  // the check of the device; it must outlive the parser.
  CallKeeperParser(ParserContext context, QByteArray key, bool& checkFlag);
  void feed(QByteArrayView chunk) override;

 private:
  enum class State { WaitFor80, WaitFor81, WaitForLength, Payload };
  void take(unsigned char byte);
  void frameComplete();

  QByteArray m_key;
  bool& m_checkFlag;
  State m_state = State::WaitFor80;
  int m_length = 0;
  QByteArray m_payload;
};

// The number a scrambled payload holds: each byte XORed with the key byte
// of its position modulo 5; then the byte after the first 0x02 is the
// number's length L and the L bytes after it the number (those present;
// L = 0: none, a withheld number). Without a 0x02 followed by a length, or
// with L of 16 or more, the payload holds no number: nullopt.
std::optional<QString> DescrambleCallKeeper(QByteArrayView payload, QByteArrayView key);

// The five key bytes of a key setting of ten hexadecimal digits; none for
// any other text.
std::optional<QByteArray> callKeeperKeyBytes(const QString& setting);
