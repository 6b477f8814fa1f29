/*
 * Searches one of two postcode books, lists the rows found and hands the chosen one back through
 * the public Result fields. Enter, F5 and the preset word all end in searchTyped, which passes the
 * rows found to fillGrid; choose then picks by the grid's current row and accepts. Each page has
 * its own grid and its own row list, found by the same page index, and the two must stay in step
 * because choose reads the list and not the cells. Page set-up, the stored window position and the
 * preset search wait for the first show.
 */
#include "companies/postcode/zip_seek_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "companies/postcode/postcode_address.h"
#include "foundation/routines/text_routines.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kZipSeekDialogFormKey = QStringLiteral("ZipSeek2");
const QString kStartMessage = QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다");
const QString kBlankMessage = QStringLiteral("공백으로는 검색이 안됩니다");
constexpr int kZipSeekDialogRowHeight = 20;
// The band of every other row: the light grey of the read-only fields.
const QColor kBandColour = fromWindowsColor(15461355);

// This index serves three things at once: the tab position, the place in m_grids and the place in
// m_rows. The tabs must therefore be added in this order, and activeBook and pageChanged must map
// 1 back to the road-name book.
int pageIndex(PostcodeBook book) { return book == PostcodeBook::RoadName ? 1 : 0; }

// The captions must match cells in number and order: 8 for the parcel book, 11 for the road-name
// book. newGrid takes the column count from this list.
QStringList headers(PostcodeBook book) {
  if (book == PostcodeBook::Parcel)
    return {QStringLiteral("순번"), QStringLiteral("우편번호"), QStringLiteral("지번주소"), QStringLiteral("자료위치"),
            QStringLiteral("시도"), QStringLiteral("구군"),     QStringLiteral("동"),       QStringLiteral("DDD")};
  return {QStringLiteral("순번"), QStringLiteral("우편번호"),   QStringLiteral("도로명주소"), QStringLiteral("자료위치"),
          QStringLiteral("시도"), QStringLiteral("구군"),       QStringLiteral("동"),         QStringLiteral("도로명"),
          QStringLiteral("대량배달처"), QStringLiteral("법정동"), QStringLiteral("DDD")};
}

// The running number, right-aligned in four places, then the row's texts.
QStringList cells(const PostcodeRow& row, int number, PostcodeBook book) {
  QStringList texts = {row.zipCode, row.etc, QString::number(row.recNo), row.sido, row.gugun, row.dong};
  if (book == PostcodeBook::RoadName) texts << row.dname << row.dr << row.bname;
  texts << row.ddd;
  // Only the displayed copies are trimmed. The rows kept in m_rows stay as read, and choose
  // returns the postcode and area code from there.
  for (QString& text : texts) text = text.trimmed();
  return QStringList{xPadLeft(QString::number(number), 4)} + texts;
}

// A click on the dialog's buttons leaves the focus where it is; Tab reaches
// them.
QPushButton* unfocusedButton(const QString& name, const QString& text) {
  QPushButton* button = commandButton(name, text, nullptr);
  setTabFocusOnly(button);
  return button;
}

}  // namespace

TFormZipSeek::TFormZipSeek(PostcodeBook page, const QString& presetWord, const QString& hostDetail, QWidget* parent)
    : QDialog(parent),
      m_startPage(page),
      m_presetWord(presetWord.trimmed()),
      m_hostDetail(hostDetail),
      m_edit(new TxEdit),
      m_message(new QLabel(kStartMessage)),
      m_search(unfocusedButton(QStringLiteral("AdvSmoothButtonGo"), QStringLiteral(" ▷F5"))),
      m_pages(new QTabWidget) {
  setWindowTitle(QStringLiteral(" 주소찾기"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  // Both grids must exist before buildLayout, which puts them into the tabs.
  m_grids[0] = newGrid(PostcodeBook::Parcel);
  m_grids[1] = newGrid(PostcodeBook::RoadName);
  buildLayout();
  bindKeys();
}

TFormZipSeek::~TFormZipSeek() = default;

QTableWidget* TFormZipSeek::newGrid(PostcodeBook book) {
  auto* grid = new QTableWidget(0, int(headers(book).size()));
  grid->setObjectName(book == PostcodeBook::Parcel ? QStringLiteral("AdvStringGridPost")
                                                   : QStringLiteral("AdvStringGridZip"));
  grid->setHorizontalHeaderLabels(headers(book));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setWordWrap(false);
  grid->setAlternatingRowColors(true);
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::AlternateBase, kBandColour);
  grid->setPalette(palette);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(kZipSeekDialogRowHeight);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->installEventFilter(this);
  // The signal's row and column are not passed on: choose takes no arguments and reads the grid's
  // current row, as it does for F12 and Enter.
  connect(grid, &QTableWidget::cellDoubleClicked, this, &TFormZipSeek::choose);
  return grid;
}

void TFormZipSeek::buildLayout() {
  m_edit->setObjectName(QStringLiteral("xEditData"));
  m_edit->setKeyEnter(false);
  m_edit->setKeyArrow(false);
  m_edit->setMinimumWidth(320);
  m_edit->installEventFilter(this);
  m_message->setObjectName(QStringLiteral("LabelMsg"));
  connect(m_search, &QPushButton::clicked, this, &TFormZipSeek::searchPressed);

  auto* searchBox = new QGroupBox(QStringLiteral("찾을 자료는[F8]"));
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(m_edit, 1);
  searchRow->addWidget(m_search);
  auto* searchLayout = new QVBoxLayout(searchBox);
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(m_message);

  m_pages->setObjectName(QStringLiteral("PageControl1"));
  m_pages->addTab(m_grids[0], QStringLiteral(" 지번주소 "));
  m_pages->addTab(m_grids[1], QStringLiteral(" 도로명 "));
  // Connected after the tabs are added, because adding the first tab already changes the current
  // index and would run pageChanged during construction.
  connect(m_pages, &QTabWidget::currentChanged, this, &TFormZipSeek::pageChanged);

  auto* ok = unfocusedButton(QStringLiteral("AdvSmoothButtonOK"), QStringLiteral(" 자료선택[F12]"));
  auto* cancel = unfocusedButton(QStringLiteral("AdvSmoothButtonEsc"), QStringLiteral("   취소[Esc]"));
  connect(ok, &QPushButton::clicked, this, &TFormZipSeek::choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(searchBox);
  layout->addWidget(m_pages, 1);
  layout->addLayout(buttons);
  setMinimumSize(720, 480);
}

void TFormZipSeek::bindKeys() {
  const auto bind = [this](Qt::Key key, auto action) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    // The window context lets the keys work wherever the focus is in the dialog, in the search
    // text as well as in a grid.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  bind(Qt::Key_F5, [this] { searchPressed(); });
  bind(Qt::Key_F8, [this] {
    m_edit->setFocus();
    m_edit->selectAll();
  });
  bind(Qt::Key_F12, [this] { choose(); });
}

// With only the indexes 0 and 1, subtracting from 1 gives the other page: a parcel start (0) hides
// tab 1, a road-name start (1) hides tab 0.
void TFormZipSeek::showStartPageOnly() { m_pages->setTabVisible(1 - pageIndex(m_startPage), false); }

QTableWidget* TFormZipSeek::grid(PostcodeBook book) const { return m_grids[pageIndex(book)]; }

PostcodeBook TFormZipSeek::activeBook() const {
  return m_pages->currentIndex() == 1 ? PostcodeBook::RoadName : PostcodeBook::Parcel;
}

void TFormZipSeek::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can receive further show events, for example when it is restored. Without this guard
  // each would clear the grid, put the preset word back and search again.
  if (m_shown) return;
  m_shown = true;
  setFormColor(this, xColor());
  {
    // The start page is selected without running pageChanged; prepareGrid is called directly below
    // instead, which also covers the case where the index does not change.
    const QSignalBlocker quiet(m_pages);
    m_pages->setCurrentIndex(pageIndex(m_startPage));
  }
  prepareGrid(m_startPage);
  runShowingFailure([this] { xReadPosition(this, kZipSeekDialogFormKey, 130, 250); });
  m_edit->setText(m_presetWord);
  m_edit->setFocus();
  // The search comes last because it reads the current page and the text in the edit. When it
  // finds rows, fillGrid moves the focus from the edit to the grid.
  if (!m_presetWord.isEmpty()) searchTyped();
}

// QDialog's accept and reject both end here, so the position is stored whether a row was chosen or
// not. A dialog that was never shown has not read its stored position and must not overwrite it.
void TFormZipSeek::done(int result) {
  if (m_shown) runShowingFailure([this] { xWritePosition(this, kZipSeekDialogFormKey); });
  QDialog::done(result);
}

bool TFormZipSeek::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes the key. Passed on, Enter could reach QDialog's own handling, which
  // presses a default button.
  if (isEnterPress(event)) {
    if (watched == m_edit) {
      searchTyped();
      return true;
    }
    if (watched == m_grids[0] || watched == m_grids[1]) {
      choose();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormZipSeek::pageChanged(int index) {
  const PostcodeBook book = index == 1 ? PostcodeBook::RoadName : PostcodeBook::Parcel;
  if (book == PostcodeBook::RoadName && !roadNameBookInstalled()) {
    xShowMsg(kRoadNameBookMissing);
    // Going back with signals blocked keeps pageChanged from running for the parcel page, which
    // would empty its grid. The rows listed there before the attempt stay.
    const QSignalBlocker quiet(m_pages);
    m_pages->setCurrentIndex(pageIndex(PostcodeBook::Parcel));
    return;
  }
  // A page is emptied each time the user switches to it, so rows found earlier on that page have
  // to be searched again.
  prepareGrid(book);
}

// An empty list clears both the cells and the stored rows, and leaves the focus where it is.
void TFormZipSeek::prepareGrid(PostcodeBook book) { fillGrid(book, {}); }

void TFormZipSeek::searchPressed() {
  // The blank check belongs to the button and F5 alone; Enter in the search text goes straight to
  // searchTyped.
  if (m_edit->text().trimmed().isEmpty()) {
    m_message->setText(kBlankMessage);
    return;
  }
  searchTyped();
}

void TFormZipSeek::searchTyped() {
  const WaitCursor hourglass;
  const PostcodeBook book = activeBook();
  // The search runs before fillGrid is entered. If it throws, neither the stored rows nor the
  // cells have been touched, so they still agree.
  runShowingFailure([&] { fillGrid(book, searchPostcodeBook(book, m_edit->text())); });
}

void TFormZipSeek::fillGrid(PostcodeBook book, const QList<PostcodeRow>& rows) {
  QTableWidget* target = grid(book);
  // Grid row r always shows element r of this list, which is what lets choose index it by the
  // current row. Sorting the grid alone would break that.
  m_rows[pageIndex(book)] = rows;
  target->clearContents();
  target->setRowCount(int(rows.size()));
  const QColor fixedColour = target->palette().color(QPalette::Button);
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList texts = cells(rows[r], r + 1, book);
    for (int c = 0; c < texts.size(); ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      if (c == 0) {
        item->setBackground(fixedColour);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      target->setItem(r, c, item);
    }
  }
  target->resizeColumnsToContents();
  for (int c = 0; c < target->columnCount(); ++c) target->setColumnWidth(c, target->columnWidth(c) + 4);
  if (rows.isEmpty()) return;
  // Making the first row current lets Enter or F12 take it at once. Column 1 is the postcode, just
  // past the running number.
  target->setCurrentCell(0, 1);
  target->setFocus();
}

void TFormZipSeek::choose() {
  const PostcodeBook book = activeBook();
  const QList<PostcodeRow>& rows = m_rows[pageIndex(book)];
  const int current = grid(book)->currentRow();
  // With no row listed there is nothing to choose: the dialog stays.
  if (current < 0 || current >= rows.size()) return;
  const PostcodeRow& row = rows[current];
  // Only a parcel address takes in the host's detail text here; for a road-name row SeekZipCode
  // puts the host's detail back itself.
  const AddressChoice choice = book == PostcodeBook::RoadName ? roadNameChoice(row) : parcelChoice(row, m_hostDetail);
  ResultRoadName = book == PostcodeBook::RoadName;
  ResultRecNo = row.recNo;
  ResultAddress = choice.address;
  ResultDetail = choice.detail;
  ResultZipCode = row.zipCode;
  ResultAreaCode = row.ddd;
  // Accepting comes after all Result fields are set, since it ends the modal loop and the caller
  // reads them next.
  accept();
}
