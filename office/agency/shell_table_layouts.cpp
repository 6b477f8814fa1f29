#include "office/agency/shell_table_layouts.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/tables/table_catalogue.h"

namespace {

TableLayout counsellorLayout() {
  return {QStringLiteral("ILN.DBF"),
          fieldList({"ILN01 C10", "ILN02 C10", "ILN03 C10", "ILN31 C7", "ILN32 C40", "ILN33 C40", "ILN34 C14",
                     "ILN35 C14", "ILN41 C20", "ILN42 C20", "ILN43 C20", "ILN44 C20", "ILN45 C20", "ILN46 C20",
                     "ILN49 C1", "ILN65 C38", "ILN88 M"})};
}

// Each lookup table: its number, the width of its display order SEQ and of
// its value DATA. Tables 15 and 16 also carry the colours of their values.
QList<TableLayout> lookupTableLayouts() {
  struct Member {
    int number;
    int seqWidth;
    int dataWidth;
  };
  static constexpr Member kMembers[] = {{1, 3, 10},  {2, 3, 30},  {3, 3, 10},  {5, 3, 10},  {6, 3, 10},  {7, 3, 10},
                                        {8, 3, 10},  {9, 3, 10},  {10, 3, 10}, {12, 3, 18}, {13, 3, 30}, {14, 3, 18},
                                        {15, 3, 18}, {16, 3, 18}, {17, 3, 12}, {18, 4, 10}, {19, 4, 10}};
  // Wide enough for any colour value of the colour dialog, the negative
  // system colours included.
  constexpr int kColorWidth = 11;
  QList<TableLayout> layouts;
  for (const Member& member : kMembers) {
    QList<dbf::FieldDef> fields = {{QStringLiteral("SEQ"), 'C', member.seqWidth, 0},
                                   {QStringLiteral("DATA"), 'C', member.dataWidth, 0}};
    if (member.number == 15 || member.number == 16)
      fields += {{QStringLiteral("COLOR"), 'N', kColorWidth, 0}, {QStringLiteral("FCOLOR"), 'N', kColorWidth, 0}};
    layouts.append({QStringLiteral("ILTABLE%1.DBF").arg(member.number, 2, 10, QLatin1Char('0')), fields});
  }
  return layouts;
}

// The rights and the active flag hold two-letter words ("가능", "불가",
// "사용", "중지"): four bytes.
TableLayout userRegistryLayout() {
  return {QStringLiteral("SLPASS21.DBF"),
          fieldList({"UserName C10", "UserID C14", "UserPass C14", "UserAdd C4", "UserRep C4", "UserDel C4",
                     "UserPrt C4", "UserCos C4", "UserCMS C4", "UserSup C4", "UserEna C4"})};
}

// SLBACK11 counts job seekers.
TableLayout backupHistoryLayout() {
  return {QStringLiteral("SLBACK.DBF"), fieldList({"SLBACK01 C10", "SLBACK02 C5", "SLBACK03 C30", "SLBACK04 C50",
                                                   "SLBACK05 C8", "SLBACK11 N10"})};
}

}  // namespace

QList<TableLayout> shellTableLayouts() {
  return QList<TableLayout>{counsellorLayout()} + lookupTableLayouts() +
         QList<TableLayout>{userRegistryLayout(), backupHistoryLayout()};
}

void registerShellTables() {
  registerTableLayouts(shellTableLayouts());
  registerCatalogueRows(jobAgencyCatalogue());
}
