#pragma once

#include "platform/dbf/table.h"

#include <QList>
#include <QMap>
#include <QString>

// The related persons of a customer company (SLREL.DBF): one row per
// person, owned by the company through SLREL01 (the company number and
// "C"), with personal data, the workplace and the home, each with an
// address and two telephones.
//
// Failures of the engine throw Failure and end the caller's command.
// User-interface thread only.

// A field the record panel edits.
struct RelatedPersonField {
  QString name;       // "SLREL03"
  bool shownTrimmed;  // the panel shows it trimmed (all but the date, the
                      // resident number and the telephones)
};

// The eighteen fields the panel edits, SLREL02 to SLREL36.
const QList<RelatedPersonField>& relatedPersonFields();

// Field name -> text as the panel holds it.
using RelatedPerson = QMap<QString, QString>;

// The filter of one company's persons.
QString relatedPersonsFilter(const QString& ownerKey);

// The person the cursor stands on, as the panel shows it.
RelatedPerson readRelatedPerson(const dbf::Table& persons);

// Writes person, as typed, and ownerKey into a new row (append) or the row
// the cursor stands on, under its lock; commits.
void writeRelatedPerson(dbf::Table& persons, const QString& ownerKey, const RelatedPerson& person, bool append);

// The question asked before the cursor's person is deleted.
QString relatedPersonDeleteQuestion(const dbf::Table& persons);
