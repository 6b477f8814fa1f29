#pragma once

#include "platform/dbf/field.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The on-disk layout of a dBASE III+ table: a 32-byte header, one 32-byte
// descriptor per field, the 0x0D terminator, then the rows (a deleted flag
// byte and the fields at their offsets), then the 0x1A end marker.
namespace dbf::header {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr qint64 kCountOffset = 4;  // uint32 LE: rows in the table
constexpr qint64 kDateOffset = 1;   // YY MM DD of the last update, YY = year - 1900
// The language driver byte: which code page the text of the table is in.
constexpr int kCodePageOffset = 29;
// Korean Windows (CP949), the mark other readers take the code page from.
constexpr quint8 kKoreanWindowsCodePage = 0x79;
constexpr char kTerminator = 0x0D;
constexpr char kEndMarker = 0x1A;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';
constexpr int kMaxNameLength = 10;
constexpr int kMaxFields = 255;

// What a table's header says about its rows and fields.
struct Layout {
  quint8 version = 0;
  qint64 recordCount = 0;  // as the header counts them
  int headerLength = 0;    // where the first row starts
  int recordLength = 0;    // deleted flag + fields
  QList<FieldDef> fields;
  QList<int> offsets;      // of each field within a row (the flag is at 0)
};

// The header length announced by the leading kHeaderSize bytes of a file.
// Throws Failure(Corruption) naming tableName when they are not those of a
// table (a version byte no dBASE writer uses, lengths too small).
int announcedHeaderLength(QByteArrayView first, const QString& tableName);

// Reads and checks the whole header (announcedHeaderLength() bytes).
// Accepts the version bytes of the common dBASE writers, descriptors
// without the terminator and field types it does not know. Throws
// Failure(Corruption) naming tableName when a descriptor is damaged or the
// record length does not match the fields.
Layout parse(QByteArrayView bytes, const QString& tableName);

// Checks a field list for a new table and returns it with the fixed widths
// of D, L and M filled in where the caller gave 0. Throws
// Failure(InvalidArgument) naming the field: no fields, a name that is not
// 1 to 10 ASCII letters, digits or '_' starting with a letter, a name used
// twice (without regard to case), an unknown type, a bad width or decimals.
QList<FieldDef> checkedFieldList(const QList<FieldDef>& fields);

// The header of an empty table of fields (from checkedFieldList), dated
// today, marked as Korean Windows text; version 0x83 when a field is a
// memo, else 0x03. Tables of other writers keep the mark they have: the
// engine writes only the date and the count of an existing header.
QByteArray build(const QList<FieldDef>& fields, QDate today);

// The header bytes head (whose layout is layout) with the field at index
// widened to width places and the record length grown by as much; the
// other bytes as they were. Throws Failure(InvalidArgument) naming the
// field when it is not C or N, is not narrower than width, or width is
// beyond its type (checkedFieldList's rules).
QByteArray widenedHeader(QByteArrayView head, const Layout& layout, int index, int width);

// The three date bytes of a header.
QByteArray dateBytes(QDate day);

// The record count as stored at kCountOffset.
QByteArray countBytes(qint64 count);
qint64 readCount(const char* fourBytes);

}  // namespace dbf::header
