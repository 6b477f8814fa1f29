#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace fuzz {

// Inputs for the table fuzz target (packed as table_files.h says): sound
// tables the engine writes in workFolder, with and without a memo file, and
// damaged copies of them: cut short, wrong counts and lengths, broken field
// descriptors, memo numbers that point nowhere, a damaged memo file, every
// header byte spoilt in turn, and random changes from a fixed seed. The
// same call always gives the same inputs.
// Throws Failure when the engine cannot write the sound tables.
QList<QByteArray> damagedTables(const QString& workFolder);

}  // namespace fuzz
