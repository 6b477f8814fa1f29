#pragma once

#include "platform/dbf/field.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

// The registry of table layouts: the field list of every table whose layout
// the system knows, so it can create any of them (a new data folder, a new
// period). Each module registers the layouts of the tables it owns; the
// foundation's own (the audit log, the lookup lists, the period tables) and
// the call logs that both programs read are there from the start.
//
// User-interface thread only (the registry is process-wide and unlocked).

struct TableLayout {
  // The table's file name in the data folder ("SLEVENT.DBF"); for a table
  // kept once per period, its sub-folder and file pattern
  // ("COIN/DB<yyyymm>.DBF").
  QString name;
  QList<dbf::FieldDef> fields;  // in the order of the table file

  // Period tables are created when their period is first opened, never in
  // a new data folder.
  bool isPeriodTable() const { return name.contains(u'/'); }
};

// Adds layouts; one whose name (without regard to case) is registered
// already replaces the old one, so registering twice is harmless.
void registerTableLayouts(const QList<TableLayout>& layouts);

// The layout registered under name (without regard to case), or none.
std::optional<TableLayout> findTableLayout(QStringView name);

// Every registered layout, in the order of registration.
QList<TableLayout> tableLayouts();

// A field list written as the layouts are: "SLB01 C2" (character, width
// 2), "SLB11 N9" (numeric, width 9, no decimals), "SLB09 M" (memo). ASCII
// only.
QList<dbf::FieldDef> fieldList(std::initializer_list<const char*> fields);

// The limit of the amount field named field in layout: amountLimitOfWidth
// of its width (amount_limits.h; negative: whether it takes amounts below
// 0), capped by cap when above 0 (a wire field's width, or what a service
// takes); 0 when layout has no such numeric field without decimals.
qint64 amountFieldLimit(const TableLayout& layout, QStringView field, qint64 cap = 0, bool negative = true);
