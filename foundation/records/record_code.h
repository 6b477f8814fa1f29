#pragma once

#include <QString>
#include <QStringView>

// What a record code (management, customer and receipt numbers) may hold,
// wherever one comes in: typed in a renumbering, read from a sheet or
// another program. A code names the record's files ("MEMO/ILM-{code}.TXT",
// "IMAGE/M{code}.OLE"), so it holds letters and digits only, with '-' and
// '_' (digit-tailed texts as xNextCode counts them on); at most 10 bytes
// once trimmed. A code with a blank, a dot, a separator or a control
// character inside is refused before any row or file is touched.

inline constexpr int kRecordCodeBytes = 10;

// True when code, trimmed, is not blank and holds only what a code may.
bool isRecordCode(QStringView code);

// The message that refuses code.
QString recordCodeRefusal(const QString& code);
