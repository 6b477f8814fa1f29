#pragma once

#include "platform/dbf/table.h"

#include <QList>
#include <QString>

// One opener per shared table of the data folder, named xOpen plus the
// table's name. A screen places or creates a dbf::Table (the dataset; it
// stays the caller's, and the caller closes it), calls the opener with the
// data folder (openerDataFolder(): xDataPath() without a trailing '/') and
// gets the dataset back open shared, with every index tag of the table and
// its default order selected.
//
// Every opener takes (dataFolder, dataset, commitFlag, rebuild):
//  - commitFlag: the caller asks for real-time saving; the commit level is
//    Full only when it is set and xAutoSaveMode() is on, else Normal;
//  - rebuild: delete the table's index first so every tag is built anew
//    (only the openers marked below honour it; the others ignore it). The
//    index is deleted only while this process holds the table alone: when
//    another process has it open, the existing index is kept silently.
// When the index file (.NSX) is missing, the opener builds every tag, in
// order, with the table held exclusively. Failures of the engine throw
// Failure and end the caller's command: NotFound for a missing table file
// (a table is never created here), Busy when the index must be built while
// another process has the table open, or when another process holds it
// alone, each for longer than the few seconds an opener waits for another
// PC's start-up to build the index. See catalogue_open.h.
//
// Default order 1 (the first tag) except xOpenSLC, which selects order 3
// (SLM05). User-interface thread only.

using TableOpener = void (*)(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);

// Standard openers; "rebuild" marks those that honour the rebuild argument.
void xOpenSLC(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);      // rebuild
void xOpenSLBANK(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);   // rebuild
void xOpenSLG(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);      // rebuild
void xOpenSLLENT(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);   // rebuild
void xOpenSLL(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);      // rebuild
void xOpenSLCARD(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);   // rebuild
void xOpenSLD(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);      // rebuild
void xOpenSLMS(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLLST(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);    // rebuild
void xOpenSLFAM(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);    // rebuild
void xOpenSLM(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);      // rebuild
void xOpenSLCOM(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);    // rebuild
void xOpenASDOC(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);    // rebuild
void xOpenASDOCLST(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLCMEM(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLRASA(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLFRONT(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLSMS(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLCIDT(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLCID(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLMODEL(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLREL(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLTAX(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLTAXB(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLDOC(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLCCM(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLSONG(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLCMS(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);    // rebuild
void xOpenSLCMSH(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);   // rebuild
void xOpenSLCMSB(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);   // rebuild
void xOpenSLCMSP(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);   // rebuild
void xOpenSLCMSD(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);   // rebuild
void xOpenSLCMSBK(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);  // rebuild
void xOpenSLTRANS(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);  // rebuild
void xOpenSLMAIL(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLGJ(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLGJS(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLBACK(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLECASH(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenSLSYNC(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);

// A standard opener with the table file it opens.
struct NamedOpener {
  QString fileName;  // "SLC.DBF"
  TableOpener open;
};

// The NamedOpener of the opener xOpenT of table T (a bare name: SLC),
// followed by a comma: for lists of tables written as X-macros.
#define PLACEON_NAMED_OPENER(T) NamedOpener{QStringLiteral(#T ".DBF"), xOpen##T},

// The standard openers above, in catalogue order.
const QList<NamedOpener>& sharedTableOpeners();

// Postcode openers; none honours rebuild.
// POSTCODE.DBF from the ZIPCODE folder of the program folder when that
// folder holds ZIPCODE.DBF, else from dataFolder. Tags ZIPCODE, ETC.
void xOpenPOSTCODE(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
// ZIPCODE.DBF in the ZIPCODE folder of the program folder; dataFolder is
// not used. Tags ZIPCODE, ETC.
void xOpenZIPCODE(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
// A province's address table in dataFolder/ZIPCODE; the caller sets the
// dataset's table name first. Tag ETC.
void xOpenZipProvince(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);

// Attach routines, for a dataset whose table name (and exclusive flag) the
// caller has set: they set the commit level and the folder and open it,
// creating no tag and selecting no order. rebuild is ignored.
// The commit level by the openers' rule.
void xAttachTable(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
// As xAttachTable, but always shared: closes the dataset and clears its
// exclusive flag before opening.
void xAttachTableShared(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
// Full exactly when xAutoSaveMode() is on; commitFlag is ignored.
void xAttachTableAuto(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
