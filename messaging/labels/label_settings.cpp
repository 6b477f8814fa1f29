/*
 * Maps the label settings to sections and keys of SLDM.INI and back. Reading hands the INI layer a
 * default with each key, so a new PC works without a file. The papers travel as one flat list
 * built from paperKeys(), while the sender, printer and paper number are handled key by key. File
 * access goes through labelSettingsFile(), which makes sure of the folder first.
 */
#include "messaging/labels/label_settings.h"

#include "foundation/routines/number_routines.h"
#include "foundation/settings/settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"

#include <QDir>

namespace {

const QString kSet = QStringLiteral("SET");
const QString kSender = QStringLiteral("DMINFO");
const QString kPrinter = QStringLiteral("DMPRINT");

QString labelSettingsRead(const QString& section, const QString& key, const QString& fallback) {
  return ini::readValue(labelSettingsFile(), section, key, fallback);
}

int readNumber(const QString& section, const QString& key, int fallback) {
  const QString value = labelSettingsRead(section, key, QString::number(fallback)).trimmed();
  // A key that is present but blank counts as missing: an empty PRINTERINDEX gives the fallback
  // -1.
  return value.isEmpty() ? fallback : xToInt(value);
}

// Every stored value of papers under its paper's section, in the order of
// paperKeys().
QList<ini::Assignment> storedValues(QList<TPaperData> papers) {
  QList<ini::Assignment> values;
  // papers is a copy taken by value, because PaperKey::value wants a writable paper even for
  // reading.
  for (TPaperData& paper : papers)
    for (const PaperKey& key : paperKeys()) values.append({paper.Code, QString::fromLatin1(key.key), key.value(paper)});
  return values;
}

}  // namespace

QString labelSettingsFile() {
  const QString folder = perPcSettingsFolder();
  // mkpath also succeeds when the folder exists, so asking for the path again and again does no
  // harm.
  if (!QDir().mkpath(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("설정 폴더를 만들 수 없습니다: ") + folder);
  return folder + QStringLiteral("/SLDM.INI");
}

int readPaperNo() {
  const int paperNo = readNumber(kSet, QStringLiteral("PAPERNO"), 1);
  // A stored 0 or 23 gives paper 1, so callers can count on a number within the list.
  return paperNo >= 1 && paperNo <= kPaperCount ? paperNo : 1;
}

void writePaperNo(int paperNo) {
  ini::writeValue(labelSettingsFile(), kSet, QStringLiteral("PAPERNO"), QString::number(paperNo));
}

QList<TPaperData> readPapers() {
  QList<TPaperData> papers = builtInPapers();
  // At this point the papers still hold their defaults, so each entry carries both the key to look
  // up and the value to fall back on.
  const QList<ini::Assignment> keys = storedValues(papers);
  const QStringList values = ini::readValues(labelSettingsFile(), keys);
  qsizetype next = 0;
  // This walk must match the one in storedValues(), as values are matched by position alone: with
  // n keys per paper, key k of paper p (both from 0) is values[p * n + k].
  for (TPaperData& paper : papers)
    for (const PaperKey& key : paperKeys()) key.value(paper) = values[next++];
  return papers;
}

// Defaults are written out too, so after one write a changed built-in default no longer reaches
// this PC.
void writePapers(const QList<TPaperData>& papers) { ini::writeValues(labelSettingsFile(), storedValues(papers)); }

LabelSender readLabelSender() {
  LabelSender s;
  // The members of a fresh LabelSender serve as fallbacks, so an address line never stored reads
  // as "_".
  s.UserAddr1 = labelSettingsRead(kSender, QStringLiteral("USERADDR1"), s.UserAddr1);
  s.UserAddr2 = labelSettingsRead(kSender, QStringLiteral("USERADDR2"), s.UserAddr2);
  s.UserAddr3 = labelSettingsRead(kSender, QStringLiteral("USERADDR3"), s.UserAddr3);
  s.UserCall = labelSettingsRead(kSender, QStringLiteral("USERCALL"), s.UserCall);
  s.UserTele = labelSettingsRead(kSender, QStringLiteral("USERTELE"), s.UserTele);
  return s;
}

void writeLabelSender(const LabelSender& s) {
  // These keys differ in case from those in readLabelSender(); they meet because SLDM.INI keys are
  // matched without regard to case.
  ini::writeValues(labelSettingsFile(), {{kSender, QStringLiteral("UserAddr1"), s.UserAddr1},
                                         {kSender, QStringLiteral("UserAddr2"), s.UserAddr2},
                                         {kSender, QStringLiteral("UserAddr3"), s.UserAddr3},
                                         {kSender, QStringLiteral("UserCall"), s.UserCall},
                                         {kSender, QStringLiteral("UserTele"), s.UserTele}});
}

LabelPrinterChoice readLabelPrinterChoice() {
  LabelPrinterChoice c;
  c.Orientation = readNumber(kPrinter, QStringLiteral("ORIENTATIONS"), c.Orientation);
  c.PrinterIndex = readNumber(kPrinter, QStringLiteral("PRINTERINDEX"), c.PrinterIndex);
  c.PrinterName = labelSettingsRead(kPrinter, QStringLiteral("PRINTERNAME"), c.PrinterName);
  return c;
}

void writeLabelPrinterChoice(const LabelPrinterChoice& c) {
  ini::writeValues(labelSettingsFile(), {{kPrinter, QStringLiteral("ORIENTATIONS"), QString::number(c.Orientation)},
                                         {kPrinter, QStringLiteral("PRINTERINDEX"), QString::number(c.PrinterIndex)},
                                         {kPrinter, QStringLiteral("PRINTERNAME"), c.PrinterName}});
}
