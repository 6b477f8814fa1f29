#pragma once

#include "placement/placements/placement_services.h"

#include <QString>

class QWidget;

namespace dbf {
class Table;
}

// Opening and deleting placements from a host window (the placement lists
// of an offer or a seeker, the placement register) on a data set of ILS.DBF
// the host passes: its own, or the placement grid's of a record screen. The
// editors belong to host; an existing placement has one editor in the whole
// program, found again by its name, and a host has one new-placement
// editor at a time. Every routine tells its outcome in the program's
// message boxes; engine failures end it with their message. User-interface
// thread only.

inline const QString kNewPlacementEditor = QStringLiteral("SerDataNew");
inline const QString kNothingToEditMessage = QStringLiteral("수정 할 자료가 없습니다");
inline const QString kNothingToDeleteMessage = QStringLiteral("삭제 할 자료가 없습니다");

// The editor of a new placement for the offer of offerCode: host's open
// "SerDataNew" brought to the front, or a new one shown.
void openNewPlacement(QWidget* host, const QString& offerCode, const QString& offerName,
                      const PlacementEditorServices& services);

// The editor of placement number (as stored) of table: the open editor
// "SerData" + trimmed number brought to the front, or a new one of host
// shown in mode "R". An empty table, or a number no live row of table holds
// (another user deleted it), is told in a message and nothing opens.
// ownerCode and ownerName are handed to the editor, which does not use
// them.
void openPlacement(QWidget* host, dbf::Table& table, const QString& ownerCode, const QString& ownerName,
                   const QString& number, const PlacementEditorServices& services);

// The question asked before a delete: the register's names the number, the
// lists' the number and the offer's name (ILS12).
enum class DeleteQuestion { Number, NumberAndOffer };

// Asks, and on Yes deletes the placement number (as stored) of table; the
// open placement grids are then refreshed. Messages as openPlacement; a
// placement another user deleted meanwhile is told too. The placement's
// candidates, offer and history stay. True when it was deleted.
bool deletePlacement(dbf::Table& table, const QString& number, DeleteQuestion question);
