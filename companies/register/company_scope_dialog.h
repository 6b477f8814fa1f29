#pragma once

#include "placement/filters/scope_dialog.h"
#include "companies/register/company_scope.h"

// TFormCorpScope: the filter dialog over companyScope(); the register
// creates it, runs exec() and on Accepted takes ScopeFilter.
class TFormCorpScope : public ScopeDialog {
 public:
  explicit TFormCorpScope(QWidget* parent = nullptr) : ScopeDialog(companyScope(), parent) {}
};
