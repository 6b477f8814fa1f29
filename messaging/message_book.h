#pragma once

#include <QString>
#include <QStringView>

namespace dbf {
class Table;
}

// The two message books, the SMS phrase book (SLSMS.DBF) and the mail
// templates (SLMAIL.DBF), keep one message a row: a group name, the message
// as one line (a phrase's joined lines, a mail's subject) and the whole
// message in a memo. Each book names its three fields. Writes lock their row
// and commit; engine failures throw Failure and end the command.
struct MessageBookFields {
  QStringView group;
  QStringView line;
  QStringView memo;
};

// Writes group, line and memo into the current row of table, or into a new
// row appended first. A failure leaves the row as it was, and no appended
// row behind.
void writeBookMessage(dbf::Table& table, const MessageBookFields& fields, bool append, const QString& group,
                      const QString& line, const QString& memo);

// The question asked before the current row is deleted.
QString bookMessageDeleteQuestion(const dbf::Table& table, const MessageBookFields& fields);

// Sets the deleted flag of the current row under its lock.
void deleteBookMessage(dbf::Table& table);
