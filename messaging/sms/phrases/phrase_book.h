#pragma once

#include "foundation/tables/table_layouts.h"

#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// The phrase book: ready-made SMS texts under a group name, in the shared
// table SLSMS.DBF of the data folder (opener xOpenSLSMS, tag SMSGRP on
// SMSGRP+SMSMSG, so phrases list by group and then by text):
//   SMSGRP C20  the group name
//   SMSMSG C84  the phrase as one line (cut to the field by the table)
//   SMSMEM M    the phrase with its line breaks, as it is sent
// Writes lock their row and commit; engine failures throw Failure and end
// the command.

TableLayout smsPhraseLayout();

// The lines of a text, broken at CR LF, LF or CR.
QStringList textLines(const QString& text);

// The one-line form of a phrase: its trimmed non-empty lines joined with ","
// (xMemoToText with width 0).
QString phraseLine(const QString& phrase);

// Writes group, line (SMSMSG) and phrase (SMSMEM) into the current row of
// table, or into a new row appended first. A failure leaves the row as it
// was, and no appended row behind.
void writePhrase(dbf::Table& table, bool append, const QString& group, const QString& line, const QString& phrase);

// Appends a phrase without a group to SLSMS.DBF of dataFolder, with line
// as its one-line form, opening and closing the table around it.
void keepPhrase(const QString& dataFolder, const QString& line, const QString& phrase);

// The question asked before the current row is deleted (deleteBookMessage of
// message_book.h deletes it).
QString phraseDeleteQuestion(const dbf::Table& table);
