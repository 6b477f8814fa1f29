#pragma once

#include <QString>

// This PC's choice of company roster layout: key REP_FORM of section
// CORPREP of SLFORM.INI in the per-PC settings folder, "0" (the default),
// "1" or "2" for the layouts SLPRT#C0 to SLPRT#C2. User-interface thread
// only; I/O failures throw Failure(IoError).

// The stored choice, trimmed; "0" when the folder, file or key is missing.
// Any other text is returned as it is (and prints nothing).
QString readCompanyRosterForm();

// Stores form ("0", "1" or "2"), creating the per-PC settings folder when
// missing.
void writeCompanyRosterForm(const QString& form);
