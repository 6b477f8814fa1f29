#pragma once

#include <QString>

namespace dbf {
class Table;
}

// Values of a company row (SLC.DBF) as the company prints show them.
// REQUIRES: companies stands on a row.

// The company number SLM05, trimmed.
QString companyNumber(const dbf::Table& companies);

// The head office's detail address SLM33 cut to its first 40 bytes, never
// in the middle of a two-byte character.
QString headOfficeDetail(const dbf::Table& companies);
