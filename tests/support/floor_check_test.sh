#!/bin/sh
# The floor check on a small tree: downward includes from the source root
# pass; an include of a higher floor, of a later ledger, of the program
# beside, of a test header from a library, and a bare name fail, each named
# with its file and line.
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

plant() { mkdir -p "$(dirname "$tree/$1")"; printf '%s\n' "$2" > "$tree/$1"; }
plant platform/dbf/table.h '#pragma once'
plant foundation/tables/table_openers.h '#include "platform/dbf/table.h"'
plant office/agency/openers.h '#include "foundation/tables/table_openers.h"'
plant placement/ledger/seekers.h '#include "office/agency/openers.h"'
plant companies/corp/companies.h '#include "placement/ledger/seekers.h"'
plant cms/billing/bills.h '#include "cms/members/members.h"'
plant cms/members/members.h '#include "companies/corp/companies.h"'
plant shell/window/main_window.h '#include "companies/corp/companies.h"'
plant shell/window/main_window.cpp "$(printf '#include "shell/window/main_window.h"\n#include "main_window.moc"')"
plant callmark/callmark_window.h '#include "office/agency/openers.h"'
plant tests/support/fixture.h '#include "shell/window/main_window.h"'
"$check" "$tree" > /dev/null || { echo "a tree that only points down was refused"; exit 1; }

plant foundation/tables/period_tables.cpp "$(printf '// a comment\n#include "shell/window/main_window.h"')"
plant placement/ledger/offers.cpp '#include "companies/corp/companies.h"'
plant cms/members/member_list.cpp '#include "cms/billing/bills.h"'
plant callmark/callmark_window.cpp '#include "shell/window/main_window.h"'
plant office/agency/openers.cpp '#include "openers.h"'
plant companies/corp/companies.cpp '#include "tests/support/fixture.h"'
plant tests/support/fixture.cpp '#include "dbf/table.h"'
if "$check" "$tree" > "$tree/out" 2> /dev/null; then echo "the planted includes passed"; exit 1; fi
for line in 'foundation/tables/period_tables.cpp:2: includes "shell/window/main_window.h" of shell/' \
            'placement/ledger/offers.cpp:1: includes "companies/corp/companies.h" of companies/' \
            'cms/members/member_list.cpp:1: includes "cms/billing/bills.h" of cms/billing/' \
            'callmark/callmark_window.cpp:1: includes "shell/window/main_window.h" of shell/' \
            'office/agency/openers.cpp:1: includes "openers.h" by a name that does not start' \
            'companies/corp/companies.cpp:1: includes "tests/support/fixture.h" of tests/' \
            'tests/support/fixture.cpp:1: includes "dbf/table.h" by a name that does not start'; do
  grep -qF "$line" "$tree/out" || { echo "not reported: $line"; cat "$tree/out"; exit 1; }
done
[ "$(wc -l < "$tree/out")" -eq 7 ] || { echo "more than the planted includes were reported:"; cat "$tree/out"; exit 1; }
