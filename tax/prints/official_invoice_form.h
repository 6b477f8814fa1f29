#pragma once

#include "tax/prints/form_sheet.h"

// The official tax-invoice form (별지 제11호 서식) on the 190 mm wide band of
// an A4 page: the buyer's copy in navy at the top, the supplier's copy in
// red 138.1 mm below it, each with its boxes, captions and data labels.
// The buyer's copy names its data labels "QRLabel" + name, the supplier's
// "QRLabel_" + name (names as officialInvoiceTexts gives them); data text
// is black.
inline constexpr double kOfficialBandWidthMm = 190.0;
inline constexpr double kOfficialBandHeightMm = 270.4;
inline constexpr double kOfficialLowerCopyMm = 138.1;

inline const QString kBuyerCopyPrefix = QStringLiteral("QRLabel");
inline const QString kSupplierCopyPrefix = QStringLiteral("QRLabel_");

FormSheet officialInvoiceForm();
