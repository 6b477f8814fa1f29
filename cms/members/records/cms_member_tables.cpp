/*
 * Describes four DBF tables as field lists and hands them to the layout registry. Each field is
 * written as name, type letter and width, so "SLCMS07 N10" is a numeric field ten places wide. The
 * list is built anew on each call and no state is kept here.
 */
#include "cms/members/records/cms_member_tables.h"

QList<TableLayout> cmsMemberTableLayouts() {
  // Some widths are repeated as constants where keys are padded: SLCMS01 is 10 in
  // member_states.cpp and collection_booking.cpp, SLCMS02 is 11 in payer_numbers.cpp. Changed here
  // alone, those seeks would no longer match the stored fields.
  return {
      {QStringLiteral("SLCMS.DBF"),
       fieldList({"SLCMS01 C10", "SLCMS02 C11", "SLCMS03 C30", "SLCMS04 C40", "SLCMS06 C2",  "SLCMS07 N10",
                  "SLCMS11 C10", "SLCMS12 C10", "SLCMS13 N12", "SLCMS14 C20", "SLCMS15 N12", "SLCMS16 N12",
                  "SLCMS17 C20", "SLCMS20 C1",  "SLCMS21 C2",  "SLCMS22 C10", "SLCMS23 C1",  "SLCMS24 C2",
                  "SLCMS25 C10", "SLCMS28 C10", "SLCMS29 C10", "SLCMS31 C7",  "SLCMS32 C7",  "SLCMS42 C20",
                  "SLCMS43 C20", "SLCMS44 C20", "SLCMS45 C14", "SLCMS51 C1",  "SLCMS52 C14", "SLCMS53 C14",
                  "SLCMS54 C36", "SLCMS61 C1",  "SLCMS62 C10", "SLCMS63 C20", "SLCMS64 C20", "SLCMS65 C20",
                  "SLCMS71 C1",  "SLCMS72 C20", "SLCMS73 C19", "SLCMS74 C7",  "SLCMS75 C14", "SLCMS76 C35",
                  "SLCMS79 C40", "SLCMS81 C1",  "SLCMS91 C20"})},
      {QStringLiteral("SLCMSP.DBF"),
       fieldList({"SLCMSP01 C10", "SLCMSP02 C11", "SLCMSP03 C10", "SLCMSP04 C2", "SLCMSP05 N10", "SLCMSP06 C40",
                  "SLCMSP07 C7", "SLCMSP08 C10", "SLCMSP11 C24", "SLCMSP12 C20", "SLCMSP13 C20", "SLCMSP51 C1",
                  "SLCMSP91 C20"})},
      {QStringLiteral("SLTRANS.DBF"),
       fieldList({"SLTR02 C20", "SLTR03 C10", "SLTR04 C2", "SLTR05 C20", "SLTR06 C10", "SLTR07 C5", "SLTR10 C7",
                  "SLTR11 C10", "SLTR12 C10", "SLTR51 C1"})},
      {QStringLiteral("SLCMSH.DBF"),
       fieldList({"SLCMSH01 C10", "SLCMSH03 C4", "SLCMSH04 N8", "SLCMSH05 N8", "SLCMSH07 N8", "SLCMSH08 C16",
                  "SLCMSH09 C16"})},
  };
}

void registerCmsMemberTables() { registerTableLayouts(cmsMemberTableLayouts()); }
