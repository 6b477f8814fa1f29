#pragma once

#include "platform/ini/ini_file.h"
#include "tax/identity/office_identity.h"

#include <QList>
#include <QString>

#include <functional>

// The one way the office's identity is saved, by every screen that saves
// it (the tax book's supplier page, the e-tax member page's sign-up and
// member update and its option boxes, the cash-receipt merchant number):
// field by field, under the settings file's lock that every PC on the
// share takes (ini::updateValues), so that a save never writes over a field
// another PC saved since the screen showed it, however slow the share. A
// screen whose values go to a service first (the member page) holds the
// lock from before the send to after the write (sendAndKeepIdentity): what
// the service took is what the file keeps, whole, and what it refused is
// never kept.

// One field as a screen showed it when it was filled and as the person
// left it.
struct FieldEdit {
  QString key;     // its key in the file's section
  QString opened;  // as the screen read it (a missing key: the default the screen showed)
  QString typed;   // as the person left it
};

// Whom a clash is put to: true writes the person's values over the other
// PC's. Called with no lock held.
using ClashQuestion = std::function<bool(const QList<IdentityChange>& clashes)>;

enum class IdentitySave {
  Saved,     // every field the person changed is written
  Declined,  // another PC changed one of them too and ask said no: nothing is written
};

// Saves into section of file the fields of edits the person changed (typed
// differing from opened, blanks around a value aside), in one write under
// the file's lock, reading each field again under it: a field the person
// left keeps whatever another PC saved. A changed field that the file now
// holds otherwise than opened (another PC saved it meanwhile, to anything
// but typed) is a clash: nothing is written, ask is asked (no ask: no), and
// on yes the save starts again, a clash come meanwhile asked about again.
// With nothing changed, nothing is read under the lock nor waited for.
// Throws as ini::updateValues does, nothing written.
IdentitySave saveIdentityFields(const QString& file, const QString& section, const QList<FieldEdit>& edits,
                                const ClashQuestion& ask);

// An ask that always says yes: the person's own change wins (the e-tax
// screen's option boxes, written as it closes).
bool personsChangeWins(const QList<IdentityChange>&);

enum class IdentitySend {
  Kept,      // the service took the page, and the file holds every field as sent
  NotTaken,  // send said the service did not take it: nothing is written
  Declined,  // another PC had changed the file since the page was filled and ask said no: nothing was sent
};

// Sends a page of the identity to a service (send: true when the service
// took it) and keeps what it took, holding the lock of file
// (ini::HeldSettingsFile) from before the send to after the write, so that
// no other PC saves a field between the two. page: every field the page
// sends, as filled (opened) and as sent (typed). First, under the lock, a
// field the file holds otherwise than opened (another PC saved it since
// the page was filled) is put to ask with the lock let go (no ask: no); on
// yes the page's values go over them and the look starts again. Then the
// page is sent and, taken, every field of it that the file holds otherwise
// is written as sent, with always, in one write: the file keeps what the
// service took, whole. Throws Failure(IoError) naming the file when its
// lock is not had within ten seconds (nothing is sent then) or it cannot
// be written, as ini::updateValues does; what send throws goes through,
// nothing written.
IdentitySend sendAndKeepIdentity(const QString& file, const QString& section, QList<FieldEdit> page,
                                 const QList<ini::Assignment>& always, const ClashQuestion& ask,
                                 const std::function<bool()>& send);
