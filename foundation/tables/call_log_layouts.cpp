#include "foundation/tables/call_log_layouts.h"

namespace {

// CIDSNUM holds the 23 characters of a device call's key with room to
// spare for the keys that older logs and the carriers bring.
TableLayout callLog(const char* fileName, const char* memoField) {
  return {QString::fromLatin1(fileName),
          fieldList({"CIDDATE C10", "CIDTIME C5", "CIDTELE C20", "CIDLINE C20", "CIDNAME C30", "CIDADDR C100",
                     "CIDSERI C10", "CIDSNUM C30", "CIDDATA C20", "CIDMODE C1", "CIDBUFF C1", "CIDSTAT C1",
                     "CIDGOTO C10", memoField})};
}

}  // namespace

QList<TableLayout> callLogLayouts() {
  return {callLog("SLCIDT.DBF", "CIDMEMO M"), callLog("SLCID.DBF", "CIDMEMO C254")};
}
