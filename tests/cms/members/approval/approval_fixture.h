#pragma once

#include "cms/members/approval/approval_hooks.h"
#include "foundation/tables/period_tables.h"
#include "platform/secret/secret_store.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The CMS dialogue for bank_link_peer.py, and a data folder with the
// office's login (UserID "OFFICE7", password "pw123") and the request date
// 2024.03.05. Widths are CP949 bytes, as on the wire.
namespace cms_service {

// The script primitives are the virtual-account service's: one peer plays
// both.
using virtual_service::empty;
using virtual_service::recv;
using virtual_service::script;
using virtual_service::send;

// A reply: its type, blanks up to position 128, the flag at 129 and the
// text from 130.
inline QString reply(char type, char flag = ' ', const QString& text = {}) {
  return xPadRight(QString(QChar::fromLatin1(type)), 128) + QChar::fromLatin1(flag) + xPadRight(text, 54);
}
// A D reply: kind at 10, payer at 11, flag at 129, a code at 130-133 and
// the text from 134.
inline QString dataReply(const QString& kind, const QString& payer, char flag, const QString& text) {
  return xPadRight(u'D' + xPadRight(QStringLiteral("OFFICE7"), 8) + kind + payer, 128) + QChar::fromLatin1(flag) +
         QStringLiteral("E001") + xPadRight(text, 50);
}

// The service takes the start record and the count of records given, then
// answers with replies and one last frame.
inline QJsonArray dialogue(int records, const QStringList& replies) {
  QJsonArray steps{recv(), send(reply('S', 'Y')), recv(records)};
  for (const QString& text : replies) steps.append(send(text));
  steps.append(send(reply('E')));
  return steps;
}

// The results of a date: the service sends its lines, refusals only, and
// one last frame.
inline QJsonArray resultsDialogue(const QStringList& refusals = {}) {
  QJsonArray steps{recv(), send(reply('S', 'Y')), send(reply('H', 'Y'))};
  for (const QString& text : refusals) steps.append(send(text));
  steps.append(send(reply('T', 'Y')));
  steps.append(send(reply('E')));
  return steps;
}

}  // namespace cms_service

// The payer numbers the cases give their members.
inline const QString kPayer1 = QStringLiteral("20240305001");
inline const QString kPayer2 = QStringLiteral("20240305002");
inline const QString kPayer3 = QStringLiteral("20240305003");

inline void PrintTo(const QStringList& list, std::ostream* out) { *out << list.join(u'\n').toStdString(); }

class ApprovalTest : public BankLinkTest {
 protected:
  static inline const QString kDate = QStringLiteral("2024.03.05");

  void SetUp() override {
    BankLinkTest::SetUp();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");  // the store's own file, not a keyring
    setNh({{"UserID", QStringLiteral("OFFICE7")}});
    SecretStore(home() + QStringLiteral("LOG")).setValue(QStringLiteral("CmsPassword"), QStringLiteral("pw123"));
  }

  void startService(const QList<QJsonArray>& dialogues) { startPeer(cms_service::script(dialogues)); }

  ApprovalHooks hooks() {
    ApprovalHooks given;
    given.message = notifier();
    given.progress = [this](int maximum, int position) { progress.append({maximum, position}); };
    given.status = [this](const QString& text) { statuses.append(text); };
    given.reloadRegister = [this] { ++reloads; };
    given.reloadHistory = [this] { ++reloads; };
    return given;
  }

  // An auto-transfer member in state, with payer number payer, name,
  // amount and account; more fields as given.
  static void addPlanned(const QString& customer, const QString& payer, const QString& state,
                         const QList<std::pair<const char*, QString>>& more = {}) {
    QList<std::pair<const char*, QString>> values{{"SLCMS02", payer},
                                                  {"SLCMS03", QStringLiteral("회원") + customer},
                                                  {"SLCMS07", QStringLiteral("30000")},
                                                  {"SLCMS21", state},
                                                  {"SLCMS42", QStringLiteral("03 기업은행")},
                                                  {"SLCMS43", QStringLiteral("123-45 678")},
                                                  {"SLCMS44", QStringLiteral("예금주") + customer},
                                                  {"SLCMS45", QStringLiteral("800101-1")},
                                                  {"SLCMS51", QStringLiteral("1")}};
    values.append(more);
    addMember(customer, values);
  }

  // A row of the day's table 2024.03.05 (created when missing).
  static void addDayRow(const QList<std::pair<const char*, QString>>& values) {
    dbf::Table day;
    xOpenDocMem(dataFolder(), day, false, false, QStringLiteral("20240305"));
    day.append();
    for (const auto& [field, value] : values) day.setText(QString::fromLatin1(field), value);
    day.commit();
  }

  static QStringList dayAsPeerReads(const QStringList& fields) { return rowsRead("DOCMEM/m20240305.DBF", fields); }

  // The journal rows not closed, "<document>|<state code>".
  static QStringList openRequests() {
    QStringList open;
    for (const QString& row : rowsAsPeerReads("SLREQ.DBF", {"RQ02", "RQ06"}))
      if (!row.endsWith(u"|C")) open.append(row);
    return open;
  }

  // rowsAsPeerReads with numbers as python3-dbf gives them ("3", "30000").
  static QStringList rowsRead(const char* file, const QStringList& fields) {
    const QJsonDocument dump = peerDump(file);
    QList<qsizetype> columns;
    for (const QString& field : fields) {
      qsizetype column = 0;
      while (column < dump["fields"].toArray().size() && dump["fields"][column][0] != field) ++column;
      columns.append(column);
    }
    QStringList rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      QStringList values;
      for (const qsizetype column : columns) values.append(row[u"values"][column].toVariant().toString().trimmed());
      rows.append((row[u"deleted"].toBool() ? u'-' : u'+') + values.join(u'|'));
    }
    return rows;
  }

  // Empties the member tables, the day and the request journal, for the
  // next case of a table.
  static void resetTables() {
    QDir(dataFolder() + QStringLiteral("/DOCMEM")).removeRecursively();
    for (const QString& name :
         QDir(dataFolder()).entryList({QStringLiteral("SLCMS*"), QStringLiteral("SLREQ.*")}, QDir::Files))
      QFile::remove(dataFolder() + u'/' + name);
    for (const char* file : {"SLCMS.DBF", "SLCMSP.DBF", "SLCMSH.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
  }
  static QString fileText(const char* name) {
    return cp949::decode(bytesOf(dataFolder() + QStringLiteral("/DOCMEM/20240305") + QString::fromLatin1(name)));
  }

  QList<std::pair<int, int>> progress;
  QStringList statuses;
  int reloads = 0;
};
