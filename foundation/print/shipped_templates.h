#pragma once

#include <QString>
#include <QStringList>

// Print templates shipped with the program. The build copies every file of
// the source tree's "sys" folder into a "sys" folder beside the program
// files; a new data folder gets copies of them in its own "sys" folder,
// where the office may change them, and a data folder that lacks one of
// them prints through the program's own.
//
// File names are found without regard to letter case ("IKPRT#02.TXT" is
// "IKPRT#02.txt"). Needs no window.

// The program's own templates: the "sys" folder beside the running program
// file (not the program folder that PLACEON_HOME may name).
QString shippedTemplateFolder();

// The template file fileName ("IKPRT#02.txt") as a report loads it: the one
// of dataFolder's "sys" folder when there is one, else the one of
// shippedFolder when there is one, else the path it would have in
// dataFolder's "sys" folder (where a report reports it missing).
QString printFormFile(const QString& dataFolder, const QString& shippedFolder, const QString& fileName);

// printFormFile of the data folder (xDataPath()) and shippedTemplateFolder().
QString xPrintFormFile(const QString& fileName);

// Copies every file of shippedFolder that dataFolder's "sys" folder lacks
// into it, creating that folder; a template the office already has is kept
// as it is. Returns the names copied; none when shippedFolder does not
// exist. Throws Failure(IoError) naming the file that could not be copied.
QStringList copyShippedTemplates(const QString& shippedFolder, const QString& dataFolder);

// The data folder's own copy of fileName, for changing it: copied from the
// program's templates first when the data folder lacks it (so a change
// never touches the program's own). Returns its path, or an empty text
// when neither has the template. Throws as copyShippedTemplates.
QString xEditablePrintFormFile(const QString& fileName);
