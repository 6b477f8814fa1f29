#include "register/company_register_screen.h"

#include "audit/audit_log.h"
#include "callbacks/label_handover.h"
#include "callbacks/mail_handover.h"
#include "callbacks/sms_handover.h"
#include "dbf/expression.h"
#include "dbf/table.h"
#include "dbf/table_model.h"
#include "excel/excel_export.h"
#include "failure.h"
#include "forms/form_memory.h"
#include "grids/grid_menu.h"
#include "grids/grid_model_adapter.h"
#include "grids/grid_rows.h"
#include "prints/company_card_report.h"
#include "prints/company_roster_report.h"
#include "prints/roster_form_dialog.h"
#include "records/lib_proc_change.h"
#include "records/select_all.h"
#include "records/selection_marks.h"
#include "records/write_guards.h"
#include "register/company_importer.h"
#include "register/company_renumbering.h"
#include "register/company_scope_dialog.h"
#include "register/memo_scan_screen.h"
#include "search/company_seek_dialog.h"
#include "search/company_sort_dialog.h"
#include "settings/session_rights.h"
#include "settings/settings.h"
#include "tables/table_openers.h"
#include "widgets/dialog_open.h"
#include "widgets/message_boxes.h"
#include "widgets/wait_cursor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLayoutKey = QStringLiteral("CorpRepx1");
const QString kMarkField = QStringLiteral("SLM99");
const QString kNumberField = QStringLiteral("SLM05");
constexpr quint32 kThirteenthColumn = 0xDAEBFA;  // light blue, whatever field it shows

QString mailingChoice(const QString& value) {
  const QString v = value.trimmed();
  if (v == u"0") return QStringLiteral("제외");
  if (v == u"1") return QStringLiteral("사업");
  if (v == u"2") return QStringLiteral("본사");
  if (v == u"3") return QStringLiteral("모두");
  return QStringLiteral("오류");
}

QPushButton* commandButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setFocusPolicy(Qt::NoFocus);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

const QList<ExportField>& exportFields() {
  static const QList<ExportField> fields{
      {"SLM05", "업체번호"}, {"SLM07", "구분일자"},   {"SLM04", "고객분류"},    {"SLM01", "업 체 명"},
      {"SLC08", "대표자명"}, {"SLM13", "휴대폰#1"},   {"SLC18", "담당자명"},    {"SLM12", "휴대폰#2"},
      {"SLC19", "직    책"}, {"SLC06", "구분코드"},   {"SLM18", "E - Mail"},    {"SLM40", "HomePage"},
      {"SLC09", "개업일자"}, {"SLC12", "년매출액"},   {"SLC13", "종업원수"},    {"SLC41", "기타사항(1)"},
      {"SLC43", "기타사항(2)"}, {"SLC42", "기타사항(3)"}, {"SLC44", "기타사항(4)"}, {"SLM21", "사업우편"},
      {"SLM22", "사업주소(1)"}, {"SLM23", "사업주소(2)"}, {"SLM27", "사업전화"},  {"SLM29", "사업전화2"},
      {"SLM28", "사업팩스"}, {"SLM31", "본사우편"},   {"SLM32", "본사주소(1)"}, {"SLM33", "본사주소(2)"},
      {"SLM34", "본사전화"}, {"SLM36", "본사전화2"},  {"SLM35", "본사팩스"},
      {"SLM39", "D.M(1사업2본사3모두0제외)"}, {"SLM49", "문자(1.발송 0.제외)"}};
  return fields;
}

}  // namespace

TFormCorpRep::TFormCorpRep(QWidget* parent)
    : QDialog(parent),
      m_companies(std::make_unique<dbf::Table>()),
      m_events(std::make_unique<dbf::Table>()),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)),
      m_counter(new QLabel(this)) {
  setWindowTitle(QStringLiteral(" 업체자료 관리대장"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  buildGrid();
  buildCommands();
  resize(1000, 640);
}

TFormCorpRep::~TFormCorpRep() = default;

void TFormCorpRep::buildGrid() {
  using dbf::GridColumn;
  const auto plain = [](const char* field, const char* title) {
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(title));
  };
  QList<GridColumn> columns{
      GridColumn(kMarkField, QStringLiteral("선택"), Qt::AlignCenter,
                 [this](const QString& mark) { return mark == m_mark ? QStringLiteral("선택") : QString(); }),
      GridColumn(QStringLiteral("SLM39"), QStringLiteral("우편"), Qt::AlignCenter, mailingChoice),
      GridColumn(QStringLiteral("SLM49"), QStringLiteral("문자"), Qt::AlignCenter,
                 [](const QString& flag) { return flag.trimmed() == u"0" ? QStringLiteral("제외") : QString(); }),
      GridColumn(kNumberField, QStringLiteral("관리번호"), Qt::AlignRight | Qt::AlignVCenter),
      plain("SLM01", "업 체 명"), plain("SLM04", "고객분류"), plain("SLC06", "CD"), plain("SLM07", "구분일자"),
      plain("SLC08", "대표자명"), plain("SLM13", "휴대폰번호"), plain("SLC18", "담당자명"), plain("SLC19", "담당직책"),
      plain("SLM12", "휴대폰번호"), plain("SLM21", "사업부"), plain("SLM22", "사업부(행정단위)"),
      plain("SLM23", "사업부(상세주소)"), plain("SLM27", "사업부(전화)"), plain("SLM29", "사업부(전화2)"),
      plain("SLM28", "사업부(팩스)"), plain("SLM31", "본사"), plain("SLM32", "본사(행정단위)"),
      plain("SLM33", "본사(상세주소)"), plain("SLM34", "본사(전화)"), plain("SLM36", "본사(전화2)"),
      plain("SLM35", "본사(팩스)"), plain("SLC09", "개업일자"), plain("SLC12", "년매출액"), plain("SLC13", "종업원수"),
      plain("SLC14", "비고-2"), plain("SLC15", "비고-3"), plain("SLM17", "D.M우편"), plain("SLC41", "기타-1"),
      plain("SLC42", "기타-3"), plain("SLC43", "기타-2"), plain("SLC44", "기타-4"), plain("SLC16", "기타사항(6)"),
      plain("SLC17", "기타사항(6)")};
  columns[12].background = kThirteenthColumn;
  m_model->setColumns(columns);
  setUpRowGrid(m_grid, m_adapter);
  m_grid->installEventFilter(this);
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (m_following || !current.isValid() || !m_open) return;
    runShowingFailure([&] {
      const qint64 recNo = m_model->recNo(current.row());
      if (recNo <= 0) return;
      m_companies->go(recNo);
      showCounter();
    });
  });
  connect(m_grid, &QTableView::doubleClicked, this, [this] { showCompany(); });

  auto* menu = new QMenu(m_grid);
  menu->addAction(QStringLiteral("&1. 메모장검색 - 특정 단어가 들어간 메모장을 검색합니다"),
                                  this, [this] { searchMemos(); });
  QAction* exportAction =
      menu->addAction(QStringLiteral("&2. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), this,
                      [this] { exportSheet(); });
  QAction* importAction = menu->addAction(QStringLiteral("&3. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"), this,
                                          [this] { importSheet(); });
  addGridMenuEntries(menu, m_grid, kLayoutKey, 4);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_grid, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
    exportAction->setEnabled(m_open && xCanChange());
    importAction->setEnabled(m_open && xCanChange());
    menu->popup(m_grid->viewport()->mapToGlobal(at));
  });
}

void TFormCorpRep::buildCommands() {
  auto* navigator = new QHBoxLayout;
  const auto addStep = [&](const char* name, const QString& text, const QString& hint,
                           std::function<void(dbf::Table&)> step) {
    auto* button = commandButton(this, name, text, hint);
    connect(button, &QPushButton::clicked, this, [this, step] {
      runCommand([&] { step(*m_companies); });
    });
    navigator->addWidget(button);
  };
  addStep("NavFirst", QStringLiteral("|◀"), QStringLiteral("맨처음"), [](dbf::Table& t) { t.goTop(); });
  addStep("NavPrior", QStringLiteral("◀"), QStringLiteral("이전"), [](dbf::Table& t) {
    t.skip(-1);
    if (t.bof()) t.goTop();
  });
  addStep("NavNext", QStringLiteral("▶"), QStringLiteral("다음"), [](dbf::Table& t) {
    t.skip(1);
    if (t.eof()) t.goBottom();
  });
  addStep("NavLast", QStringLiteral("▶|"), QStringLiteral("마지막"), [](dbf::Table& t) { t.goBottom(); });
  addStep("NavRefresh", QStringLiteral("↻"), QStringLiteral("새로고침"), [](dbf::Table&) {});
  m_counter->setObjectName(QStringLiteral("StaticTextRec"));
  navigator->addWidget(m_counter);
  navigator->addStretch();
  navigator->addWidget(new QLabel(QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"), this));

  const auto add = [this](QLayout* row, const char* name, const QString& text, void (TFormCorpRep::*command)()) {
    auto* button = commandButton(this, name, text);
    connect(button, &QPushButton::clicked, this, command);
    row->addWidget(button);
  };
  auto* first = new QHBoxLayout;
  add(first, "BitBtnSeq", QStringLiteral("관리번호변경[F2]"), &TFormCorpRep::renumberOne);
  add(first, "BitBtnAuto", QStringLiteral("관리번호자동[F3]"), &TFormCorpRep::renumberAll);
  add(first, "BitBtnDel", QStringLiteral(" 자료삭제[F4]"), &TFormCorpRep::deleteCompany);
  add(first, "BitBtnSeek", QStringLiteral("자료검색[F5]"), &TFormCorpRep::seekCompany);
  add(first, "BitBtnSrt", QStringLiteral("정렬순서[F6]"), &TFormCorpRep::chooseOrder);
  add(first, "BitBtnInfo", QStringLiteral("고객정보[F7]"), &TFormCorpRep::showCompany);
  add(first, "BitBtnCard", QStringLiteral("업체카드[F8]"), &TFormCorpRep::printCards);
  add(first, "BitBtnReport", QStringLiteral("관리대장[F9]"), &TFormCorpRep::printRoster);
  add(first, "BitBtnScope", QStringLiteral("다중선택[F11]"), &TFormCorpRep::chooseScope);
  add(first, "BitBtnScopeClear", QStringLiteral("전체자료[F12]"), &TFormCorpRep::showAllCompanies);
  auto* second = new QHBoxLayout;
  add(second, "BitBtnPrtDM", QStringLiteral("우편라벨(D.M)인쇄"), &TFormCorpRep::printLabels);
  add(second, "BitBtnSMS", QStringLiteral("문자메시지(S M S)"), &TFormCorpRep::sendSms);
  add(second, "BitBtnMail", QStringLiteral(" e-메일전송"), &TFormCorpRep::sendMail);
  add(second, "BitBtnSet", QStringLiteral("환경설정"), &TFormCorpRep::chooseRosterForm);
  second->addStretch();
  add(second, "BitBtnClose", QStringLiteral("완료[Esc]"), &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(navigator);
  layout->addWidget(m_grid);
  layout->addLayout(first);
  layout->addLayout(second);
}

QPushButton* TFormCorpRep::button(const QString& objectName) const {
  return findChild<QPushButton*>(objectName);
}

// --- Showing and closing ---------------------------------------------------------

void TFormCorpRep::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_open) return;
  m_open = openOnShow(this, [this] {
    setFormColor(this, xColor());
    openTables();
    enableByRights();
    xLoadGridLayout(kLayoutKey, m_grid);
    xReadPosition(this, kLayoutKey, 100, 2);
  });
}

void TFormCorpRep::openTables() {
  m_dataFolder = xDataPath();
  xOpenSLEVENT(m_dataFolder, *m_events, false, false);
  xOpenSLC(m_dataFolder, *m_companies, false, false);
  const int order = xIniRead(kLayoutKey, QStringLiteral("SORT"), QStringLiteral("1")).toInt();
  if (order >= 1 && order <= m_companies->tags().size()) m_companies->setOrder(order);
  m_query.clear();
  xSelectNew(*m_companies, kMarkField, m_mark, m_markedCount, m_queryCount);
  m_model->open(m_companies->folder(), m_companies->tableName(), m_companies->order(), m_companies->filter());
  followTable();
}

void TFormCorpRep::enableByRights() {
  const bool sup = xCanSUP();
  button(QStringLiteral("BitBtnSeq"))->setEnabled(sup);
  button(QStringLiteral("BitBtnAuto"))->setEnabled(sup);
  button(QStringLiteral("BitBtnSet"))->setEnabled(sup);
  button(QStringLiteral("BitBtnDel"))->setEnabled(xCanDelete());
  button(QStringLiteral("BitBtnCard"))->setEnabled(xCanPrint());
  button(QStringLiteral("BitBtnReport"))->setEnabled(xCanPrint());
  button(QStringLiteral("BitBtnInfo"))->setEnabled(bool(m_services.showCompany));
  button(QStringLiteral("BitBtnSMS"))->setEnabled(m_services.sms && m_services.sms());
  button(QStringLiteral("BitBtnPrtDM"))->setEnabled(m_services.labels && m_services.labels());
  button(QStringLiteral("BitBtnMail"))->setEnabled(m_services.mail && m_services.mail());
}

void TFormCorpRep::done(int result) {
  if (m_open) {
    m_open = false;
    runShowingFailure([this] {
      if (m_companies->isOpen())
        xIniWrite(kLayoutKey, QStringLiteral("SORT"), QString::number(m_companies->order()));
      xSaveGridLayout(kLayoutKey, m_grid);
      xWritePosition(this, kLayoutKey, y(), x());
    });
    closeTables();
  }
  QDialog::done(result);
}

void TFormCorpRep::closeTables() {
  m_model->close();
  runShowingFailure([this] {
    if (m_companies->isOpen()) m_companies->close();
    if (m_events->isOpen()) m_events->close();
  });
}

// --- Grid and table in step --------------------------------------------------------

void TFormCorpRep::followTable() {
  if (m_model->order() != m_companies->order()) m_model->setOrder(m_companies->order());
  if (m_model->filter() != m_companies->filter()) m_model->setFilter(m_companies->filter());
  colourColumns();
  const int row = m_companies->eof() ? -1 : m_model->rowOf(m_companies->recNo());
  {
    const QScopedValueRollback following(m_following, true);
    selectGridRow(m_grid, row);
  }
  showCounter();
}

void TFormCorpRep::refresh() {
  m_model->refresh();
  followTable();
}

void TFormCorpRep::colourColumns() {
  const QString tag = m_companies->orderTagName();
  int column = -1;
  for (int i = 0; i < m_model->columns().size(); ++i)
    if (!tag.isEmpty() && m_model->columns()[i].field.compare(tag, Qt::CaseInsensitive) == 0) column = i;
  m_model->setOrderColumn(column);
}

void TFormCorpRep::showCounter() {
  const qint64 rows = m_queryCount != 0 ? m_queryCount : m_companies->recordCount();
  const qint64 at = m_companies->eof() ? 0 : m_companies->position();
  m_counter->setText(QStringLiteral("%1 / %2").arg(at).arg(rows));
}

void TFormCorpRep::runCommand(const std::function<void()>& command) {
  if (!m_open) return;
  runShowingFailure(command);
  runShowingFailure([this] { refresh(); });
}

QString TFormCorpRep::markFilter() const { return kMarkField + QStringLiteral(" = ") + dbf::quoteLiteral(m_mark); }

void TFormCorpRep::onSelection(const std::function<void()>& command) {
  qint64 recNo = 0;
  xSelectQuery(*m_companies, kMarkField, m_mark, m_markedCount, m_query, m_queryCount, recNo);
  try {
    refresh();
    command();
  } catch (...) {
    xSelectRestore(*m_companies, m_query, m_queryCount, recNo);
    throw;
  }
  xSelectRestore(*m_companies, m_query, m_queryCount, recNo);
}

// --- Keys ------------------------------------------------------------------------------

void TFormCorpRep::keyPressEvent(QKeyEvent* event) {
  static const QList<std::pair<int, const char*>> keys{
      {Qt::Key_F2, "BitBtnSeq"},   {Qt::Key_F3, "BitBtnAuto"},    {Qt::Key_F4, "BitBtnDel"},
      {Qt::Key_F5, "BitBtnSeek"},  {Qt::Key_F6, "BitBtnSrt"},     {Qt::Key_F7, "BitBtnInfo"},
      {Qt::Key_F8, "BitBtnCard"},  {Qt::Key_F9, "BitBtnReport"},  {Qt::Key_F11, "BitBtnScope"},
      {Qt::Key_F12, "BitBtnScopeClear"}, {Qt::Key_Escape, "BitBtnClose"}};
  for (const auto& [key, name] : keys)
    if (event->key() == key) {
      QPushButton* command = button(QString::fromLatin1(name));
      if (command->isEnabled()) command->click();
      return;
    }
  QDialog::keyPressEvent(event);
}

bool TFormCorpRep::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    toggleMark();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- Commands ----------------------------------------------------------------------------

void TFormCorpRep::renumberOne() { renumber(false); }
void TFormCorpRep::renumberAll() { renumber(true); }

void TFormCorpRep::renumber(bool all) {
  runCommand([&] {
    if (m_companies->eof()) return;
    CompanyRenumbering renumbering(m_dataFolder);
    TLibProcChange change;
    change.Table = m_companies.get();
    change.EventTable = m_events.get();
    change.KeyField = kNumberField;
    change.OnChange = renumbering.onChange();
    if (all)
      change.ChangeAll();
    else
      change.ChangeOne();
    if (!renumbering.clashes().isEmpty()) xShowMsg(renumbering.clashReport());
  });
}

void TFormCorpRep::deleteCompany() {
  runCommand([this] {
    if (m_companies->eof() || m_model->rowCount() == 0) {
      xShowMsg(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
      return;
    }
    if (!xAsk(QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객자료만 삭제되고 관련된\r"
                             "정보는 변동이 없습니다.")))
      return;
    const WaitCursor hourglass;
    // The audit row first, as every ledger's delete writes it: a deletion
    // that fails after it is still traced.
    xLogEvent(QStringLiteral("SLC"), QStringLiteral("삭제"), m_companies->text(kNumberField), QString(),
              *m_events);
    {
      RowLock lock(*m_companies);
      m_companies->deleteRecord();
    }
    m_companies->commit();
    m_companies->skip();
    if (m_companies->eof()) m_companies->goBottom();
  });
}

void TFormCorpRep::seekCompany() {
  runCommand([this] {
    TFormCorpSeek seek(this);
    seek.UseQuery = m_queryCount;
    seek.ExtraQuery = m_query;
    if (seek.exec() == QDialog::Accepted && seek.FoundRecNo > 0) m_companies->go(seek.FoundRecNo);
  });
}

void TFormCorpRep::chooseOrder() {
  runCommand([this] {
    TFormCorpSort sort(this);
    sort.DataSet = m_companies.get();
    sort.exec();
  });
}

void TFormCorpRep::showCompany() {
  if (!m_open || !m_services.showCompany || m_companies->eof()) return;
  runShowingFailure([this] { m_services.showCompany(this, m_companies->text(kNumberField)); });
}

void TFormCorpRep::printCards() {
  runCommand([this] {
    onSelection([this] {
      TSLPrt21 card;
      card.DataSet = m_companies.get();
      card.ScopeChoosable = true;
      card.FromStartOnly = m_markedCount > 0;
      card.Print(QStringLiteral("업체카드 인쇄"));
    });
  });
}

void TFormCorpRep::printRoster() {
  runCommand([this] { onSelection([this] { printCompanyRoster(true, m_markedCount > 0, *m_companies); }); });
}

void TFormCorpRep::chooseRosterForm() {
  TFormCorpRepForm form(this);
  form.exec();
}

void TFormCorpRep::chooseScope() {
  runCommand([this] {
    TFormCorpScope scope(this);
    if (scope.exec() != QDialog::Accepted) return;
    repaint();
    xSelectAll(*m_companies, kMarkField, scope.ScopeFilter, m_mark, m_markedCount, m_query, m_queryCount);
  });
}

void TFormCorpRep::showAllCompanies() {
  runCommand([this] {
    m_query.clear();
    xSelectNew(*m_companies, kMarkField, m_mark, m_markedCount, m_queryCount);
  });
}

void TFormCorpRep::toggleMark() {
  runCommand([this] { xSelectToggle(*m_companies, kMarkField, m_mark, m_markedCount); });
}

void TFormCorpRep::printLabels() {
  LabelHandover* labels = m_services.labels ? m_services.labels() : nullptr;
  if (!m_open || !labels) return;
  LabelRequest request;
  request.DataSet = m_companies.get();
  request.MarkFilter = markFilter();
  request.AddrChoice = QStringLiteral("SLM39");
  request.WorkZip = QStringLiteral("SLM21");
  request.WorkAddr1 = QStringLiteral("SLM22");
  request.WorkAddr2 = QStringLiteral("SLM23");
  request.HomeZip = QStringLiteral("SLM31");
  request.HomeAddr1 = QStringLiteral("SLM32");
  request.HomeAddr2 = QStringLiteral("SLM33");
  request.KeyField = kNumberField;
  request.WorkComp = QStringLiteral("SLM01");
  request.WorkTitle = QStringLiteral("SLC19");
  request.RepField = QStringLiteral("SLC08");
  request.ContactField = QStringLiteral("SLC18");
  labels->PrintLabels(request);
  runShowingFailure([this] { refresh(); });
}

void TFormCorpRep::sendSms() {
  SmsHandover* sms = m_services.sms ? m_services.sms() : nullptr;
  if (!sms) return;
  runCommand([&] {
    onSelection([&] {
      TxSMS request;
      request.DataSet = m_companies.get();
      request.Mode = QStringLiteral("A");
      request.FlagField = QStringLiteral("SLM49");
      request.KeyField = kNumberField;
      request.Name1 = QStringLiteral("SLC18");
      request.Phone1 = QStringLiteral("SLM13");
      request.Phone2 = QStringLiteral("SLM12");
      sms->SmsPrepare(request);
    });
    sms->SmsShowProvider();
  });
}

void TFormCorpRep::sendMail() {
  MailHandover* mail = m_services.mail ? m_services.mail() : nullptr;
  if (!mail) return;
  runCommand([&] {
    onSelection([&] {
      MailRequest request;
      request.Mode = QStringLiteral("A");
      request.DataSet = m_companies.get();
      request.MailName = QStringLiteral("SLM01");
      request.MailAddr = QStringLiteral("SLM18");
      mail->MailPrepare(request);
    });
  });
}

void TFormCorpRep::exportSheet() {
  if (!xCanChange()) return;
  runCommand([this] {
    onSelection([this] { TFormDBF2Excel::exportTable(this, *m_companies, exportFields(), kLayoutKey); });
  });
}

void TFormCorpRep::searchMemos() {
  if (!m_memoScan) m_memoScan = new TFormSLMemoScan(this);
  m_memoScan->Ledger = {xOpenSLC, QStringLiteral("SLC"),
                        {"SLM05", "SLM01", "SLC08", "SLM27", "SLM13", "SLM22", "SLM23"}};
  m_memoScan->OnJump = m_services.showCompany;
  m_memoScan->show();
  m_memoScan->raise();
  m_memoScan->activateWindow();
}

void TFormCorpRep::importSheet() {
  if (!m_open || !xCanChange()) return;
  // The grid's cursor holds the table open shared; "init" empties it.
  m_model->close();
  TSLCimport import;
  import.Table = m_companies.get();
  import.InitAllowed = xCanDelete();
  import.Run(this);
  runShowingFailure([this] {
    m_model->open(m_companies->folder(), m_companies->tableName(), m_companies->order(), m_companies->filter());
    followTable();
  });
}
