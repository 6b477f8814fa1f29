#pragma once

#include "office/backup/restored_documents.h"

#include <QList>

// The documents a restore's box cannot name: the box names the first
// kRestoredNamesShown of a finding and counts the rest, so that it fits the
// screen; the office re-enters them by their numbers, so each finding with
// more gets every one of its names in one sheet beside the program
// (DOC/PELNOR-복구확인-YY-MM-DD-HHMMSS.xlsx): the service, the finding's
// heading and the document, a row each, under a caption row. The sheet's
// path goes into those findings (RestoredFinding::sheet). A sheet that
// cannot be written is left out, the findings keep no path: the restore is
// done by then, and its box still names and counts them.
void offerNamesAsASheet(QList<RestoredDocuments>& documents);
