#pragma once

#include <QString>

#include "platform/dbf/table.h"

// The label record of a job seeker or a job offer: what the anniversary
// list and the anniversary dialog copy into the label columns of their rows.
// Every value is the field's stored text, not trimmed (character fields come
// back padded to their width).
struct aDMRecord {
  QString Name;                                                    // ILM03 / ILY03
  QString Sex;                                                     // ILM05 / ILY04
  QString Phone;                                                   // ILM12 / ILY13
  QString EmergencyPhone;                                          // ILM13 / ILY10
  QString Mobile;                                                  // ILM14 / ILY15
  QString Spare1, Spare2, Spare3, Spare4, Spare5, Spare6, Spare7;  // always empty
  QString ZipCode;                                                 // ILM09 / ILY31
  QString Address1;                                                // ILM10 / ILY32
  QString Address2;                                                // ILM11 / ILY33
  QString DMFlag;                                                  // SLM39
  QString SMSFlag;                                                 // SLM49

  bool operator==(const aDMRecord&) const = default;
};

// The record of a code that has no live row: every field empty but the two
// flags, which are "0".
aDMRecord blankLabel();

// The routine type of a label reader, as the anniversary dialog and the
// anniversary list store it: (table, code, record out).
using LabelReader = void (*)(dbf::Table& table, const QString& code, aDMRecord& record);

// Seeks code in table's current order (the host opens the job-seeker table
// with xOpenILM and selects the tag ILM01 first; in another order the seek
// looks in that order). When the seek finds a row that is not deleted,
// record takes the row's values; otherwise record becomes blankLabel(). The
// seek moves table's cursor; nothing else changes. Failures of the engine
// (a table without the fields, a closed table, natural order) throw Failure.
void ReadSeekerLabel(dbf::Table& table, const QString& code, aDMRecord& record);

// The same over a job-offer table ordered by ILY01.
void ReadOfferLabel(dbf::Table& table, const QString& code, aDMRecord& record);
