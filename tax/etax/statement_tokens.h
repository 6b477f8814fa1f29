#pragma once

#include "foundation/print/template_lines.h"

struct TSGSet;
struct TTaxBaro;

// The tokens of the transaction statement (template SLPRT#T5 and the
// statement prints): the header tokens (".PYYYY", ".NAME", ".SUMMONEY",
// ".FRNO" ...) and then seven tokens for each statement line k (".B", ".C",
// ".D", ".E", ".F", ".G", ".H" followed by the k-th of the letters 1 to 9, A
// to H), every slot after the last line with empty values (so a template
// with all seventeen slots never shows a bare token).
// The lines are the record's item entries, or its summary entry alone for
// a summary-only record; lines past the 17th have no letter and are left
// out (the totals still count them). Amounts that outgrow their mask get a
// wider one rather than losing digits. Pure; thread-safe.

// The letters of the statement's line slots, in order.
inline constexpr char kStatementLineLetters[] = "123456789ABCDEFGH";

TemplateEntries statementTokens(const TTaxBaro& record, const TSGSet& book);

// value in mask (xFormatMask); a value with more digits than the mask's
// "9"s gets a mask of its own width grouped by three, so no digit is lost.
QString amountInMask(qint64 value, const QString& mask);
