// Other DBF readers agree with the engine: tables the engine writes read the
// same in python3-dbf and in dbview (fields, widths, values, Korean text in
// CP949, deleted flags), and tables python3-dbf writes read the same in the
// engine, which can then write to them for python3-dbf to read back.
#include "platform/dbf/table.h"
#include "platform/text/cp949.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Found by absolute path, whereas dbview is looked up on the PATH by the test that uses it.
const QString kPython = QStringLiteral("/usr/bin/python3");
// DBF_PEERS_DIR must be defined by the build as a string literal, since it is joined here to the
// literal after it.
const QString kInteropPeer = QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py");
// Applied once to the start and once to the finish, so a single run may wait up to two minutes.
constexpr int kRunTimeoutMs = 60'000;

// Fields of every type python3-dbf reads without a memo file.
const QList<dbf::FieldDef> kInteropFields = {
    {QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("ADDR"), 'C', 24, 0},
    {QStringLiteral("AMT"), 'N', 10, 2},  {QStringLiteral("CNT"), 'N', 4, 0},
    {QStringLiteral("BORN"), 'D', 8, 0},  {QStringLiteral("OK"), 'L', 1, 0},
};
// Indexes into kInteropFields, and so the order of the values in a JSON row too: a field added or
// moved there must be added or moved here.
enum Field { kInteropName, kAddr, kAmt, kCnt, kBorn, kOk };

// One record as both sides should see it. An empty optional or an invalid date stands for a blank
// field, which is not the same as 0 or false.
struct Sample {
  bool deleted = false;
  QString name;
  QString addr;
  std::optional<double> amt;
  std::optional<int> cnt;
  QDate born;
  std::optional<bool> ok;
};

// Korean text that fills its field to the last byte, blanks of every type,
// negative and fractional numbers, a leap day and a deleted row.
const std::vector<Sample> kSamples = {
    {false, QStringLiteral("홍길동"), QStringLiteral("서울특별시 강남구 역삼동"), 1234.5, 3, QDate(1990, 5, 17), true},
    {true, QStringLiteral("가나다라마"), QStringLiteral("부산"), -0.75, 0, QDate(), false},
    {false, QStringLiteral("Kim"), QString(), std::nullopt, std::nullopt, QDate(2024, 2, 29), std::nullopt},
    {false, QStringLiteral("이순신"), QStringLiteral("충무로 1가"), 99999.99, 9999, QDate(2000, 1, 1), true},
};

// The field's bytes in the record, as text: what Table::text() returns and
// what dbview shows.
QString storedText(const Sample& sample, int field) {
  const dbf::FieldDef& def = kInteropFields[field];
  const auto pad = [&](const QString& text) {
    // Counts CP949 bytes, not characters: 홍길동 is 3 characters but 6 bytes, so it gets 4 blanks in
    // the 10 of NAME, and 가나다라마 gets none.
    return text + QString(def.width - cp949::byteWidth(text), QLatin1Char(' '));
  };
  const auto number = [&](std::optional<double> value) {
    // Numbers stand at the right with all their decimals: 1234.5 in AMT becomes three blanks and
    // "1234.50". No value gives blanks over the full width.
    return value ? QString::number(*value, 'f', def.decimals).rightJustified(def.width) : QString(def.width, QLatin1Char(' '));
  };
  switch (field) {
    case kInteropName: return pad(sample.name);
    case kAddr: return pad(sample.addr);
    case kAmt: return number(sample.amt);
    // A count of 0 is stored as "   0", an absent one as four blanks; testing the optional rather
    // than the number keeps them apart.
    case kCnt: return number(sample.cnt ? std::optional<double>(*sample.cnt) : std::nullopt);
    case kBorn: return sample.born.isValid() ? sample.born.toString(u"yyyyMMdd") : QString(8, QLatin1Char(' '));
    case kOk: return sample.ok ? QString(*sample.ok ? u'T' : u'F') : QStringLiteral("?");
  }
  // Reached only by a number outside the enum, which the int parameter allows.
  return {};
}

// The value as python3-dbf's JSON shows it (see peers/dbf_peer.py); text
// keeps its trailing blanks there.
QJsonValue jsonValue(const Sample& sample, int field) {
  switch (field) {
    case kInteropName:
    case kAddr: return storedText(sample, field);
    case kAmt: return sample.amt ? QJsonValue(*sample.amt) : QJsonValue();
    case kCnt: return sample.cnt ? QJsonValue(double(*sample.cnt)) : QJsonValue();
    // A blank date is an empty string here, while blank numbers and logicals are JSON null. The
    // peer is also sent these values when it writes a table, so the form must suit both
    // directions.
    case kBorn: return sample.born.isValid() ? sample.born.toString(u"yyyyMMdd") : QString();
    case kOk: return sample.ok ? QJsonValue(*sample.ok) : QJsonValue();
  }
  return {};
}

// Serves both as the description expected from the peer and as the one sent to it. AMT becomes
// ["AMT", "N", 10, 2].
QJsonArray jsonFields() {
  QJsonArray fields;
  for (const dbf::FieldDef& def : kInteropFields) {
    fields.append(QJsonArray{def.name, QString(QLatin1Char(def.type)), def.width, def.decimals});
  }
  return fields;
}

// Absent numbers and dates are not set at all, so the row keeps what append() put there, and
// storedText() expects that to be blanks. The deleted mark is set before the commit, and the lock
// is given up last.
void appendWithEngine(dbf::Table& table, const Sample& sample) {
  table.append();
  table.setText(u"NAME", sample.name);
  table.setText(u"ADDR", sample.addr);
  if (sample.amt) table.setNumber(u"AMT", *sample.amt);
  if (sample.cnt) table.setNumber(u"CNT", *sample.cnt);
  if (sample.born.isValid()) table.setDate(u"BORN", sample.born);
  // Written as text because the field has three states: T, F and ? for unknown.
  table.setText(u"OK", sample.ok ? (*sample.ok ? u"T" : u"F") : u"?");
  if (sample.deleted) table.deleteRecord();
  table.commit();
  table.unlockRecord();
}

// An exitCode of -1 means the program did not start, ran out of time or crashed. In the first two
// cases out and err stay empty.
struct ProcessOutput {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

ProcessOutput runProcess(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(program, arguments);
  ProcessOutput result;
  if (!process.waitForStarted(kRunTimeoutMs)) return result;
  process.write(input);
  // Ends the program's standard input once the data is written; a peer that reads its request to
  // the end would otherwise wait until the timeout.
  process.closeWriteChannel();
  if (!process.waitForFinished(kRunTimeoutMs)) {
    // The killed process is waited for, so that it is not still running when the QProcess is
    // destroyed.
    process.kill();
    process.waitForFinished();
    return result;
  }
  // After a crash exitCode() means nothing, so it is replaced by -1 and cannot pass for success.
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  return result;
}

class InteropTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

  QString tablePath() const { return m_folder.filePath(QStringLiteral("PEER.DBF")); }

  void openHere(dbf::Table& table) const {
    table.setFolder(m_folder.path());
    table.setTableName(QStringLiteral("PEER.DBF"));
    table.open();
  }

  // The table is closed before returning, so the other program reads a file the engine has
  // finished with.
  void writeWithEngine(const std::vector<Sample>& samples) const {
    dbf::Table::create(tablePath(), kInteropFields);
    dbf::Table table;
    openHere(table);
    for (const Sample& sample : samples) appendWithEngine(table, sample);
    table.close();
  }

  static void skipWithoutPythonDbf() {
    if (runProcess(kPython, {QStringLiteral("-c"), QStringLiteral("import dbf")}).exitCode != 0)
      GTEST_SKIP() << "python3-dbf is not installed (scripts/setup installs it)";
  }

  // What python3-dbf reads from the table equals samples: told that the
  // text is CP949 ("dump"), or taking the code page from the table's own
  // mark ("read").
  void expectPythonDbfReads(const std::vector<Sample>& samples, const QString& how = QStringLiteral("dump")) const {
    const ProcessOutput dump = runProcess(kPython, {kInteropPeer, how, tablePath()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QJsonObject table = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(table[u"fields"].toArray(), jsonFields());
    const QJsonArray rows = table[u"rows"].toArray();
    // Stops here on a wrong count, since the loop below takes one row for each sample.
    ASSERT_EQ(rows.size(), qsizetype(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i) {
      SCOPED_TRACE("record " + std::to_string(i + 1));
      const QJsonObject row = rows[qsizetype(i)].toObject();
      EXPECT_EQ(row[u"deleted"].toBool(), samples[i].deleted);
      const QJsonArray values = row[u"values"].toArray();
      for (int field = 0; field < kInteropFields.size(); ++field) {
        // A value missing from the row reads as undefined, which differs from null, so a short row
        // fails even where a blank is expected.
        EXPECT_EQ(values[field], jsonValue(samples[i], field)) << kInteropFields[field].name.toStdString();
      }
    }
  }

  QTemporaryDir m_folder;
};

TEST_F(InteropTest, TablesTheEngineWritesReadTheSameInPythonDbf) {
  skipWithoutPythonDbf();
  writeWithEngine(kSamples);
  expectPythonDbfReads(kSamples);
  // Not told the code page, it reads the table's mark: Korean Windows.
  expectPythonDbfReads(kSamples, QStringLiteral("read"));
}

TEST_F(InteropTest, TablesTheEngineWritesReadTheSameInDbview) {
  const QString dbview = QStandardPaths::findExecutable(QStringLiteral("dbview"));
  if (dbview.isEmpty()) GTEST_SKIP() << "dbview is not installed (scripts/setup installs it)";
  writeWithEngine(kSamples);

  const ProcessOutput description = runProcess(dbview, {QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("-r"), tablePath()});
  ASSERT_EQ(description.exitCode, 0) << description.err.toStdString();
  QStringList lines = QString::fromLatin1(description.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // removeFirst() needs a line to remove.
  ASSERT_FALSE(lines.isEmpty());
  lines.removeFirst();  // the column headings
  QList<dbf::FieldDef> shown;
  for (const QString& line : lines) {
    const QStringList columns = line.split(QLatin1Char('\t'));
    ASSERT_EQ(columns.size(), 4) << line.toStdString();
    // The type column is cut to its first character, the form FieldDef keeps it in.
    shown.append({columns[0].trimmed(), columns[1].trimmed().at(0).toLatin1(), columns[2].trimmed().toInt(),
                  columns[3].trimmed().toInt()});
  }
  EXPECT_EQ(shown, kInteropFields);

  // Every row with its deleted mark, each field as its raw CP949 bytes.
  const ProcessOutput browse = runProcess(dbview, {QStringLiteral("-b"), QStringLiteral("-D"), QStringLiteral("-d"), QStringLiteral("|"), tablePath()});
  ASSERT_EQ(browse.exitCode, 0) << browse.err.toStdString();
  QByteArray expected;
  for (const Sample& sample : kSamples) {
    // Each line is the mark, then every field at full width, each followed by a bar. Record 3
    // starts with a blank, a bar, "Kim" and seven blanks.
    expected += sample.deleted ? "*|" : " |";
    for (int field = 0; field < kInteropFields.size(); ++field) expected += cp949::encode(storedText(sample, field)) + '|';
    expected += '\n';
  }
  // The whole output is compared at once, so an extra, missing or misplaced row fails as well as a
  // wrong value.
  EXPECT_EQ(cp949::decode(browse.out), cp949::decode(expected));
}

TEST_F(InteropTest, TablesPythonDbfWritesReadTheSameInTheEngine) {
  skipWithoutPythonDbf();
  QJsonArray rows;
  for (const Sample& sample : kSamples) {
    QJsonArray values;
    for (int field = 0; field < kInteropFields.size(); ++field) values.append(jsonValue(sample, field));
    rows.append(QJsonObject{{QStringLiteral("deleted"), sample.deleted}, {QStringLiteral("values"), values}});
  }
  // The peer gets the fields and rows as one JSON object on its standard input, and the path of
  // the table as an argument.
  const QJsonObject request{{QStringLiteral("fields"), jsonFields()}, {QStringLiteral("rows"), rows}};
  const ProcessOutput write = runProcess(kPython, {kInteropPeer, QStringLiteral("write"), tablePath()}, QJsonDocument(request).toJson());
  ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();

  // A copy that follows the changes made below, so that it can be compared with the final table.
  std::vector<Sample> samples = kSamples;
  {
    dbf::Table table;
    openHere(table);
    EXPECT_EQ(table.fields(), kInteropFields);
    ASSERT_EQ(table.recordCount(), qint64(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i) {
      SCOPED_TRACE("record " + std::to_string(i + 1));
      const Sample& sample = samples[i];
      table.go(qint64(i + 1));
      EXPECT_EQ(table.isDeleted(), sample.deleted);
      for (int field = 0; field < kInteropFields.size(); ++field) {
        // Compares the padded bytes, so it also checks on which side python3-dbf puts the blanks.
        EXPECT_EQ(table.text(kInteropFields[field].name), storedText(sample, field)) << kInteropFields[field].name.toStdString();
      }
      // The typed getters give 0 for a blank number and false for an unknown logical; only the
      // text compared above tells these from a real 0 or F.
      EXPECT_DOUBLE_EQ(table.number(u"AMT"), sample.amt.value_or(0));
      EXPECT_DOUBLE_EQ(table.number(u"CNT"), sample.cnt.value_or(0));
      EXPECT_EQ(table.date(u"BORN"), sample.born);
      EXPECT_EQ(table.logical(u"OK"), sample.ok.value_or(false));
    }

    // The engine writes to the foreign table; python3-dbf reads it back.
    table.go(2);
    table.recall();
    // Record numbers start at 1 and samples at 0, so record 2 is samples[1].
    samples[1].deleted = false;
    table.go(3);
    table.deleteRecord();
    samples[2].deleted = true;
    // Added to the samples first, so the row written and the row expected are the same object. It
    // becomes record 5.
    samples.push_back({false, QStringLiteral("새 행"), QStringLiteral("엔진이 더함"), 0.5, 1, QDate(2024, 12, 31), false});
    appendWithEngine(table, samples.back());
    table.close();
  }
  // Checks the recalled, deleted and appended rows, and that records 1 and 4 came through the
  // engine's writes unchanged.
  expectPythonDbfReads(samples);
}

}  // namespace
