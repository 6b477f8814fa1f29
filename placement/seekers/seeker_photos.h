#pragma once

#include <QString>

// The photo of a job seeker: {data}/Image/{code without blanks and "*"}
// with one of the extensions .jpg, .jpeg, .bmp, .ico, .emf, .wmf, looked for
// in that order.

// The photo file of code in dataFolder, or empty when there is none.
QString findSeekerPhoto(const QString& dataFolder, const QString& code);

// Takes the picture file chosen as the photo of code: reads it first, and
// only when it is a readable picture copies it into the Image folder
// (created when missing) under the photo name and the extension after the
// last "." of the chosen name, replacing the seeker's earlier photo files.
// A picture that cannot be read leaves the old photo as it was:
// Failure(InvalidArgument) naming the file. I/O failures throw
// Failure(IoError), the old photo kept unless the new one is in place.
// Returns the stored path.
QString storeSeekerPhoto(const QString& dataFolder, const QString& code, const QString& chosenFile);
