/*
 * Turns the wording choices kept in up to three settings files into one flat list of captions.
 * captionModes() describes each file as a WordSource, chosenWord() reduces that to a single word,
 * and companyCaptions() or ledgerCaptions() sets the word into the captions of its part of the
 * main window. The list is only returned; no widget is touched and no state is kept here between
 * calls.
 */
#include "shell/start/caption_modes.h"

#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"

#include <QFileInfo>

#include <optional>

namespace {

// Both keys are looked up in the same section of the same file. The two fallback words are
// separate because they answer different cases: wordDefault a missing word key, fixedWord a switch
// that is off.
struct WordSource {
  QString file;
  QString section;
  QString switchKey;
  QString wordKey;
  QString wordDefault;  // the word key's default when the switch is "Y"
  QString fixedWord;    // the word when the switch is not "Y"
};

// The word of source; none when its file does not exist.
std::optional<QString> chosenWord(const QString& settingsFolder, const WordSource& source) {
  // Where file names are case-sensitive, the upper and mixed case names used below could otherwise
  // miss a file that is there.
  const QString path = fs::resolveCase(settingsFolder + u'/' + source.file);
  // Must come before the reads: their defaults would turn a missing file into fixedWord, and
  // captions meant to stay would be replaced.
  if (!QFileInfo(path).isFile()) return std::nullopt;
  // A missing switch key reads as "N". The comparison is exact, so "y" also gives the fixed word.
  if (ini::readValue(path, source.section, source.switchKey, QStringLiteral("N")) != u"Y")
    return source.fixedWord;
  // A word of blanks only trims to an empty text, which still counts as a chosen word and is built
  // into the captions.
  return ini::readValue(path, source.section, source.wordKey, source.wordDefault).trimmed();
}

// The blanks and the "&" shortcut marks belong to the captions, so w comes without any. With "병원"
// the item MenuCorpMain reads "&1. 병원자료  고 객 관 리".
QList<CaptionChange> companyCaptions(const QString& w) {
  return {{QStringLiteral("CorpMenu"), w + QStringLiteral("관리(&W)   ")},
          {QStringLiteral("MenuCorpMain"), QStringLiteral("&1. ") + w + QStringLiteral("자료  고 객 관 리")},
          {QStringLiteral("MenuCorpRep"),
           QStringLiteral("&2. ") + w + QStringLiteral("자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송")},
          {QStringLiteral("TFormCorpMain"), u' ' + w + QStringLiteral(" 자료관리")},
          {QStringLiteral("TFormCorpRep"), u' ' + w + QStringLiteral("자료 관리대장")}};
}

// The eight captions of one ledger: side is "Sup" or "Cli", menu the name of
// its top-level menu.
QList<CaptionChange> ledgerCaptions(const QString& side, const QString& menu, const QString& w) {
  // Puts side into the component name: "MenuIK%1Rep" with "Sup" gives "MenuIKSupRep". The
  // top-level menu does not follow this pattern and so comes as a parameter.
  const auto name = [&](const char* pattern) { return QString::fromLatin1(pattern).arg(side); };
  return {{name("SpeedButtonIK%1Main"), w + QStringLiteral("원장")},
          {name("SpeedButtonIK%1Rep"), w + QStringLiteral("관리대장")},
          {menu, w + QStringLiteral("관리(&W)   ")},
          {name("MenuIK%1Main"), QStringLiteral("&1. ") + w + QStringLiteral(" 원장관리")},
          {name("MenuIK%1Rep"), QStringLiteral("&2. ") + w + QStringLiteral(" 관리대장")},
          {name("MenuIK%1Day"), QStringLiteral("&3. ") + w + QStringLiteral(" 기념일현황")},
          {name("TFormIK%1Main"), u' ' + w + QStringLiteral(" 원장관리")},
          {name("TFormIK%1Rep"), u' ' + w + QStringLiteral(" 관리대장")}};
}

}  // namespace

QList<CaptionChange> captionModes(const QString& settingsFolder) {
  QList<CaptionChange> changes;
  // Here the two fallbacks differ: "Y" without FCorpMode gives "병원", any other switch value "업체".
  const WordSource company{QStringLiteral("CORPMAIN.INI"), QStringLiteral("SET"), QStringLiteral("CCorpMode"),
                           QStringLiteral("FCorpMode"),   QStringLiteral("병원"), QStringLiteral("업체")};
  if (const auto w = chosenWord(settingsFolder, company)) changes += companyCaptions(*w);
  // Both fallbacks are "구직", so the switch alone changes no word. The file's mere presence still
  // does: the menu's own "&1. 구직자 원장관리" becomes "&1. 구직 원장관리".
  const WordSource seeker{QStringLiteral("iKSup.INI"), QStringLiteral("BASE"), QStringLiteral("CSupMode"),
                          QStringLiteral("FSupMode"),  QStringLiteral("구직"), QStringLiteral("구직")};
  if (const auto w = chosenWord(settingsFolder, seeker))
    changes += ledgerCaptions(QStringLiteral("Sup"), QStringLiteral("SupMenu"), *w);
  const WordSource offer{QStringLiteral("iKCli.INI"), QStringLiteral("BASE"), QStringLiteral("CCliMode"),
                         QStringLiteral("FCliMode"),  QStringLiteral("구인"), QStringLiteral("구인")};
  if (const auto w = chosenWord(settingsFolder, offer))
    changes += ledgerCaptions(QStringLiteral("Cli"), QStringLiteral("CliMenu"), *w);
  return changes;
}
