// The job-offer screen's grids of the offer's consultations and placements,
// and its commands beside the frame's: the attachments, SMS and e-mail, the
// settings and the history and placement lists.
#include "placement/offers/offer_screen.h"

#include "foundation/widgets/dialog_owner.h"
#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "office/callbacks/mail_handover.h"
#include "office/callbacks/owner_family.h"
#include "office/callbacks/record_attachments.h"
#include "office/callbacks/sms_handover.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "placement/history/history_list.h"
#include "placement/history/history_records.h"
#include "placement/history/history_views.h"
#include "placement/offers/offer_dialogs.h"
#include "placement/placements/placement_columns.h"
#include "placement/placements/placement_lists.h"
#include "placement/placements/placement_views.h"
#include "placement/records/ledger.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/failure.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These keys name the views and also the saved column layouts. Under a changed key, a layout saved
// before is no longer found.
const QString kHistoryLayout = QStringLiteral("iKCliILHx6");
const QString kPlacementLayout = QStringLiteral("ikCliILSx7");

// The columns from left to right. Keep ILS01 first: setUpGrid marks column 0 as the order column,
// and openTables selects the tag of that name.
const QStringList kPlacementFields = {
    QStringLiteral("ILS01"), QStringLiteral("ILS51"), QStringLiteral("ILS52"), QStringLiteral("ILS53"),
    QStringLiteral("ILS43"), QStringLiteral("ILS13"), QStringLiteral("ILS04"), QStringLiteral("ILS17"),
    QStringLiteral("ILS42"), QStringLiteral("ILS61"), QStringLiteral("ILS62"), QStringLiteral("ILS54"),
    QStringLiteral("ILS55"), QStringLiteral("ILS56"), QStringLiteral("ILS44"), QStringLiteral("ILS47"),
    QStringLiteral("SLM68")};

// The captions are narrow strings that buildCommands reads as UTF-8. Those of Picture and
// Documents are only a start, as showAttachmentLabels replaces them for each offer.
struct CommandButton {
  OfferCommand command;
  const char* caption;
};

// In the order of their buttons.
const CommandButton kCommandButtons[] = {
    {OfferCommand::Memo, "메모장"},          {OfferCommand::Picture, "그림참조"},
    {OfferCommand::Documents, "문서파일"},   {OfferCommand::Family, "가족사항"},
    {OfferCommand::Anniversaries, "기념관리"}, {OfferCommand::Registration, "사업자정보"},
    {OfferCommand::Calls, "수신내역"},       {OfferCommand::Sms, "개별문자"},
    {OfferCommand::Mail, "e-메일전송"},      {OfferCommand::History, "상담이력"},
    {OfferCommand::Placements, "구인알선"},  {OfferCommand::Settings, "환경설정"},
};

}  // namespace

QTableView* TFormIKCliMain::historyGrid() const { return m_history.view; }
QTableView* TFormIKCliMain::placementGrid() const { return m_placements.view; }
// The history stands where the frame's grid would: under the panel, at the
// left, in sight on the smallest screen, where the memo beside the panel
// may stand past its edge.
QWidget* TFormIKCliMain::browseBox() const { return m_history.view; }

void TFormIKCliMain::buildLists() {
  // The frame's grid of offers is not shown: the record panel takes its
  // place, the counter still reads it.
  grid()->hide();
  // The three entries must stand in the order new, modify, delete, because their position becomes
  // the number given to the command.
  setUpGrid(m_history, ownerHistoryColumns(), kHistoryLayout, QStringLiteral("상담이력"),
            {QStringLiteral("&1. 상담이력 - 자료등록"), QStringLiteral("&2. 상담이력 - 자료수정"),
             QStringLiteral("&3. 상담이력 - 자료삭제")},
            &TFormIKCliMain::historyCommand);
  setUpGrid(m_placements, placementColumns(kPlacementFields), kPlacementLayout, QStringLiteral("구인알선"),
            {QStringLiteral("&1. 구인알선 - 자료등록"), QStringLiteral("&2. 구인알선 - 자료수정"),
             QStringLiteral("&3. 구인알선 - 자료삭제")},
            &TFormIKCliMain::placementCommand);
  auto* lists = new QSplitter(Qt::Vertical, this);
  lists->addWidget(m_history.view);
  lists->addWidget(m_placements.view);
  frameLayout()->insertWidget(1, lists, 1);

  // Enlisted once, while the screen is built, though the tables open and close with the screen. A
  // refresh can therefore arrive while they are closed, which refreshGrid has to bear.
  history_views::enlist(history_views::kOfferScreen, this, &m_history.data, [this] { refreshGrid(m_history); });
  placement_views::enlist(placement_views::kOfferScreen, this, &m_placements.data,
                          [this] { refreshGrid(m_placements); });
}

// Builds one grid from model, adapter and view, and ties its menu and double click to command.
// Both owner grids come from here, so they differ only in the arguments. No rows are read yet: the
// model is opened in showOwnerRows.
void TFormIKCliMain::setUpGrid(OwnerGrid& grid, const QList<dbf::GridColumn>& columns, const QString& layoutKey,
                               const QString& title, const QStringList& entries, void (TFormIKCliMain::*command)(int)) {
  grid.model = new dbf::TableModel(this);
  grid.adapter = new GridModelAdapter(grid.model, this);
  grid.view = new QTableView(this);
  grid.view->setObjectName(layoutKey);
  grid.view->setToolTip(title);
  grid.layoutKey = layoutKey;
  grid.model->setColumns(columns);
  setUpRowGrid(grid.view, grid.adapter);
  grid.model->setOrderColumn(0);  // the first column yellow

  auto* menu = new QMenu(grid.view);
  // Position i runs command(i + 1): the first entry calls command(1) for new, the third command(3)
  // for delete. The general grid entries are added after these and do not shift the numbers.
  for (int i = 0; i < entries.size(); ++i)
    menu->addAction(entries[i], this, [this, command, i] { (this->*command)(i + 1); });
  addGridMenuEntries(menu, grid.view, layoutKey);
  grid.view->setContextMenuPolicy(Qt::CustomContextMenu);
  // A table view reports this position in the coordinates of its viewport, not of the whole
  // widget, so the viewport does the mapping; otherwise the menu would be off by the headers.
  connect(grid.view, &QWidget::customContextMenuRequested, menu,
          [menu, view = grid.view](const QPoint& at) { menu->popup(view->viewport()->mapToGlobal(at)); });
  // A double click is the modify entry, number 2.
  connect(grid.view, &QTableView::doubleClicked, this, [this, command] { (this->*command)(2); });
}

// The offer's consultations and placements, each on its last row.
void TFormIKCliMain::showOwnerRows(const QString& code) {
  // The history table speaks for both: openTables opens the placements before it, so when it is
  // open they are too.
  if (!m_history.data.isOpen()) return;
  // The two tables name their offer differently: a consultation by the owner letter and the code
  // together, a placement by the code alone in ILS11. quoteLiteral turns the code into a literal
  // of the filter expression.
  m_history.data.setFilter(ownerHistoryFilter(jobOfferLedger().ownerLetter + code));
  m_placements.data.setFilter(QStringLiteral("ILS11 = ") + dbf::quoteLiteral(code));
  for (OwnerGrid* grid : {&m_history, &m_placements}) {
    grid->data.goBottom();
    // The model is opened by folder, table, order and filter, not on grid->data itself. Grid row
    // and data cursor are therefore separate, and gridCurrent has to carry the record number from
    // one to the other.
    grid->model->open(grid->data.folder(), grid->data.tableName(), grid->data.order(), grid->data.filter());
    // With three rows this selects row 2; an empty grid gives -1.
    selectGridRow(grid->view, grid->model->rowCount() - 1);
  }
}

void TFormIKCliMain::refreshGrid(OwnerGrid& grid) {
  // The views call this after an editor's save, also while this screen has its tables closed.
  if (!grid.model->isOpen()) return;
  grid.model->refresh();
  // Goes to the last row again; the row selected before the refresh is not kept.
  selectGridRow(grid.view, grid.model->rowCount() - 1);
}

// The field of the grid's current row; empty without one.
QString TFormIKCliMain::gridCurrent(OwnerGrid& grid, const QString& field) {
  QString value;
  runShowingFailure([&] {
    // Without a current row the index gives row -1. A record number of 0 or less then leaves the
    // value empty, as does a failure, which is shown first. On success grid.data stays on the
    // record read.
    const qint64 recNo = grid.model->recNo(grid.view->currentIndex().row());
    if (recNo <= 0) return;
    grid.data.go(recNo);
    value = grid.data.text(field);
  });
  return value;
}

void TFormIKCliMain::historyCommand(int entry) {
  TFormIKSerHis* list = TFormIKSerHis::instance();
  // Only a stored offer can own a consultation. While an entry is being typed its code may belong
  // to no row yet, and past the end there is no offer at all.
  if (!list || mode() != ScreenMode::Browse || table().eof()) return;
  const QString ownerKey = jobOfferLedger().ownerLetter + currentCode();
  if (entry == 1) {
    list->NewHistory(m_history.data, ownerKey, currentName(), QString(), QString());
    return;
  }
  const QString number = gridCurrent(m_history, QStringLiteral("ILH01"));
  // Whatever is neither 1 nor 2 ends in the delete, so callers must pass only 1 to 3. The number
  // is empty when no row is current and is handed on as it is.
  if (entry == 2)
    list->EditHistory(m_history.data, ownerKey, currentName(), number, QString());
  else
    list->DeleteHistory(m_history.data, ownerKey, currentName(), number, QString());
}

void TFormIKCliMain::placementCommand(int entry) {
  TFormIKCliSer* list = TFormIKCliSer::instance();
  // The same conditions as in historyCommand, but the offer is passed by its bare code, without
  // the owner letter, as ILS11 holds it.
  if (!list || mode() != ScreenMode::Browse || table().eof()) return;
  if (entry == 1) {
    list->NewPlacement(m_placements.data, currentCode(), currentName());
    return;
  }
  const QString number = gridCurrent(m_placements, QStringLiteral("ILS01"));
  if (entry == 2)
    list->EditPlacement(m_placements.data, currentCode(), currentName(), number);
  else
    list->DeletePlacement(m_placements.data, currentCode(), currentName(), number);
}

// --- Commands ---------------------------------------------------------------------------

void TFormIKCliMain::buildCommands() {
  addNavigator(buttonBar());
  const auto pageKey = [this](Qt::Key key, int step) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, [this, step] {
      // Paging during an entry would move the cursor away from the record being edited.
      if (mode() != ScreenMode::Browse || !table().isOpen()) return;
      runAction([this, step] {
        // Stepping past an end is undone at once. Page Down on the last row reaches eof and goes
        // back to the bottom; Page Up on the first row reaches bof and goes back to the top.
        table().skip(step);
        if (table().eof()) table().goBottom();
        if (table().bof()) table().goTop();
      });
    });
  };
  pageKey(Qt::Key_PageUp, -1);
  pageKey(Qt::Key_PageDown, 1);

  m_sortCaption = new QLabel(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(m_sortCaption);
  bar->addStretch();
  for (const CommandButton& entry : kCommandButtons) {
    auto* button = new QPushButton(QString::fromUtf8(entry.caption), this);
    // Focus comes by Tab only, so a mouse click on the button leaves it in the edit that had it.
    button->setFocusPolicy(Qt::TabFocus);
    // The command is copied into the lambda, which outlives the loop variable.
    connect(button, &QPushButton::clicked, this, [this, command = entry.command] { runCommand(command); });
    m_commandButtons.insert(int(entry.command), button);
    bar->addWidget(button);
  }
  // Puts the bar just before the last item of the frame's layout.
  frameLayout()->insertLayout(frameLayout()->count() - 1, bar);
  enableCommands();
}

// Whether command may run now: browsing on an offer, its right granted and
// what it needs lent by the host.
bool TFormIKCliMain::offered(OfferCommand command) const {
  if (mode() != ScreenMode::Browse || !table().isOpen()) return false;
  // An empty function means that no right is needed. A right is asked at each call, and the asking
  // can fail, which enableCommands and runCommand catch and show.
  if (const auto right = offerCommandRight(command); right && !right()) return false;
  const bool onRecord = !table().eof();
  switch (command) {
    // The settings belong to the screen and not to an offer, so they stay open on an empty table
    // too.
    case OfferCommand::Settings: return true;
    case OfferCommand::Memo:
    case OfferCommand::Picture:
    case OfferCommand::Documents:
    case OfferCommand::Registration:
    case OfferCommand::Calls: return onRecord && m_services.attachments;
    // Two tests: the host must have lent the function, and the function must give an object at
    // this moment.
    case OfferCommand::Sms: return onRecord && m_services.sms && m_services.sms();
    case OfferCommand::Mail: return onRecord && m_services.mail && m_services.mail();
    case OfferCommand::History: return onRecord && TFormIKSerHis::instance();
    case OfferCommand::Placements: return onRecord && TFormIKCliSer::instance();
    case OfferCommand::Family:
    case OfferCommand::Anniversaries: return onRecord && m_services.family;
    // New, Modify, Delete and Print are run by the frame and have no button here.
    default: return false;
  }
}

// Has to run after each change of what offered() looks at: the mode, the cursor's row or the
// services. setServices, loadRecord and modeChanged call it for that reason.
void TFormIKCliMain::enableCommands() {
  bool granted = true;
  for (auto it = m_commandButtons.cbegin(); it != m_commandButtons.cend(); ++it) {
    // A right that cannot be read leaves the button disabled.
    if (!runShowingFailure([&] { granted = offered(OfferCommand(it.key())); })) granted = false;
    it.value()->setEnabled(granted);
  }
}

void TFormIKCliMain::runCommand(OfferCommand command) {
  bool allowed = false;
  // Asked anew at the click, since a right or a service may have changed after the button was
  // enabled. The branches below rely on it: they use attachments, family, sms(), mail() and the
  // list instances without testing for null.
  if (!runShowingFailure([&] { allowed = offered(command); }) || !allowed) return;
  // Code and name are copied before the command runs, so they still mean this offer if the command
  // reloads the panel.
  const QString code = currentCode();
  const QString name = currentName();
  const QString folder = table().folder();
  RecordAttachments* attachments = m_services.attachments;
  // Reads the panel and not the table. The edit's pointer is not tested, so only names entered in
  // m_edits may be given.
  const auto field = [this](const char* name) { return edit(QString::fromLatin1(name))->text(); };
  switch (command) {
    case OfferCommand::Memo:
      attachments->editMemo(this, {jobOfferLedger().memoPath(folder, code)});
      // The memo box is filled by loadRecord, so an edited memo shows only after the record is
      // loaded again.
      showCursorRecord();
      break;
    case OfferCommand::Picture:
      attachments->showPicture({jobOfferLedger().pictureKey(code), name, field("ILY32"), field("ILY33"),
                                // The button tells of the picture once it is saved.
                                [screen = QPointer(this)] {
                                  // The callback can come after the screen is gone, hence the
                                  // guarded pointer. It asks for the current code instead of using
                                  // the one from the click, because another offer may be on show
                                  // by then.
                                  if (screen) screen->showAttachmentLabels(screen->currentCode());
                                }});
      break;
    case OfferCommand::Documents:
      attachments->editDocuments(this, jobOfferLedger().ownerLetter + code, name);
      // The editor may have added or removed documents, so the button's word is worked out again.
      showAttachmentLabels(code);
      break;
    case OfferCommand::Registration:
      attachments->editBusinessRegistration(this, {.OwnerNo = code, .OwnerKind = QString(), .DefName = name,
                                                   .DefAddr1 = field("ILY32"), .DefAddr2 = field("ILY33")});
      break;
    case OfferCommand::Calls:
      attachments->showReceivedCalls(this, jobOfferLedger().ownerLetter, code);
      break;
    case OfferCommand::Family:
      m_services.family->editFamily(this, jobOfferLedger().ownerLetter + code, name);
      break;
    case OfferCommand::Anniversaries:
      // An offer's own anniversaries carry "T"; its family's birthdays "Y".
      m_services.family->editAnniversaries(
          this, {jobOfferLedger().anniversaryLetters.last() + code, name, xOpenILY, jobOfferLedger().codeField});
      break;
    case OfferCommand::Sms:
      runAction([&] {
        TxSMS request;
        request.DataSet = &table();
        request.Mode = QStringLiteral("P");
        // Name and number come trimmed from the table's row, the same row the request lends
        // through DataSet.
        request.Name1 = table().text(u"ILY03").trimmed();
        request.Phone1 = table().text(u"ILY10").trimmed();
        m_services.sms()->SmsPrepare(request);
      });
      break;
    case OfferCommand::Mail:
      runShowingFailure([&] { m_services.mail()->MailPrepare({QStringLiteral("P"), nullptr, name, field("SLM18")}); });
      break;
    case OfferCommand::History: {
      TFormIKSerHis* list = TFormIKSerHis::instance();
      // ShowOwnerHistory takes no arguments, so the owner has to be set in the list's fields
      // before it is called.
      list->OwnerKey = jobOfferLedger().ownerLetter + code;
      list->OwnerName = name;
      list->OwnerPhone = field("ILY15");
      list->OwnerPart = field("ILY20");
      showInFront(list);
      list->ShowOwnerHistory();
      break;
    }
    case OfferCommand::Placements: {
      TFormIKCliSer* list = TFormIKCliSer::instance();
      list->OfferName = name;
      list->OfferCode = code;
      showInFront(list);
      list->LoadOffer();
      // Shows the offer afresh after the list has loaded it, which also renews the placements grid
      // below the panel.
      showCursorRecord();
      break;
    }
    case OfferCommand::Settings: {
      TFormIKCliSet settings(this);
      if (settings.exec() == QDialog::Accepted)
        runShowingFailure([this] {
          // If the reading fails, the assignment does not happen and the settings held so far stay
          // in force.
          m_settings = readOfferScreenSettings(OfferSettingsDefaults::Screen);
          applySettings();
        });
      break;
    }
    default:
      break;
  }
}

// The picture and documents buttons tell whether the offer has any.
void TFormIKCliMain::showAttachmentLabels(const QString& code) {
  const bool onRecord = table().isOpen() && !table().eof();
  // The picture is judged by its file alone; no table is asked.
  const bool picture = onRecord && QFile::exists(jobOfferLedger().picturePath(table().folder(), code));
  commandButton(OfferCommand::Picture)->setText(picture ? QStringLiteral("그림있음") : QStringLiteral("그림참조"));
  bool documents = false;
  // The table stays closed when openTables could not open it, and the button then keeps its plain
  // word.
  if (onRecord && m_documents.isOpen()) {
    runShowingFailure([&] {
      const QString key = jobOfferLedger().ownerLetter + code;
      // Walks the rows of this key, which stand together under the tag SLDOC01, and stops at the
      // first whose SLDOC02 is above 0. Rows holding 0, 0 and 3 give 문서있음 at the third; rows
      // holding only 0, or a table without that field, give 문서파일.
      for (bool more = m_documents.seek(key); more && !documents && m_documents.text(u"SLDOC01") == key;
           m_documents.skip(), more = !m_documents.eof())
        documents = m_documents.fieldIndex(u"SLDOC02") >= 0 && m_documents.number(u"SLDOC02") > 0;
    });
  }
  commandButton(OfferCommand::Documents)->setText(documents ? QStringLiteral("문서있음") : QStringLiteral("문서파일"));
}
