#pragma once

#include "messaging/labels/label_papers.h"

#include <QList>
#include <QString>

// SLDM.INI, the per-PC settings file of the mailing labels in the per-PC
// settings folder: section SET (the current paper), DMINFO (the sender's
// address), DMPRINT (the printer and orientation) and one section per
// paper code (label_papers.h). Keys are matched without regard to case; a
// missing file or key gives the defaults. Every routine creates the
// settings folder when missing; I/O failures throw Failure(IoError).

QString labelSettingsFile();

// Section SET, PAPERNO: the current paper, 1-22; a value outside (or not a
// number) gives 1.
int readPaperNo();
void writePaperNo(int paperNo);

// The 22 papers with their stored values (defaults where none is stored).
QList<TPaperData> readPapers();
// Writes every stored value of every paper under its code, in one go.
void writePapers(const QList<TPaperData>& papers);

// The sender printed on envelopes and postcards (section DMINFO).
struct LabelSender {
  QString UserAddr1 = QStringLiteral("_");
  QString UserAddr2 = QStringLiteral("_");
  QString UserAddr3 = QStringLiteral("_");
  QString UserCall = QStringLiteral("_");  // the sender's postcode
  QString UserTele = QStringLiteral("02-xxx-xxxx");
};
LabelSender readLabelSender();
void writeLabelSender(const LabelSender& sender);

// The printer of the labels (section DMPRINT). Orientation 1 is portrait,
// any other value landscape; PrinterIndex -1 is the default printer, and
// PrinterName keeps the printer chosen, since the system's list order is
// not stable.
struct LabelPrinterChoice {
  int Orientation = 1;
  int PrinterIndex = -1;
  QString PrinterName;

  bool landscape() const { return Orientation != 1; }
};
LabelPrinterChoice readLabelPrinterChoice();
void writeLabelPrinterChoice(const LabelPrinterChoice& choice);
