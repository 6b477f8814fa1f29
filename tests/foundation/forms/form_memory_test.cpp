/*
 * Checks how a window's corner and size, a form's colour and a grid's columns and font come back
 * from INI files in the LOG folder under home(). The tests write such a file, or let one call
 * store it, then make a later call on a fresh widget and compare what that widget shows. The files
 * are the only link between the calls, so the order inside a test matters: loading a layout and
 * taking a rotating colour also write. The expected window places hold for a single screen of 800
 * by 800; only the corner rule is also tried on lists of several screens.
 */
#include "foundation/forms/form_memory.h"

#include "platform/ini/ini_file.h"
#include "tests/support/program_folder_fixture.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

// A window's place in a failed comparison as x, y, width by height.
static void PrintTo(const QRect& r, std::ostream* out) {
  *out << r.x() << ", " << r.y() << ", " << r.width() << "x" << r.height();
}

namespace {

class FormMemoryTest : public ProgramFolderTest {
 protected:
  // home() is joined to the folder name with nothing between them, so it has to end in a
  // separator.
  QString logFile(const QString& name) const { return home() + QStringLiteral("LOG/") + name; }
  void writeLog(const QString& name, const QString& text) { writeFile(logFile(name), text); }
  // A key or file that is not there reads as "(none)", which lets a test tell "never written" from
  // a stored value.
  QString logValue(const QString& name, const QString& section, const QString& key) const {
    return ini::readValue(logFile(name), section, key, QStringLiteral("(none)"));
  }
};

// --- Window position ---------------------------------------------------------

TEST_F(FormMemoryTest, FirstStartOpensAtTheCallersCorner) {
  QWidget sizeable;
  sizeable.resize(300, 200);
  QWidget dialog;
  dialog.setFixedSize(300, 200);

  // No settings folder yet: the corner passed in, the size the form has.
  EXPECT_TRUE(xReadPosition(&sizeable, QStringLiteral("uTest"), 120, 130));
  // The corner is passed as top, then left, while QPoint takes x first: 120, 130 becomes (130,
  // 120).
  EXPECT_EQ(sizeable.pos(), QPoint(130, 120));
  EXPECT_EQ(sizeable.size(), QSize(300, 200));
  EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("LOG"))) << "reading creates nothing";

  // A settings folder without the form's section: a sizeable form takes the
  // default size, within the screen it opens on; a dialog keeps its designed
  // one.
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
  xReadPosition(&sizeable, QStringLiteral("uTest"), 120, 130);
  xReadPosition(&dialog, QStringLiteral("uTest"), 120, 130);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The default width is 1022 and the left edge 130, so on a screen of 1152 pixels or more the
  // window would fit as it stands and the checks below would prove nothing.
  ASSERT_LT(screen.width(), 1022 + 130) << "the test screen is too wide to show the fit";
  // On a screen of 800 by 800 this is 800 by 640. From top 120 the window ends at 760, so only its
  // left edge has to move, from 130 to 0.
  EXPECT_EQ(sizeable.size(), QSize(1022, 640).boundedTo(screen.size()));
  EXPECT_TRUE(screen.contains(sizeable.geometry())) << "the default size leaves nothing beyond the edge";
  EXPECT_EQ(sizeable.y(), 120) << "a corner the window fits from stays";
  EXPECT_EQ(dialog.pos(), QPoint(130, 120));
  EXPECT_EQ(dialog.size(), QSize(300, 200));

  // A dialog that may be resized opens at the size its content needs, not
  // at a screen's default size.
  QDialog small;
  auto* rows = new QVBoxLayout(&small);
  rows->addWidget(new QLabel(QStringLiteral("취소사유")));
  rows->addWidget(new QPushButton(QStringLiteral("확인")));
  xReadPosition(&small, QStringLiteral("uSmall"), 120, 130);
  // The dialog holds no grid and has no stored size, so its layout decides. A dialog with a grid
  // keeps the size it gave itself, as the register cases further down show.
  EXPECT_EQ(small.size(), small.sizeHint());
  EXPECT_EQ(small.pos(), QPoint(130, 120));
}

// The fallback corner of 200, 200 differs from the stored one, so a value that was not read back
// would show. The window ends at 730 across and 540 down, inside the screen, so no fitting changes
// it.
TEST_F(FormMemoryTest, PositionRoundTripsThroughTheSettingsFile) {
  QWidget closing;
  closing.setGeometry(30, 40, 700, 500);
  EXPECT_TRUE(xWritePosition(&closing, QStringLiteral("uSLEvent")));
  EXPECT_EQ(logValue(QStringLiteral("SLPOSITION.INI"), QStringLiteral("uSLEvent"), QStringLiteral("TOP")), u"40");
  EXPECT_EQ(logValue(QStringLiteral("SLPOSITION.INI"), QStringLiteral("uSLEvent"), QStringLiteral("WIDTH")), u"700");

  QWidget opening;
  xReadPosition(&opening, QStringLiteral("uSLEvent"), 200, 200);
  EXPECT_EQ(opening.pos(), QPoint(30, 40));
  EXPECT_EQ(opening.size(), QSize(700, 500));
}

// Stored positions against the offscreen platform's one screen.
TEST_F(FormMemoryTest, StoredPositionOffTheScreenIsBroughtBack) {
  // The expected corners are worked out for this one screen; on another size they would be wrong,
  // so the test stops here.
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
  struct Case {
    const char* stored;
    QPoint expected;
  };
  // The corner must leave 10 pixels across and 40 down on the screen: 790 + 10 and 760 + 40 both
  // come to exactly 800 and stay. One pixel more puts the left edge at 10 and the top at 100. Each
  // direction is judged alone, so TOP=2000 with LEFT=50 keeps the 50. Negative values become 0.
  const Case cases[] = {
      {"TOP=2000\r\nLEFT=50", {50, 100}},
      {"TOP=50\r\nLEFT=5000", {10, 50}},
      {"TOP=-5\r\nLEFT=-7", {0, 0}},
      {"TOP=760\r\nLEFT=790", {790, 760}},  // the grip just fits
      {"TOP=761\r\nLEFT=791", {10, 100}},
      {"TOP=abc\r\nLEFT=", {0, 0}},                // not numbers: 0, as xToInt reads them
      {"TOP=99999999999\r\nLEFT=60", {60, 120}},  // beyond int: the caller's top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    writeLog(QStringLiteral("SLPOSITION.INI"), QStringLiteral("[uTest]\r\n") + QString::fromLatin1(c.stored));
    // A fixed window no larger than the grip: the corner rule alone (a
    // resizable one is also fitted to the screen).
    QWidget form;
    form.setFixedSize(10, 40);
    xReadPosition(&form, QStringLiteral("uTest"), 120, 130);
    EXPECT_EQ(form.pos(), c.expected);
  }
}

// A resizable window the screen cannot hold from its corner moves its corner
// in first, keeping its size, and only then shrinks to the screen; one that
// fits stays as it is. Against the offscreen platform's one screen.
TEST_F(FormMemoryTest, AWindowTooLargeForItsCornerMovesInBeforeItShrinks) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
  // With an empty stored text the section has no keys, and top and left give the corner; otherwise
  // the stored TOP and LEFT win over them.
  struct Case {
    const char* what;
    bool dialog;       // a register (a dialog with a grid), else a plain screen
    QSize ownSize;     // the size the window gives itself
    const char* stored;
    int top;
    int left;
    QRect expected;
  };
  // In the first case 300 + 640 passes 800, so the top moves up to 160 and the height stays whole;
  // the width of 1000 fits from no corner, so the left edge goes to 0 and the width is cut to 800.
  // In the last case 300 + 500 and 100 + 700 are both exactly 800, and nothing moves.
  const Case cases[] = {
      {"a register's own size, larger than the screen, from a low corner", true, {1000, 640}, "", 300, 12,
       {0, 160, 800, 640}},
      {"a register's own size that fits", true, {600, 400}, "", 130, 12, {12, 130, 600, 400}},
      {"a screen's default size from a low corner", false, {300, 200}, "", 300, 12, {0, 160, 800, 640}},
      {"a size stored on a larger screen", true, {1000, 640}, "TOP=130\r\nLEFT=12\r\nHEIGHT=1000\r\nWIDTH=1200",
       130, 12, {0, 0, 800, 800}},
      {"a size stored on a larger screen, far down and right", false, {300, 200},
       "TOP=500\r\nLEFT=400\r\nHEIGHT=640\r\nWIDTH=1000", 130, 12, {0, 160, 800, 640}},
      {"a stored window that fits", true, {1000, 640}, "TOP=130\r\nLEFT=12\r\nHEIGHT=500\r\nWIDTH=700", 300,
       300, {12, 130, 700, 500}},
      {"a stored window that fits to the last pixel", false, {300, 200},
       "TOP=300\r\nLEFT=100\r\nHEIGHT=500\r\nWIDTH=700", 130, 12, {100, 300, 700, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLog(QStringLiteral("SLPOSITION.INI"), QStringLiteral("[uFit]\r\n") + QString::fromLatin1(c.stored));
    QWidget screen;
    QDialog book;
    // The layout belongs to the dialog and hands it the widgets added, so they are deleted with it
    // at the end of each round.
    auto* rows = new QVBoxLayout(&book);
    rows->addWidget(new QTableView);
    rows->addWidget(new QPushButton(QStringLiteral("완료[Esc]")));
    // Both windows are built each round and only one is used. The table view inside the dialog is
    // what makes it a register.
    QWidget& form = c.dialog ? static_cast<QWidget&>(book) : screen;
    // A register without a stored size keeps this one. A plain screen does not: its 300 by 200
    // gives way to the default 1022 by 640, cut here to 800 by 640.
    form.resize(c.ownSize);
    xReadPosition(&form, QStringLiteral("uFit"), c.top, c.left);
    EXPECT_EQ(form.geometry(), c.expected);
  }
}

// The corner rule takes the screens as a list, so layouts the test platform does not have can be
// tried without a window.
TEST(BringOntoScreens, KeepsVisibleCornersAndMovesOthersToTheNearestScreen) {
  const QList<QRect> twoScreens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  const QList<QRect> leftOfPrimary = {QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)};
  struct Case {
    QList<QRect> screens;
    QPoint stored;
    QPoint expected;
  };
  // A moved corner is counted from the edges of the screen it goes to: (5000, 2000) lands at 1920
  // + 10 and 100 on the second screen. A top of 1050 would do on the first screen, 1080 high, but
  // not on the second, 1024 high, so (2500, 1050) moves up to 100. With no screens at all,
  // negative values still become 0.
  const Case cases[] = {
      {twoScreens, {2500, 500}, {2500, 500}},
      {twoScreens, {2500, 1050}, {2500, 100}},  // below the second screen
      {twoScreens, {5000, 2000}, {1930, 100}},
      {twoScreens, {-3000, 300}, {0, 300}},
      {leftOfPrimary, {-1000, 200}, {-1000, 200}},
      {leftOfPrimary, {-1000, 1050}, {-1000, 100}},
      {{}, {-5, 7}, {0, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(bringOntoScreens(c.stored, c.screens), c.expected) << c.stored.x();
}

// --- Form colour -------------------------------------------------------------

TEST(WindowsColor, ConvertsBetweenBgrValuesAndColors) {
  // Red is the lowest byte and blue the third, so 0x80FFFF has red 0xFF, green 0xFF and blue 0x80.
  EXPECT_EQ(fromWindowsColor(0x80FFFF), QColor(0xFF, 0xFF, 0x80));
  EXPECT_EQ(fromWindowsColor(0x00B8EBCA), QColor(0xCA, 0xEB, 0xB8));
  EXPECT_EQ(fromWindowsColor(0xFF0000FF), QColor(0xFF, 0, 0)) << "the high byte is ignored";
  EXPECT_EQ(toWindowsColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

TEST_F(FormMemoryTest, ColorFollowsTheColorMode) {
  struct Case {
    const char* file;  // the COLOR section's keys; nullptr: no file
    quint32 expected;
    const char* storedIndex;  // Color afterwards
  };
  // Without ColorMode the user's colour counts, as in mode 3; it may be decimal or hexadecimal
  // after a $, and an unreadable one gives white. Mode 1 gives a fixed grey whatever ColorUser
  // says. Mode 2 takes the colour at the stored index and stores the next: 5 is used and 6
  // written. An index of 12 or below 0 starts again at the first colour, leaving 1.
  const Case cases[] = {
      {nullptr, 0xFFFFFF, "(none)"},
      {"ColorUser=255", 0x0000FF, "(none)"},
      {"ColorMode=3\r\nColorUser=$FF0000", 0xFF0000, "(none)"},
      {"ColorMode=3\r\nColorUser=rot", 0xFFFFFF, "(none)"},
      {"ColorMode=1\r\nColorUser=255", 0xEBEBEB, "(none)"},
      {"ColorMode=2", 0xB8EBCA, "1"},
      {"ColorMode=2\r\nColor=5", 0x9CE2F1, "6"},
      {"ColorMode=2\r\nColor=12", 0xB8EBCA, "1"},
      {"ColorMode=2\r\nColor=-4", 0xB8EBCA, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // The index written in one round would otherwise still be there in the next, and the first
    // case needs the file to be absent.
    QFile::remove(logFile(QStringLiteral("SLCOLOR.INI")));
    if (c.file) writeLog(QStringLiteral("SLCOLOR.INI"), QStringLiteral("[COLOR]\r\n") + QString::fromLatin1(c.file));
    // Taking the colour is what moves the index on, so it is taken once per case and before the
    // index is read.
    EXPECT_EQ(toWindowsColor(xColor()), c.expected);
    EXPECT_EQ(logValue(QStringLiteral("SLCOLOR.INI"), QStringLiteral("COLOR"), QStringLiteral("Color")),
              QString::fromLatin1(c.storedIndex));
  }
}

// Starting at 11, the last index, the second call comes round to the first colour and the third
// gives the one after it, which leaves 2 in the file.
TEST_F(FormMemoryTest, RotateModeGivesEachFormTheNextColor) {
  writeLog(QStringLiteral("SLCOLOR.INI"), QStringLiteral("[COLOR]\r\nColorMode=2\r\nColor=11\r\n"));
  EXPECT_EQ(toWindowsColor(xColor()), 0xCFD3BEu);
  EXPECT_EQ(toWindowsColor(xColor()), 0xB8EBCAu);
  EXPECT_EQ(toWindowsColor(xColor()), 0xB7D0D7u);
  // The index is updated in place, under the name it had.
  EXPECT_TRUE(bytesOf(logFile(QStringLiteral("SLCOLOR.INI"))).contains("Color=2\r\n"));
}

// --- Grid layout -------------------------------------------------------------

// A grid over the fields ILM01..ILM03, as a screen designs it: titled,
// 50, 51 and 52 pixels wide, left-aligned, in a 12-point font.
struct DesignedGrid {
  DesignedGrid() {
    model.setColumnCount(3);
    for (int column = 0; column < 3; ++column) {
      model.setHeaderData(column, Qt::Horizontal, QStringLiteral("ILM0%1").arg(column + 1), kGridFieldNameRole);
      model.setHeaderData(column, Qt::Horizontal, QStringLiteral("제목%1").arg(column + 1));
    }
    view.setModel(&model);
    // The header has no sections until the model is set, so the widths come after it. They differ
    // from column to column, which makes a mixed-up width visible.
    for (int column = 0; column < 3; ++column) view.horizontalHeader()->resizeSection(column, 50 + column);
    view.setFont(QFont(QStringLiteral("NanumGothic"), 12));
  }

  // Field names in the order the grid shows them.
  QStringList shownFields() const {
    // Moving a column changes its visual place only; its logical index, by which the model knows
    // it, stays.
    QStringList fields;
    const QHeaderView* header = view.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
      fields << model.headerData(header->logicalIndex(visual), Qt::Horizontal, kGridFieldNameRole).toString();
    return fields;
  }
  // The section is the logical index: 2 means ILM03 wherever the grid shows it.
  int width(int section) const { return view.horizontalHeader()->sectionSize(section); }
  Qt::Alignment alignment(int section) const {
    return model.headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
  }
  void setFontSize(int size) {
    QFont font = view.font();
    font.setPointSize(size);
    view.setFont(font);
  }

  // The model is declared before the view, so the view is destroyed first and never outlives the
  // model it shows.
  QStandardItemModel model;
  QTableView view;
};

const QString kKey = QStringLiteral("uTest");
const QStringList kDesigned = {"ILM01", "ILM02", "ILM03"};

class GridLayoutTest : public FormMemoryTest {
 protected:
  // The file is named after the key the layout is saved under, so this name and kKey must change
  // together.
  QString layoutValue(const QString& section, const QString& key) const {
    return logValue(QStringLiteral("uTest.INI"), section, key);
  }
};

TEST_F(GridLayoutTest, RestoresTheArrangementSavedAtClose) {
  // First show: nothing stored, the designed columns stay; the font applies.
  DesignedGrid first;
  EXPECT_TRUE(xLoadGridLayout(kKey, &first.view));
  EXPECT_EQ(first.shownFields(), kDesigned);
  EXPECT_EQ(first.width(0), 50);
  EXPECT_EQ(layoutValue(QStringLiteral("VAR"), QStringLiteral("STA")), u"GO");
  // No font name is stored yet, so 굴림체 replaces the design's own family, while the design's size
  // of 12 stays.
  EXPECT_EQ(first.view.font().family(), QStringLiteral("굴림체"));
  EXPECT_EQ(first.view.font().pointSize(), 12);
  EXPECT_EQ(first.view.horizontalHeader()->font().family(), QStringLiteral("굴림체"));

  // The user moves the third column first, widens it, aligns the second
  // right and takes a larger font.
  first.view.horizontalHeader()->moveSection(2, 0);
  // moveSection counts visual places but resizeSection takes the logical index, so 2 still means
  // the third column, now shown first.
  first.view.horizontalHeader()->resizeSection(2, 120);
  first.model.setHeaderData(1, Qt::Horizontal, QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter),
                            Qt::TextAlignmentRole);
  first.setFontSize(14);
  EXPECT_TRUE(xSaveGridLayout(kKey, &first.view));
  // The keys under FLD, LEN and ALI are places as shown, not the model's columns: after the move 0
  // is ILM03, 1 is ILM01 and 2 is ILM02. That is why the alignment set on model column 1 is found
  // under 2. A column with no alignment is stored as L.
  EXPECT_EQ(layoutValue(QStringLiteral("FLD"), QStringLiteral("0")), u"ILM03");
  EXPECT_EQ(layoutValue(QStringLiteral("LEN"), QStringLiteral("0")), u"120");
  EXPECT_EQ(layoutValue(QStringLiteral("ALI"), QStringLiteral("1")), u"L");
  EXPECT_EQ(layoutValue(QStringLiteral("ALI"), QStringLiteral("2")), u"R");
  EXPECT_EQ(layoutValue(QStringLiteral("VAR"), QStringLiteral("FSIZE")), u"14");
  EXPECT_EQ(layoutValue(QStringLiteral("VAR"), QStringLiteral("FNAME")), QStringLiteral("굴림체"));

  // Next show, on a grid as designed.
  DesignedGrid next;
  xLoadGridLayout(kKey, &next.view);
  EXPECT_EQ(next.shownFields(), QStringList({"ILM03", "ILM01", "ILM02"}));
  EXPECT_EQ(next.width(2), 120);
  EXPECT_EQ(next.width(0), 50);
  EXPECT_EQ(next.alignment(1), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(next.alignment(0), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(next.view.font().pointSize(), 14);
}

TEST_F(GridLayoutTest, ResetKeepsTheDesignedColumnsOnceButNotTheFont) {
  writeLog(QStringLiteral("uTest.INI"),
           QStringLiteral("[VAR]\r\nSTA=GO\r\nFNAME=NanumMyeongjo\r\n[FLD]\r\n0=ILM02\r\n[LEN]\r\n0=99\r\n"));
  // The reset only turns STA to NO; the stored fields and widths stay in the file.
  EXPECT_TRUE(xResetGridLayout(kKey));
  EXPECT_EQ(layoutValue(QStringLiteral("VAR"), QStringLiteral("STA")), u"NO");

  DesignedGrid grid;
  xLoadGridLayout(kKey, &grid.view);
  EXPECT_EQ(grid.shownFields(), kDesigned);
  EXPECT_EQ(grid.width(0), 50);
  EXPECT_EQ(grid.view.font().family(), QStringLiteral("NanumMyeongjo"));
  // The load that skipped the columns has set STA back to GO itself, so the next one applies the
  // stored columns again.
  EXPECT_EQ(layoutValue(QStringLiteral("VAR"), QStringLiteral("STA")), u"GO");

  DesignedGrid again;
  xLoadGridLayout(kKey, &again.view);
  // Only place 0 is stored. ILM02 moves there and the others shift right, keeping their order.
  EXPECT_EQ(again.shownFields(), QStringList({"ILM02", "ILM01", "ILM03"}));
}

TEST_F(GridLayoutTest, FieldsTheGridLacksOrShowsAlreadyLeaveTheColumn) {
  // NOPE is not in the grid, ILM01 already stands at place 0 when place 1 asks for it, and places
  // 5 and 7 do not exist, so no column moves. Width and alignment still go by place: the 33 and
  // the R reach the first column though its field name was unknown.
  writeLog(QStringLiteral("uTest.INI"), QStringLiteral("[VAR]\r\nSTA=GO\r\n"
                                                       "[FLD]\r\n0=NOPE\r\n1=ILM01\r\n2=ILM03\r\n5=ILM02\r\n"
                                                       "[LEN]\r\n0=33\r\n1=x\r\n7=99\r\n"
                                                       "[ALI]\r\n0=R\r\n2=X\r\n"));
  DesignedGrid grid;
  xLoadGridLayout(kKey, &grid.view);
  EXPECT_EQ(grid.shownFields(), kDesigned);
  EXPECT_EQ(grid.width(0), 33);
  EXPECT_EQ(grid.width(1), 0) << "not a number reads as 0";
  EXPECT_EQ(grid.width(2), 52);
  EXPECT_EQ(grid.alignment(0), Qt::AlignRight | Qt::AlignVCenter);
  // Place 1 has no alignment stored and comes out left; place 2 has a letter that is neither L nor
  // R and comes out centred.
  EXPECT_EQ(grid.alignment(1), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(grid.alignment(2), Qt::AlignHCenter | Qt::AlignVCenter);
}

TEST_F(GridLayoutTest, TitlesStandForFieldNamesTheModelDoesNotGive) {
  // The labels set only the shown titles and nothing under kGridFieldNameRole, so the title is
  // what can identify a column in the file.
  const auto titledGrid = [](QStandardItemModel& model, QTableView& view) {
    model.setHorizontalHeaderLabels({QStringLiteral("성명"), QStringLiteral("전화"), QStringLiteral("주소")});
    view.setModel(&model);
  };
  QStandardItemModel closingModel;
  QTableView closing;
  titledGrid(closingModel, closing);
  xLoadGridLayout(kKey, &closing);
  closing.horizontalHeader()->moveSection(0, 2);
  xSaveGridLayout(kKey, &closing);
  EXPECT_EQ(layoutValue(QStringLiteral("FLD"), QStringLiteral("2")), QStringLiteral("성명"));

  QStandardItemModel openingModel;
  QTableView opening;
  titledGrid(openingModel, opening);
  xLoadGridLayout(kKey, &opening);
  // The column titled 성명, logical 0, was saved at place 2 and is found there again by its title.
  EXPECT_EQ(opening.horizontalHeader()->logicalIndex(2), 0);
}

TEST_F(GridLayoutTest, FontSizeOutsideEightToTwentyBecomesNine) {
  struct Case {
    const char* stored;  // FSIZE line, or "" for none
    int designed;
    int expected;
  };
  // Both ends, 8 and 20, are accepted. With no stored size the grid's own counts and is held to
  // the same range: 12 stays, 7 becomes 9.
  const Case cases[] = {
      {"FSIZE=7", 12, 9}, {"FSIZE=21", 12, 9},    {"FSIZE=20", 12, 20}, {"FSIZE=8", 12, 8},
      {"FSIZE=abc", 12, 9}, {"FSIZE=99999999999", 12, 9}, {"", 12, 12},  {"", 7, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // STA is not in this file, and the stored size is applied all the same: the font does not
    // depend on the columns being restored.
    writeLog(QStringLiteral("uTest.INI"), QStringLiteral("[VAR]\r\n") + QString::fromLatin1(c.stored));
    DesignedGrid grid;
    grid.setFontSize(c.designed);
    xLoadGridLayout(kKey, &grid.view);
    EXPECT_EQ(grid.view.font().pointSize(), c.expected);
    EXPECT_EQ(grid.view.horizontalHeader()->font().pointSize(), c.expected);
  }
}

}  // namespace
