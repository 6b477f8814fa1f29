// The parts of e-mail that need no server: encoded headers, addresses,
// mailto: links, the address lists of tables and sheets, the account and
// its password, and the templates as another DBF reader sees them.
#include "messaging/mail/mail_account.h"
#include "messaging/mail/mail_address_list.h"
#include "messaging/mail/mail_batch.h"
#include "messaging/mail/mail_links.h"
#include "messaging/mail/mail_message.h"
#include "messaging/mail/mail_templates.h"

#include "tests/support/failure_kind.h"
#include "tests/messaging/mail/mail_fixture.h"
#include "tests/support/run_program.h"

#include "platform/ini/ini_file.h"
#include "platform/net/smtp_client.h"
#include "platform/secret/secret_store.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/tables/table_layouts.h"
#include "platform/text/cp949.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrlQuery>

namespace {

// The text of a header value of encoded words, decoded as a mail reader
// does for the words this system writes.
QString decodeWords(const QByteArray& value) {
  // Captures the charset and the base64 text of a word. Only the "B" form is matched, so a header
  // written in another form decodes to nothing and fails the comparison.
  static const QRegularExpression kWord(QStringLiteral(R"(=\?([^?]+)\?B\?([^?]*)\?=)"));
  QString text;
  // Only the matches are collected. The line breaks and blanks between two words are dropped, as
  // the mail standard asks for neighbouring encoded words.
  for (auto match = kWord.globalMatch(QString::fromLatin1(value)); match.hasNext();) {
    const auto word = match.next();
    const QByteArray bytes = QByteArray::fromBase64(word.captured(2).toLatin1());
    // A word is decoded on its own before it is added. A character whose bytes were split over two
    // words would therefore come out damaged and fail the test.
    text += word.captured(1) == u"euc-kr" ? cp949::decode(bytes) : QString::fromUtf8(bytes);
  }
  return text;
}

TEST(MailMessage, HeadersCarryAnyTextInShortWordsWithoutSplittingACharacter) {
  // Too long for one word in either charset, as a Hangul syllable takes two bytes in euc-kr and
  // three in UTF-8. It forces the split whose borders this test is about.
  const QString longKorean = QStringLiteral("구인구직 안내 메일입니다 - 이번 달 채용 박람회와 상담 일정을 알려드립니다 (참석 여부 회신)");
  for (const MailCharset charset : {MailCharset::EucKr, MailCharset::Utf8})
    for (const QString& text : {QStringLiteral("Hello"), longKorean, QStringLiteral("=?euc-kr?B?x?= \"따옴표\"")}) {
      const QByteArray value = encodedWords(text, charset);
      // This holds for "Hello" too: decodeWords() returns nothing for plain text, so even ASCII
      // has to be written as an encoded word. The third text looks like an encoded word itself and
      // must come back as typed.
      EXPECT_EQ(decodeWords(value), text);
      // 75 characters is the limit the mail standard sets for an encoded word. Trimming removes
      // the CR and the blank that starts a folded line, which are not part of the word.
      for (const QByteArray& line : value.split('\n')) EXPECT_LE(line.trimmed().size(), 75) << line.constData();
    }
  // UTF-8 carries what the Korean code page cannot; the euc-kr mail refuses it.
  EXPECT_EQ(decodeWords(encodedWords(QStringLiteral("웃음 😀"), MailCharset::Utf8)), QStringLiteral("웃음 😀"));
  // Refusing is the rule here: a replacement character in its place would change the text without
  // the sender noticing.
  EXPECT_EQ(failureOf([] { encodedWords(QStringLiteral("웃음 😀"), MailCharset::EucKr); }),
            Failure::Kind::InvalidArgument);
}

TEST(MailMessage, TheDateHeaderReadsAsTheSameMomentInEveryZone) {
  const QDate day(2026, 12, 13);
  const QTime time(8, 58, 6);
  // The offsets are in seconds: 32400 is +09:00, 0 is UTC and -12600 is -03:30. The last one
  // checks the sign together with minutes that are not zero.
  const QList<QDateTime> moments = {QDateTime(day, time, QTimeZone(9 * 3600)),
                                    QDateTime(day, time, QTimeZone(0)),
                                    QDateTime(day, time, QTimeZone(-(3 * 3600 + 30 * 60)))};
  QStringList dates;
  for (const QDateTime& moment : moments) {
    // The moment is passed in rather than read from the clock, so the expected header is fixed.
    // The empty second field is the recipient's name.
    const QByteArray mail = buildMailMessage({QStringLiteral("office@example.kr"), QString(), QStringLiteral("kim@example.kr"),
                                              QStringLiteral("s"), QStringLiteral("b"), MailCharset::Utf8},
                                             moment);
    // The Date header has to come first, because the next line cuts it out by position: up to the
    // first line end, less the six characters of "Date: ".
    ASSERT_TRUE(mail.startsWith("Date: "));
    dates.append(QString::fromLatin1(mail.left(mail.indexOf("\r\n")).mid(6)));
  }
  // Python's mail parser reads the dates, so a mistake shared by the writer and a reader of our
  // own could not hide.
  const QString script = QStringLiteral(
      "import email.utils, sys\n"
      "for d in sys.argv[1:]: print(email.utils.parsedate_to_datetime(d).isoformat())\n");
  // The dates print in the order of the moments, one on a line. The parser gives "+00:00" for UTC
  // only when the header says "+0000"; for "-0000" it would return a time without a zone.
  EXPECT_EQ(programOutput(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + dates),
            QStringLiteral("2026-12-13T08:58:06+09:00\n2026-12-13T08:58:06+00:00\n2026-12-13T08:58:06-03:30\n"))
      << dates.join(u'|').toStdString();
}

TEST(MailMessage, ALongFailureIsWrappedAtItsBlanksNeverInAWord) {
  const QString failure = QStringLiteral(
      "실패 : 메일서버(smtp.example.kr:587)로 메일을 보내지 못했습니다: 서버에 접속할 수 없습니다 "
      "(Failed to connect to smtp.example.kr port 587 after 21034 ms: Couldn't connect to server, "
      "the connection attempt was refused by the remote host)");
  // The wrapped text separates its lines by a single CR, without LF, so the split is on that
  // character.
  const QStringList lines = mailWrappedText(failure).split(u'\r');
  // Makes sure that the text was wrapped at all; a single line would satisfy the join below
  // without testing anything.
  ASSERT_GT(lines.size(), 1);
  // The width is counted in CP949 bytes, where a Hangul syllable takes two, so 100 is a limit on
  // columns and not on characters.
  for (const QString& line : lines) EXPECT_LE(cp949::byteWidth(line), 100) << line.toStdString();
  // Joining with one blank gives the text back only if a break replaced exactly one blank, with
  // nothing cut, lost or doubled.
  EXPECT_EQ(lines.join(u' '), failure) << "a word was cut";
  // A CR that is already in the text stays a line end, and short lines are not joined to fill the
  // width.
  EXPECT_EQ(mailWrappedText(QStringLiteral("짧은 줄\r둘째 줄")), QStringLiteral("짧은 줄\r둘째 줄"));
}

TEST(MailMessage, OnlyPlainAddressesPass) {
  for (const char* good : {"kim@example.kr", "a.b+c_d-e@mail.co.kr"}) EXPECT_TRUE(isMailAddress(QLatin1String(good))) << good;
  // Apart from the malformed ones, the list has addresses that would change meaning further on: a
  // line break starts a new SMTP command, and a comma or semicolon separates two addresses. Hangul
  // before the "@" is refused as well.
  for (const QString& bad : {QStringLiteral(""), QStringLiteral("kim"), QStringLiteral("@example.kr"),
                             QStringLiteral("kim@"), QStringLiteral("kim@@example.kr"), QStringLiteral("kim @example.kr"),
                             QStringLiteral("kim@example.kr>\r\nRCPT TO:<x@y.kr"), QStringLiteral("김@example.kr"),
                             QStringLiteral("a,b@example.kr"), QStringLiteral("a;b@example.kr")})
    EXPECT_FALSE(isMailAddress(bad)) << bad.toStdString();
}

TEST(MailLinks, EveryPartComesBackWholeAndTheListStopsAt90) {
  // These are characters with a meaning of their own in a link: "&" and "=" divide the query, "#"
  // ends it, "%" starts an escape, and "+" is read as a blank by some programs. They must be
  // escaped for the text to come back whole.
  const QStringList typed = {QStringLiteral("공지 & 안내 #1"), QStringLiteral("a+b=c 100% ?x"),
                             QStringLiteral("첫 줄\n둘째 줄 & <b>굵게</b> #끝")};
  for (const QString& text : typed) {
    const QUrl link = mailtoLink(QStringLiteral(" office@example.kr "), text, text, {QStringLiteral("a@x.kr")});
    // Parsing the encoded text again, rather than asking the link that was built, sees what the
    // receiving mail program would get.
    const QUrl parsed(link.toString(QUrl::FullyEncoded));
    ASSERT_TRUE(parsed.isValid());
    const QUrlQuery query(parsed);
    EXPECT_EQ(parsed.scheme(), QStringLiteral("mailto"));
    // The blanks around the account's address were removed; left in, they would be part of the
    // recipient.
    EXPECT_EQ(parsed.path(), QStringLiteral("office@example.kr"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), text);
    QString body = text;
    // Line breaks travel as CR LF in a mailto body, so the expected text is converted in a copy
    // while the typed one stays as it is.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body.replace(u'\n', QStringLiteral("\r\n")));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded), QStringLiteral("a@x.kr"));
  }

  QList<MailRow> rows;
  for (int i = 1; i <= 120; ++i) rows.append({i, QStringLiteral(" p%1@example.kr ").arg(i), QString()});
  // Index 4 is the fifth row, which lies within the first 90.
  rows[4].address = QStringLiteral("   ");  // a blank row is skipped, not sent as an empty address
  const QStringList bcc = mailtoAddresses(rows);
  // The limit counts rows, not addresses: rows 1 to 90 less the blank row 5 give 89, and the list
  // still ends at p90 instead of taking p91 to fill up.
  ASSERT_EQ(bcc.size(), 89);
  EXPECT_EQ(bcc.first(), QStringLiteral("p1@example.kr"));
  EXPECT_EQ(bcc.last(), QStringLiteral("p90@example.kr"));
  const QUrl link(mailtoLink(QStringLiteral("o@x.kr"), {}, {}, bcc).toString(QUrl::FullyEncoded));
  EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded).split(u',').size(), 89);
}

class MailListTest : public MailTest {};

TEST_F(MailListTest, SheetsOfEitherLayoutAndTheExportReadBack) {
  // A row is recognised by where its address stands: in the second column after a number, or in
  // the first one before the name. The title row, the empty row and the row with "no address" hold
  // none and are skipped.
  const QList<QStringList> sheet = {
      {QStringLiteral(" 순번"), QStringLiteral("이메일"), QStringLiteral("이름")},  // the export's title row
      {QStringLiteral("1"), QStringLiteral(" kim@example.kr "), QStringLiteral("김철수")},
      {},
      {QStringLiteral("lee@example.kr"), QStringLiteral("이영희")},  // address and name only
      {QStringLiteral("박민수"), QStringLiteral("no address")},
      {QStringLiteral("3"), QStringLiteral("park@example.kr")},  // no name
  };
  const QList<MailRow> rows = mailRowsOfSheet(sheet);
  // Three of the six rows hold an address: the second, the fourth and the last. Blanks around an
  // address are removed on the way.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].address, QStringLiteral("kim@example.kr"));
  EXPECT_EQ(rows[0].name, QStringLiteral("김철수"));
  EXPECT_EQ(rows[1].address, QStringLiteral("lee@example.kr"));
  EXPECT_EQ(rows[1].name, QStringLiteral("이영희"));
  EXPECT_EQ(rows[2].number, 3);
  EXPECT_TRUE(rows[2].name.isEmpty());
  // A row CP949 cannot hold is named and left out; the others are taken.
  QStringList refused;
  // The second argument collects the reasons for rows left out. The emoji in the first row makes
  // that row unusable, but reading goes on with the next.
  const QList<MailRow> taken = mailRowsOfSheet(
      {{QStringLiteral("a@b.kr"), QStringLiteral("웃음😀")}, {QStringLiteral("c@d.kr"), QStringLiteral("정")}}, &refused);
  ASSERT_EQ(taken.size(), 1);
  EXPECT_EQ(taken[0].address, QStringLiteral("c@d.kr"));
  ASSERT_EQ(refused.size(), 1);
  // The reason starts with the row of the sheet, counted from 1, and quotes the text, so the user
  // can find the cell.
  EXPECT_TRUE(refused[0].startsWith(QStringLiteral("1행: "))) << refused[0].toStdString();
  EXPECT_TRUE(refused[0].contains(QStringLiteral("😀"))) << refused[0].toStdString();

  // The export keeps the grid's rows up to the last filled one and reads
  // back as it was.
  MailAddressList list;
  list.setRows(rows);
  // The grid keeps its fixed number of rows, however few are set; the remainder is empty.
  ASSERT_EQ(list.rowCount(), MailAddressList::kNumberedRows);
  const QList<QStringList> exported = mailSheetOf(list.rows());
  // The title row and the three filled rows. The empty rows behind the last filled one are left
  // off, although list.rows() holds them.
  EXPECT_EQ(exported.size(), 4);
  const QList<MailRow> again = mailRowsOfSheet(exported);
  ASSERT_EQ(again.size(), 3);
  EXPECT_EQ(again[1].name, QStringLiteral("이영희"));
  // The year has two digits, and the month and day are padded with a zero.
  EXPECT_EQ(mailExportFileName(QDate(2024, 3, 5)), QStringLiteral("MAIL--24-03-05.xlsx"));
}

TEST_F(MailListTest, TheGridRefusesWhatCp949CannotHold) {
  MailAddressList list;
  QStringList refusals;
  // The grid gives its reason through a signal, as setData() can only return false.
  QObject::connect(&list, &MailAddressList::refused, [&](const QString& why) { refusals.append(why); });
  EXPECT_TRUE(list.setData(list.index(0, 1), QStringLiteral("kim@example.kr")));
  EXPECT_FALSE(list.setData(list.index(0, 2), QStringLiteral("김😀")));
  // The numbers belong to the grid and cannot be typed over. This attempt is turned down without a
  // signal, so the count below stays at the one refusal for the emoji.
  EXPECT_FALSE(list.setData(list.index(0, 0), QStringLiteral("7")));  // the number column
  EXPECT_EQ(refusals.size(), 1);
  EXPECT_EQ(list.rows().first().address, QStringLiteral("kim@example.kr"));
  // A refused text leaves the cell as it was, here empty, and is not stored in part.
  EXPECT_TRUE(list.rows().first().name.isEmpty());
  // Numbers are shown right-aligned over five characters and count from 1, so index 997 reads 998.
  EXPECT_EQ(list.data(list.index(997, 0)).toString(), QStringLiteral("  998"));
}

TEST_F(MailListTest, AGroupListTakesTheRowsWithAnAddressAndLeavesTheCursorWhereItStood) {
  const QString path = home() + QStringLiteral("ILM.DBF");
  dbf::Table::create(path, fieldList({"ILM01 C10", "ILM03 C20", "SLM18 C40"}));
  dbf::Table table;
  table.setTableName(path);
  table.open();
  // Five records, of which the first, third and fifth have an address. One field is empty and one
  // says "none"; the first address has a blank in front that must go.
  for (const auto& [name, address] : {std::pair{"김철수", " kim@example.kr"}, {"이영희", ""}, {"박민수", "park@example.kr"},
                                      {"최지우", "none"}, {"정하늘", "jung@example.kr"}}) {
    table.append();
    table.setText(u"ILM03", QString::fromUtf8(name));
    table.setText(u"SLM18", QString::fromUtf8(address));
    table.commit();
  }
  // The cursor is put on the second record, which gives no row, so a scan that left it at the
  // start, the end or the last match would show below.
  table.go(2);
  const QList<MailRow> rows = mailRowsOfTable(table, QStringLiteral("ILM03"), QStringLiteral("SLM18"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].address, QStringLiteral("kim@example.kr"));
  EXPECT_EQ(rows[0].name, QStringLiteral("김철수"));
  // The rows are numbered as they are taken: this is record 5 of the table, but the third with an
  // address.
  EXPECT_EQ(rows[2].number, 3);
  EXPECT_EQ(table.recNo(), 2);

  // Stopped at the third row: the rows taken so far.
  EXPECT_EQ(mailRowsOfTable(table, QStringLiteral("ILM03"), QStringLiteral("SLM18"),
                            [](qint64 row, qint64) { return row < 3; })
                .size(),
            1);
  // A column the table does not have is an error. An empty list would look like a group in which
  // nobody has an address.
  EXPECT_EQ(failureOf([&] { mailRowsOfTable(table, QStringLiteral("ILM03"), QStringLiteral("EMAIL")); }),
            Failure::Kind::NotFound);
}

class MailAccountTest : public MailTest {};

TEST_F(MailAccountTest, ThePasswordLivesInTheSecretStoreNeverInTheIniFile) {
  // Nothing has been written yet, so these are the values used when no account is kept: port and
  // password have one, the other fields are empty.
  const MailAccount fresh = readMailAccount();
  EXPECT_EQ(fresh.Port, QStringLiteral("25"));
  EXPECT_EQ(fresh.Pass, QStringLiteral("5803"));
  EXPECT_TRUE(fresh.Site.isEmpty() && fresh.User.isEmpty() && fresh.Addr.isEmpty());

  // The last argument says that the password is to be stored as well. User and password mix upper
  // and lower case, so a change of case on the way would show.
  writeMailAccount({QStringLiteral("smtp.example.kr"), QStringLiteral("587"), QStringLiteral("Kim@Example.kr"),
                    QStringLiteral("MiXed-Case9"), QStringLiteral("kim@example.kr")},
                   true);
  const MailAccount kept = readMailAccount();
  EXPECT_EQ(kept.Site, QStringLiteral("smtp.example.kr"));
  EXPECT_EQ(kept.Port, QStringLiteral("587"));
  EXPECT_EQ(kept.User, QStringLiteral("Kim@Example.kr"));
  EXPECT_EQ(kept.Pass, QStringLiteral("MiXed-Case9"));
  // Asks the store itself, in the folder where the program keeps it, so the value cannot have come
  // from some other place.
  EXPECT_EQ(SecretStore(home() + QStringLiteral("LOG")).value(kMailPasswordKey, {}), QStringLiteral("MiXed-Case9"));
  const QByteArray ini = bytesOf(userIni());
  EXPECT_TRUE(ini.contains("smtp.example.kr"));
  EXPECT_FALSE(ini.contains("MiXed-Case9"));
  // Not even an empty password entry may remain, in upper or lower case.
  EXPECT_FALSE(ini.toUpper().contains("PASS"));

  // Written without the password: the kept one stays.
  writeMailAccount({QStringLiteral("smtp.example.kr"), QStringLiteral("587"), QString(), QStringLiteral("typed"),
                    QString()},
                   false);
  // Without the flag the password "typed" is ignored, although it is in the account that was
  // passed. Other fields can thus be written without knowing the password.
  EXPECT_EQ(readMailAccount().Pass, QStringLiteral("MiXed-Case9"));

  // Turns the typed fields into what the SMTP client takes. Blanks around host, user and password
  // are removed, and a port of blanks becomes 0 rather than an error.
  const net::SmtpAccount smtp = smtpAccountOf({QStringLiteral(" smtp.example.kr "), QStringLiteral(" "),
                                               QStringLiteral(" kim "), QStringLiteral(" pw "), QString()});
  EXPECT_EQ(smtp.host, QStringLiteral("smtp.example.kr"));
  EXPECT_EQ(smtp.port, 0);
  EXPECT_EQ(smtp.user, QStringLiteral("kim"));
  EXPECT_EQ(smtp.password, QStringLiteral("pw"));
}

TEST_F(MailAccountTest, APasswordLeftInTheIniFileMovesToTheStore) {
  writeFile(userIni(), QStringLiteral("[SERVER]\r\nServerName=\r\n[Mail]\r\nSite=smtp.example.kr\r\nPass=Old7\r\nAddr=a@b.kr\r\n"));
  // This read does two things: it returns the password from the file and moves it to the store.
  // The next line depends on it having run.
  EXPECT_EQ(readMailAccount().Pass, QStringLiteral("Old7"));
  EXPECT_FALSE(bytesOf(userIni()).contains("Old7"));
  // Taking the password out must leave the other sections of the shared settings file in place.
  EXPECT_TRUE(bytesOf(userIni()).contains("ServerName="));
  // The file no longer holds the password, so the second read can only find it in the store.
  EXPECT_EQ(readMailAccount().Pass, QStringLiteral("Old7"));
}

class MailTemplateTest : public MailTest {};

TEST_F(MailTemplateTest, AnotherReaderSeesTheTemplatesWithTheSubjectCutAt50) {
  createTemplates();
  // 30 letters of one byte and 12 syllables of two make 54 bytes, four more than the field holds.
  const QString longSubject = QStringLiteral("A").repeated(30) + QStringLiteral("가나다라마바사아자차카타");  // 54 bytes
  const QString body = QStringLiteral("<pre>\r\n안녕하세요 & 감사합니다\r\n</pre>");
  keepMailTemplate(openerDataFolder(), longSubject, body);

  // python3-dbf reads memos only from .dbt files: the character fields it
  // reads, the memo our engine.
  const QString script = QStringLiteral(
      "import dbf, json, sys\n"
      "t = dbf.Table(sys.argv[1], codepage='cp949', ignore_memos=True)\n"
      "t.open(dbf.READ_ONLY)\n"
      "print(json.dumps([[t.field_info('mailmsg')[1]]] + [[r['mailgrp'], r['mailmsg']] for r in t]))\n");
  // The script prints one JSON array: first the width of the subject field, then the group and
  // subject of every record.
  const QJsonArray read = QJsonDocument::fromJson(
                              programOutput(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, templatesPath()}).toUtf8())
                              .array();
  // One entry for the width and one for the only template.
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[0].toArray()[0].toInt(), 50);
  // No group was given. Character fields of a DBF are padded with blanks, so the value is trimmed
  // before the comparison.
  EXPECT_EQ(read[1].toArray()[0].toString().trimmed(), QString());
  // The cut falls between characters: 30 bytes and ten syllables fill the 50 exactly, and the last
  // two syllables are gone. The text fills its field, so there is no padding to trim.
  EXPECT_EQ(read[1].toArray()[1].toString(), QStringLiteral("A").repeated(30) + QStringLiteral("가나다라마바사아자차"));

  dbf::Table table;
  xOpenSLMAIL(openerDataFolder(), table, false, false);
  table.goTop();
  // Only the subject has a limit of 50. The body is a memo and comes back whole, with its CR LF
  // line ends.
  EXPECT_EQ(table.text(u"MAILMEM"), body);
}

}  // namespace
