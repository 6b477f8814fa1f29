#include "shell/imports/every_import.h"

#include "cms/billing/results/billing_imports.h"
#include "cms/members/imports/member_imports.h"
#include "organiser/exchange/organiser_imports.h"

QList<RegisteredImport> everyImport() { return memberImports() + billingImports() + organiserImports(); }
