#pragma once

#include "placement/filters/scope_conditions.h"

// The company register's multi-condition filter: number range (SLM05),
// name contains (SLM01), class equals (SLM04, Enter on the blank edit picks
// from the lookup list "SLM04"), code equals (SLC06), date range (SLM07),
// site address contains (SLM22) and head-office address contains (SLM32);
// name and addresses are taken trimmed. Kept per PC in SLSCOPE.INI, section
// "CORPSCOPE"; the window's place under "SLCorpScope" (top 220, left 300).
// Values reach the expression only as quoted literals (scope_expression.h).
const ScopeDescription& companyScope();
