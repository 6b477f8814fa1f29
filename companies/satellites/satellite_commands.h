#pragma once

#include "foundation/screens/screen_command.h"

#include <QColor>
#include <QList>
#include <QString>

// What the data screens of a company's satellite records share (the staff,
// the related persons, the pick-list editor; the transactions take the
// delete message): their commands, their answer to a delete with nothing
// to delete, and the look of their edits while the record is only shown.
// User-interface thread only.

// "신규입력[F2]", "자료수정[F3]" and "자료삭제[F4]" under the session's add,
// change and delete rights, then save, cancel and close with the captions
// given.
QList<CommandBinding> satelliteCommands(const QString& save = QStringLiteral("자료저장[F12]"),
                                        const QString& cancel = QStringLiteral("저장취소[Esc]"));

// Shown when delete finds no record.
inline const QString kSatelliteNothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");

// The ground of an edit while browsing (white while editing); the company,
// release and postcode screens give their edits the same look.
QColor satelliteEditColour(bool browsing);
