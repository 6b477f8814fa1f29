#pragma once

#include "platform/dbf/table.h"

#include <QString>
#include <QStringList>

// A customer company's twenty other details (SLCOM.DBF): free texts of up
// to 20 bytes under items 2 to 21, whose names are set per installation in
// the shared SLCOM.INI (the data folder's LOG folder, section FORM, keys
// FLD02 to FLD21). Items 2 to 13 offer a pick list: column SLCOMT02 to
// SLCOMT13 of SLCOMT.DBF (list_columns.h).
//
// Failures of the engine and of the settings file throw Failure and end
// the caller's command. User-interface thread only.

constexpr int kFirstDetailItem = 2;
constexpr int kLastDetailItem = 21;
constexpr int kLastPickListItem = 13;
constexpr int kDetailItemCount = kLastDetailItem - kFirstDetailItem + 1;
// The width of a value, in CP949 bytes.
constexpr int kDetailWidth = 20;

// The value field of item ("SLCOM02").
QString detailField(int item);
// The pick-list column of item ("SLCOMT02"); empty for items past 13.
QString pickListField(int item);
// The item's name before an installation renames it ("Computer" for 2,
// "ETC(10)" for 21).
QString defaultDetailName(int item);
// The item's label on the details screen: "*" before the name of an item
// with a pick list, " " before the others.
QString detailLabel(int item, const QString& name);

// The names of items 2 to 21, in order, from SLCOM.INI (defaults where
// the file or a key is missing).
QStringList readDetailNames();
// Writes the twenty names to SLCOM.INI, creating the shared settings
// folder when missing.
void writeDetailNames(const QStringList& names);

// A value as an item holds it: trimmed, cut to kDetailWidth bytes.
QString detailValue(const QString& text);

// The twenty values of ownerKey's row (details: SLCOM.DBF in the order of
// its tag SLCOM01), each a detailValue; all empty when no live row has
// the key.
QStringList readOtherDetails(dbf::Table& details, const QString& ownerKey);
// Stores the twenty values (texts as typed) in ownerKey's row, appending
// the row when no live row has the key.
void writeOtherDetails(dbf::Table& details, const QString& ownerKey, const QStringList& values);
