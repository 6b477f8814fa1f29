/*
 * Checks the parsers that turn the raw bytes of five kinds of caller ID device into calls, status
 * notes, acknowledgements and drop reports. Small builders put together the frames of the two
 * boxes whose bytes are encoded; the other devices' frames are written out as text. A table entry
 * goes through run, which feeds its chunks to a new parser whose callbacks fill a Found, and
 * expectFound then compares that with what the entry promises. The clock is fixed by the entry, so
 * times and years in the results don't depend on the day the tests run.
 */
#include "callmark/serial/call_keeper_parser.h"
#include "callmark/serial/caller_id_devices.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Five bytes, which is why scrambled repeats it modulo 5. The tests also hand it to each parser,
// so both sides work with the same key.
const QByteArray kKey = QByteArray::fromHex("1A2B3C4D5E");

// XOR with the repeating key is its own inverse, so the same step scrambles and unscrambles. The
// key restarts at the first byte of each payload, and the size stays the same.
QByteArray scrambled(const QByteArray& plain) {
  QByteArray bytes = plain;
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ kKey[i % 5]);
  return bytes;
}

// A one-line box frame around the payload the box would scramble.
QByteArray callKeeperFrame(const QByteArray& plain) {
  // The start bytes and the length go out unscrambled. The length is a single byte, so a payload
  // has to stay below 256 bytes.
  return QByteArray("\x80\x81") + char(plain.size()) + scrambled(plain);
}

// The number follows 0x02 and its own length byte. For "0317770000" the payload is 01 07 02 0A and
// ten digits, 14 bytes, so the frame's length byte is 0x0E. An empty number still gets its 0x02
// and a length of 0.
QByteArray callKeeperCall(const QByteArray& number) {
  return callKeeperFrame(QByteArray("\x01\x07", 2) + QByteArray("\x02") + char(number.size()) + number);
}

// A byte of the two- and four-line box: value in the band of line.
char burumi(int line, int value) {
  // Each line owns 0x40 consecutive byte values, so line must be 1 to 4 and value below 0x40, or
  // the byte lands in another line's band.
  static const int kBase[] = {0x00, 0x40, 0x80, 0xC0};
  return char(kBase[line - 1] + value);
}

QByteArray burumiNumber(int line, const QByteArray& digits) {
  QByteArray bytes(1, burumi(line, 0x10));
  for (char digit : digits) bytes += burumi(line, digit);
  return bytes + burumi(line, 0x1F);
}

// Filled by the callbacks in run, in the order in which the parser reports.
struct Found {
  QList<ParsedCall> calls;
  QList<QStringList> notes;
  int acknowledgements = 0;
  QStringList dropped;
};

// An aggregate filled by position: the tables rely on the order of the fields, and an entry that
// sets a late one has to spell out those before it.
struct Case {
  const char* what;
  QString device;
  QList<QByteArray> chunks = {};
  QList<ParsedCall> calls = {};  // numbers compared trimmed
  QStringList statusLines = {};  // the third line of each status note
  int acknowledgements = 0;
  // Where the reads fall matters (the status answer of the two- and
  // four-line box is recognised by a read's second byte).
  bool readsMatter = false;
  // With true the memory box's call is expected at the PC's time, with false at the time in its
  // frame.
  bool deviceClock = false;
  // Must agree with kNow to the minute and with the 09:41:07 that expectFound looks for in status
  // notes.
  QDateTime now = QDateTime(QDate(2024, 3, 4), QTime(9, 41, 7));
  bool checking = false;
  int dropped = 0;  // frames dropped as damaged
};

// The chunks come apart from the case so that one case can be replayed with its bytes cut
// differently. Each run makes a new parser, so no half-read frame carries over from the run
// before.
Found run(const Case& c, const QList<QByteArray>& chunks) {
  Found found;
  // The parser gets a pointer to this flag, so it needs a variable of its own; a copy also lets
  // every replay start from the case's value.
  bool check = c.checking;
  ParserContext context;
  // The status lines expected in the tables name COM2 because of this.
  context.port = 2;
  context.clock = [&c] { return c.now; };
  context.call = [&found](const ParsedCall& call) { found.calls.append(call); };
  context.note = [&found](const QStringList& lines) { found.notes.append(lines); };
  context.acknowledge = [&found] { ++found.acknowledgements; };
  context.dropped = [&found](const QString& why) { found.dropped.append(why); };
  const auto parser = makeCallerIdParser(callerIdDevice(c.device), context, {c.deviceClock, kKey, &check});
  for (const QByteArray& chunk : chunks) parser->feed(chunk);
  return found;
}

// The sizes are asserted before the lists are indexed, but a failed ASSERT leaves only this
// function and the caller runs on. Expected numbers must be written without padding, since only
// the found ones are trimmed. The repaired text is not compared here.
void expectFound(const Case& c, const Found& found) {
  ASSERT_EQ(found.calls.size(), c.calls.size());
  for (qsizetype i = 0; i < c.calls.size(); ++i) {
    EXPECT_EQ(found.calls[i].line, c.calls[i].line) << i;
    EXPECT_EQ(found.calls[i].number.trimmed(), c.calls[i].number) << i;
    EXPECT_EQ(found.calls[i].dateTimeText, c.calls[i].dateTimeText) << i;
    EXPECT_EQ(found.calls[i].bufferMark, c.calls[i].bufferMark) << i;
  }
  ASSERT_EQ(found.notes.size(), c.statusLines.size());
  for (qsizetype i = 0; i < c.statusLines.size(); ++i) {
    EXPECT_EQ(found.notes[i], (QStringList{QString(), QStringLiteral(" 현재시간: 09:41:07"), c.statusLines[i],
                                           QStringLiteral(" 에서 정상적으로 동작하고 있습니다.")}));
  }
  EXPECT_EQ(found.acknowledgements, c.acknowledgements);
  // Only the count is compared; the reasons are printed when it differs.
  EXPECT_EQ(found.dropped.size(), c.dropped) << found.dropped.join(u'|').toStdString();
}

QList<QByteArray> bytewise(const QList<QByteArray>& chunks) {
  QList<QByteArray> bytes;
  for (const QByteArray& chunk : chunks)
    for (char byte : chunk) bytes.append(QByteArray(1, byte));
  return bytes;
}

const QString kNow = QStringLiteral("2024.03.04 09:41");

// Runs each case as its chunks are cut, then joined into one read, then one byte at a time,
// expecting the same result: a parser has to keep an unfinished frame between reads and find
// several frames in one.
TEST(CallerIdParsers, FramesGiveTheirCallsHoweverTheReadsFall) {
  const QByteArray callStarLive("SI1030415300317770000E");
  const QByteArray stx("\x02"), etx("\x03");
  const QList<Case> cases{
      {"two-line box: line 2 bands", QStringLiteral("4"),
       {QByteArray("\x50\x70\x71\x5F"), QByteArray("\x90\xB5\x9F")},
       {{2, QStringLiteral("01"), kNow, {}}, {3, QStringLiteral("5"), kNow, {}}}},
      {"two-line box: lines 1 and 4 interleaved", QStringLiteral("4"),
       {[] {
         // Both numbers have ten digits, so both sequences are 12 bytes long and one index serves
         // for both. The first byte is wrapped in a QByteArray because two chars would be added as
         // integers.
         const QByteArray one = burumiNumber(1, "0211112222"), four = burumiNumber(4, "0313334444");
         QByteArray mixed;
         for (qsizetype i = 0; i < one.size(); ++i) mixed += QByteArray(1, one[i]) + four[i];
         return mixed;
       }()},
       {{1, QStringLiteral("0211112222"), kNow, {}}, {4, QStringLiteral("0313334444"), kNow, {}}}},
      {"two-line box: a read whose second byte is V is a status answer", QStringLiteral("4"),
       {QByteArray("?V") + burumiNumber(1, "0211112222"), burumiNumber(2, "0313334444")},
       {{2, QStringLiteral("0313334444"), kNow, {}}},
       {QStringLiteral(" 부르미 단말기가 시리얼포트 COM2")},
       0,
       true},
      {"one-line box: the number after 0x02, line 1", QStringLiteral("5"),
       {callKeeperCall("0317770000").left(6), callKeeperCall("0317770000").mid(6)},
       {{1, QStringLiteral("0317770000"), kNow, {}}}},
      {"one-line box: 0x80 0x80 0x81 is no frame start", QStringLiteral("5"),
       {QByteArray("\x80") + callKeeperCall("0317770000"), callKeeperCall("0101234567")},
       {{1, QStringLiteral("0101234567"), kNow, {}}}},
      {"one-line box: while checking, a frame ending in 0x20 is the answer", QStringLiteral("5"),
       {QByteArray("\x80\x81\x03\x55\x66\x20"), callKeeperCall("0317770000")},
       {{1, QStringLiteral("0317770000"), kNow, {}}},
       {QStringLiteral(" 콜키퍼(Call Keeper) 단말기가 시리얼포트 COM2")},
       0,
       false,
       false,
       QDateTime(QDate(2024, 3, 4), QTime(9, 41, 7)),
       true},
      {"memory box: a live call split over two reads, at the device's time", QStringLiteral("7"),
       {callStarLive.left(9), callStarLive.mid(9)},
       {{1, QStringLiteral("0317770000"), QStringLiteral("2024.03.04 15:30"), {}}},
       {},
       1},
      {"memory box: with the PC's clock chosen", QStringLiteral("7"),
       {callStarLive},
       {{1, QStringLiteral("0317770000"), kNow, {}}},
       {},
       1,
       false,
       true},
      {"memory box: kept calls, the later one of last year; status; line 5; a stray end", QStringLiteral("7"),
       {"SM2030110050212345678ESM3123123590317770000E", "SB1E", "SI5030415300317770000E",
        "E0317SI4030415300101234567E"},
       {{2, QStringLiteral("0212345678"), QStringLiteral("2024.03.01 10:05"), QStringLiteral("B")},
        {3, QStringLiteral("0317770000"), QStringLiteral("2023.12.31 23:59"), QStringLiteral("B")},
        {4, QStringLiteral("0101234567"), QStringLiteral("2024.03.04 15:30"), {}}},
       {QStringLiteral(" 콜스타 CID 단말기가 시리얼포트 COM2")},
       6},
      {"USB box: line 1 and its status; line 5 dropped", QStringLiteral("8"),
       {stx + "1I0317770000        " + etx + stx + " P" + QByteArray(18, ' ') + etx,
        stx + "5I0101234567        " + etx},
       {{1, QStringLiteral("0317770000"), kNow, {}}},
       {QStringLiteral(" USB 전용 콜스타 CID 단말기가 시리얼포트 COM2")}},
      {"key phone: both line layouts, CRs skipped, a stray end", QStringLiteral("9"),
       {"\a 012   0317770000   \r\n", "x\n\a--ab  x 0212345678 \r\n"},
       {{12, QStringLiteral("0317770000"), kNow, {}}, {345, QStringLiteral("0212345678"), kNow, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFound(c, run(c, c.chunks));
    if (c.readsMatter) continue;
    {
      SCOPED_TRACE("in one read");
      expectFound(c, run(c, {c.chunks.join()}));
    }
    {
      SCOPED_TRACE("byte by byte");
      expectFound(c, run(c, bytewise(c.chunks)));
    }
  }
}

// A frame of the device's shape is a call: characters of its number that
// are no digits are left out and a time that is none gives way to the PC's
// clock, both told with the call. The same characters come from a bridge
// cleaned and logged; a device's line must not lose them either.
TEST(CallerIdParsers, AFrameOfTheDevicesShapeIsLoggedWithoutWhatIsUnusable) {
  const QByteArray stx("\x02"), etx("\x03");
  struct Repair {
    const char* what;
    QString device;
    QByteArray bytes;
    QList<ParsedCall> calls;  // repaired: what the note must name
    int acknowledgements = 0;
  };
  // Some literals are split after a hex escape because the escape would otherwise swallow the hex
  // digits that follow: "\xfe" and "7770001E" have to stay apart.
  const QList<Repair> cases{
      {"memory box: bad bytes in the number", QStringLiteral("7"), "SI103041530010\xff\xfe" "7770001E",
       {{1, QStringLiteral("0107770001"), QStringLiteral("2024.03.04 15:30"), {}, QStringLiteral("\\xff\\xfe")}},
       1},
      {"memory box: letters in the time", QStringLiteral("7"), "SI1ab12cd340317770000E",
       {{1, QStringLiteral("0317770000"), kNow, {}, QStringLiteral("2024.ab.12 cd:34")}},
       1},
      {"memory box: a high byte in the time of a kept call", QStringLiteral("7"), "SM20304\xB5" "5300317770000E",
       {{2, QStringLiteral("0317770000"), kNow, QStringLiteral("B"), QStringLiteral("\\xb5")}},
       1},
      {"memory box: month 13, day 32, 99:99", QStringLiteral("7"), "SI1133299990317770000E",
       {{1, QStringLiteral("0317770000"), kNow, {}, QStringLiteral("2024.13.32 99:99")}},
       1},
      {"memory box: nothing but bad bytes in the number", QStringLiteral("7"), "SI103041530\x80\x81" "E",
       {{1, QString(), QStringLiteral("2024.03.04 15:30"), {}, QStringLiteral("\\x80\\x81")}},
       1},
      {"USB box: a letter in the number", QStringLiteral("8"), stx + "1I03177x0000        " + etx,
       {{1, QStringLiteral("031770000"), kNow, {}, QStringLiteral("\"x\"")}}},
      {"key phone: a blank inside the number; withheld kept", QStringLiteral("9"),
       "\a 012   0317 70000   \r\n\a 013   ?\r\n",
       {{12, QStringLiteral("031770000"), kNow, {}, QStringLiteral("\" \"")}, {13, QStringLiteral("?"), kNow, {}, {}}}},
      {"one-line box: high bytes in the number; a number of length 0", QStringLiteral("5"),
       callKeeperCall("031\xA1\xA2" "7770000") + callKeeperCall(QByteArray()),
       {{1, QStringLiteral("0317770000"), kNow, {}, QStringLiteral("\\xa1\\xa2")}, {1, QString(), kNow, {}, {}}}},
  };
  for (const Repair& r : cases) {
    SCOPED_TRACE(r.what);
    Case c{r.what, r.device, {r.bytes}};
    c.acknowledgements = r.acknowledgements;
    c.calls = r.calls;
    const Found found = run(c, c.chunks);
    expectFound(c, found);
    // Bounded by both sizes because expectFound may have failed on a differing count and still
    // returned here.
    for (qsizetype i = 0; i < found.calls.size() && i < r.calls.size(); ++i) {
      // An empty expectation needs its own check, since every string contains the empty one and
      // the other branch would pass on any note.
      if (r.calls[i].repaired.isEmpty())
        EXPECT_TRUE(found.calls[i].repaired.isEmpty()) << found.calls[i].repaired.toStdString();
      else
        EXPECT_TRUE(found.calls[i].repaired.contains(r.calls[i].repaired)) << found.calls[i].repaired.toStdString();
    }
  }
}

// Bytes without the device's framing log nothing: no withheld call from an
// empty or blank number of the two-line box or a key-phone line that is no
// line, no "0000000000" from a one-line frame without a number (its zero
// key turns zero bytes into zero bytes).
TEST(CallerIdParsers, BytesWithoutTheDevicesFramingLogNothing) {
  const QByteArray stx("\x02"), etx("\x03");
  struct Noise {
    const char* what;
    QString device;
    QByteArray bytes;
    int dropped;
  };
  const QList<Noise> cases{
      {"two-line box: empty and blank numbers, a stray byte among digits", QStringLiteral("4"),
       QByteArray("\x10\x1F\x50\x60\x60\x5F\x90\xBF\x9F\x10\x31\xE5\x32\x1F"), 4},
      {"two-line box: control bytes in a number", QStringLiteral("4"), burumiNumber(1, QByteArray("\x01\x0d", 2)), 1},
      {"one-line box: no 0x02, a length of 16, a frame of one byte, a payload of zeros", QStringLiteral("5"),
       callKeeperFrame("\x01\x07\x05\x31\x32") + callKeeperFrame(QByteArray("\x01\x02\x10") + QByteArray(16, '1')) +
           callKeeperFrame("\x02") + callKeeperFrame(QByteArray(8, '\0')),
       3},
      {"memory box: a frame too short for its time", QStringLiteral("7"), "SI10304E", 1},
      {"key phone: lines whose line field is no number", QStringLiteral("9"),
       QByteArray("\a\n\a  \r\n\a?\n\a\xff\xfe 0317770000\n\aab1   0317770000\n"), 5},
      {"USB box: no line digit, no type", QStringLiteral("8"), stx + "xI0317770000" + etx + stx + etx, 0},
  };
  for (const Noise& n : cases) {
    SCOPED_TRACE(n.what);
    Case c{n.what, n.device, {n.bytes}};
    c.dropped = n.dropped;
    // A damaged memory box frame is still acknowledged: "SI10304E" holds one E, so one
    // acknowledgement is expected beside its one drop. The other devices get none.
    c.acknowledgements = n.device == u"7" ? int(n.bytes.count('E')) : 0;
    expectFound(c, run(c, c.chunks));
  }
}

// The frame says 12312359 without a year. Taken as 2025 it would lie almost a year after the
// clock's 2 January 2025, so the kept call belongs to 2024.
TEST(CallerIdParsers, AKeptCallOfNewYearsEveReadOnTheSecondOfJanuaryIsLastYears) {
  Case c{"", QStringLiteral("7"), {"SM1123123590317770000E"}};
  c.now = QDateTime(QDate(2025, 1, 2), QTime(8, 0));
  c.calls = {{1, QStringLiteral("0317770000"), QStringLiteral("2024.12.31 23:59"), QStringLiteral("B")}};
  c.acknowledgements = 1;
  expectFound(c, run(c, c.chunks));
}

// Upper and lower case give the same bytes. The last two bad keys are ten characters long, so they
// fail on the G and the blank and not on their length.
TEST(CallerIdParsers, TheOneLineBoxKeyIsTenHexDigits) {
  EXPECT_EQ(callKeeperKeyBytes(QStringLiteral("1a2B3c4D5e")), kKey);
  for (const char* bad : {"", "1A2B3C4D5", "1A2B3C4D5E6", "1A2B3C4D5G", "1A2B 3C4D5"})
    EXPECT_FALSE(callKeeperKeyBytes(QLatin1String(bad))) << bad;
}

}  // namespace
