/*
 * Holds, for each catalogued table, the index tags, the order it opens in and whether a rebuild
 * request is honoured. The rows are written as short texts that tagList parses. sharedCatalogue is
 * a constant list; registeredRows starts as a copy of it and takes the rows that modules register,
 * so findCatalogueRow and catalogueRows see additions and replacements while sharedCatalogue stays
 * as written. Registration therefore has to come before the lookups that rely on it.
 */
#include "foundation/tables/table_catalogue.h"

#include "platform/fs/path_case.h"

#include <algorithm>

namespace {

constexpr bool kRebuild = true;
constexpr bool kNoRebuild = false;

// order counts the tags from 1, in the order they are listed.
CatalogueRow row(const char* fileName, std::initializer_list<const char*> tags, int order, bool rebuild) {
  return {QString::fromLatin1(fileName), tagList(tags), order, rebuild};
}

QList<CatalogueRow>& registeredRows() {
  // Copied from sharedCatalogue at the first use, whether that is a registration or a lookup, so
  // the built-in rows are there before any module's.
  static QList<CatalogueRow> rows = sharedCatalogue();
  return rows;
}

}  // namespace

// Each text is NAME or NAME=KEY, with " DESCENDING" at the end for a falling order.
// "SLBACK01=SLBACK01+SLBACK02 DESCENDING" gives the name SLBACK01, the key SLBACK01+SLBACK02 and
// descending set; "SLG01" gives SLG01 as both name and key.
QList<dbf::TagDef> tagList(std::initializer_list<const char*> tags) {
  // Matched exactly, in capitals and with its one leading space; a second space would stay behind
  // in the key.
  static const QString kDescending = QStringLiteral(" DESCENDING");
  QList<dbf::TagDef> defs;
  for (const char* text : tags) {
    QString entry = QString::fromLatin1(text);
    dbf::TagDef def;
    def.descending = entry.endsWith(kDescending);
    // Cut off before the split at '=', or the word would end up in the key.
    if (def.descending) entry.chop(kDescending.size());
    def.name = entry.section(u'=', 0, 0);
    // Takes everything after the first '=', so a key that itself holds one stays whole.
    def.key = entry.contains(u'=') ? entry.section(u'=', 1) : def.name;
    defs.append(def);
  }
  return defs;
}

// The place of a tag is its order number: SLC opens in order 3, which is SLM05, and a tag put in
// before that would shift it. A tag's name may differ from its key, as in SLC41=SLM64. Tags are
// created only where a table has none (catalogue_open.cpp), so a changed list does not reach a
// table whose index already has tags.
const QList<CatalogueRow>& sharedCatalogue() {
  static const QList<CatalogueRow> rows = {
      row("SLC.DBF", {"SLM01", "SLM04", "SLM05", "SLC06", "SLM07", "SLM17", "SLM21", "SLM31", "SLC41=SLM64", "SLM65",
                      "SLM66"},
          3, kRebuild),
      row("SLBANK.DBF", {"SLB01", "SLB02=SLB02+SLB01", "SLB03"}, 1, kRebuild),
      row("SLG.DBF", {"SLG01"}, 1, kRebuild),
      row("SLLENT.DBF", {"SLB01", "SLB03"}, 1, kRebuild),
      row("SLL.DBF", {"SLL01"}, 1, kRebuild),
      row("SLCARD.DBF", {"SLB01", "SLB03"}, 1, kRebuild),
      row("SLD.DBF", {"SLD01"}, 1, kRebuild),
      row("SLMS.DBF", {"SLMS00", "SLMS02", "SLMS06", "SLMS04", "SLMS08", "SLDM12", "SLDM05", "SLMS02M",
                       "SLMS01=SLMS01+SLMS04+SLMS07"},
          1, kNoRebuild),
      row("SLLST.DBF", {"SLLST01=SLLST01+SLLST02+SLLST08", "SLLST02=SLLST02+SLLST08",
                        "SLLST03=SLLST03+SLLST09+SLLST01+SLLST02+SLLST08"},
          1, kRebuild),
      row("SLFAM.DBF", {"SLFAM01=SLFAM01+SLFAM02"}, 1, kRebuild),
      row("SLM.DBF", {"SLM01", "SLM02", "SLM04", "SLM05", "SLM06", "SLM07", "SLM08", "SLM09", "SLM17", "SLM19", "SLM20",
                      "SLM21", "SLM24", "SLM31", "SLM65", "SLM66", "SLM67", "SLM00"},
          1, kRebuild),
      row("SLCOM.DBF", {"SLCOM01"}, 1, kRebuild),
      row("ASDOC.DBF", {"ASDOC01=ASDOC01+ASDOC35", "ASDOC03"}, 1, kRebuild),
      row("ASDOCLST.DBF", {"LST01=LST01+LST02", "LST02=LST02+LST10+LST11+LST12"}, 1, kNoRebuild),
      row("SLCMEM.DBF", {"SLCMEM05=SLCMEM05+SLCMEM01", "SLCMEM06"}, 1, kNoRebuild),
      row("SLRASA.DBF", {"SLRASA00"}, 1, kNoRebuild),
      row("SLFRONT.DBF", {"SLFRONT01=SLFRONT01+SLFRONT02+SLFRONT03", "SLFRONT03=SLFRONT03+SLFRONT01+SLFRONT02",
                          "SLFRONT10", "SLFRONT04", "SLFRONT09=SLFRONT09+SLFRONT07+SLFRONT08", "SLFRONT77"},
          1, kNoRebuild),
      row("SLSMS.DBF", {"SMSGRP=SMSGRP+SMSMSG"}, 1, kNoRebuild),
      row("SLCIDT.DBF", {"CIDDATE=CIDDATE+CIDTIME", "CIDSERI=CIDSERI+CIDDATE+CIDTIME", "CIDSNUM"}, 1, kNoRebuild),
      row("SLCID.DBF", {"CIDDATE=CIDDATE+CIDTIME", "CIDSERI=CIDSERI+CIDDATE+CIDTIME", "CIDSNUM"}, 1, kNoRebuild),
      row("SLMODEL.DBF", {"SLMODEL01", "SLMODEL03", "SLMODEL04=SLMODEL04+SLMODEL01", "SLMODEL05=SLMODEL05+SLMODEL01",
                          "SLMODEL06=SLMODEL06+SLMODEL01", "SLMODEL09", "SLMODEL07=SLMODEL07+SLMODEL03", "SLMODEL66"},
          1, kNoRebuild),
      row("SLREL.DBF", {"SLREL01"}, 1, kNoRebuild),
      row("SLTAX.DBF", {"SLTAX01", "SLTAX02", "SLTAX03", "SLTAX04=SLTAX04+SLTAX02+SLTAX03", "SLTAX05", "SLTAX29"}, 1,
          kNoRebuild),
      row("SLTAXB.DBF", {"SLTAXB01=SLTAXB01+SLTAXB02"}, 1, kNoRebuild),
      row("SLDOC.DBF", {"SLDOC01"}, 1, kNoRebuild),
      row("SLCCM.DBF", {"SLCCM01"}, 1, kNoRebuild),
      row("SLSONG.DBF", {"SLSONG01", "SLSONG11", "SLSON411=SLSONG41"}, 1, kNoRebuild),
      row("SLCMS.DBF", {"SLCMS01", "SLCMS21", "SLCMS02", "SLCMS51", "SLCMS91"}, 1, kRebuild),
      row("SLCMSH.DBF", {"SLCMSH01 DESCENDING"}, 1, kRebuild),
      row("SLCMSB.DBF", {"SLCMSB01 DESCENDING"}, 1, kRebuild),
      row("SLCMSP.DBF", {"SLCMSP01=SLCMSP01+SLCMSP07", "SLCMSP02=SLCMSP02+SLCMSP03+SLCMSP08",
                         "SLCMSP03=SLCMSP03+SLCMSP01", "SLCMSP04", "SLCMSP08=SLCMSP03+SLCMSP08", "SLCMSP51"},
          1, kRebuild),
      row("SLCMSD.DBF", {"SLCMSD01=SLCMSD01+SLCMSD02", "SLCMSD02=SLCMSD02+SLCMSD10"}, 1, kRebuild),
      row("SLCMSBK.DBF", {"CMSBK01"}, 1, kRebuild),
      row("SLTRANS.DBF", {"SLTR02=SLTR02+SLTR11+SLTR12+SLTR04", "SLTR06=SLTR06+SLTR07", "SLTR10=SLTR10+SLTR02"}, 1,
          kRebuild),
      row("SLMAIL.DBF", {"MAILGRP=MAILGRP+MAILMSG"}, 1, kNoRebuild),
      row("SLGJ.DBF", {"SLGJ01", "SLGJ02", "SLGJ04"}, 1, kNoRebuild),
      row("SLGJS.DBF", {"SLGJS01=SLGJS01+SLGJS07"}, 1, kNoRebuild),
      row("SLBACK.DBF", {"SLBACK01=SLBACK01+SLBACK02 DESCENDING"}, 1, kNoRebuild),
      row("SLECASH.DBF", {"SLEC18", "SLEC01", "SLEC04", "SLEC65"}, 1, kNoRebuild),
      row("SLSYNC.DBF", {"SYNC01", "SYNC09", "SYNC12"}, 1, kNoRebuild),
      // The audit log (its opener is xOpenSLEVENT, audit_log.h).
      row("SLEVENT.DBF", {"SLEVENT01", "SLEVENT05"}, 1, kNoRebuild),
  };
  return rows;
}

// Compares names exactly, letter case included, unlike findCatalogueRow. The result refers into
// rows, so that list must outlive its use; in PLACEON_CATALOGUE_OPENER even a temporary list lasts
// until openCatalogued returns.
const CatalogueRow& catalogueRow(const QList<CatalogueRow>& rows, QStringView fileName) {
  for (const CatalogueRow& row : rows)
    if (row.fileName == fileName) return row;
  // Getting here is undefined behaviour, not a failure to catch: callers must know the name is in
  // rows. For a name that may be absent, use findCatalogueRow.
  Q_UNREACHABLE();
}

// A row for a known table replaces the old one whole, tags included, and keeps its place in the
// list; others go to the end.
void registerCatalogueRows(const QList<CatalogueRow>& rows) {
  QList<CatalogueRow>& known = registeredRows();
  for (const CatalogueRow& added : rows) {
    // Searched anew for each added row, so when one call names a table twice, the later row wins.
    const auto same = std::find_if(known.begin(), known.end(), [&](const CatalogueRow& old) {
      return fs::sameNameIgnoringCase(old.fileName, added.fileName);
    });
    if (same == known.end())
      known.append(added);
    else
      *same = added;
  }
}

// Returns a copy, which a later registration can neither change nor leave dangling.
std::optional<CatalogueRow> findCatalogueRow(QStringView fileName) {
  for (const CatalogueRow& candidate : registeredRows())
    if (fs::sameNameIgnoringCase(candidate.fileName, fileName)) return candidate;
  return std::nullopt;
}

// Also a copy, so a caller may walk it while rows are being registered; it does not see those.
QList<CatalogueRow> catalogueRows() { return registeredRows(); }
