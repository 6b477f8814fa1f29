/*
 * Runs the anniversary list window: which rows are shown, in what order, and which are marked. On
 * each show, openDataSet opens both tables and showOwner draws a mark and applies the base filter.
 * Commands that change the rows go through showFilter, which keeps the filter in force in
 * m_listFilter for the next narrowing. Marks are kept in the rows themselves: a row counts as
 * marked while its SLDM99 equals m_selectMark. Most commands return at once while the list is not
 * open.
 */
#include "organiser/anniversaries/anniversary_list.h"

#include "organiser/anniversaries/anniversary_columns.h"
#include "organiser/anniversaries/anniversary_seek_dialog.h"
#include "organiser/anniversaries/anniversary_settings.h"
#include "organiser/anniversaries/anniversary_sort_dialog.h"
#include "office/agency/record_keys.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/records/selection_marks.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/scope_dialogs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kAnniversaryListFormKey = QStringLiteral("DMMake7");
const QString kMarkField = QStringLiteral("SLDM99");
// Doubles as state: hasRange takes any other title to mean that a range is in force.
const QString kNoRangeTitle = QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다");

}  // namespace

TFormDMMake::TFormDMMake(QWidget* owner)
    : RowListWindow(owner, kAnniversaryListFormKey, 120, 2, true), m_title(new QLabel(this)), m_popup(new QMenu(this)) {
  setObjectName(QStringLiteral("TFormDMMake"));
  setWindowTitle(QStringLiteral(" 기념일현황/양력일기준"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  // The lambda reads m_selectMark when a text is worked out, so the columns can be set before a
  // mark has been drawn.
  setColumns(anniversaryListColumns([this] { return m_selectMark; }));

  m_title->setObjectName(QStringLiteral("LabelTitle"));
  m_title->setText(kNoRangeTitle);
  // Relies on the base class having installed a QVBoxLayout; the cast does not check it.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_title);

  addCommands({{QStringLiteral("BitBtnSeek"), QStringLiteral("검색[F5]"), Qt::Key_F5, {}, [this] { SeekRow(); }},
               {QStringLiteral("BitBtnSort"), QStringLiteral("정렬[F6]"), Qt::Key_F6, {}, [this] { ChooseOrder(); }},
               {QStringLiteral("BitBtnInfo"), QStringLiteral("고객정보[F7]"), Qt::Key_F7, {}, [this] { ShowOwner(); }},
               {QStringLiteral("BitBtnRep"), QStringLiteral("보고서[F9]"), Qt::Key_F9, {}, [this] { PrintReport(); }},
               {QStringLiteral("BitBtnScope"), QStringLiteral("범위설정[F10]"), Qt::Key_F10, {}, [this] { SetRange(); }},
               {QStringLiteral("BitBtnScopeClear"), QStringLiteral("전체자료[F11]"), Qt::Key_F11, {},
                [this] { ShowAllRows(); }},
               {QStringLiteral("BitBtnSMSOne"), QStringLiteral("개별문자"), 0, {}, [this] { SendOneSms(); }},
               {QStringLiteral("BitBtnSMSAll"), QStringLiteral("단체문자"), 0, {}, [this] { SendGroupSms(); }},
               {QStringLiteral("BitBtnPrtDM"), QStringLiteral("우편라벨(DM)"), 0, {}, [this] { PrintLabels(); }}},
              QStringLiteral("BitBtnInfo"));
  QPushButton* close = button(QStringLiteral("BitBtnExit"));
  close->setObjectName(QStringLiteral("BitBtnClose"));
  close->setText(QStringLiteral("완료[Esc]"));

  m_popup->addAction(QStringLiteral("&1. 엑셀저장 - 화면에 보이는 내용을 엑셀파일로 저장합니다"), this,
                     &TFormDMMake::ExportToExcel);
  m_popup->addAction(QStringLiteral("&2. 올해생일계산 - 생년월일을 기준으로 올해의 생일/나이를 계산합니다 "), this,
                     &TFormDMMake::RecalculateYear);
  addGridMenuEntries(m_popup, grid(), kAnniversaryListFormKey);
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area such as the grid, the signal gives the position in viewport coordinates, so
  // it is mapped from the viewport and not from the grid.
  connect(grid(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->exec(grid()->viewport()->mapToGlobal(at)); });
  grid()->installEventFilter(this);
  resize(1022, 640);
}

TFormDMMake::~TFormDMMake() = default;

// --- Showing and closing ----------------------------------------------------------

void TFormDMMake::openDataSet() {
  // Checked before anything is opened, so a window that was not configured leaves no table open.
  if (!OpenMaster) throw Failure(Failure::Kind::NotFound, QStringLiteral("기념일현황의 고객자료가 지정되지 않았습니다"));
  OpenMaster(xDataPath(), m_owners, false, false);
  selectTag(m_owners, MasterTag);
  xOpenSLMS(xDataPath(), dataSet(), false, false);
  // The kept order may come from a table with more tags: 9 with five tags becomes 5. A text that
  // is no number gives 0.
  dataSet().setOrder(std::clamp(xIniRead(kAnniversaryListFormKey, QStringLiteral("SORT"), QStringLiteral("1")).toInt(), 0,
                                static_cast<int>(dataSet().tags().size())));
}

void TFormDMMake::applyRights() {
  button(QStringLiteral("BitBtnRep"))->setEnabled(xCanPrint());
  button(QStringLiteral("BitBtnPrtDM"))->setEnabled(xCanPrint());
}

// The kept range is read only after the base filter is applied: it fills in the range dialog later
// and does not narrow the list on showing.
void TFormDMMake::showOwner() {
  runShowingFailure([this] {
    drawNewMark();
    ResetFilter();
    m_range = readAnniversaryRange();
    paintSortColumn();
  });
}

// The order has to be read while the table is still open, so this comes before the base class
// closes the window. The two steps are guarded separately: a failed write still lets the owners'
// table close.
void TFormDMMake::closeEvent(QCloseEvent* event) {
  if (isListOpen()) {
    runShowingFailure([this] { xIniWrite(kAnniversaryListFormKey, QStringLiteral("SORT"), QString::number(dataSet().order())); });
    runShowingFailure([this] { m_owners.close(); });
  }
  RowListWindow::closeEvent(event);
}

// --- The rows shown ------------------------------------------------------------------

void TFormDMMake::drawNewMark() {
  int queryFlag = 0;
  // queryFlag is there only for the call; its value is not used afterwards.
  xSelectNew(dataSet(), kMarkField, m_selectMark, m_selectCount, queryFlag);
}

// With fromTop the list starts at its first row, as after setting a range; without it the position
// is left to showRows.
void TFormDMMake::showFilter(const QString& filter, bool fromTop) {
  m_listFilter = filter;
  showRows(filter);
  if (fromTop) {
    dataSet().goTop();
    refreshRows(false);
  }
  // Counted once per filter; marking and sorting repaint this number without counting again.
  m_listCount = model()->rowCount();
  showCount();
}

void TFormDMMake::showCount() { counter()->setText(QString::number(m_listCount)); }

void TFormDMMake::paintSortColumn() {
  model()->setOrderColumn(anniversaryOrderColumn(dataSet().orderTagName()));
  showCount();
}

bool TFormDMMake::hasRange() const { return m_title->text() != kNoRangeTitle; }

// m_range is left alone, so the range dialog still offers the last range after the list has been
// reset.
void TFormDMMake::ResetFilter() {
  if (!isListOpen()) return;
  showFilter(anniversaryBaseFilter(), false);
  m_title->setText(kNoRangeTitle);
}

void TFormDMMake::SetRange() {
  if (!isListOpen()) return;
  TFormSLScope94 scope(this);
  scope.FromDate = m_range.from;
  scope.ToDate = m_range.to;
  scope.Description = m_range.description;
  scope.Category = m_range.category;
  scope.exec();
  if (!scope.Confirmed) return;
  runShowingFailure([&] {
    m_range = {scope.FromDate, scope.ToDate, scope.Description, scope.Category};
    writeAnniversaryRange(m_range);
    // Narrowing builds on the filter in force: a second range adds to the first.
    const QString narrowed = anniversaryRangeFilter(m_listFilter, m_range);
    // Set only after the filter has been built, which throws for a text that cannot be quoted. In
    // that case the title, and with it hasRange, still matches the rows shown.
    m_title->setText(anniversaryRangeTitle(m_range));
    showFilter(narrowed, true);
  });
}

// The new mark also drops the selection: rows that carry the previous one no longer compare equal.
void TFormDMMake::ShowAllRows() {
  if (!isListOpen()) return;
  runShowingFailure([this] {
    drawNewMark();
    ResetFilter();
  });
}

// The range is given up before the dialog opens, so a record found outside it is among the rows
// shown. Cancelling does not bring the range back.
void TFormDMMake::SeekRow() {
  if (!isListOpen()) return;
  ResetFilter();
  TFormDMSeek seek(this);
  if (seek.exec() != QDialog::Accepted) return;
  runShowingFailure([&] {
    dataSet().go(seek.ChosenRecNo);
    refreshRows(false);
  });
}

// The dialog works on the table itself, so its result is not asked for; the order is read back
// from the table however the dialog was closed.
void TFormDMMake::ChooseOrder() {
  if (!isListOpen()) return;
  TFormDMSort sort(this);
  sort.DataSet = &dataSet();
  sort.exec();
  runShowingFailure([this] {
    model()->setOrder(dataSet().order());
    refreshRows(false);
    paintSortColumn();
  });
}

void TFormDMMake::ShowOwner() {
  if (!isListOpen() || !OnJump || dataSet().eof()) return;
  // The owner key itself, not its copies SLMS00 and SLDM13, which stay
  // blank until the first yearly recalculation.
  QString key;
  if (!runShowingFailure([&] { key = dataSet().text(u"SLMS01"); })) return;
  // The key is a kind letter followed by ten characters: "T0000000012" calls OnJump with
  // "0000000012" and, because of the "T", with kind "Y".
  const QString kind = key.left(1);
  // An offer's own anniversaries ("T") belong to the offer's record.
  OnJump(this, {}, key.mid(1, 10), kind == u"T" ? QStringLiteral("Y") : kind, {}, {});
}

void TFormDMMake::ToggleMark() {
  if (!isListOpen()) return;
  runShowingFailure([this] { xSelectToggle(dataSet(), kMarkField, m_selectMark, m_selectCount); });
  // Runs after a failed toggle too, so the grid shows what the table really holds.
  refreshRows(false);
  showCount();
}

// Space is consumed here, as the table view would otherwise apply its own selection handling to
// it.
bool TFormDMMake::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid() && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    ToggleMark();
    return true;
  }
  return RowListWindow::eventFilter(watched, event);
}
