// The documents of a record, driven offscreen: the copies are checked on
// disk and the rows of SLDOC.DBF through python3-dbf.
#include "companies/attachments/document_files.h"
#include "companies/attachments/document_path_dialog.h"
#include "companies/attachments/record_documents_dialog.h"
#include "tests/companies/attachments/attachments_fixture.h"
#include "foundation/edit/masked_edit.h"
#include "platform/ini/ini_file.h"
#include "tests/support/next_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QPushButton>

namespace {

// Attaches files through the real dialog and follows each copy to two places, the document folder
// and the record's single row in SLDOC.DBF. A record's key is a letter and the number
// right-aligned in ten characters. File picks are scripted, and message boxes are recorded so that
// a test can demand silence or a certain message. Both companies bear the same name on purpose, so
// their copies compete for the same file names.
const QString kCompany = QStringLiteral("C         7");
const QString kOtherCompany = QStringLiteral("C         8");
const QString kName = QStringLiteral("(주) 한빛");

class DocumentsDialogTest : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    // The originals lie outside the document folder, so a stored file can only have got there by
    // copying.
    m_source = root() + QStringLiteral("/desk");
    writeFile(source("견적서.xls"), QStringLiteral("견적 1"));
    writeFile(source("계약서.hwp"), QStringLiteral("계약"));
  }

  QString source(const char* name) const { return m_source + u'/' + QString::fromUtf8(name); }
  // The folder the dialog uses while no other one has been confirmed in its settings.
  static QString documents() { return dataFolder() + QStringLiteral("/DOCRUN"); }
  static QString stored(const char* name) { return documents() + u'/' + QString::fromUtf8(name); }

  // A dialog for owner, shown, whose file picks come from picks in order.
  std::unique_ptr<TFormSLDoc> open(const QString& owner, QStringList picks = {}) {
    auto dialog = std::make_unique<TFormSLDoc>();
    dialog->OwnerKey = owner;
    dialog->OwnerName = kName;
    // The lambda owns its copy of the list and is mutable, so each call takes the next pick. Once
    // the list is used up it returns an empty name.
    dialog->ChooseFile = [picks](const QString&) mutable { return picks.isEmpty() ? QString() : picks.takeFirst(); };
    dialog->show();
    return dialog;
  }

  QString m_source;
};

TEST_F(DocumentsDialogTest, AttachedCopiesArePackedIntoTheRecordsRowAndNamedByTheOwner) {
  ScriptedMessageBoxes boxes;
  {
    auto dialog = open(kCompany, {source("견적서.xls"), source("계약서.hwp")});
    EXPECT_EQ(dialog->folder(), documents());
    // Rows 2 and 5 get files and row 3 only a description. On saving, the two files move up into
    // slots 1 and 2, row 3 is dropped, and SLDOC02 counts 2.
    dialog->attach(2);
    dialog->attach(5);
    dialog->descriptionEdit(3)->setText(QStringLiteral("설명뿐"));
    dialog->descriptionEdit(5)->setText(QStringLiteral("본계약"));
    EXPECT_EQ(dialog->fileNameEdit(2)->text(), QStringLiteral("(주)한빛_견적서.xls"));
    // Proposed from the original's name without its extension and without the owner's prefix; the
    // text typed in row 5 replaces such a proposal.
    EXPECT_EQ(dialog->descriptionEdit(2)->text(), QStringLiteral("견적서"));
    EXPECT_TRUE(dialog->saveDocuments());
  }
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(bytesOf(stored("(주)한빛_견적서.xls")), bytesOf(source("견적서.xls")));
  EXPECT_EQ(bytesOf(stored("(주)한빛_계약서.hwp")), bytesOf(source("계약서.hwp")));

  const QList<PeerRow> rows = peerRows("SLDOC.DBF");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["SLDOC01"], kCompany);
  EXPECT_EQ(rows[0]["SLDOC02"], u"2");
  EXPECT_EQ(rows[0]["SLDOC11"], u"견적서");
  EXPECT_EQ(rows[0]["SLDOC12"], u"(주)한빛_견적서.xls");
  // The first digit after SLDOC is the slot, and the second is 1 for the description or 2 for the
  // file name. What was typed in row 5 is therefore found in 21 and 22.
  EXPECT_EQ(rows[0]["SLDOC21"], u"본계약");
  EXPECT_EQ(rows[0]["SLDOC22"], u"(주)한빛_계약서.hwp");
  for (const char* blank : {"SLDOC31", "SLDOC32", "SLDOC91", "SLDOC92"}) EXPECT_EQ(rows[0][blank], QString());

  // Opened again: the slots in their rows, a missing file in red, and
  // removing a row packs the rest up on the next save.
  QFile::remove(stored("(주)한빛_계약서.hwp"));
  auto again = open(kCompany);
  EXPECT_EQ(again->fileNameEdit(1)->text(), QStringLiteral("(주)한빛_견적서.xls"));
  EXPECT_FALSE(again->shownMissing(1));
  EXPECT_TRUE(again->shownMissing(2));
  EXPECT_FALSE(again->viewButton(2)->isEnabled());
  // Clears the row only, not the file. The missing document then moves up to slot 1 and keeps its
  // name, since a missing file does not stop a save.
  again->remove(1);
  EXPECT_TRUE(again->saveDocuments());
  EXPECT_EQ(peerRows("SLDOC.DBF")[0]["SLDOC12"], u"(주)한빛_계약서.hwp");
  EXPECT_EQ(peerRows("SLDOC.DBF")[0]["SLDOC02"], u"1");
  EXPECT_TRUE(QFileInfo::exists(stored("(주)한빛_견적서.xls")));  // the file stays
}

TEST_F(DocumentsDialogTest, ACopyReplacesOnlyTheFileItsOwnSlotNames) {
  ScriptedMessageBoxes boxes;
  auto first = open(kCompany, {source("견적서.xls"), stored("(주)한빛_견적서.xls"), source("견적서.xls")});
  first->attach(1);
  ASSERT_TRUE(first->saveDocuments());

  // Another company of the same name: its quote does not take the place of
  // the first one's.
  writeFile(source("견적서.xls"), QStringLiteral("견적 2"));
  auto second = open(kOtherCompany, {source("견적서.xls")});
  second->attach(1);
  // The plain name belongs to another record's file, so this copy is numbered instead of writing
  // over it.
  EXPECT_EQ(second->fileNameEdit(1)->text(), QStringLiteral("(주)한빛_견적서(2).xls"));
  ASSERT_TRUE(second->saveDocuments());
  // The test files are written in CP949, so the expected text is encoded the same way before the
  // bytes are compared.
  EXPECT_EQ(bytesOf(stored("(주)한빛_견적서.xls")), cp949::encode(u"견적 1"));
  EXPECT_EQ(bytesOf(stored("(주)한빛_견적서(2).xls")), cp949::encode(u"견적 2"));

  // The first company attaches its stored copy again (nothing is copied),
  // then a new version into the same slot, which replaces its own file.
  auto third = open(kCompany, {stored("(주)한빛_견적서.xls"), source("견적서.xls")});
  // The pick is the very file that the slot names. It must neither be copied onto itself nor be
  // given a number.
  third->attach(1);
  EXPECT_EQ(third->fileNameEdit(1)->text(), QStringLiteral("(주)한빛_견적서.xls"));
  EXPECT_EQ(bytesOf(stored("(주)한빛_견적서.xls")), cp949::encode(u"견적 1"));
  // Now the slot already names this file, so the new version overwrites it under the same name.
  third->attach(1);
  EXPECT_EQ(third->fileNameEdit(1)->text(), QStringLiteral("(주)한빛_견적서.xls"));
  EXPECT_EQ(bytesOf(stored("(주)한빛_견적서.xls")), cp949::encode(u"견적 2"));
  // Into another slot of the same record it takes a free name.
  writeFile(source("견적서.xls"), QStringLiteral("견적 3"));
  // Both scripted picks are used up by now, so the chooser is replaced.
  third->ChooseFile = [this](const QString&) { return source("견적서.xls"); };
  third->attach(2);
  // The plain name is held by slot 1 of this record and "(2)" by the other company, which leaves
  // "(3)".
  EXPECT_EQ(third->fileNameEdit(2)->text(), QStringLiteral("(주)한빛_견적서(3).xls"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DocumentsDialogTest, AFailedCopyIsToldAndLeavesTheRowAsItWas) {
  ScriptedMessageBoxes boxes;
  auto dialog = open(kCompany, {source("없는파일.xls"), source("견적서.xls")});
  // The original does not exist. This has to be noticed before the document folder is created, as
  // the check on the folder shows.
  dialog->attach(1);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("첨부할 파일이 없습니다")));
  EXPECT_FALSE(QFileInfo::exists(documents()));
  EXPECT_EQ(dialog->fileNameEdit(1)->text(), QString());
  EXPECT_EQ(dialog->descriptionEdit(1)->text(), QString());

  // A document folder where nothing can be written.
  writeFile(documents(), QStringLiteral("a file, not a folder"));
  // The same row again, this time with an existing original but a plain file standing where the
  // folder should be.
  dialog->attach(1);
  // The recorder keeps the earlier message, so the new one is the second.
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(boxes.shown()[1].message.startsWith(QStringLiteral("문서 폴더를 만들 수 없습니다")));
  EXPECT_EQ(dialog->fileNameEdit(1)->text(), QString());
}

TEST_F(DocumentsDialogTest, ATypedNameThatLeavesTheFolderIsRefusedAndNothingIsWritten) {
  for (const char* typed : {"../SLC.DBF", "..\\..\\etc\\passwd", ".."}) {
    SCOPED_TRACE(typed);
    ScriptedMessageBoxes boxes;
    auto dialog = open(kCompany);
    // Typed by hand, the name never went through attaching, so saving has to check it and name the
    // row, here 4, in its message.
    dialog->fileNameEdit(4)->setText(QString::fromLatin1(typed));
    EXPECT_FALSE(dialog->saveDocuments());
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("4번 문서: 파일명에는 폴더를")));
    // The table is shared by all three rounds, so a row written in any of them would show up here.
    EXPECT_TRUE(peerRows("SLDOC.DBF").isEmpty());
  }
}

TEST_F(DocumentsDialogTest, TheSettingsProposeTheRootsFolderAndTheWindowFollowsWhatIsConfirmed) {
  ScriptedMessageBoxes boxes;
  const QString settings = home() + QStringLiteral("LOG/SLDOC.INI");
  {
    TFormSLDocPath dialog;
    dialog.show();
    EXPECT_EQ(dialog.pathEdit()->text(), proposedDocumentFolder(dataFolder()));
    dialog.reject();
  }
  // Reading with a default of "none" tells a missing key from an empty one: showing the proposal
  // and cancelling must not store it.
  EXPECT_EQ(ini::readValue(settings, QStringLiteral("SLDOC"), QStringLiteral("PATH"), QStringLiteral("none")),
            QStringLiteral("none"));

  const QString chosen = root() + QStringLiteral("/문서함");
  auto documentsWindow = open(kCompany);
  EXPECT_TRUE(documentsWindow->settingsButton()->isEnabled());
  // Has to be set up before settings() is called, which opens the dialog that this answers; nobody
  // else would close it.
  onNextDialog([&](QDialog& dialog) {
    // The cast is unchecked and relies on the next dialog being the path dialog.
    auto& path = static_cast<TFormSLDocPath&>(dialog);
    path.ChooseFolder = [&](const QString&) { return chosen; };
    path.changeFolder();
    path.confirm();
  });
  documentsWindow->settings();
  // Stored with a slash at the end although the chosen folder had none; the open window takes over
  // the same spelling without being reopened.
  EXPECT_EQ(ini::readValue(settings, QStringLiteral("SLDOC"), QStringLiteral("PATH"), {}), chosen + u'/');
  EXPECT_EQ(documentsWindow->folder(), chosen + u'/');

  // Without the administrator right the folder cannot be changed.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nSUP=N\r\n"));
  // A new window is opened after both files are written, so that it starts with the right
  // withdrawn; the window opened before them had the button enabled.
  EXPECT_FALSE(open(kCompany)->settingsButton()->isEnabled());
}

}  // namespace
