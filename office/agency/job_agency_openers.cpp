/*
 * Builds the catalogue rows of the job-agency tables and generates an opener for each table from
 * one X-macro list. The openers are given this same catalogue, and the list of named openers
 * expands the same macro, so it follows the macro's order. A table added to the macro therefore
 * needs a row in the catalogue too, at the matching place.
 */
#include "office/agency/job_agency_openers.h"

#include "foundation/tables/catalogue_open.h"

namespace {

// Every job-agency table: the opener of table T opens T.DBF with the tags
// of its row below.
#define PLACEON_JOB_AGENCY_TABLES(X)                                                                             \
  X(ILM) X(ILY) X(ILS) X(ILN) X(ILH) X(ILTABLE01) X(ILTABLE02) X(ILTABLE03) X(ILTABLE05) X(ILTABLE06) X(ILTABLE07) \
  X(ILTABLE08) X(ILTABLE09) X(ILTABLE10) X(ILTABLE12) X(ILTABLE13) X(ILTABLE14) X(ILTABLE15) X(ILTABLE16)          \
  X(ILTABLE17) X(ILTABLE18) X(ILTABLE19)

CatalogueRow row(const QString& fileName, std::initializer_list<const char*> tags) {
  return {fileName, tagList(tags), 1, false};
}

}  // namespace

const QList<CatalogueRow>& jobAgencyCatalogue() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const QList<CatalogueRow> rows = [] {
    QList<CatalogueRow> known = {
        row(QStringLiteral("ILM.DBF"), {"ILM01", "ILM02", "ILM03", "ILM26", "ILM07", "ILM10", "ILM43", "ILM44", "ILM22",
                                        "ILM25", "ILM20", "SLM55", "SLM57", "SLM66"}),
        row(QStringLiteral("ILY.DBF"),
            {"ILY01", "ILY02", "ILY03", "ILY20", "SLM04", "ILY05", "ILY32", "SLM55", "SLM66"}),
        row(QStringLiteral("ILS.DBF"), {"ILS01", "ILS51", "ILS52=ILS52+ILS53", "ILS12", "ILS11", "ILS34", "ILS35",
                                        "ILS32", "ILS44", "ILSA2", "ILSB2", "ILSC2", "ILSD2", "ILSE2", "SLM55", "SLM66",
                                        "SLM67"}),
        row(QStringLiteral("ILN.DBF"), {"ILN01", "ILN02", "ILN03", "ILN65"}),
        row(QStringLiteral("ILH.DBF"), {"ILH01", "ILH02=ILH02+ILH03", "ILH03=ILH03+ILH04"}),
    };
    // Numbers 4 and 11 are skipped, as in the macro. Padding to two digits turns 5 into
    // ILTABLE05.DBF.
    for (const int number : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19})
      known.append(row(QStringLiteral("ILTABLE%1.DBF").arg(number, 2, 10, QLatin1Char('0')), {"SEQ", "DATA"}));
    return known;
  }();
  return rows;
}

#define PLACEON_JOB_AGENCY_OPENER(table) PLACEON_CATALOGUE_OPENER(table, jobAgencyCatalogue())
PLACEON_JOB_AGENCY_TABLES(PLACEON_JOB_AGENCY_OPENER)
#undef PLACEON_JOB_AGENCY_OPENER

const QList<NamedOpener>& jobAgencyOpeners() {
  // The expansions stand side by side in the braces, so PLACEON_NAMED_OPENER has to bring its own
  // separating comma.
  static const QList<NamedOpener> openers = {PLACEON_JOB_AGENCY_TABLES(PLACEON_NAMED_OPENER)};
  return openers;
}

#undef PLACEON_JOB_AGENCY_TABLES
