// Seeds of the caller-ID fuzz target (device, read size, then the line's
// bytes): a frame of each device as it sends one, noise, and cut frames.
#include "tests/fuzz/replay_seeds.h"

QList<QByteArray> replaySeeds() {
  return {
      // the two- and four-line box: a number on line 1, another on line 3
      QByteArray("\x00\x03\x10\x30\x31\x30\x31\x32\x33\x34\x1F\x90\x92\x93\x9F", 15),
      QByteArray("\x00\x01?V OK\r\n", 9),
      // the one-line box: 0x80 0x81, length, scrambled payload
      QByteArray("\x01\x04\x80\x81\x08\x13\x22\x33\x44\x55\x11\x22\x33", 13),
      QByteArray("\x81\x04\x80\x81\x01\x20\x80\x81\x02\x20\x20", 11),
      // the buffered and the USB box, the key phone: framed text
      QByteArray("\x02\x05\x02" "1 0101234567 0229 2359\x03", 25),
      QByteArray("\x03\x05\x02 P" "0101234567      \x03\x02" "B1 021234567\x03", 33),
      QByteArray("\x04\x07" "CID 1 0212345678\r\n", 20),
      // damaged frames of the device's shape: bad bytes in a number, a time
      // of letters, a number of nothing but bad bytes
      QByteArray("\x02\x07" "SI103041530010\xff\xfe" "7770001E" "SM1ab12cd340317770000E"),
      QByteArray("\x03\x04\x02" "1I03177x0000\x80\x81\x03"),
      QByteArray("\x04\x09\a 012   0317 70000\xff\r\n"),
      // noise
      QByteArray("\x00\x1f" "\xff\xfe\x10\x10\x10\x1f\x00\x01\x02\x03\x90\x1f\xd0\x10\x7f\x1f", 18),
      QByteArray("\x02\x00\x02\x02\x02\x03\x03\x03\xff\x02", 10),
      // the two-line box: empty and blank numbers, a stray byte among digits
      QByteArray("\x00\x02\x10\x1F\x50\x60\x60\x5F\x90\xBF\x9F\x10\x31\xE5\x32\x1F"),
      // the one-line box: a payload of zeros, which the zero key leaves zeros
      QByteArray("\x01\x03\x80\x81\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x81", 16),
      // key-phone lines that are no lines
      QByteArray("\x04\x02\a5\n\a?\n\a\xff 0317770000\n\a--\n"),
  };
}
