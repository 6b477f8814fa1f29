#pragma once

#include "foundation/tables/table_layouts.h"

#include <QString>

namespace dbf {
class Table;
}

// The mail templates: subjects and HTML bodies kept under a group name in
// the shared table SLMAIL.DBF of the data folder (opener xOpenSLMAIL, tag
// MAILGRP on MAILGRP+MAILMSG, so templates list by group, then subject):
//   MAILGRP C20  the group name; empty for templates kept from the sender
//   MAILMSG C50  the subject (cut to the field by the table)
//   MAILMEM M    the HTML body
// Writes lock their row and commit; engine failures throw Failure and end
// the command.

TableLayout mailTemplateLayout();

// Writes group, subject and body into the current row of table, or into a
// new row appended first. A failure leaves the row as it was, and no
// appended row behind.
void writeMailTemplate(dbf::Table& table, bool append, const QString& group, const QString& subject,
                       const QString& body);

// Appends a template without a group to SLMAIL.DBF of dataFolder, opening
// and closing the table around it.
void keepMailTemplate(const QString& dataFolder, const QString& subject, const QString& body);

// The question asked before the current row is deleted (deleteBookMessage of
// message_book.h deletes it).
QString mailTemplateDeleteQuestion(const dbf::Table& table);
