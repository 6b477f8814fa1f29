/*
 * Describes the fields of the four job-placement tables and hands them to the layout registry as
 * one list. Each entry gives a field's name, then its type and width: "ILM01 C10" is a character
 * field 10 wide. Other code reaches the fields by these names.
 */
#include "placement/ledger/placement_table_layouts.h"

namespace {

// The label reader takes ILM03, ILM05, ILM09 to ILM14, SLM39 and SLM49 by name, so renaming one of
// them here makes that read fail.
TableLayout jobSeekerLayout() {
  return {QStringLiteral("ILM.DBF"),
          fieldList({"ILM01 C10", "ILM02 C10", "ILM03 C10", "ILM04 C10", "ILM05 C2",  "ILM06 C14", "ILM07 C2",
                     "ILM08 C2",  "ILM09 C7",  "ILM10 C40", "ILM11 C40", "ILM12 C14", "ILM13 C14", "ILM14 C14",
                     "ILM15 C12", "ILM16 C10", "ILM17 C18", "ILM20 C18", "ILM21 C18", "ILM22 C10", "ILM23 C10",
                     "ILM24 C18", "ILM25 C18", "ILM26 C3",  "ILM30 C40", "ILM31 C40", "ILM40 C10", "ILM41 C18",
                     "ILM42 C18", "ILM43 C18", "ILM44 C18", "ILM45 C10", "ILM46 C10", "ILM47 C10", "ILM48 C10",
                     "ILM49 C10", "ILM50 C10", "ILM51 C34", "SLM18 C40", "SLM39 C1",  "SLM49 C1",  "SLM55 C90",
                     "SLM57 C90", "SLM66 C70", "SLM99 C4"})};
}

TableLayout jobOfferLayout() {
  return {QStringLiteral("ILY.DBF"),
          fieldList({"ILY01 C10", "ILY02 C10", "ILY03 C20", "ILY04 C2",  "ILY05 C3",  "ILY06 C10", "ILY07 C14",
                     "ILY09 C10", "ILY10 C14", "ILY13 C14", "ILY14 C14", "ILY15 C14", "ILY16 C10", "ILY20 C10",
                     "ILY21 C40", "ILY22 C40", "ILY31 C7",  "ILY32 C40", "ILY33 C40", "SLM18 C40", "SLM39 C1",
                     "SLM49 C1",  "SLM55 C90", "SLM57 C90", "SLM66 C70", "SLM99 C4",  "SLM04 C10"})};
}

// Five candidate blocks A to E: names, then codes, notes and states; the
// note of block D is narrower than the others.
TableLayout placementLayout() {
  // Fields of the same name differ in width between the ledgers: SLM55 is 50 wide here but 90 for
  // seekers and offers, and SLM66 is 80 against 70.
  return {QStringLiteral("ILS.DBF"),
          fieldList({"ILS01 C10", "ILS04 C10", "ILS11 C10", "ILS12 C20", "ILS13 C30", "ILS17 C30", "ILS31 C7",
                     "ILS32 C40", "ILS33 C40", "ILS34 C14", "ILS35 C14", "ILS42 C30", "ILS43 C30", "ILS44 C30",
                     "ILS45 C30", "ILS46 C30", "ILS47 C18", "ILS48 C18", "ILS51 C10", "ILS52 C10", "ILS53 C5",
                     "ILS54 C10", "ILS55 C10", "ILS56 C5",  "ILS61 C48", "ILS62 C48", "ILSA1 C10", "ILSB1 C10",
                     "ILSC1 C10", "ILSD1 C10", "ILSE1 C10", "ILSA2 C10", "ILSB2 C10", "ILSC2 C10", "ILSD2 C10",
                     "ILSE2 C10", "ILSA3 C36", "ILSB3 C36", "ILSC3 C36", "ILSD3 C24", "ILSE3 C36", "ILSA4 C18",
                     "ILSB4 C18", "ILSC4 C18", "ILSD4 C18", "ILSE4 C18", "SLM55 C50", "SLM66 C80", "SLM67 C54",
                     "SLM68 C50"})};
}

// ILH02 is one character wider than the ledgers' codes because it holds the owner letter before
// the code: "M" or "Y" plus 10 characters makes 11. The cascade delete compares the whole key, so
// a narrower field would lose the code's last character and its rows would no longer match.
TableLayout consultationHistoryLayout() {
  return {QStringLiteral("ILH.DBF"),
          fieldList({"ILH01 C10", "ILH02 C11", "ILH03 C10", "ILH04 C5", "ILH05 C10", "ILH06 C10", "ILH07 C10",
                     "ILH21 C40", "ILH22 C40", "ILH23 C40", "ILH65 C90"})};
}

}  // namespace

QList<TableLayout> placementTableLayouts() {
  return {jobSeekerLayout(), jobOfferLayout(), placementLayout(), consultationHistoryLayout()};
}

void registerPlacementTables() { registerTableLayouts(placementTableLayouts()); }
