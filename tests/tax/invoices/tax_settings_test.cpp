/*
 * Compares the two readers of the tax settings, the book's and the dialog's, first with no
 * settings file and then across a save. Without a file they differ on some fields: the dialog
 * fills in placeholder captions where the book reads blanks. Once a page is saved, both take their
 * values from what was stored.
 */
#include "tax/invoices/tax_settings.h"

#include "tests/support/program_folder_fixture.h"

#include <tuple>

namespace {

using TaxSettingsTest = ProgramFolderTest;

TEST_F(TaxSettingsTest, WithoutAFileTheBookAndTheDialogUseTheirOwnDefaults) {
  const TSGSet book = LoadTaxSettings();
  const TaxSettingsPage dialog = readTaxSettingsPage();
  // key: book default, dialog default
  const QList<std::tuple<QString TSGSet::*, const char*, const char*>> cases = {
      {&TSGSet::SGS_BUGAOK, "Y", "Y"},
      {&TSGSet::SGS_BUGAPER, "10", "10"},
      {&TSGSet::SGS_SLINEOK, "Y", "N"},
      {&TSGSet::SGS_SLINE, "_", "하단여백"},
      {&TSGSet::SGS_DETOK, "Y", "Y"},
      {&TSGSet::SGS_GMISMODE, "0", "0"},
      // A new office has no supplier: the book reads none, the dialog
      // names its boxes.
      {&TSGSet::SGS_FRNO, "", "000-00-00000"},
      {&TSGSet::SGS_FRCOMP, "", "업체명"},
      {&TSGSet::SGS_FRADDR2, "", "주소(상세주소)"},
      {&TSGSet::SGS_FRUP, "", "업태"},
      {&TSGSet::SGS_FRTEL1, "", "전화번호1"},
      {&TSGSet::SGS_FRCONTACT, "", "담당자명"},
  };
  for (const auto& [field, bookValue, dialogValue] : cases) {
    // Each case holds a pointer to member, so one loop reads the same field from both results;
    // SGS_SLINEOK, for example, must give Y from the book and N from the dialog.
    EXPECT_EQ(book.*field, QString::fromUtf8(bookValue));
    EXPECT_EQ(dialog.set.*field, QString::fromUtf8(dialogValue));
  }
  EXPECT_EQ(dialog.SGS_FRTEL2, u"전화번호2");
}

TEST_F(TaxSettingsTest, ASavedPageIsReadBackByBothWhateverTheKeysCase) {
  // The lower-case section and key must still be found. SGS_BUGAPER is present but empty, which
  // differs from a missing key, where the default 10 applies.
  writeFile(home() + QStringLiteral("LOG/SLTYPE.INI"),
            QStringLiteral("[ECASH]\r\nPORT=3\r\n[sgs]\r\nsgs_gtrmok=Y\r\nSGS_BUGAPER=\r\n"));
  EXPECT_EQ(LoadTaxSettings().SGS_GTrmOK, u"Y");
  EXPECT_EQ(LoadTaxSettings().SGS_BUGAPER, u"");  // a blank rate stays blank (0 %)

  // The page as opened is kept unchanged, because the save takes it along with the edited copy.
  const TaxSettingsPage opened = readTaxSettingsPage();
  TaxSettingsPage page = opened;
  page.set.SGS_FRCOMP = QStringLiteral(" 새 상호 ");
  page.set.SGS_SLINEOK = QStringLiteral("N");
  page.SGS_FRTEL2 = QStringLiteral("02-123");
  EXPECT_EQ(saveTaxSettingsPage(page, opened, {}), IdentitySave::Saved);

  const TSGSet book = LoadTaxSettings();
  EXPECT_EQ(book.SGS_FRCOMP, u" 새 상호 ");  // untrimmed, as typed
  EXPECT_EQ(book.SGS_SLINEOK, u"N");
  EXPECT_EQ(book.SGS_SLINE, u"하단여백");     // the dialog's placeholder now stands in the file
  EXPECT_EQ(book.SGS_GTrmOK, u"Y");
  EXPECT_EQ(readTaxSettingsPage().SGS_FRTEL2, u"02-123");
  const QString file = QString::fromLatin1(bytesOf(home() + QStringLiteral("LOG/SLTYPE.INI")));
  EXPECT_TRUE(file.contains(u"PORT=3"));     // the other section stays
  // A save that added SGS_GTrmOK beside the existing sgs_gtrmok would make this count two.
  EXPECT_EQ(file.count(QStringLiteral("gtrmok"), Qt::CaseInsensitive), 1);
}

}  // namespace
