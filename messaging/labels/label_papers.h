#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>

// The 22 paper layouts of the mailing labels: label sheets, strips,
// envelopes and a postcard. Each paper has what is built into it (code,
// caption, columns and rows, whether it carries the sender block and
// whether its pieces lie side by side on a strip) and what the user keeps
// per PC in its section of SLDM.INI (label_settings.h): margins in whole
// millimetres, appellations, options "Y"/"N" and eight fonts. Every stored
// value is text, as the settings file holds it.

struct LabelFont {
  QString name;
  QString size;
};

struct TPaperData {
  // Built in.
  QString Code;     // the paper's section in SLDM.INI
  QString Caption;  // as the paper list shows it
  int Cols = 1;
  int Rows = 1;
  bool SenderOK = false;  // the paper can carry the sender block
  bool StripOK = false;   // columns are pieces of a strip: PCOLMARGIN parts them

  // Stored, with their defaults.
  QString TOPMARGIN = QStringLiteral("0");
  QString LEFTMARGIN = QStringLiteral("0");
  QString ROWMARGIN = QStringLiteral("-2");   // between labels, up and down
  QString COLMARGIN = QStringLiteral("-2");   // between labels, left and right
  QString CROWMARGIN = QStringLiteral("0");   // between the lines of a label
  QString PCOLMARGIN = QStringLiteral("0");   // between the pieces of a strip
  QString NAMECOLMARGIN = QStringLiteral("0");
  QString POSTCOLMARGIN = QStringLiteral("0");
  QString TOIS = QStringLiteral(" 귀하");     // follows the receiver's name
  QString FROMIS = QStringLiteral(" 보냄");   // kept and shown only
  QString SEQOK = QStringLiteral("N");        // print the management number
  QString SENDOK = QStringLiteral("N");       // print the sender block
  QString COMPOK = QStringLiteral("N");       // kept and shown only
  QString REVEOK = QStringLiteral("N");       // name before title
  QString DAMDANGOK = QStringLiteral("N");    // the contact instead of the representative
  QString CHANINFOOK = QStringLiteral("N");   // the information instead of the name
  QString INFOOK = QStringLiteral("N");       // the information before the name
  QString AIROK = QStringLiteral("N");        // the address in the western order
  // Receiver fonts T1-T4 (first and second address line, company and name
  // lines, postcode) and sender fonts F1-F4 (F4 the sender's postcode).
  std::array<LabelFont, 4> T = defaultFonts();
  std::array<LabelFont, 4> F = defaultFonts();

  int cells() const { return Cols * Rows; }

  static std::array<LabelFont, 4> defaultFonts();
};

// "Y" and only "Y" is on.
inline bool isOn(const QString& option) { return option == QStringLiteral("Y"); }

constexpr int kPaperCount = 22;

// The 22 papers, numbered 1-22 in this order, with the stored values at
// their defaults.
QList<TPaperData> builtInPapers();

// The stored values of a paper, in the order the settings file keeps them:
// each key with its value in a paper (writable through the reference).
struct PaperKey {
  const char* key;
  std::function<QString&(TPaperData&)> value;
};
const QList<PaperKey>& paperKeys();
