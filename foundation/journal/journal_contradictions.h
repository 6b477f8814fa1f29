#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class RequestJournal;

// What a service's documents say against the journal's closed rows: a row
// that says a request went one way while the document shows it went the
// other, under the same key. This folder's journal never says so (a row
// is closed after its booking, so a booking cut short leaves the document
// behind its row, never against it); a journal copied in from a live copy
// of the folder, which sent the same documents under the same keys, does.
// Each service that can tell registers its check; the seal cannot vouch
// for a journal one of them finds fault with (journal_seal.h).
//
// A check gives one line per document, "<document label>: <what is
// wrong>", holding only rows after row after (a person vouched for the
// journal up to it, journal_vouch.h). Engine failures throw Failure.
using DocumentContradictions =
    std::function<QStringList(const QString& dataFolder, RequestJournal& journal, qint64 after)>;

// Registers service's check, in place of one it had.
void registerDocumentContradictions(const QString& service, DocumentContradictions check);

// What every registered check finds of journal's rows after row after.
QStringList documentContradictions(const QString& dataFolder, RequestJournal& journal, qint64 after);
