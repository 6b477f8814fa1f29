#pragma once

#include "foundation/records/record_renumbering.h"

#include <QList>
#include <QString>

#include <memory>

struct Ledger;

// A record's file left under its old code because the new code's name was
// taken.
struct FileClash {
  QString from;  // the file under the old code
  QString to;    // the taken name under the new code
};

// The message after a renumbering run that names every clash, paths shown
// below the data folder; empty when there was none.
QString fileClashReport(const QString& dataFolder, const QList<FileClash>& clashes);

// Renames a record's file from its old code's name to its new one's
// (renameRecordFile): true when renamed; a taken new name leaves the file
// alone and is added to clashes.
bool moveRecordFile(const QString& from, const QString& to, QList<FileClash>& clashes);

// The picture's fit key in IMAGE/SLIMAGE.INI [STAT] follows its file: the
// new key takes the old one's value, or is removed when the old one was
// missing (which reads as "S").
void movePictureFitKey(const QString& dataFolder, const QString& oldKey, const QString& newKey);

// What a job seeker's or job offer's code change moves besides the code
// itself: the registers install it as the OnChange of TLibProcChange, which
// calls it after each record whose code it rewrote.
//
// Rows, each locked, rewritten, unlocked and committed (live rows only):
//  - placements: the offer's ILS11, or the seeker's candidate codes ILSA2 ..
//    ILSE2 with the placement's SLM67 rebuilt from them;
//  - owner keys letter + code: history (ILH02), family (SLFAM01), documents
//    (SLDOC01), anniversaries (SLMS01, the offer's "T" rows as well, with
//    their SLMS00);
//  - the offer's business registration: the ASDOC.DBF row of its code whose
//    kind ASDOC35 is blank, never a company's or CMS member's of that number;
//  - the calls of kind "M" / "Y" in SLCIDT.DBF and SLCID.DBF (CIDSERI), when
//    those tables exist.
// Files in the data folder: the picture "IMAGE/M{key}.OLE" with its fit key
// in "IMAGE/SLIMAGE.INI" [STAT], the seeker's photos and the memo. A file
// whose new name is taken is left alone, and so is its fit key: clashes()
// lists it for the report after the run (clashReport()).
//
// The tables are opened when the object is made and closed when it goes, so
// a table that cannot be opened ends the command before any code changes.
// Engine and I/O failures throw Failure; what was moved before stays moved.
// User-interface thread only.
class RecordKeyRenaming {
 public:
  using FileClash = ::FileClash;

  // Failure when a table cannot be opened.
  RecordKeyRenaming(const Ledger& ledger, const QString& dataFolder);
  ~RecordKeyRenaming();
  RecordKeyRenaming(const RecordKeyRenaming&) = delete;
  RecordKeyRenaming& operator=(const RecordKeyRenaming&) = delete;

  // Moves everything of oldCode to newCode (both as stored, 10 characters).
  void renameKeys(const QString& oldCode, const QString& newCode);
  // renameKeys, as TLibProcChange::OnChange takes it. The object must
  // outlive the run.
  RenumberingCallback onChange();

  const QList<FileClash>& clashes() const { return m_clashes; }
  // The message that names every clash, paths shown below the data folder;
  // empty when there was none.
  QString clashReport() const;

 private:
  struct Tables;
  void moveRows(const QString& oldCode, const QString& newCode);
  void moveFiles(const QString& oldCode, const QString& newCode);

  const Ledger& m_ledger;
  QString m_dataFolder;
  std::unique_ptr<Tables> m_tables;
  QList<FileClash> m_clashes;
};

// The job-offer register's code change (ILY.DBF).
class OfferKeyRenaming : public RecordKeyRenaming {
 public:
  explicit OfferKeyRenaming(const QString& dataFolder);
  void RenameOfferKeys(const QString& oldCode, const QString& newCode) { renameKeys(oldCode, newCode); }
};

// The job-seeker register's code change (ILM.DBF).
class SeekerKeyRenaming : public RecordKeyRenaming {
 public:
  explicit SeekerKeyRenaming(const QString& dataFolder);
  void RenameSeekerKeys(const QString& oldCode, const QString& newCode) { renameKeys(oldCode, newCode); }
};
