/*
 * Shows and edits the releases of one company on the shared data-screen frame, with table()
 * filtered by CompanyNumber. The hooks carry the data: openTables sets up the cursor, loadRecord
 * copies the row into the edits, prepareNew fills in defaults and saveRecord writes the edits
 * back. m_fields ties each SLMODEL field to its edit, caption button and lookup list, and the
 * layout, pickers, settings and saving all find their edits there. The report and the all-releases
 * screen disturb the cursor's filter or close the cursor, so both commands end by setting the
 * company's filter again.
 */
#include "companies/releases/release_ledger_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "companies/releases/release_all_dialog.h"
#include "companies/releases/release_records.h"
#include "companies/releases/release_report.h"
#include "companies/releases/release_report_range.h"
#include "companies/releases/release_scope_dialog.h"
#include "companies/releases/release_search.h"
#include "companies/releases/release_search_dialogs.h"
#include "companies/releases/release_settings.h"
#include "companies/releases/release_settings_dialog.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "companies/satellites/satellite_commands.h"
#include "companies/search/company_seek_dialog.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {

const QString kReleaseLedgerScreenFormKey = QStringLiteral("ModelMain");
const QString kReleaseLedgerScreenGridKey = QStringLiteral("SLModelMain");
const QString kSortSection = QStringLiteral("SLModelMain");
const QString kCaption = QStringLiteral(" 일련번호 출고현황 - ");
const QString kDeleteClosing = QStringLiteral(" 확실히 삭제하겠습니까 ?");
constexpr int kSerialWidth = 22;

QList<dbf::GridColumn> releaseLedgerScreenGridColumns() {
  QList<dbf::GridColumn> columns;
  // Columns are added in the order of releaseGridFields. applySettings finds a header by a field's
  // index in that same list, so the two must stay in step.
  for (qsizetype i = 0; i < releaseGridFields().size(); ++i) {
    columns.append({releaseGridFields()[i], releaseGridTitles()[i]});
    if (releaseGridFields()[i] == u"SLMODEL04") columns.last().background = kReleaseModelColour;
  }
  return columns;
}

DataScreenSetup releaseLedgerScreenSetup() {
  return {.formKey = kReleaseLedgerScreenFormKey,
          .defaultTop = 140,
          .defaultLeft = 130,
          .gridKey = kReleaseLedgerScreenGridKey,
          .columns = releaseLedgerScreenGridColumns(),
          .captions = ModeCaptions::referenceData(),
          // One button cancels an edit or closes the screen: Cancel and
          // Close have only their key.
          .commands = {{ScreenCommand::New, QStringLiteral("신규[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Find, QStringLiteral("검색[F5]")},
                       {ScreenCommand::Sort, QStringLiteral("정렬[F6]")},
                       {ScreenCommand::All, QStringLiteral("전체자료[F7]")},
                       {ScreenCommand::Print, QStringLiteral("보고서[F9]"), true, xCanPrint},
                       {ScreenCommand::Save, QStringLiteral("저장[F12]")},
                       {ScreenCommand::Cancel, QString()},
                       {ScreenCommand::Close, QString()}},
          .nothingToDelete = kNoReleaseToDelete};
}

QPushButton* captionButton(QWidget* parent, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setFlat(true);
  // Without a focus policy the caption stays out of the Tab order, and a click on it does not take
  // the focus from the edit being filled.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// A date edit that holds only its mask, "    .  .  ".
bool holdsNoDigit(const QString& text) {
  // A single digit counts as a date begun: "2   .  .  " gives false, so Enter on a half-typed date
  // does not open the calendar.
  return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

// The pickers are kept as functions that answer yes or no and fill in a value, so pick and
// pickCompany need to know nothing of the dialogs behind them.
TFormSLModelMain::TFormSLModelMain(QWidget* parent)
    : DataScreen(releaseLedgerScreenSetup(), parent),
      m_listPicker([](const QString& code, QString& value) {
        TxTable table;
        if (!table.Select(code)) return false;
        value = table.Value;
        return true;
      }),
      m_datePicker([](QString& date) { return xPickDate(date); }),
      m_companyPicker([this](QString& number, QString& name) {
        TFormCorpSeek seek(this);
        // Number and name are filled only when the search was accepted and also found a row.
        if (seek.exec() != QDialog::Accepted || seek.FoundRecNo <= 0) return false;
        number = seek.FoundNo;
        name = seek.FoundName;
        return true;
      }) {
  setWindowFlag(Qt::Window);
  buildPanel();
  buildCommands();
  installGridMenu(grid(), kReleaseLedgerScreenGridKey);
  QHeaderView* header = grid()->horizontalHeader();
  for (const auto& [column, width] : {std::pair{0, 130}, {1, 130}, {2, 80}, {3, 226}, {4, 128}, {5, 122}})
    header->resizeSection(column, width);
  grid()->setMinimumHeight(300);
  connect(grid(), &QTableView::doubleClicked, this, [this] {
    // A double click follows the state of the Modify button, so it does nothing while that command
    // is unavailable.
    if (QPushButton* modify = button(ScreenCommand::Modify); modify && modify->isEnabled()) run(ScreenCommand::Modify);
  });
}

TFormSLModelMain::~TFormSLModelMain() = default;

void TFormSLModelMain::buildPanel() {
  QGroupBox* box = panel();
  box->setObjectName(QStringLiteral("GroupBoxItem"));
  const auto edit = [box](const char* name, int bytes, const QString& mask = {}) {
    // The limit is given in bytes, and a Hangul syllable takes two in code page 949, so the 44 of
    // the model hold 22 syllables. The date passes 0 and has its mask instead.
    TxEdit* created = newTxEdit(box, bytes, mask);
    created->setObjectName(QString::fromLatin1(name));
    return created;
  };
  // SLMODEL01 must stay first, because focusFirstSerial takes the first entry. A caption marks a
  // field that can be picked: with an empty list code it opens the calendar, otherwise the code
  // names the lookup list. The code below looks edits up by name without testing for nullptr, so
  // the list has to be filled before it runs.
  m_fields = {{QStringLiteral("SLMODEL01"), edit("xEditModel01", kSerialWidth), nullptr, {}},
              {QStringLiteral("SLMODEL02"), edit("xEditModel02", kSerialWidth), nullptr, {}},
              {QStringLiteral("SLMODEL03"), edit("xEditModel03", 0, QStringLiteral("9999.99.99")),
               captionButton(box, QStringLiteral("*출고일자")), {}},
              {QStringLiteral("SLMODEL04"), edit("xEditModel04", 44), captionButton(box, QStringLiteral("*모 델 명")),
               QStringLiteral("ASM03")},
              {QStringLiteral("SLMODEL05"), edit("xEditModel05", 22), captionButton(box, QStringLiteral("*제품사양")),
               QStringLiteral("ASM04")},
              {QStringLiteral("SLMODEL06"), edit("xEditModel06", 22), captionButton(box, QStringLiteral("*수 입 원")),
               QStringLiteral("ASM08")},
              {QStringLiteral("SLMODEL07"), edit("xEditModel07", 10), nullptr, {}},
              {QStringLiteral("SLMODEL08"), edit("xEditModel08", 40), nullptr, {}},
              {QStringLiteral("SLMODEL09"), edit("xEditModel09", 22), nullptr, {}}};
  // Serials are typed in Latin letters.
  for (const char16_t* serial : {u"SLMODEL01", u"SLMODEL02"})
    fieldOf(QString::fromUtf16(serial))->edit->setInputMethodHints(Qt::ImhPreferLatin);
  // The dealer is not typed: prepareNew fills these two from the company and pickCompany replaces
  // them. modeChanged relies on the read-only flag set here when it chooses their colour.
  for (const char16_t* shown : {u"SLMODEL07", u"SLMODEL08"}) {
    TxEdit* readOnly = fieldOf(QString::fromUtf16(shown))->edit;
    readOnly->setReadOnly(true);
    readOnly->setFocusPolicy(Qt::NoFocus);
  }
  for (const Field& field : m_fields) {
    field.edit->setMinimumWidth(field.name == u"SLMODEL04" || field.name == u"SLMODEL08" ? 260 : 160);
    if (field.caption) {
      // Only fields with a caption have a picker, so only their edits need the filter that catches
      // Enter.
      field.edit->installEventFilter(this);
      // The name is captured by value and the field looked up at the click, so the connection does
      // not depend on the loop's reference.
      connect(field.caption, &QPushButton::clicked, this, [this, name = field.name] { pick(*fieldOf(name)); });
    }
  }
  m_company = new QPushButton(QStringLiteral("업체관리에서 검색"), box);
  setTabFocusOnly(m_company);
  connect(m_company, &QPushButton::clicked, this, &TFormSLModelMain::pickCompany);

  const auto label = [box](const QString& text) { return new QLabel(text, box); };
  const auto editOf = [this](const char16_t* name) { return fieldOf(QString::fromUtf16(name))->edit; };
  const auto captionOf = [this](const char16_t* name) { return fieldOf(QString::fromUtf16(name))->caption; };
  auto* form = new QGridLayout(box);
  form->addWidget(label(QStringLiteral("일련번호")), 0, 0);
  auto* serials = new QHBoxLayout;
  serials->addWidget(editOf(u"SLMODEL01"), 1);
  serials->addWidget(label(QStringLiteral("부터")));
  serials->addWidget(editOf(u"SLMODEL02"), 1);
  serials->addWidget(label(QStringLiteral("까지")));
  form->addLayout(serials, 0, 1, 1, 3);
  form->addWidget(captionOf(u"SLMODEL03"), 1, 0);
  form->addWidget(editOf(u"SLMODEL03"), 1, 1);
  form->addWidget(label(QStringLiteral("맵시리얼")), 1, 2);
  form->addWidget(editOf(u"SLMODEL09"), 1, 3);
  form->addWidget(captionOf(u"SLMODEL04"), 2, 0);
  form->addWidget(editOf(u"SLMODEL04"), 2, 1, 1, 3);
  form->addWidget(captionOf(u"SLMODEL05"), 3, 0);
  form->addWidget(editOf(u"SLMODEL05"), 3, 1);
  form->addWidget(captionOf(u"SLMODEL06"), 3, 2);
  form->addWidget(editOf(u"SLMODEL06"), 3, 3);
  form->addWidget(label(QStringLiteral("판매점코드")), 4, 0);
  form->addWidget(editOf(u"SLMODEL07"), 4, 1);
  form->addWidget(label(QStringLiteral("판 매 점")), 4, 2);
  auto* dealer = new QHBoxLayout;
  dealer->addWidget(editOf(u"SLMODEL08"), 1);
  dealer->addWidget(m_company);
  form->addLayout(dealer, 4, 3);
  form->setColumnStretch(1, 1);
  form->setColumnStretch(3, 1);
}

void TFormSLModelMain::buildCommands() {
  auto* moves = new QHBoxLayout;
  addNavigator(moves);
  buttonBar()->insertLayout(1, moves);
  m_settings = new QPushButton(QStringLiteral("환경설정"), this);
  setTabFocusOnly(m_settings);
  // The index is taken after the navigator went in at position 1, so it already counts that shift
  // and the settings button lands right behind Print.
  buttonBar()->insertWidget(buttonBar()->indexOf(button(ScreenCommand::Print)) + 1, m_settings);
  connect(m_settings, &QPushButton::clicked, this, &TFormSLModelMain::openSettings);

  m_cancelClose = new QPushButton(QStringLiteral("취소/종료[Esc]"), this);
  setTabFocusOnly(m_cancelClose);
  buttonBar()->addWidget(m_cancelClose);
  // The mode is read at the click, not when the button is built: while browsing it closes the
  // screen, during an insert or a change it cancels.
  connect(m_cancelClose, &QPushButton::clicked, this,
          [this] { run(mode() == ScreenMode::Browse ? ScreenCommand::Close : ScreenCommand::Cancel); });

  const QList<std::pair<ScreenCommand, QString>> hints = {
      {ScreenCommand::New, QStringLiteral("새로운 거래내역을 입력합니다.")},
      {ScreenCommand::Modify, QStringLiteral("현재 위치의 거래내역을 변경합니다.")},
      {ScreenCommand::Delete, QStringLiteral("현재 위치의 거래내역을 삭제합니다.")},
      {ScreenCommand::Sort, QStringLiteral("화면에 나타나는 자료의 정렬순서를 변경합니다.")},
      {ScreenCommand::All, QStringLiteral("한 업체의 현황이 아닌 전체 출고현황을 보여줍니다.")},
      {ScreenCommand::Print, QStringLiteral("거래내역 보고서를 인쇄합니다.")}};
  for (const auto& [command, hint] : hints) button(command)->setToolTip(hint);
  m_settings->setToolTip(QStringLiteral("사용자 업무에 맞게끔 환경설정을 합니다."));
}

// --- Hooks -------------------------------------------------------------------

void TFormSLModelMain::openTables() {
  // CompanyName and CompanyNumber must be set before the tables open, because the title and the
  // filter read them here. openReleases sets the filter before goBottom, so the screen starts on
  // this company's last release in the stored order.
  setWindowTitle(kCaption + CompanyName.trimmed());
  openReleases();
  table().setOrder(readReleaseOrder(kSortSection));
  table().goBottom();
  applySettings();
}

void TFormSLModelMain::openReleases() {
  // Shared by the first opening and the reopening after an import, so both give a cursor under the
  // company's filter. The order is left to the caller.
  xOpenSLMODEL(openerDataFolder(), table(), true, false);
  table().setFilter(companyFilter());
}

QString TFormSLModelMain::companyFilter() const { return releaseCompanyFilter(CompanyNumber); }

void TFormSLModelMain::closeTables() {
  // The order is stored before the base class closes the table, while the cursor can still tell
  // it.
  if (table().isOpen()) writeReleaseOrder(kSortSection, table().order());
  DataScreen::closeTables();
}

void TFormSLModelMain::loadRecord() {
  // Without a current row, as for a company that has no releases, an empty record is shown; this
  // clears the edits instead of leaving the previous release in them.
  const bool atEnd = !table().isOpen() || table().eof();
  const ReleaseRecord release = atEnd ? ReleaseRecord{} : readRelease(table());
  // The model, product specs and importer show trimmed; the rest as stored,
  // leading blanks kept (the dealer code is right-aligned), without the
  // field's trailing padding, so the caret lands behind the text.
  const QList<std::pair<const char16_t*, QString>> shown = {
      {u"SLMODEL01", release.serialFrom},   {u"SLMODEL02", release.serialTo},
      {u"SLMODEL03", release.date},         {u"SLMODEL04", release.model.trimmed()},
      {u"SLMODEL05", release.productSpecs.trimmed()}, {u"SLMODEL06", release.importer.trimmed()},
      {u"SLMODEL07", release.dealerCode},   {u"SLMODEL08", release.dealerName},
      {u"SLMODEL09", release.mapSerial}};
  for (const auto& [field, text] : shown)
    fieldOf(QString::fromUtf16(field))->edit->setText(trimRightSpaceAndControls(text));
}

void TFormSLModelMain::prepareNew() {
  // The edits still hold the row last shown, so the fields that get no default are emptied one by
  // one.
  for (const char16_t* field : {u"SLMODEL01", u"SLMODEL02", u"SLMODEL04", u"SLMODEL05", u"SLMODEL06", u"SLMODEL09"})
    fieldOf(QString::fromUtf16(field))->edit->clear();
  fieldOf(QStringLiteral("SLMODEL03"))->edit->setText(xDateToStr(QDate::currentDate()));
  // The company's number takes the form of a stored dealer code, right-aligned in 10 characters:
  // "12345" gets five leading blanks.
  fieldOf(QStringLiteral("SLMODEL07"))->edit->setText(releaseDealerCode(CompanyNumber));
  fieldOf(QStringLiteral("SLMODEL08"))->edit->setText(CompanyName);
  focusFirstSerial();
}

void TFormSLModelMain::prepareModify() { focusFirstSerial(); }

void TFormSLModelMain::focusFirstSerial() {
  TxEdit* first = m_fields.first().edit;
  first->setFocus();
  // With the whole serial selected, the first key typed replaces it when a release is modified.
  first->selectAll();
}

bool TFormSLModelMain::saveRecord(ScreenMode mode) {
  const auto text = [this](const char16_t* field) { return fieldOf(QString::fromUtf16(field))->edit->text(); };
  // The texts fill the record by position, in the order of its members. The map serial comes last
  // here, not seventh as in a spreadsheet row. All members are strings, so two swapped entries
  // would still compile and end up in each other's fields.
  const ReleaseRecord release{text(u"SLMODEL01"), text(u"SLMODEL02"), text(u"SLMODEL03"),
                              text(u"SLMODEL04"), text(u"SLMODEL05"), text(u"SLMODEL06"),
                              text(u"SLMODEL07"), text(u"SLMODEL08"), text(u"SLMODEL09")};
  // The row is appended only now, since prepareNew touches nothing but the edits; an insert given
  // up before this point leaves no blank record. A change writes over the current row, so the
  // cursor must still stand on the release being edited.
  if (mode == ScreenMode::Insert) table().append();
  writeRelease(table(), release);
  return true;
}

QString TFormSLModelMain::deleteQuestion() const { return releaseDeleteQuestion(table(), kDeleteClosing); }

void TFormSLModelMain::deleteRecord() { deleteRelease(table()); }

void TFormSLModelMain::findRecord() {
  // The search stays inside the company, even for a company without
  // releases: it never hands back another dealer's row.
  TFormSLModelSeek seek(this);
  seek.FilterOn = 1;
  seek.Filter = companyFilter();
  // A record number is the row's physical place in the file, so go reaches it whatever order is
  // selected.
  if (seek.exec() == QDialog::Accepted && seek.ResultRecNo > 0) table().go(seek.ResultRecNo);
}

void TFormSLModelMain::chooseOrder() {
  TFormSLModelSort dialog(this);
  // The dialog gets the cursor itself, so nothing is read back here; closeTables later stores the
  // order the cursor then has.
  dialog.DataSet = &table();
  dialog.exec();
}

void TFormSLModelMain::showAll() {
  TFormSLModelAll all(this);
  // An import may empty the table: this screen's cursor and grid let go of
  // it meanwhile, and come back on the company's last release.
  all.WithLedgerClosed = [this](const std::function<void()>& work) {
    runWithGridClosed([&] {
      // Closing the table gives up its order, so the number is kept here for reopen to select
      // again.
      const int order = table().order();
      table().close();
      const auto reopen = [&] {
        openReleases();
        table().setOrder(order);
        table().goBottom();
      };
      try {
        work();
      } catch (...) {
        // The cursor is reopened before the failure travels on, so the screen has its table again
        // however the work ends.
        reopen();
        throw;
      }
      reopen();
    });
  };
  all.exec();
  // This runs after every visit, with or without an import, because releases may also have been
  // deleted in the other screen and the row shown before may be gone.
  runAction([this] {
    table().setFilter(companyFilter());
    table().goBottom();
  });
}

void TFormSLModelMain::printRecords() {
  TFormSLScope44 scope(this);
  scope.exec();
  const ReleaseReportRange range{scope.ScopeMode, scope.FromDate, scope.ToDate};
  // Kind 0 means there is nothing to print, and the command ends before the cursor's filter is
  // touched. The result of exec is not looked at: ScopeMode alone decides.
  if (range.kind == 0) return;
  // The filter text is built before the cursor is changed, so a failure while building it leaves
  // the company's filter in place.
  const QString filter = releaseReportFilter(CompanyNumber, range);
  // The report walks this screen's cursor under the range's filter; the
  // company's filter and the row shown come back however the print ends.
  table().setFilter(filter);
  try {
    TSLPrt3A report;
    report.DataSet = &table();
    report.StartChoice = true;
    report.Print(releaseReportTitle(CompanyName, range));
  } catch (...) {
    table().setFilter(companyFilter());
    throw;
  }
  table().setFilter(companyFilter());
}

void TFormSLModelMain::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  for (const Field& field : m_fields) {
    const bool editable = !field.edit->isReadOnly();
    // A read-only edit keeps its browsing colour in every mode, so the two dealer fields still
    // look locked while the others can be typed in.
    field.edit->setColor(satelliteEditColour(browsing || !editable));
  }
  // Settings need the right as well as browse mode, since applySettings changes captions and input
  // hints that an edit in progress is using.
  m_settings->setEnabled(browsing && xCanSUP());
  grid()->viewport()->update();
}

// --- Settings ------------------------------------------------------------------

void TFormSLModelMain::openSettings() {
  // A disabled button sends no click, so this test concerns direct calls. Asking the button's
  // state applies the right that modeChanged checked.
  if (mode() != ScreenMode::Browse || !m_settings->isEnabled()) return;
  TFormSLModelSet dialog(this);
  if (dialog.exec() == QDialog::Accepted) runAction([this] { applySettings(); });
}

void TFormSLModelMain::applySettings() {
  for (const ReleaseFieldSetting& setting : readReleaseFieldSettings()) {
    // Each setting must name a field that has a caption in m_fields and a column in
    // releaseGridFields, because neither lookup is tested.
    const Field* field = fieldOf(setting.field);
    field->caption->setText(u'*' + setting.title());
    // The hint is set either way, so switching the English option off also takes effect as soon as
    // the settings are accepted.
    field->edit->setInputMethodHints(setting.english ? Qt::ImhPreferLatin : Qt::ImhNone);
    grid()->model()->setHeaderData(int(releaseGridFields().indexOf(setting.field)), Qt::Horizontal, setting.title(),
                                   Qt::DisplayRole);
  }
}

// --- Pickers ---------------------------------------------------------------------

const TFormSLModelMain::Field* TFormSLModelMain::fieldOf(const QString& name) const {
  // The pointer leads into m_fields, which buildPanel fills once; changing the list later would
  // leave a pointer still held dangling. An unknown name gives nullptr.
  for (const Field& field : m_fields)
    if (field.name == name) return &field;
  return nullptr;
}

const TFormSLModelMain::Field* TFormSLModelMain::fieldOf(const QObject* edit) const {
  // Only addresses are compared, so any watched object may be asked about; nullptr means it is not
  // an edit of this panel.
  for (const Field& field : m_fields)
    if (field.edit == edit) return &field;
  return nullptr;
}

TxEdit* TFormSLModelMain::fieldEdit(const QString& field) const {
  const Field* found = fieldOf(field);
  return found ? found->edit : nullptr;
}

QPushButton* TFormSLModelMain::pickerCaption(const QString& field) const {
  const Field* found = fieldOf(field);
  return found ? found->caption : nullptr;
}

bool TFormSLModelMain::eventFilter(QObject* watched, QEvent* event) {
  if (mode() != ScreenMode::Browse && isEnterPress(event))
    if (const Field* field = fieldOf(watched); field && field->caption) {
      const QString text = field->edit->text();
      // An untouched date still holds the dots of its mask: "    .  .  " trims to ".  .", which is
      // not empty. The date is therefore judged by its digits and the list fields by their trimmed
      // text.
      const bool empty = field->list.isEmpty() ? holdsNoDigit(text) : text.trimmed().isEmpty();
      if (empty) {
        pick(*field);
        // Returning true consumes the key press, so the Enter that opened the picker has no
        // further effect in the edit. With text in the field, Enter goes on to the base class.
        return true;
      }
    }
  return DataScreen::eventFilter(watched, event);
}

void TFormSLModelMain::pick(const Field& field) {
  if (mode() == ScreenMode::Browse) return;
  // The picker starts from the text in the edit, and the edit is written only when the picker
  // answers true, so giving up leaves the text as it was.
  QString value = field.edit->text();
  runShowingFailure([&] {
    if (field.list.isEmpty() ? m_datePicker(value) : m_listPicker(field.list, value)) field.edit->setText(value);
  });
  // The focus goes to the edit whether or not a value was picked, so typing continues in the field
  // the picker served.
  field.edit->setFocus();
}

void TFormSLModelMain::pickCompany() {
  if (mode() == ScreenMode::Browse) return;
  QString number;
  QString name;
  runShowingFailure([&] {
    if (!m_companyPicker(number, name)) return;
    // Code and name are written together after a successful search or not at all, so the two
    // always describe the same company.
    fieldOf(QStringLiteral("SLMODEL07"))->edit->setText(number);
    fieldOf(QStringLiteral("SLMODEL08"))->edit->setText(name);
  });
}
