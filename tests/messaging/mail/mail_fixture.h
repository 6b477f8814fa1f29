#pragma once

#include "messaging/mail/mail_account.h"
#include "messaging/mail/mail_templates.h"

#include "tests/support/program_folder_fixture.h"

#include "platform/dbf/table.h"

// A program folder that is also the data folder, with a secret store that
// never reaches a real keyring (its file lives in LOG).
class MailTest : public ProgramFolderTest {
 protected:
  static void SetUpTestSuite() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); }

  QString userIni() const { return home() + QStringLiteral("LOG/SLUSER.INI"); }
  QString templatesPath() const { return home() + QStringLiteral("SLMAIL.DBF"); }

  void createTemplates() const { dbf::Table::create(templatesPath(), mailTemplateLayout().fields); }

  // The account of a loopback server on port, with a login.
  static void keepAccount(int port, const QString& user = QStringLiteral("kim"),
                          const QString& password = QStringLiteral("Pw5803x")) {
    writeMailAccount({QStringLiteral("localhost"), QString::number(port), user, password,
                      QStringLiteral("office@example.kr")},
                     true);
  }
};
