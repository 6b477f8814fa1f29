// What a request went out under: hosts told apart by name, codes found only
// in the data folder's own list, and the files beside the journal refused
// at once when they are not plain files.

#include "foundation/journal/folder_identity.h"
#include "foundation/journal/journal_seal.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "platform/failure.h"
#include "platform/net/host_names.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

TEST(SentUnder, AHostIsTheSameServiceByItsNameAndAnAddressByItsAddress) {
  const struct {
    const char* went;
    const char* now;
    bool same;
  } cases[] = {
      {"cash.example", "cash.example", true},
      {"cash.example", "CASH.Example.", true},
      {"cash.example", "other.example", false},
      {"cash.example", "cash.example.org", false},
      {"127.0.0.1", "localhost", true},
      {"localhost", "LOCALHOST.", true},
      {"127.0.0.1", "127.0.0.2", false},
      {"[::1]", "::1", true},
      {"0:0::1", "::1", true},
      {"10.0.0.5", "10.0.0.05", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.went) + " / " + c.now);
    EXPECT_EQ(namesSameHost(hostPart(QString::fromLatin1(c.went)), QString::fromLatin1(c.now)), c.same);
    EXPECT_FALSE(isEarlierHostPart(hostPart(QString::fromLatin1(c.went))));
  }
}

// A name the resolver answers for is never the same as the address it gives
// at the moment: the service may move, and a name may resolve elsewhere.
TEST(SentUnder, ANameIsNeverTheAddressItResolvesToNow) {
  const QString name = QSysInfo::machineHostName().toLower();
  const QString address = net::namedAddresses(name).value(0);
  if (name.isEmpty() || address == name || name == u"localhost"_s) GTEST_SKIP() << "the PC's name does not resolve";
  EXPECT_FALSE(namesSameHost(hostPart(name), address));
  EXPECT_FALSE(namesSameHost(hostPart(address), name));
}

class SentUnderFolder : public ::testing::Test {
 protected:
  QString folder() const { return m_dir.path(); }
  QString file(const QString& name) const { return folder() + u'/' + name; }
  void write(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(file(name)).path());
    QFile out(file(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
  }

 private:
  QTemporaryDir m_dir;
};

// A code is found in the folder's own list, whatever a file of codes of an
// earlier version beside it says: lost, older, planted or padded.
TEST_F(SentUnderFolder, ACodeIsFoundOnlyInTheFoldersOwnList) {
  makeFolderIdentity(folder());
  const QString ours = u"M=1234567891;H=0000001"_s;
  const QString code = keepSentUnder(folder(), u"CASH"_s, ours);
  EXPECT_EQ(code, sentUnderCode(u"CASH"_s, ours));
  const QString next = u"M=2208162138;H=0000001"_s;
  write(u"LOG/SLSENT.INI"_s, "[SENT]\r\n" + code.mid(1).toLatin1() + "=CASH " + next.toLatin1() + "\r\n" +
                                 sentUnderCode(u"CASH"_s, next).mid(1).toLatin1() + "=CASH M=9999999999\r\n" +
                                 QByteArray(1000 * 1000, ';'));
  EXPECT_EQ(sentUnderOf(folder(), u"CASH"_s, code), ours);
  EXPECT_EQ(sentUnderOf(folder(), u"CARD"_s, code), std::nullopt);
  EXPECT_EQ(sentUnderOf(folder(), u"CASH"_s, sentUnderCode(u"CASH"_s, next)), std::nullopt);
  EXPECT_EQ(keepSentUnder(folder(), u"CASH"_s, next), sentUnderCode(u"CASH"_s, next));
  EXPECT_EQ(sentUnderOf(folder(), u"CASH"_s, sentUnderCode(u"CASH"_s, next)), next);
  // Lost: the list alone names both.
  ASSERT_TRUE(QFile::remove(file(u"LOG/SLSENT.INI"_s)));
  EXPECT_EQ(sentUnderOf(folder(), u"CASH"_s, code), ours);
}

// A key is measured in the bytes its field keeps: a key holding Korean text
// that leaves the identity no room beside it keeps its code, and the row
// reads back with the identity whole.
TEST_F(SentUnderFolder, AKeyIsMeasuredInTheBytesItsFieldKeeps) {
  makeFolderIdentity(folder());
  const QString under = u"U=OFFICE7;H=0K3QZ7A"_s;
  RequestJournal journal(folder(), RequestJournal::Check::None);
  const JournalEntry entry =
      journal.open({u"BANK"_s, u"MEMBER|1"_s, u"register"_s, u"2024.03.05|"_s + QString(30, u'가'), 0, under});
  EXPECT_TRUE(entry.keptUnder.startsWith(u'@')) << entry.keptUnder.toStdString();
  EXPECT_EQ(journal.at(entry.row)->request.under, under);
}

// A folder an earlier version listed by fingerprints reads its file of codes
// only for a code that is its identity's own and an identity the list holds.
TEST_F(SentUnderFolder, AnEarlierVersionsCodesAreReadOnlyForTheIdentitiesItsListHolds) {
  const QString ours = u"U=pelnor;H=0A1B2C"_s, other = u"U=other;H=0A1B2C"_s;
  const QString code = sentUnderCode(u"CARD"_s, ours);
  // The fingerprint the earlier version listed of ours.
  quint32 hash = 2166136261u;
  for (const char byte : (u"CARD|"_s + ours).toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  write(u"SLFOLDER.ID"_s, "F0123456789ABCDEFGHJKLMNP\r\nU " +
                              QString::number(hash, 36).toUpper().rightJustified(7, u'0').toLatin1() + "\r\n");
  const struct {
    const char* what;
    QString line;
    std::optional<QString> read;
  } cases[] = {
      {"the office's own", code.mid(1) + u"=CARD "_s + ours, ours},
      {"another identity under its code", code.mid(1) + u"=CARD "_s + other, std::nullopt},
      {"the office's under another code", sentUnderCode(u"CARD"_s, other).mid(1) + u"=CARD "_s + ours, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(u"LOG/SLSENT.INI"_s, "[SENT]\r\n" + c.line.toLatin1() + "\r\n");
    EXPECT_EQ(sentUnderOf(folder(), u"CARD"_s, c.line.left(4).prepend(u'@')), c.read);
  }
  EXPECT_TRUE(readFolderIdentity(folder())->holds(u"CARD"_s, ours));
  EXPECT_FALSE(readFolderIdentity(folder())->holds(u"CARD"_s, other));
}

// The folder's name and the journal's seal, each replaced by a FIFO, a link
// or a folder: reading it is refused at once, naming the file.
TEST_F(SentUnderFolder, AFileBesideTheJournalThatIsNoPlainFileIsRefusedAtOnce) {
  RequestJournal(folder(), RequestJournal::Check::None).rowCount();
  const QString target = file(u"elsewhere"_s);
  write(u"elsewhere"_s, "F0123456789ABCDEFGHJKLMNP\r\n");
  const struct {
    const char* what;
    std::function<bool(const QString&)> make;
  } kinds[] = {
      {"a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
      {"a link", [&](const QString& path) { return QFile::link(target, path); }},
      {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
  };
  const struct {
    const char* name;
    std::function<void()> read;
  } files[] = {
      {"SLFOLDER.ID", [&] { readFolderIdentity(folder()); }},
      {"SLREQ.CHK", [&] { readJournalSeal(folder()); }},
  };
  for (const auto& f : files)
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(f.name) + " as " + k.what);
      const QString path = file(QString::fromLatin1(f.name));
      const QString kept = path + u".kept"_s;
      QFile::rename(path, kept);
      ASSERT_TRUE(k.make(path));
      try {
        f.read();
        ADD_FAILURE() << "read";
      } catch (const Failure& refused) {
        EXPECT_TRUE(refused.text().contains(QString::fromLatin1(f.name))) << refused.text().toStdString();
      }
      QFile::remove(path);
      QDir().rmdir(path);
      QFile::rename(kept, path);
    }
}

// A supplier kept whole beside the identity that fingerprints it reads
// back exactly, however its text runs (separators, escapes, blanks at its
// ends, line breaks), and nothing in it becomes a line of its own; a line
// added later keeps it.
TEST_F(SentUnderFolder, AWholePartReadsBackExactlyAndNothingInItBecomesALine) {
  makeFolderIdentity(folder());
  const QStringList fields{u"supplier"_s,       u"옛|소개소 %41%7C"_s, u" 김 대표 "_s,    u"부산시\t옛길　1"_s,
                           u"3층\r\nETAX N=9"_s, u"="_s,               u"㈜한빛 😀"_s};
  const QString identity = requestIdentity({{u"N"_s, u"1234567891"_s}, {u"C"_s, fields.join(u'|')}});
  keepSentUnder(folder(), u"ETAX"_s, identity);
  keepWholePart(folder(), u"ETAX"_s, u"C"_s, fields);
  keepWholePart(folder(), u"ETAX"_s, u"C"_s, fields);
  const auto read = [&] { return readFolderIdentity(folder()).value(); };
  EXPECT_EQ(read().wholeOf(u"ETAX"_s, identity, u"C"_s), fields);
  EXPECT_EQ(read().wholeParts.size(), 1);
  EXPECT_EQ(read().wentOutUnder, (QList<WentOut>{{u"ETAX"_s, identity}}));
  EXPECT_EQ(read().wholeOf(u"CASH"_s, identity, u"C"_s), std::nullopt);
  EXPECT_EQ(read().wholeOf(u"ETAX"_s, u"N=1234567891"_s, u"C"_s), std::nullopt);
  keepSentUnder(folder(), u"CASH"_s, u"M=1234567891"_s);
  EXPECT_EQ(read().wholeOf(u"ETAX"_s, identity, u"C"_s), fields);
}

// The supplier's fingerprint is 128 bits of SHA-256 (26 letters or
// digits); a whole an earlier version kept under its 32-bit fingerprint is
// still read for the invoices that went out under it, and only for them.
TEST_F(SentUnderFolder, AnEarlierVersionsSupplierFingerprintIsStillRead) {
  makeFolderIdentity(folder());
  const QStringList fields{u"supplier"_s, u"한빛"_s, u"김대표"_s};
  const QString now = identityPart(requestIdentity({{u"C"_s, fields.join(u'|')}}), u"C"_s);
  EXPECT_EQ(now.size(), 26) << now.toStdString();
  quint32 hash = 2166136261u;
  for (const char byte : (u"C|"_s + fields.join(u'|')).toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  const QString earlier = u"C="_s + QString::number(hash, 36).toUpper();
  QFile list(file(u"SLFOLDER.ID"_s));
  ASSERT_TRUE(list.open(QIODevice::Append));
  list.write(cp949::encode(u"= ETAX "_s + earlier + u" supplier|한빛|김대표\r\n"_s));
  list.close();
  EXPECT_EQ(readFolderIdentity(folder())->wholeOf(u"ETAX"_s, earlier, u"C"_s), fields);
  EXPECT_EQ(readFolderIdentity(folder())->wholeOf(u"ETAX"_s, u"C="_s + now, u"C"_s), std::nullopt);
}

// Lines planted in the list: one whose fields do not make the fingerprint
// it names, before the true one, counts for nothing; nothing is added past
// the file's ceiling, and the list stays readable.
TEST_F(SentUnderFolder, APlantedWholeCountsForNothingAndTheListKeepsItsCeiling) {
  makeFolderIdentity(folder());
  const QStringList fields{u"supplier"_s, u"한빛"_s, u"김대표"_s};
  const QString identity = requestIdentity({{u"C"_s, fields.join(u'|')}});  // "C=" and its fingerprint
  QFile list(file(u"SLFOLDER.ID"_s));
  ASSERT_TRUE(list.open(QIODevice::Append));
  list.write(cp949::encode(u"= ETAX "_s + identity + u" supplier|가짜|박대표\r\n= ETAX "_s + identity +
                           u" supplier\r\n= ETAX\r\n"_s));
  list.close();
  EXPECT_EQ(readFolderIdentity(folder())->wholeOf(u"ETAX"_s, identity, u"C"_s), std::nullopt);
  keepWholePart(folder(), u"ETAX"_s, u"C"_s, fields);
  EXPECT_EQ(readFolderIdentity(folder())->wholeOf(u"ETAX"_s, identity, u"C"_s), fields);

  const QByteArray before = [&] {
    QFile in(file(u"SLFOLDER.ID"_s));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }();
  try {
    keepWholePart(folder(), u"ETAX"_s, u"C"_s, {u"supplier"_s, QString(70 * 1024, u'가')});
    ADD_FAILURE() << "kept past the ceiling";
  } catch (const Failure& refused) {
    EXPECT_EQ(refused.kind(), Failure::Kind::IoError);
    EXPECT_TRUE(refused.text().contains(u"SLFOLDER.ID"_s)) << refused.text().toStdString();
  }
  QFile after(file(u"SLFOLDER.ID"_s));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  EXPECT_EQ(readFolderIdentity(folder())->wholeOf(u"ETAX"_s, identity, u"C"_s), fields);
}

}  // namespace
