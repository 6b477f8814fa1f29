#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The CUPS queues of the system, as far as a print job needs them.

using CupsOption = std::pair<QByteArray, QByteArray>;

// The PostScript language level queue's driver takes, from its PPD; 0 when
// the driver takes something else (PDF, raster) or the queue has no PPD.
// A PPD whose filters all start from PostScript, or that names no filter
// at all, is a PostScript printer's.
int postScriptLevelOfQueue(const QString& queue);

// The same, read from a PPD's text.
int postScriptLevelOfPpd(const QByteArray& ppd);

// Hands file to queue as a job titled title; the job's number, or 0 with
// *error set.
int submitToQueue(const QString& queue, const QString& file, const QString& title, const QList<CupsOption>& options,
                  QString* error);
