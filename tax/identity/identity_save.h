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
// another PC saved since the screen showed it, however slow the share or
// the service the screen waited for. A screen saves only after what it
// sends was taken: what a service refused is never kept.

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
  Saved,     // every field the person changed is written (and always)
  Declined,  // another PC changed one of them too and ask said no
};

// What a no to the clash question does: nothing is written (a screen whose
// values have gone nowhere yet), or the other PC's values stand for the
// fields both changed and the rest is written (a screen whose values a
// service has taken already).
enum class OnNo { WriteNothing, KeepTheirs };

// Saves into section of file the fields of edits the person changed (typed
// differing from opened, blanks around a value aside), and always, in one
// write under the file's lock, reading each field again under it: a field
// the person left keeps whatever another PC saved. A changed field that the
// file now holds otherwise than opened (another PC saved it meanwhile, to
// anything but typed) is a clash: nothing is written, ask is asked (no
// ask: no), and on yes the save starts again, a clash come meanwhile asked
// about again; on no, onNo decides. Throws as ini::updateValues does,
// nothing written.
IdentitySave saveIdentityFields(const QString& file, const QString& section, const QList<FieldEdit>& edits,
                                const ClashQuestion& ask, const QList<ini::Assignment>& always = {},
                                OnNo onNo = OnNo::WriteNothing);

// An ask that always says yes: the person's own change wins (the e-tax
// screen's option boxes, written as it closes).
bool personsChangeWins(const QList<IdentityChange>&);
