/*
 * Describes the record of the lookup lists table as its file name and one text per field, made of
 * the field's name, its type letter and its width.
 */
#include "foundation/lookup_lists/lookup_list_layout.h"

// Cells are read by field name, so a name changed here has to change wherever a list refers to it.
// The maintenance dialog, for one, recognises the two-column list by "SLB0211".
TableLayout lookupListLayout() {
  return {QStringLiteral("SLWITH.DBF"),
          fieldList({"APTETC C10",    "ASM03 C44",     "ASM04 C22",     "ASM08 C22",     "ASM10 C36",
                     "ASM11 C36",     "ASM13 C36",     "ASM14 C36",     "ASM16 C6",      "ASM17 C8",
                     "ASM17E C8",     "ASM19 C10",     "ASM21 C36",     "ASM32 C18",     "ASM34 C18",
                     "ASM82 C22",     "BKT041 C12",    "BKT042 C12",    "IP016 C10",     "IP020 C10",
                     "IP032 C6",      "ILM23 C10",     "ILY20 C10",     "MVT041 C12",    "MVT042 C12",
                     "MVT09 C20",     "SLB0211 C12",   "SLB0212 C4",    "SLB022 C12",    "SLC14 C40",
                     "SLC15 C40",     "SLLST03 C52",   "SLM04 C10",     "SAG09 C10",     "SLM04M C10",
                     "SLM26 C14",     "SLM51 C8",      "SLM09 C16",     "SLM092 C16",    "SLMS04 C20",
                     "WWM03 C18",     "WWM12 C10",     "WWM15 C10",     "SLFRONT06 C40", "SLFRONT09 C10",
                     "SLFRONT11 C40", "SLFRONT13 C40", "SLFRONT14 C40", "SLFRONT15 C40", "SLFRONT16 C40",
                     "SLCCM21 C10",   "PAN04 C4",      "ASM51 C24",     "ASM52 C22"})};
}
