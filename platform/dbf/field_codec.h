#pragma once

#include "platform/dbf/field.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// Field values to and from the bytes of a row, as standard dBASE writes
// them. Readers take the field's raw bytes and never fail; writers return
// exactly field.width bytes or throw Failure(InvalidArgument) with the
// reason (the caller adds which table and field).
namespace dbf::codec {

// C and unknown types: the CP949 text, NUL padding read as blanks. N: the
// stored text. D: "YYYYMMDD" or blanks. L: "T", "F" or "?".
QString readText(const FieldDef& field, QByteArrayView raw);
// The number the text holds, ignoring surrounding blanks; 0 when it is
// blank or not a number.
double readNumber(QByteArrayView raw);
// The date of "YYYYMMDD"; a null date for blanks or anything else.
QDate readDate(QByteArrayView raw);
// True for T, t, Y and y.
bool readLogical(QByteArrayView raw);
// The block a memo pointer names: 0 for blanks (no memo); nothing when the
// pointer is not a number.
std::optional<quint32> readMemoBlock(QByteArrayView raw);

// C and unknown types: blank-padded, or cut without splitting a two-byte
// character. N: a number or blanks; D: "YYYYMMDD" or blanks; L: T/F/Y/N/?.
QByteArray encodeText(const FieldDef& field, QStringView text);
// N: right-aligned with the field's decimals; a number that needs more
// room than the field has is refused.
QByteArray encodeNumber(const FieldDef& field, double value);
// D: a null or invalid date is stored as blanks.
QByteArray encodeDate(QDate date);
QByteArray encodeLogical(bool value);
// M: the pointer to block (blanks for 0).
QByteArray encodeMemoBlock(quint32 block);

bool isNumeric(char type);  // N and the F of dBASE IV

}  // namespace dbf::codec
