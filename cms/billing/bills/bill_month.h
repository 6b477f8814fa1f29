#pragma once

#include "cms/billing/bills/bill_build.h"

#include <QString>

// Which collection months may still be built and changed, and the build of
// an editable month.
//
// The reference month is that of the newest withdrawal batch: the first
// seven characters of the first row of SLCMSB.DBF in its default order
// (the tag SLCMSB01 runs from the highest key), or today's month when the
// table is empty. A month is editable when it comes after the month two
// months before the reference month and the collection mode is not "3"
// (view only).

// The reference month "yyyy.mm" of dataFolder. Failures of the engine pass
// on (a missing SLCMSB.DBF: Failure(NotFound)).
QString billReferenceMonth(const QString& dataFolder, QDate today);

// Whether shownMonth ("yyyy.mm") is editable for referenceMonth and cmsMode.
bool isEditableBillMonth(const QString& shownMonth, const QString& referenceMonth, const QString& cmsMode);

// CheckMonth without the screen: decides whether shownMonth is editable,
// and when it is, builds its bills for the methods "1", "2", "3" and "4" in
// that order (BuildTab). Returns whether the month is editable; a month
// that is not is neither built nor changed.
bool CheckMonth(const BillBuildContext& context, const QString& shownMonth);
