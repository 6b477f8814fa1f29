/*
 * Lets the user browse and edit the parcel-number postcode table on top of the shared data-screen
 * frame. The constructor builds the widgets once; the frame then calls the hooks to open the
 * table, fill the edits from the cursor's row, prepare an entry and save it. Reads and writes of a
 * row go through the postcode_table functions, so the whole address is rebuilt on each save. The
 * table's cursor is the shared state: saving, finding, sorting and rebuilding all work on it.
 * Delete and rebuild have buttons and keys of their own, and both obey the enabled state that
 * modeChanged sets.
 */
#include "companies/postcode/postcode_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "foundation/grids/grid_menu.h"
#include "companies/postcode/postcode_table.h"
#include "companies/postcode/zip_code.h"
#include "companies/satellites/satellite_commands.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"
#include "foundation/widgets/wait_cursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kFormKey = QStringLiteral("PostMain");
const QString kAutoFillKey = QStringLiteral("POSTAUTO");
const QString kAutoModifyKey = QStringLiteral("POSTMODI");
const QString kNothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
const QString kRebuildQuestion = QStringLiteral(
    "이 작업은 지역번호(DDD)와 행정단위주소를 재구성합니다.\r평상시는 이 작업을 하실 필요가 없습니다\r\r확실히 "
    "실행하겠습니까?");
// The area-code column, whatever the order.
constexpr quint32 kAreaCodeColumnColour = 0xDAEBFA;

// The order of the columns matters: the constructor sizes them by position, 0 for the postcode, 1
// for the address and 2 for the area code. The rights are handed over as functions and are not
// evaluated here.
DataScreenSetup screenSetup() {
  return {.formKey = kFormKey,
          .defaultTop = 120,
          .defaultLeft = 12,
          .columns = {{QStringLiteral("ZIPCODE"), QStringLiteral("우편번호")},
                      {QStringLiteral("ETC"), QStringLiteral("주소")},
                      {QStringLiteral("DDD"), QStringLiteral("DDD"), Qt::AlignLeft | Qt::AlignVCenter, {},
                       kAreaCodeColumnColour}},
          .captions = ModeCaptions::referenceData(),
          // Delete has its own button: on an empty table it tells the user
          // so, where the frame's would do nothing.
          .commands = {{ScreenCommand::New, QStringLiteral("신규[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QString(), false, xCanDelete},
                       {ScreenCommand::Find, QStringLiteral("검색[F5]")},
                       {ScreenCommand::Save, QStringLiteral("자료저장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("저장취소[Esc]")},
                       {ScreenCommand::Close, QStringLiteral("완료[Esc]")}}};
}

// An edit as wide as its text; width 0 for one that takes the room left.
TxEdit* newEdit(QWidget* parent, const char* name, int maxLength, int width) {
  auto* edit = new TxEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  if (width > 0) edit->setFixedWidth(width);
  return edit;
}

QPushButton* barButton(QWidget* parent, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setToolTip(hint);
  setTabFocusOnly(button);
  return button;
}

}  // namespace

// The four build steps must come before the first modeChanged, which uses the edits, both sort
// buttons, the check boxes and the two extra buttons without testing them for null.
TFormPostMain::TFormPostMain(QWidget* parent) : DataScreen(screenSetup(), parent) {
  setWindowTitle(QStringLiteral(" 전국우편번호"));
  setWindowFlag(Qt::Window);
  buildPanel();
  buildOptions();
  buildCommands();
  buildPopup();
  grid()->horizontalHeader()->resizeSection(0, 61);
  grid()->horizontalHeader()->resizeSection(2, 38);
  // The address column takes whatever width the two fixed columns leave.
  grid()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid()->setMinimumHeight(360);
  connect(grid(), &QTableView::doubleClicked, this, [this] {
    // A double click counts as the modify command only while its button could be pressed, so it
    // cannot get round the mode or the user's right.
    if (QPushButton* modify = button(ScreenCommand::Modify); modify && modify->isEnabled()) run(ScreenCommand::Modify);
  });
}

TFormPostMain::~TFormPostMain() = default;

void TFormPostMain::buildPanel() {
  QGroupBox* box = panel();
  box->setObjectName(QStringLiteral("GroupBoxItem"));
  // Seven characters hold a postcode such as "135-080"; prepareNew relies on this layout when it
  // selects the last three.
  m_code = newEdit(box, "xEditCODE", 7, 80);
  m_ddd = newEdit(box, "xEditDDD", 4, 50);
  m_sido = newEdit(box, "xEditSIDO", 4, 60);
  m_gugun = newEdit(box, "xEditGUGUN", 17, 170);
  // Width 0 leaves the town edit unfixed, so it stretches while its three neighbours in the row
  // keep their size.
  m_dong = newEdit(box, "xEditDONG", 43, 0);
  m_bunji = newEdit(box, "xEditBUNJI", 17, 170);

  auto* form = new QGridLayout(box);
  form->addWidget(new QLabel(QStringLiteral("우편번호"), box), 0, 0);
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(m_code);
  codeRow->addWidget(new QLabel(QStringLiteral("D.D.D"), box));
  codeRow->addWidget(m_ddd);
  codeRow->addStretch(1);
  form->addLayout(codeRow, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("주    소"), box), 1, 0);
  auto* addressRow = new QHBoxLayout;
  for (TxEdit* edit : {m_sido, m_gugun, m_dong, m_bunji}) addressRow->addWidget(edit);
  form->addLayout(addressRow, 1, 1);

  // Save and cancel stand in the panel, enabled with it.
  auto* saveRow = new QHBoxLayout;
  saveRow->addStretch(1);
  for (const ScreenCommand command : {ScreenCommand::Save, ScreenCommand::Cancel}) {
    QPushButton* edit = button(command);
    // Taking a button out of the layout does not change its parent. It needs the box as parent
    // too, because a widget is disabled along with its parent.
    buttonBar()->removeWidget(edit);
    edit->setParent(box);
    saveRow->addWidget(edit);
  }
  button(ScreenCommand::Save)->setToolTip(QStringLiteral("현재화면의 내용을 저장합니다."));
  button(ScreenCommand::Cancel)->setToolTip(QStringLiteral("저장하지 않고 복귀합니다."));
  form->addLayout(saveRow, 2, 0, 1, 2);
}

void TFormPostMain::buildOptions() {
  auto* options = new QHBoxLayout;
  auto* sortBox = new QGroupBox(QStringLiteral("정렬순서"), this);
  sortBox->setObjectName(QStringLiteral("RadioGroupSORT"));
  auto* sortLayout = new QHBoxLayout(sortBox);
  auto* sortGroup = new QButtonGroup(this);
  for (const QString& caption : {QStringLiteral("우편번호순"), QStringLiteral("주소순")}) {
    auto* item = new QRadioButton(caption, sortBox);
    item->setFocusPolicy(Qt::NoFocus);
    // The id is the list's size before the append, so it equals the button's index: 0 for postcode
    // order and 1 for address order, as applySort expects.
    sortGroup->addButton(item, int(m_sort.size()));
    sortLayout->addWidget(item);
    m_sort.append(item);
  }
  // idClicked comes from a user's click only; setChecked in code does not send it, so openTables
  // sets the order itself.
  connect(sortGroup, &QButtonGroup::idClicked, this, &TFormPostMain::applySort);
  options->addWidget(sortBox);

  m_autoFill = new QCheckBox(QStringLiteral("자동입력기능"), this);
  m_autoFill->setObjectName(QStringLiteral("CheckBoxAutoEdit"));
  m_autoModify = new QCheckBox(QStringLiteral("자동수정기능"), this);
  m_autoModify->setObjectName(QStringLiteral("CheckBoxAutoModi"));
  for (QCheckBox* box : {m_autoFill, m_autoModify}) {
    // A click on an option does not take the keyboard focus away from where the user was.
    box->setFocusPolicy(Qt::NoFocus);
    options->addWidget(box);
  }
  options->addStretch(1);
  addNavigator(options);
  frameLayout()->insertLayout(1, options);
}

void TFormPostMain::buildCommands() {
  m_delete = barButton(this, QStringLiteral("삭제[F4]"), QStringLiteral("현재 커저위치의 우편번호를 삭제합니다."));
  m_rebuild = barButton(this, QStringLiteral("자료구성[F7]"),
                        QStringLiteral("지역번호(DDD)와 행정단위주소를 재구성합니다."));
  // Each place is looked up just before its insert, so the second index already allows for the
  // button added by the first. Delete lands behind modify, and rebuild behind find.
  buttonBar()->insertWidget(buttonBar()->indexOf(button(ScreenCommand::Modify)) + 1, m_delete);
  buttonBar()->insertWidget(buttonBar()->indexOf(button(ScreenCommand::Find)) + 1, m_rebuild);
  connect(m_delete, &QPushButton::clicked, this, &TFormPostMain::deleteRow);
  connect(m_rebuild, &QPushButton::clicked, this, &TFormPostMain::rebuild);
  // The keys call the methods directly and not through the buttons, so a disabled button does not
  // stop them. That is why deleteRow and rebuild test the button's state themselves.
  for (const auto& [key, command] : {std::pair{Qt::Key_F4, &TFormPostMain::deleteRow},
                                     std::pair{Qt::Key_F7, &TFormPostMain::rebuild}}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, command);
  }
  button(ScreenCommand::New)->setToolTip(QStringLiteral("새로운 우편번호를 입력합니다."));
  button(ScreenCommand::Modify)->setToolTip(QStringLiteral("현재 커저위치의 우편번호를 변경합니다."));
  button(ScreenCommand::Find)->setToolTip(QStringLiteral("우편번호,주소로 원하는 위치로 이동합니다."));
}

void TFormPostMain::buildPopup() {
  auto* popup = new QMenu(this);
  popup->addAction(QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), this,
                   &TFormPostMain::exportToExcel);
  popup->addAction(QStringLiteral("&2. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"), this,
                   [this] { changeGridFont(grid()); });
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in the coordinates of the grid's viewport, not of the grid with its
  // headers, so the viewport has to map it.
  connect(grid(), &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(grid()->viewport()->mapToGlobal(at)); });
}

// --- Hooks -------------------------------------------------------------------

void TFormPostMain::openTables() {
  // Any stored value other than 1 leaves the option off.
  m_autoFill->setChecked(xFoundRead(kAutoFillKey) == 1);
  m_autoModify->setChecked(xFoundRead(kAutoModifyKey) == 1);
  xOpenPOSTCODE(openerDataFolder(), table(), false, false);
  // Checking the button changes only its look; the order is set in the next line, and the two must
  // agree.
  m_sort[0]->setChecked(true);
  table().setOrder(table().orderOf(u"ZIPCODE"));
  table().goTop();
}

void TFormPostMain::closeTables() {
  // The options are saved before the base class closes the table, as this test would fail
  // afterwards. When the table never opened, the stored options are left alone.
  if (table().isOpen()) {
    xFoundWrite(kAutoFillKey, m_autoFill->isChecked() ? 1 : 0);
    xFoundWrite(kAutoModifyKey, m_autoModify->isChecked() ? 1 : 0);
  }
  DataScreen::closeTables();
}

void TFormPostMain::loadRecord() {
  // At the end of the table, as when it is empty, the entry comes back with empty texts and the
  // edits are cleared.
  const PostcodeEntry entry = readPostcodeEntry(table());
  m_code->setText(entry.zipCode);
  m_sido->setText(entry.sido);
  m_gugun->setText(entry.gugun);
  m_dong->setText(entry.dong);
  m_bunji->setText(entry.bunji);
  m_ddd->setText(entry.ddd);
}

// Fills the edits only. No row is added until saveRecord runs, so a cancelled entry leaves nothing
// behind in the table.
void TFormPostMain::prepareNew() {
  const PostcodeEntry current = readPostcodeEntry(table());
  if (!m_autoFill->isChecked()) {
    // The current row's postcode stays, ready to be typed over.
    m_sido->setText(QStringLiteral("    "));
    for (TxEdit* edit : {m_gugun, m_dong, m_bunji, m_ddd}) edit->setText(QStringLiteral(" "));
    focusCode();
    return;
  }
  // From "135-080" this makes "135-   ", and the selection below covers the three blanks at
  // positions 4 to 6, so typing replaces just the last part.
  m_code->setText(current.zipCode.left(3) + QStringLiteral("-   "));
  m_sido->setText(current.sido);
  m_gugun->setText(current.gugun);
  m_dong->setText(current.dong);
  m_bunji->setText(current.bunji);
  m_ddd->setText(current.ddd);
  m_code->setFocus();
  m_code->setSelection(4, 3);
}

void TFormPostMain::prepareModify() { focusCode(); }

void TFormPostMain::focusCode() {
  m_code->setFocus();
  m_code->selectAll();
}

bool TFormPostMain::saveRecord(ScreenMode mode) {
  // The values are matched to the fields of PostcodeEntry by position. All are strings, so a
  // changed field order would compile and store them in the wrong columns.
  const PostcodeEntry entry{m_code->text(), m_sido->text(), m_gugun->text(),
                            m_dong->text(), m_bunji->text(), m_ddd->text()};
  qint64 next = 0;
  // The next row is looked up before the write, because a changed postcode or address can move the
  // row in the current order. With rows 100, 200 and 300, changing 200 to 400 still leads on to
  // 300. On the last row the skip reaches the end and goBottom returns to that same row.
  if (mode == ScreenMode::Modify && m_autoModify->isChecked()) {
    const qint64 here = table().recNo();
    table().skip();
    if (table().eof()) table().goBottom();
    next = table().recNo();
    // Without this step back, the entry would be written over the next row.
    table().go(here);
  }
  // writePostcodeEntry writes over the cursor's row, so a new row has to be appended first.
  if (mode == ScreenMode::Insert) table().append();
  writePostcodeEntry(table(), entry);
  // Record numbers start at 1, so 0 means stay on the row just written.
  if (next > 0) table().go(next);
  return true;
}

QString TFormPostMain::deleteQuestion() const { return postcodeDeleteQuestion(table()); }

void TFormPostMain::findRecord() {
  runCaptioned(QStringLiteral("자료찾기"), [this] {
    TxZipCode zip(this);
    // The cursor moves only for a positive record number; with any other result it stays on its
    // row.
    if (const qint64 recNo = zip.SeekRecNo(false); recNo > 0) table().go(recNo);
  });
}

void TFormPostMain::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  for (TxEdit* edit : {m_code, m_ddd, m_sido, m_gugun, m_dong, m_bunji})
    edit->setColor(satelliteEditColour(browsing));
  // The order and the options stay fixed while a row is being edited; saveRecord reads the
  // auto-modify box only at the end.
  for (QWidget* option : {static_cast<QWidget*>(m_sort[0]), static_cast<QWidget*>(m_sort[1]),
                          static_cast<QWidget*>(m_autoFill), static_cast<QWidget*>(m_autoModify)})
    option->setEnabled(browsing);
  // This state also governs F4 and F7, since the methods behind those keys return when their
  // button is disabled.
  m_delete->setEnabled(browsing && xCanDelete());
  m_rebuild->setEnabled(browsing && xCanSUP());
}

// --- Commands of the screen's own ----------------------------------------------

void TFormPostMain::applySort(int item) {
  // The order may change only while browsing, as the row being edited is the one under the cursor.
  if (mode() != ScreenMode::Browse || !table().isOpen()) return;
  runAction([this, item] { table().setOrder(table().orderOf(item == 0 ? u"ZIPCODE" : u"ETC")); });
}

void TFormPostMain::runCaptioned(const QString& caption, const std::function<void()>& work) {
  panel()->setTitle(caption);
  work();
  // The mode is asked for after the work, so the title fits the mode the work ended in.
  panel()->setTitle(ModeCaptions::referenceData().of(mode()));
}

void TFormPostMain::deleteRow() {
  if (!m_delete->isEnabled() || !table().isOpen()) return;
  // Only an empty table or a cursor past the last row gets this message; otherwise the frame's
  // delete command takes over.
  if (table().eof()) {
    xShowMsg(kNothingToDelete);
    return;
  }
  runCaptioned(QStringLiteral("자료삭제"), [this] { run(ScreenCommand::Delete); });
}

void TFormPostMain::rebuild() {
  // The question comes last in the test, so it is not asked when the rebuild could not run anyway.
  if (!m_rebuild->isEnabled() || !table().isOpen() || !xAsk(kRebuildQuestion)) return;
  runCaptioned(QStringLiteral("자료정리"), [this] {
    // The grid is not painted while the rows change under it.
    grid()->setUpdatesEnabled(false);
    runAction([this] {
      // The wait cursor and the progress window are locals of the action, so they go away when it
      // ends, also when a failure cuts the pass short.
      const WaitCursor hourglass;
      TFormProgress progress;
      progress.show();
      progress.SetTitle(QStringLiteral("우편번호 지역번호 재구성작업"));
      // Progress is measured in record numbers. The pass runs in natural order, so they only rise,
      // and the bar is moved at rows 1, 100, 199 and so on.
      progress.SetMax(int(table().recordCount()));
      rebuildPostcodeTable(table(), [&progress](qint64 recNo) { progress.SetPosition(int(recNo)); });
    });
    // Painting resumes after the whole action, so the grid is redrawn once and not for each
    // changed row.
    grid()->setUpdatesEnabled(true);
  });
}

void TFormPostMain::exportToExcel() {
  if (mode() != ScreenMode::Browse || !table().isOpen()) return;
  runAction([this] {
    // The export names its own seven fields, with the address parts in separate columns, and does
    // not follow the three columns of the grid.
    TFormDBF2Excel::exportTable(this, table(),
                                {{QStringLiteral("ZIPCODE"), QStringLiteral("우편번호")},
                                 {QStringLiteral("SIDO"), QStringLiteral("시도")},
                                 {QStringLiteral("GUGUN"), QStringLiteral("구군")},
                                 {QStringLiteral("DONG"), QStringLiteral("동")},
                                 {QStringLiteral("BUNJI"), QStringLiteral("번지")},
                                 {QStringLiteral("DDD"), QStringLiteral("지역번호")},
                                 {QStringLiteral("ETC"), QStringLiteral("주소")}},
                                QStringLiteral("postcode"));
  });
}
