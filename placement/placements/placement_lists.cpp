/*
 * Fills and drives the windows that list one offer's or one seeker's placements. PlacementList
 * sets up columns, pop-up menu and commands; its two subclasses supply the owner, the filter and
 * the export fields. A Load call sets the caption and shows the filtered rows, and the commands
 * then pass the list's data set, the owner and the current row's number to the routines of
 * placement_opening.h. The owner fields must be set before a Load call, because caption, filter
 * and commands read them.
 */
#include "placement/placements/placement_lists.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "foundation/excel/excel_export.h"
#include "foundation/grids/grid_menu.h"
#include "placement/placements/placement_columns.h"
#include "placement/placements/placement_exports.h"
#include "placement/placements/placement_opening.h"
#include "placement/placements/placement_records.h"
#include "placement/placements/placement_views.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

TFormIKCliSer* g_offerList = nullptr;
TFormIKSupSer* g_seekerList = nullptr;

constexpr quint32 kLightBlue = 0xDAEBFA;  // the fourth column

// The order matters: format and background are set by position, 0 being ILS01, 3 ILS53 and 5
// ILS11. Inserting a column before one of these means changing the numbers below.
QList<dbf::GridColumn> listColumns() {
  QList<dbf::GridColumn> columns = placementColumns(
      {QStringLiteral("ILS01"), QStringLiteral("ILS51"), QStringLiteral("ILS52"), QStringLiteral("ILS53"),
       QStringLiteral("ILS12"), QStringLiteral("ILS11"), QStringLiteral("ILS31"), QStringLiteral("ILS32"),
       QStringLiteral("ILS33"), QStringLiteral("ILS34"), QStringLiteral("ILS35"), QStringLiteral("ILS43"),
       QStringLiteral("ILS13"), QStringLiteral("ILS04"), QStringLiteral("ILS17"), QStringLiteral("ILS42"),
       QStringLiteral("ILS61"), QStringLiteral("ILS62"), QStringLiteral("ILS54"), QStringLiteral("ILS55"),
       QStringLiteral("ILS56"), QStringLiteral("ILS44"), QStringLiteral("ILS47"), QStringLiteral("SLM68")});
  // Numbers are shown trimmed and left-aligned, at most 10 characters.
  for (const int number : {0, 5}) columns[number].format = [](const QString& text) { return text.trimmed().left(10); };
  columns[3].background = kLightBlue;
  return columns;
}

}  // namespace

// --- The frame of both lists ------------------------------------------------------

PlacementList::PlacementList(QWidget* owner, const QString& name, const QString& caption, const QString& formKey)
    : RowListWindow(owner, formKey, 100, 2, true), m_popup(new QMenu(this)) {
  setObjectName(name);
  setWindowTitle(caption);
  setColumns(listColumns());
  m_popup->addAction(QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), this,
                     &PlacementList::ExportToExcel);
  // "&2. 엑셀을 붙여넣기" has no command in these lists: it is not shown.
  addGridMenuEntries(m_popup, grid(), formKey);
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the position in its viewport's coordinates, so the viewport does the
  // mapping to the screen.
  connect(grid(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->exec(grid()->viewport()->mapToGlobal(at)); });
  resize(1000, 360);
  placement_views::enlist(name, this, &dataSet(), [this] { refreshRows(false); });
}

void PlacementList::addListCommands(std::function<void()> newPlacement) {
  QList<Command> commands;
  if (newPlacement)
    commands.append({QStringLiteral("BitBtnAdd"), QStringLiteral("자료등록[F2]"), Qt::Key_F2,
                     QStringLiteral("새로운 자료를 등록합니다"), std::move(newPlacement)});
  // Owner and number are read when the command runs, not here, so the same command serves
  // whichever owner was loaded last.
  commands.append({QStringLiteral("BitBtnEdit"), QStringLiteral("자료수정[F3]"), Qt::Key_F3,
                   QStringLiteral("현재 위치의 자료의 내용을 수정합니다"),
                   [this] { EditPlacement(dataSet(), ownerCode(), ownerName(), currentNumber()); }});
  commands.append({QStringLiteral("BitBtnDel"), QStringLiteral("자료삭제[F4]"), Qt::Key_F4,
                   QStringLiteral("현재위치의 자료를 삭제합니다"),
                   [this] { DeletePlacement(dataSet(), ownerCode(), ownerName(), currentNumber()); }});
  addCommands(commands, QStringLiteral("BitBtnEdit"));
}

void PlacementList::openDataSet() {
  xOpenILS(xDataPath(), dataSet(), true, false);
  selectTag(dataSet(), QStringLiteral("ILS01"));
}

void PlacementList::applyRights() {
  // The seeker's list has no add button, hence the test; addListCommands gives edit and delete to
  // both lists.
  if (QPushButton* add = button(QStringLiteral("BitBtnAdd"))) add->setEnabled(xCanAdd());
  button(QStringLiteral("BitBtnEdit"))->setEnabled(xCanChange());
  button(QStringLiteral("BitBtnDel"))->setEnabled(xCanDelete());
}

void PlacementList::showOwnerRows(const QString& title, const QString& name, const QString& filter) {
  setWindowTitle(title + QStringLiteral(" ( ") + name.trimmed() + QStringLiteral(" )"));
  showRows(filter);
}

QString PlacementList::currentNumber() {
  // A closed or empty list gives an empty number, which openPlacement and deletePlacement answer
  // with their nothing-to-do message before they look for it.
  return dataSet().isOpen() && !dataSet().eof() ? dataSet().text(u"ILS01") : QString();
}

void PlacementList::EditPlacement(dbf::Table& table, const QString& ownerCode, const QString& ownerName,
                                  const QString& placementNo) {
  openPlacement(this, table, ownerCode, ownerName, placementNo, m_services);
}

void PlacementList::DeletePlacement(dbf::Table& table, const QString&, const QString&, const QString& placementNo) {
  // The owner goes unused: the question names the offer from ILS12 of the row itself.
  deletePlacement(table, placementNo, DeleteQuestion::NumberAndOffer);
}

void PlacementList::ExportToExcel() {
  if (!isListOpen()) return;
  runShowingFailure([this] {
    // The form works on the list's own data set through a pointer, so it must finish within this
    // scope; exec blocks until it is closed.
    TFormDBF2Excel form(this);
    form.SourceKind = QStringLiteral("DBF");
    form.ExportName = formKey();
    form.Table = &dataSet();
    form.Fields = exportFields();
    form.OnUdfValue = emptyUdfColumns;
    form.exec();
  });
  // The export walked the list's rows: the grid follows where it left them.
  refreshRows(false);
}

// --- The offer's placements ---------------------------------------------------------

TFormIKCliSer::TFormIKCliSer(QWidget* owner)
    : PlacementList(owner, placement_views::kOfferList, QStringLiteral(" 구인알선"), QStringLiteral("IKCliSerX5")) {
  // OfferCode and OfferName are still empty here; the lambda reads them when the command runs.
  addListCommands([this] { NewPlacement(dataSet(), OfferCode, OfferName); });
  g_offerList = this;
}

TFormIKCliSer::~TFormIKCliSer() {
  // A list created later may have taken the pointer over; its entry must survive this one's end.
  if (g_offerList == this) g_offerList = nullptr;
}

TFormIKCliSer* TFormIKCliSer::instance() { return g_offerList; }

void TFormIKCliSer::LoadOffer() {
  // The filter is built inside the guarded call, so that an offer code that cannot be quoted ends
  // in a message too.
  runShowingFailure([this] { showOwnerRows(QStringLiteral(" 구인알선"), OfferName, offerPlacementsFilter(OfferCode)); });
}

void TFormIKCliSer::NewPlacement(dbf::Table&, const QString& offerCode, const QString& offerName) {
  openNewPlacement(this, offerCode, offerName, editorServices());
}

QList<ExportField> TFormIKCliSer::exportFields() const { return placementExportFields(QStringLiteral("일선자명")); }

// --- The seeker's placements ----------------------------------------------------------

TFormIKSupSer::TFormIKSupSer(QWidget* owner)
    : PlacementList(owner, placement_views::kSeekerList, QStringLiteral(" 구직알선"), QStringLiteral("IKSupSerX6")) {
  // An empty function leaves out the add command: a new placement starts from an offer.
  addListCommands({});
  g_seekerList = this;
}

TFormIKSupSer::~TFormIKSupSer() {
  if (g_seekerList == this) g_seekerList = nullptr;
}

TFormIKSupSer* TFormIKSupSer::instance() { return g_seekerList; }

void TFormIKSupSer::LoadSeeker() {
  // With a blank SeekerCode the filter admits no row: the window shows its caption over an empty
  // list.
  runShowingFailure(
      [this] { showOwnerRows(QStringLiteral(" 구직알선"), SeekerName, seekerPlacementsFilter(SeekerCode)); });
}

QList<ExportField> TFormIKSupSer::exportFields() const { return seekerPlacementExportFields(); }
