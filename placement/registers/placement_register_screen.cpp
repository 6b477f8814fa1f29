/*
 * Runs the placement register: a state list, a quick find and commands over one filtered table.
 * The state list and the multi-condition dialog both end in applyFilter, which keeps the table's
 * filter, the Filter text, the count and the selection's query in step. openTables loads the
 * states and their colours first and then applies the first state, so the window starts out
 * narrowed by that entry. Row commands read their keys through current.
 */
#include "placement/registers/placement_register_screen.h"

#include "office/agency/job_agency_openers.h"
#include "placement/browse/sort_order_dialogs.h"
#include "platform/dbf/table.h"
#include "foundation/excel/export_rows.h"
#include "placement/filters/scope_dialog.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "placement/imports/ledger_importers.h"
#include "placement/placements/placement_exports.h"
#include "placement/placements/placement_opening.h"
#include "placement/placements/placement_views.h"
#include "placement/registers/placement_register_rows.h"
#include "placement/registers/register_state_colours.h"
#include "placement/search/seek_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "placement/views/editor_windows.h"
#include "foundation/widgets/message_boxes.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {

const QString kLayoutKey = QStringLiteral("IKSerMainx11");
const QString kExportKey = QStringLiteral("IKCliSer");

}  // namespace

// The colours are still empty here and arrive with openTables, whereas the state column and the
// painted columns are settled now from the fixed field list.
TFormIKSerMain::TFormIKSerMain(QWidget* parent)
    : RegisterScreen(kLayoutKey, QString(), 90, 2, parent),
      m_states(new QComboBox(this)),
      m_stateColours{{}, placementRegisterStateColumn(), placementRegisterColouredColumns()} {
  setObjectName(placement_views::kRegister);
  setWindowTitle(QStringLiteral(" 구인/구직 알선관리"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setColumns(placementRegisterColumns());
  setCellColours(stateCellColours(m_stateColours));
  setDoubleClickKey(Qt::Key_F3);  // the placement's editor, not the offer of F7
  buildFindRow();
  buildCommands();
  buildGridMenu();
  // Handed over last because the callback calls refresh on this form, which by then has its
  // columns, commands and menu.
  placement_views::enlist(placement_views::kRegister, this, &table(), [this] { refresh(); });
}

TFormIKSerMain::~TFormIKSerMain() = default;

void TFormIKSerMain::buildFindRow() {
  m_states->setObjectName(QStringLiteral("ComboBoxState"));
  m_states->setMinimumContentsLength(10);
  // activated is emitted only when the user picks an entry. The setCurrentIndex calls in
  // openTables, showFirstState and chooseScope therefore do not filter by themselves; with
  // currentIndexChanged, the -1 set by chooseScope would trigger a filter run of its own.
  connect(m_states, &QComboBox::activated, this, [this] {
    ApplyStatusFilter();
    grid()->setFocus();
  });
  addToNavigation(new QLabel(QStringLiteral("알선상태"), this));
  addToNavigation(m_states);

  addQuickFind({QStringLiteral("찾을 구인자+알선자+전화번호+/상담번호 [F11]"), QString(), "EditFind", "BitBtnFindNext",
                [this](const QString& text, bool fromNext) { return findPlacement(table(), text, fromNext); }});
}

void TFormIKSerMain::buildCommands() {
  // Captured by reference, so each evaluation sees what m_services holds at that time and not what
  // it held during construction.
  const auto has = [](const auto& service) { return [&service] { return bool(service); }; };
  addCommandRow({
      {Qt::Key_F2, "BitBtnNew", QStringLiteral("신규[F2]"), [] { return false; }, [] {}},
      {Qt::Key_F3, "BitBtnEdit", QStringLiteral("수정[F3]"), xCanChange, [this] { EditPlacement(); }},
      {Qt::Key_F4, "BitBtnDel", QStringLiteral("삭제[F4]"), xCanDelete, [this] { DeletePlacement(); }},
      {Qt::Key_F5, "BitBtnSeek", QStringLiteral("검색[F5]"), {}, [this] { seekPlacement(); }},
      {Qt::Key_F6, "BitBtnSort", QStringLiteral("정렬[F6]"), {}, [this] { chooseOrder(); }},
      {Qt::Key_F7, "BitBtnOffer", QStringLiteral("구인자정보[F7]"), has(m_services.showOffer), [this] { showOffer(); }},
      {Qt::Key_F9, "BitBtnScope", QStringLiteral("다중선택[F9]"), {}, [this] { chooseScope(); }},
      {Qt::Key_F10, "BitBtnAll", QStringLiteral("전체자료[F10]"), {}, [this] { showFirstState(); }},
      {0, nullptr, {}, {}, {}},
      {Qt::Key_Escape, "BitBtnClose", QStringLiteral("완료[Esc]"), {}, [this] { reject(); }},
  });
}

void TFormIKSerMain::buildGridMenu() {
  auto* menu = new QMenu(grid());
  QAction* exportAction = menu->addAction(
      QStringLiteral("&1. 알선관리 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), this,
      [this] { exportSheet(); });
  QAction* importAction = menu->addAction(
      QStringLiteral("&2. 알선관리 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"), this, [this] { importSheet(); });
  addGridMenuEntries(menu, grid(), kLayoutKey);
  // The action pointers are locals and so are copied into the lambda; the actions themselves
  // belong to the menu and live on with it.
  setGridMenu(menu, [=, this] {
    // The export entry asks for the right to delete because exportSheet tests that same right; the
    // two must change together.
    exportAction->setEnabled(isOpen() && xCanDelete());
    importAction->setEnabled(isOpen() && xCanDelete());
  });
}

// --- Showing ---------------------------------------------------------------------------

void TFormIKSerMain::openTables() {
  const QString dataFolder = xDataPath();
  xOpenILS(dataFolder, table(), false, false);
  const QList<StatusColour> colours = readStatusColours(xOpenILTABLE16, dataFolder);
  fillStateList(readPlacementStates(dataFolder), colours);
  m_stateColours.colours = colours;
  // An empty state table gives -1 and thus an empty current text, for which placementStateFilter
  // returns no filter and every row is shown.
  m_states->setCurrentIndex(m_states->count() > 0 ? 0 : -1);
  // Called directly and not through ApplyStatusFilter, so that a failure reaches the caller of
  // openTables instead of ending in runCommand.
  applyFilter(placementStateFilter(m_states->currentText()));
}

void TFormIKSerMain::fillStateList(const QStringList& states, const QList<StatusColour>& colours) {
  // Without the clear, each further opening would append the states to the list once more.
  m_states->clear();
  m_states->addItems(states);
  paintStateItems(*m_states, colours);
}

// Counted at each showing of the counter, so that rows a save, a delete, an
// import or another PC added or removed are counted; the engine keeps the
// count until the table changes.
QString TFormIKSerMain::counterText() {
  // With the table closed the last count is shown again.
  if (table().isOpen()) FilterCount = table().visibleCount();
  return placementCountText(FilterCount);
}

// --- Filters ---------------------------------------------------------------------------

void TFormIKSerMain::applyFilter(const QString& filter) {
  table().setFilter(filter);  // first: one that does not compile changes nothing
  Filter = filter;
  // Has to follow setFilter, so that the cursor lands on the last row the new filter lets through;
  // the count below likewise belongs to the new filter.
  table().goBottom();
  FilterCount = table().visibleCount();
  selection().setQuery(Filter, int(FilterCount));
}

void TFormIKSerMain::ApplyStatusFilter() {
  // The text is built inside runCommand because quoting the state can fail as well as applying the
  // filter.
  runCommand([this] { applyFilter(placementStateFilter(m_states->currentText())); });
}

// What comes back depends on the first entry: a blank one lifts the filter, any other narrows the
// rows to that state. The filter is applied explicitly because setting the index does not emit
// activated.
void TFormIKSerMain::showFirstState() {
  m_states->setCurrentIndex(m_states->count() > 0 ? 0 : -1);
  ApplyStatusFilter();
}

void TFormIKSerMain::chooseScope() {
  runCommand([this] {
    const std::optional<QString> filter = askScope<TFormIKSerScope>();
    // A cancelled dialog leaves both the state list and the present filter as they were.
    if (!filter) return;
    // No single state describes the rows any more, so the list shows none.
    m_states->setCurrentIndex(-1);
    applyFilter(*filter);
  });
}

// --- Commands ----------------------------------------------------------------------------

QString TFormIKSerMain::current(const char* field) {
  // Past the end there is no row to read, so callers get an empty key and must be able to take
  // one.
  return table().eof() ? QString() : table().text(QString::fromLatin1(field));
}

void TFormIKSerMain::EditPlacement() {
  if (!isOpen()) return;
  openPlacement(this, table(), current("ILS11"), QString(), current("ILS01"), m_services.editors);
}

void TFormIKSerMain::DeletePlacement() {
  runCommand([this] {
    // On false the cursor stays where it is; only a delete that went through moves it on.
    if (!deletePlacement(table(), current("ILS01"), DeleteQuestion::Number)) return;
    // The deleted row is hidden: the row after it takes its place.
    leaveDeletedRow();
  });
}

void TFormIKSerMain::seekPlacement() {
  // Filter is the text applyFilter last accepted, so the search gets the same restriction the grid
  // shows, whether it came from a state or from the dialog.
  runCommand([this] { seekAndGo(SeekPlacement, Filter, table()); });
}

void TFormIKSerMain::chooseOrder() { chooseOrderWith<TFormIKSerSort>(); }

void TFormIKSerMain::showOffer() {
  // Checked in this order because eof() needs an open table, and ILS11 can be handed over only
  // from a current row.
  if (!isOpen() || !m_services.showOffer || table().eof()) return;
  if (!mayJumpTo(placement_views::kOfferScreen, kOfferScreenInUseMessage)) return;
  runShowingFailure([this] { m_services.showOffer(this, current("ILS11")); });
}

void TFormIKSerMain::exportSheet() {
  if (!xCanDelete()) return;
  exportSelection(placementExportFields(QStringLiteral("알선자명")), kExportKey);
}

void TFormIKSerMain::importSheet() {
  // Mode "init" empties ILS.DBF: the import asks the right to delete.
  if (!isOpen() || !xCanDelete()) return;
  // The importer uses the form's own table object, so the grid has to release it for the whole
  // run.
  withGridClosed([this] {
    TiLSimport import;
    import.Table = &table();
    import.Run(this);
  });
}
