#pragma once

#include "placement/records/key_renaming.h"

#include <QList>
#include <QString>

#include <memory>

// What a company's renumbering moves besides SLM05 itself: the register
// installs RekeySatellites as the OnChange of TLibProcChange, which calls it
// after each company whose number it rewrote, with both numbers as stored.
//
// Rows, each locked, rewritten, unlocked and committed (live rows only):
// transactions (SLLST01), other details (SLCOM01) and related persons
// (SLREL01) keyed number + "C"; staff (SLCMEM06) and serial-number releases
// (SLMODEL07) keyed by the number; the document row "C" + number (SLDOC01);
// the business registration of kind "C" (ASDOC01/ASDOC35); and the calls of
// kind "C" in SLCIDT.DBF and SLCID.DBF (CIDSERI), when those tables exist.
// Files in the data folder: the picture "IMAGE/MC{number}.OLE" with its fit
// key "C{number}" in IMAGE/SLIMAGE.INI, and the memo "MEMO/SLC-{number}.TXT".
// A file whose new name is taken is left alone with its fit key: clashes()
// lists it for the report after the run.
//
// A company's renumbering is all or nothing as far as its files go: the
// files move first, and when one cannot be moved (Failure naming it) the
// files moved before go back, the company row gets its old number again
// and no row moves; the Failure then passes on, saying the number stayed.
//
// The tables are opened when the object is made and closed when it goes,
// so a table that cannot be opened ends the command before any number
// changes. Engine failures while rows move throw Failure; what was moved
// before stays moved. User-interface thread only.
class CompanyRenumbering {
 public:
  explicit CompanyRenumbering(const QString& dataFolder);
  ~CompanyRenumbering();
  CompanyRenumbering(const CompanyRenumbering&) = delete;
  CompanyRenumbering& operator=(const CompanyRenumbering&) = delete;

  void RekeySatellites(const QString& oldNo, const QString& newNo);
  // RekeySatellites as TLibProcChange::OnChange takes it; the object must
  // outlive the run.
  RenumberingCallback onChange();

  const QList<FileClash>& clashes() const { return m_clashes; }
  QString clashReport() const { return fileClashReport(m_dataFolder, m_clashes); }

 private:
  struct Tables;
  void moveRows(const QString& oldNo, const QString& newNo);
  void moveFiles(const QString& oldNo, const QString& newNo);
  void restoreNumber(const QString& newNo, const QString& oldNo);

  QString m_dataFolder;
  std::unique_ptr<Tables> m_tables;
  QList<FileClash> m_clashes;
};
