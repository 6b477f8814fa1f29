#include "organiser/organiser_tables.h"

QList<TableLayout> organiserTableLayouts() {
  return {{QStringLiteral("SLMS.DBF"),
           fieldList({"SLMS00 C10", "SLMS01 C11", "SLMS02 C10", "SLMS02M C5", "SLMS03 C2",  "SLMS04 C20",
                      "SLMS05 C1",  "SLMS06 C10", "SLMS07 C1",  "SLMS08 C16", "SLDM02 C2",  "SLDM04 C3",
                      "SLDM05 C10", "SLDM06 C10", "SLDM08 C14", "SLDM09 C14", "SLDM11 C14", "SLDM12 C10",
                      "SLDM13 C1",  "SLDM21 C7",  "SLDM22 C40", "SLDM23 C50", "SLDM24 C30", "SLDM25 C14",
                      "SLDM26 C14", "SLDM31 C7",  "SLDM32 C40", "SLDM33 C50", "SLDM39 C1",  "SLDM49 C1",
                      "SLDM99 C4"})},
          // The family members whose birthdays SLMS.DBF mirrors; the ledgers
          // move and delete an owner's rows with the owner.
          {QStringLiteral("SLFAM.DBF"), fieldList({"SLFAM01 C11", "SLFAM02 C1", "SLFAM03 C4", "SLFAM04 C10",
                                                   "SLFAM05 C2", "SLFAM06 C14", "SLFAM07 C10"})},
          // The consultation log of the front desk, shared by every PC.
          {QStringLiteral("SLFRONT.DBF"),
           fieldList({"SLFRONT01 C10", "SLFRONT02 C5",  "SLFRONT03 C10", "SLFRONT04 C30", "SLFRONT05 C14",
                      "SLFRONT06 C40", "SLFRONT07 C10", "SLFRONT08 C5",  "SLFRONT09 C10", "SLFRONT10 C10",
                      "SLFRONT11 C40", "SLFRONT12 C14", "SLFRONT13 C40", "SLFRONT14 C40", "SLFRONT15 C40",
                      "SLFRONT16 C40", "SLFRONT65 C99", "SLFRONT77 C4",  "SLFRONT88 M",   "SLFRONT99 C4"})},
          // The money books of the bank accounts, loans and cards, and the
          // lists that name their rows. Amounts are whole won; the bank
          // book's running balance is wider than its amounts.
          {QStringLiteral("SLBANK.DBF"), fieldList({"SLB01 C10", "SLB02 C12", "SLB03 C20", "SLB04 C26", "SLB05 C26",
                                                    "SLB09 M", "SLB11 N10", "SLB12 N10", "SLB13 N12"})},
          {QStringLiteral("SLG.DBF"), fieldList({"SLG01 C20", "SLG02 C20", "SLG03 C20", "SLG04 C20", "SLG05 C10",
                                                 "SLG06 C20", "SLG07 C20"})},
          {QStringLiteral("SLLENT.DBF"),
           fieldList({"SLB01 C10", "SLB02 C7", "SLB03 C18", "SLB09 M", "SLB11 N10", "SLB12 N10"})},
          {QStringLiteral("SLCARD.DBF"), fieldList({"SLB01 C10", "SLB02 C7", "SLB03 C14", "SLB04 C26", "SLB05 C26",
                                                    "SLB09 M", "SLB11 N10", "SLB12 N10", "SLB13 N10", "SLB14 N10"})},
          {QStringLiteral("SLL.DBF"),
           fieldList({"SLL01 C12", "SLL02 C10", "SLL03 C10", "SLL04 C4", "SLL05 N10", "SLL06 N8"})},
          {QStringLiteral("SLD.DBF"), fieldList({"SLD01 C14", "SLD02 C20", "SLD03 C20", "SLD04 C20", "SLD05 C20",
                                                 "SLD06 C10", "SLD07 C10"})}};
}

void registerOrganiserTables() { registerTableLayouts(organiserTableLayouts()); }
