#pragma once

#include "placement/records/record_entry.h"
#include "foundation/tables/table_openers.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SearchKeys;

// One field the save writes from its edit.
struct EntryField {
  QString name;
  // Written trimmed and right-aligned with blanks to the field's width (the
  // seeker's rating), else as the edit holds it.
  bool rightAligned = false;
};

// What sets the job-seeker ledger (ILM.DBF) and the job-offer ledger
// (ILY.DBF) apart in the life of their records: save, numbering, delete,
// jump and code change run on one of these two descriptions.
struct Ledger {
  QString tag;        // "ILM" / "ILY": the audit rows' kind and the memo file's prefix
  QString codeField;  // ILM01 / ILY01: the code, right-aligned in 10 characters
  QString nameField;  // ILM03 / ILY03
  TableOpener open;   // xOpenILM / xOpenILY

  QList<EntryField> entryFields;  // written from the record panel, in this order
  QString mailingTicked;          // SLM39 when "D.M 발송" is ticked: "2" / "1" ("0" when not)
  SearchKeys (*searchKeys)(const RecordFields& fields);
  QStringList phoneFields;  // compared with a jump's telephone, in this order

  // Owner keys: the letter of history, family, documents and calls ("M" /
  // "Y"), and of anniversaries (a seeker's "M"; an offer's "Y" for its
  // family's birthdays and "T" for those entered on its screen).
  QString ownerLetter;
  QStringList anniversaryLetters;
  // The placement fields that hold the code: the seeker's five candidate
  // blocks (their SLM67 follows them) or the offer's ILS11.
  QStringList placementFields;
  bool withPhotos;        // the seeker's photos "Image/{code}.jpg" ...
  bool withRegistration;  // the offer's business registration (ASDOC.DBF, blank ASDOC35)
  QString pictureKeyPrefix;  // picture key = prefix + trimmed code: "" / "Y"

  void (*deleteDependants)(const QString& code);  // the cascade (dependant_delete.h)

  // Files of a record in dataFolder (found without regard to letter case;
  // a missing one keeps the spelling given here): the memo
  // "MEMO/{tag}-{trimmed code}.TXT" and the picture "IMAGE/M{picture key}.OLE".
  QString memoPath(const QString& dataFolder, const QString& code) const;
  QString picturePath(const QString& dataFolder, const QString& code) const;
  QString pictureKey(const QString& code) const;
};

const Ledger& jobSeekerLedger();
const Ledger& jobOfferLedger();

// The seeker's photo files of code in dataFolder: "Image/" + the code
// without blanks and "*" + ".jpg", ".jpeg", ".bmp", ".ico", ".emf", ".wmf",
// in that order (the names xDeleteImages removes).
QStringList seekerPhotoPaths(const QString& dataFolder, const QString& code);
