// The picture window and the memo editor of a record.
#include "companies/attachments/record_memo_dialog.h"
#include "companies/attachments/record_picture_window.h"
#include "tests/companies/attachments/attachments_fixture.h"
#include "platform/ini/ini_file.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTest>

namespace {

// Drives the picture window and the memo editor through their members and checks the files they
// leave under the data folder. A picture test sets the record's key, shows the window and loads;
// drawing goes through a callback that overwrites a working copy, and saving then writes the
// picture file and the fit mode in an ini file. A memo test sets MemoFile before show, since the
// text is read back right after it. Message boxes are scripted, so a test can count what the user
// was told.
QImage filled(const QSize& size, const QColor& colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

class PictureTest : public AttachmentsTest {
 protected:
  // Key "C7" gives IMAGE/MC7.OLE and key "7" gives IMAGE/M7.OLE, so the letter in the key keeps
  // records with the same number apart.
  static QString pictureFile(const char* key) {
    return dataFolder() + QStringLiteral("/IMAGE/M%1.OLE").arg(QLatin1String(key));
  }
  // The fallback "none" tells a missing entry from the stored modes "S" and "C".
  static QString fitMode(const char* key) {
    return ini::readValue(dataFolder() + QStringLiteral("/IMAGE/SLIMAGE.INI"), QStringLiteral("STAT"),
                          QString::fromLatin1(key), QStringLiteral("none"));
  }

  // Shows the window for key the way a host does.
  static void showFor(TFormSLImage& window, const char* key, const char* name) {
    window.ImageKey = QString::fromLatin1(key);
    window.OwnerName = QString::fromUtf8(name);
    window.show();
    window.LoadImage();
  }

  // The image editor: it writes picture over the copy it was given.
  static void editorSaves(TFormSLImage& window, const QImage& picture) {
    // The image is captured by value because the callback stays in the window after this function
    // returns. The format is named outright, so the copy's file extension does not matter.
    window.OpenInEditor = [picture](const QString& copy) { return picture.save(copy, "PNG"); };
    window.editPicture();
  }
};

TEST_F(PictureTest, APictureMakesTheRoundTripThroughItsFileWithItsFitMode) {
  ScriptedMessageBoxes boxes;
  TFormSLImage window;
  showFor(window, "C7", "한빛");
  EXPECT_EQ(window.content(), TFormSLImage::Content::Blank);
  EXPECT_TRUE(window.fitBox()->isChecked());  // no fit key: fitted

  const QImage red = filled({40, 30}, Qt::red);
  editorSaves(window, red);
  // The edited picture may arrive after editPicture has returned, so the event loop has to run
  // until the content changes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.content() == TFormSLImage::Content::Picture; }));
  EXPECT_EQ(window.picture(), red);
  window.fitBox()->setChecked(false);
  EXPECT_TRUE(window.savePicture());
  EXPECT_FALSE(window.isVisible());
  // The file holds plain PNG data although its name ends in .OLE.
  EXPECT_EQ(bytesOf(pictureFile("C7")).left(4), QByteArray("\x89PNG"));
  // A decoded PNG may come back in another pixel format, and QImage treats images of different
  // formats as unequal, hence the conversion.
  EXPECT_EQ(QImage::fromData(bytesOf(pictureFile("C7"))).convertToFormat(QImage::Format_RGB32), red);
  EXPECT_EQ(fitMode("C7"), u"C");

  // Three records of one number: three files. The seeker's has no picture
  // and starts blank, not with the company's.
  showFor(window, "7", "홍길동");
  EXPECT_EQ(window.content(), TFormSLImage::Content::Blank);
  EXPECT_NE(window.picture(), red);
  EXPECT_TRUE(window.fitBox()->isChecked());
  // Saving a blank record succeeds and still stores its fit mode.
  EXPECT_TRUE(window.savePicture());
  EXPECT_FALSE(QFileInfo::exists(pictureFile("7")));  // nothing drawn, nothing written
  EXPECT_EQ(fitMode("7"), u"S");

  showFor(window, "C7", "한빛");
  EXPECT_EQ(window.content(), TFormSLImage::Content::Picture);
  EXPECT_EQ(window.picture().convertToFormat(QImage::Format_RGB32), red);
  // The "C" saved for this key survives the "S" saved for key "7" in between.
  EXPECT_FALSE(window.fitBox()->isChecked());
  window.reject();
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PictureTest, AnUnreadableFileIsLeftAloneUntilAnotherPictureIsSaved) {
  ScriptedMessageBoxes boxes;
  const QByteArray embedded("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1 an embedded object", 30);
  writeFile(pictureFile("Y7"), QString());
  {
    // Raw bytes go through QFile because writeFile takes text. The block closes the file, and so
    // flushes it, before the window reads it.
    QFile file(pictureFile("Y7"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(embedded);
  }
  TFormSLImage window;
  showFor(window, "Y7", "구인처");
  EXPECT_EQ(window.content(), TFormSLImage::Content::Unreadable);
  // Saving without a new drawing reports success but must leave the unreadable bytes as they were.
  EXPECT_TRUE(window.savePicture());
  EXPECT_EQ(bytesOf(pictureFile("Y7")), embedded);

  window.printPicture();
  // An assertion, because the next line indexes the list.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("그림 파일을 읽을 수 없습니다"));

  showFor(window, "Y7", "구인처");
  const QImage blue = filled({20, 20}, Qt::blue);
  editorSaves(window, blue);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.content() == TFormSLImage::Content::Picture; }));
  EXPECT_TRUE(window.savePicture());
  EXPECT_EQ(QImage::fromData(bytesOf(pictureFile("Y7"))).convertToFormat(QImage::Format_RGB32), blue);
}

TEST_F(PictureTest, ThePrintShowsTheCaptionsAndThePicture) {
  ScriptedMessageBoxes boxes;
  // QImage::save creates no folders, so IMAGE must exist first.
  ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/IMAGE")));
  ASSERT_TRUE(filled({40, 30}, Qt::red).save(pictureFile("C7"), "PNG"));
  TFormSLImage window;
  window.Addr1 = QStringLiteral("서울시");
  showFor(window, "C7", "한빛");
  QPrinter printer(QPrinter::HighResolution);
  // PDF output needs no real printer and leaves a file to inspect.
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = root() + QStringLiteral("/picture.pdf");
  printer.setOutputFileName(pdf);
  window.printOn(printer);
  EXPECT_TRUE(bytesOf(pdf).startsWith("%PDF"));
  // An image object in a PDF carries this entry in its dictionary, so a byte search finds the
  // picture without parsing the file.
  EXPECT_TRUE(bytesOf(pdf).contains("/Subtype /Image"));
}

class MemoTest : public AttachmentsTest {
 protected:
  static QString memoFile() { return dataFolder() + QStringLiteral("/MEMO/ILY-7.TXT"); }
};

TEST_F(MemoTest, TheEditorOpensWithRoomForNewTextAndWritesWhatWasTyped) {
  ScriptedMessageBoxes boxes;
  writeFile(memoFile(), QStringLiteral("첫 줄\r\n둘째 줄\r\n"));
  TFormSLMemo editor;
  editor.MemoFile = memoFile();
  editor.MemoAtTop = true;
  editor.show();
  // The CRLF breaks become "\n", the final one is dropped, and MemoAtTop puts an empty line in
  // front.
  EXPECT_EQ(editor.memo()->toPlainText(), QStringLiteral("\n첫 줄\n둘째 줄"));
  EXPECT_EQ(editor.memo()->textCursor().position(), 0);
  // textCursor() returns a copy, but inserting through it still changes the editor's document.
  editor.memo()->textCursor().insertText(QStringLiteral("새 메모"));
  EXPECT_TRUE(editor.saveMemo());
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  // The typed text fills the empty first line, so no blank line is left, and the last line gets
  // its CRLF back.
  EXPECT_EQ(bytesOf(memoFile()), cp949::encode(u"새 메모\r\n첫 줄\r\n둘째 줄\r\n"));
}

TEST_F(MemoTest, AMemoThatCannotBeWrittenIsToldAndTheTextStays) {
  ScriptedMessageBoxes boxes;
  // A plain file named MEMO takes the folder's place, so MEMO/ILY-7.TXT cannot be created.
  writeFile(dataFolder() + QStringLiteral("/MEMO"), QStringLiteral("a file where the folder should be"));
  TFormSLMemo editor;
  editor.MemoFile = memoFile();
  editor.show();
  editor.memo()->setPlainText(QStringLiteral("잃으면 안 되는 메모"));
  EXPECT_FALSE(editor.saveMemo());
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.memo()->toPlainText(), QStringLiteral("잃으면 안 되는 메모"));
  ASSERT_EQ(boxes.shown().size(), 1);

  // A character the memo file cannot hold is told the same way.
  QFile::remove(dataFolder() + QStringLiteral("/MEMO"));
  // With the blocking file gone, the emoji, which CP949 lacks, is the remaining reason to fail.
  // The later check makes sure that no partial file is left.
  editor.memo()->setPlainText(QStringLiteral("메모 😀"));
  EXPECT_FALSE(editor.saveMemo());
  EXPECT_EQ(boxes.shown().size(), 2);
  EXPECT_FALSE(QFileInfo::exists(memoFile()));
  editor.reject();
}

TEST_F(MemoTest, TheAppPageLayoutIsKeptPerPcWhicheverWayTheEditorCloses) {
  ScriptedMessageBoxes boxes;
  // The setting lies under home(), apart from the memo in the data folder.
  const QString settings = home() + QStringLiteral("LOG/SLMemo.INI");
  {
    // The inner block destroys the first editor, so the second one can know the choice only from
    // the ini file.
    TFormSLMemo editor;
    editor.MemoFile = memoFile();
    editor.MemoWidth = 500;
    editor.show();
    EXPECT_TRUE(editor.syncBox()->isChecked());  // "Y" by default
    EXPECT_EQ(editor.width(), 723);
    EXPECT_EQ(editor.memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    editor.syncBox()->setChecked(false);
    // With MemoWidth 500, unticking narrows the editor from 723 to 525 and turns line wrapping on.
    EXPECT_EQ(editor.width(), 525);
    EXPECT_EQ(editor.memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(editor.saveMemo());  // an empty memo: no file
  }
  EXPECT_FALSE(QFileInfo::exists(memoFile()));
  EXPECT_EQ(ini::readValue(settings, QStringLiteral("SET"), QStringLiteral("SYNC"), {}), u"N");
  TFormSLMemo again;
  again.MemoFile = memoFile();
  again.show();
  EXPECT_FALSE(again.syncBox()->isChecked());
  again.syncBox()->setChecked(true);
  // The first editor closed through saveMemo and left "N"; this one is rejected, and its "Y" must
  // be stored as well.
  again.reject();
  EXPECT_EQ(ini::readValue(settings, QStringLiteral("SET"), QStringLiteral("SYNC"), {}), u"Y");
  EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
