#pragma once

#include <QList>
#include <QString>

struct InvoicePage;
struct TSGSet;

// The data labels of the official tax-invoice layout for one invoice: each
// label's name without its copy's prefix ("QRLabel" for the buyer's copy,
// "QRLabel_" for the supplier's) and its text; both copies show the same
// texts. Every data label is listed, empty ones included, so a page never
// keeps a text of the page before. Texts carry no trailing blanks; the
// labels align them. Item-row labels are named by their
// prefix and the row number in two digits ("Mon01" ... "Sae04").
//
// Amounts show in masks as wide as the entry screen's limits allow; a value
// wider still shows "#"s.
struct FormText {
  QString name;
  QString text;
};

// settings name the supplier: for a document, those of supplierAsSent.
QList<FormText> officialInvoiceTexts(const InvoicePage& page, const TSGSet& settings);

// The label of prefix numbered n in two digits: ("Mon", 1) gives "Mon01",
// ("Gong", 10) "Gong10".
QString numberedLabel(const QString& prefix, int n);

// What a refusal calls the data label name (without its copy's prefix):
// "1번째 줄 단가" for "Dan01", "합계금액" for "SumTotal"; the name itself for
// any other.
QString officialLabelCaption(const QString& name);
