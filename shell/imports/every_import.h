#pragma once

#include "foundation/excel/import_registry.h"

// Every import the libraries register (import_registry.h), in menu order of
// their libraries.
QList<RegisteredImport> everyImport();
