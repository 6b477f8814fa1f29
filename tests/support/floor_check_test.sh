#!/bin/sh
# The floor check on a small tree: downward includes pass; an include of a
# higher floor, of a later ledger and of the program beside fail, each named
# with its file and line.
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

plant() { mkdir -p "$(dirname "$tree/$1")"; printf '%s\n' "$2" > "$tree/$1"; }
plant platform/dbf/table.h '#pragma once'
plant foundation/tables/table_openers.h '#include "dbf/table.h"'
plant office/agency/openers.h '#include "tables/table_openers.h"'
plant placement/ledger/seekers.h '#include "agency/openers.h"'
plant companies/corp/companies.h '#include "ledger/seekers.h"'
plant shell/window/main_window.h '#include "corp/companies.h"'
plant callmark/callmark_window.h '#include "agency/openers.h"'
"$check" "$tree" > /dev/null || { echo "a tree that only points down was refused"; exit 1; }

plant foundation/tables/period_tables.cpp "$(printf '// a comment\n#include "window/main_window.h"')"
plant placement/ledger/offers.cpp '#include "corp/companies.h"'
plant callmark/callmark_window.cpp '#include "window/main_window.h"'
if "$check" "$tree" > "$tree/out" 2> /dev/null; then echo "the planted includes passed"; exit 1; fi
for line in 'foundation/tables/period_tables.cpp:2: includes "window/main_window.h" of shell/' \
            'placement/ledger/offers.cpp:1: includes "corp/companies.h" of companies/' \
            'callmark/callmark_window.cpp:1: includes "window/main_window.h" of shell/'; do
  grep -qF "$line" "$tree/out" || { echo "not reported: $line"; cat "$tree/out"; exit 1; }
done
[ "$(wc -l < "$tree/out")" -eq 3 ] || { echo "more than the planted includes were reported:"; cat "$tree/out"; exit 1; }
