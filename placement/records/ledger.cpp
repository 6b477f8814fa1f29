/*
 * Builds the two constant descriptions, one for job seekers and one for job offers, that let the
 * save, numbering, delete and jump code serve both ledgers without branching on the kind of
 * record. Each is created on the first call of its accessor and shared by reference from then on.
 * The path functions derive a record's memo, picture and photo file names from its code, first
 * dropping the blanks that pad the stored code. A name that would leave its folder is refused
 * before the disk is searched for its spelling.
 */
#include "placement/records/ledger.h"

#include "office/agency/job_agency_openers.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "placement/ledger/dependant_delete.h"
#include "placement/records/search_keys.h"

namespace {

// The record files' names hold the code: one that would leave its folder
// throws Failure(InvalidArgument) (fs::pathInFolder).
const QString kCodeLabel = QStringLiteral("코드");

// Leaves rightAligned at false, so the save writes these fields exactly as the edit holds them.
QList<EntryField> asTyped(std::initializer_list<const char*> names) {
  QList<EntryField> fields;
  for (const char* name : names) fields.append({QString::fromLatin1(name)});
  return fields;
}

QList<EntryField> seekerEntryFields() {
  QList<EntryField> fields = asTyped({"ILM02", "ILM03", "ILM04", "ILM05", "ILM06", "ILM07", "ILM08", "ILM09", "ILM10",
                                      "ILM11", "ILM12", "ILM13", "ILM14", "ILM16", "ILM17", "ILM20", "ILM21", "ILM22",
                                      "ILM23", "ILM24", "ILM25"});
  // The one seeker field padded on the left to its column width by the save; readRecordEntry trims
  // it again, so the edit never shows the padding.
  fields.append({QStringLiteral("ILM26"), true});
  fields += asTyped({"ILM30", "ILM31", "ILM40", "ILM41", "ILM42", "ILM43", "ILM44", "ILM45", "ILM46", "ILM47", "ILM48",
                     "ILM49", "ILM50", "ILM51", "ILM15", "SLM18"});
  return fields;
}

SearchKeys offerScreenKeys(const RecordFields& fields) { return offerSearchKeys(fields); }

// Takes out blanks inside the code as well as the padding: "      1234" gives "1234".
QString ledgerWithoutBlanks(QString code) { return code.remove(u' '); }

}  // namespace

QString Ledger::memoPath(const QString& dataFolder, const QString& code) const {
  return fs::resolveCase(fs::pathInFolder(dataFolder + QStringLiteral("/MEMO"),
                                         tag + u'-' + ledgerWithoutBlanks(code) + QStringLiteral(".TXT"), kCodeLabel));
}

// Both ledgers keep pictures in one folder, and the key's prefix tells them apart: code 123 is
// "M123.OLE" for a seeker and "MY123.OLE" for an offer.
QString Ledger::picturePath(const QString& dataFolder, const QString& code) const {
  return fs::resolveCase(
      fs::pathInFolder(dataFolder + QStringLiteral("/IMAGE"), u'M' + pictureKey(code) + QStringLiteral(".OLE"), kCodeLabel));
}

QString Ledger::pictureKey(const QString& code) const { return pictureKeyPrefix + ledgerWithoutBlanks(code); }

const Ledger& jobSeekerLedger() {
  // The values are matched to Ledger's members by position alone. Neighbours of the same type,
  // such as the strings or the two flags, can be swapped without a compile error, so a new member
  // needs its value at the same place in both descriptions.
  static const Ledger ledger{
      QStringLiteral("ILM"),
      QStringLiteral("ILM01"),
      QStringLiteral("ILM03"),
      xOpenILM,
      seekerEntryFields(),
      QStringLiteral("2"),
      seekerSearchKeys,
      {QStringLiteral("ILM12"), QStringLiteral("ILM13"), QStringLiteral("ILM14")},
      QStringLiteral("M"),
      {QStringLiteral("M")},
      {QStringLiteral("ILSA2"), QStringLiteral("ILSB2"), QStringLiteral("ILSC2"), QStringLiteral("ILSD2"),
       QStringLiteral("ILSE2")},
      true,
      false,
      QString(),
      DeleteSeekerDependants,
  };
  return ledger;
}

const Ledger& jobOfferLedger() {
  static const Ledger ledger{
      QStringLiteral("ILY"),
      QStringLiteral("ILY01"),
      QStringLiteral("ILY03"),
      xOpenILY,
      asTyped({"ILY02", "ILY03", "ILY04", "ILY05", "ILY06", "ILY07", "ILY09", "ILY10", "ILY13", "ILY14", "ILY15",
               "ILY16", "ILY20", "ILY21", "ILY22", "ILY31", "ILY32", "ILY33", "SLM04", "SLM18"}),
      QStringLiteral("1"),
      offerScreenKeys,
      {QStringLiteral("ILY15"), QStringLiteral("ILY10"), QStringLiteral("ILY13"), QStringLiteral("ILY14")},
      QStringLiteral("Y"),
      {QStringLiteral("Y"), QStringLiteral("T")},
      {QStringLiteral("ILS11")},
      false,
      true,
      QStringLiteral("Y"),
      DeleteOfferDependants,
  };
  return ledger;
}

QStringList seekerPhotoPaths(const QString& dataFolder, const QString& code) {
  QString name = ledgerWithoutBlanks(code);
  name.remove(u'*');
  QStringList paths;
  // Gives a path for each of the six extensions, whether or not such a file exists.
  for (const char* extension : {".jpg", ".jpeg", ".bmp", ".ico", ".emf", ".wmf"})
    paths << fs::resolveCase(
        fs::pathInFolder(dataFolder + QStringLiteral("/Image"), name + QLatin1String(extension), kCodeLabel));
  return paths;
}
