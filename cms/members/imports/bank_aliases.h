#pragma once

#include <QList>
#include <QString>

#include <utility>

// The bank a member sheet names, as the member tables store it: the
// two-digit code, a blank and the bank's name ("04 국민은행"). The first of
// the 75 aliases, in their fixed order, found anywhere in text decides
// ("농협중앙회" is "11 농협": "농협" comes first); a text that holds none
// gives an empty text.
QString memberBankText(const QString& text);

// The banks those aliases stand for, each (code, stored name) once, in
// code order: the 19 banks and 2 securities firms of the member sheets.
QList<std::pair<QString, QString>> memberImportBanks();
