/*
 * Fits the shared data-screen frame to the bank table. The setup names the columns, the commands
 * and their rights; the constructor fills the frame's panel; the overrides carry one record
 * between the table and the panel's fields. The table's cursor is the state they share: loading,
 * changing and the delete question all work on the row it stands on. The two flags are check boxes
 * on the panel and "1" or "0" in the table.
 */
#include "cms/billing/bank_codes/bank_table_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kFormKey = QStringLiteral("SLCashBankTable2");
// The width of CMSBK02 in its table layout (C20); at two bytes for a Korean character that makes
// ten of them.
constexpr int kNameBytes = 20;

DataScreenSetup screenSetup() {
  return {.formKey = kFormKey,
          .defaultTop = 100,
          .defaultLeft = 250,
          .gridKey = kFormKey,
          .columns = {{QStringLiteral("CMSBK01"), QStringLiteral("은행코드")},
                      {QStringLiteral("CMSBK02"), QStringLiteral("은행명")},
                      {QStringLiteral("CMSBK11"), QStringLiteral("자동이체")},
                      {QStringLiteral("CMSBK12"), QStringLiteral("가상계좌")}},
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, QStringLiteral("신규입력[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Close, QStringLiteral("완료[Esc]")},
                       {ScreenCommand::Save, QStringLiteral("저장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("취소[Esc]")}},
          .nothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.")};
}

QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

TFormSLCashBankTable::TFormSLCashBankTable(QWidget* parent)
    : DataScreen(screenSetup(), parent),
      m_code(new TxEdit),
      m_name(new TxEdit),
      m_autoTransfer(new QCheckBox(QStringLiteral("자동이체를 지원하는 은행이거나 증권사인 경우에만 체크하세요"))),
      m_virtualAccount(new QCheckBox(QStringLiteral("가상계좌를 지원하는 은행이거나 증권사인 경우에만 체크하세요"))) {
  setObjectName(QStringLiteral("TFormSLCashBankTable"));
  setWindowTitle(QStringLiteral(" CMS 거래은행 테이블관리"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);

  m_code->setTextFormat(QStringLiteral("99"));
  m_code->setMaximumWidth(60);
  m_name->setMaxLength(kNameBytes);
  m_name->setMaximumWidth(220);
  // The edits and check boxes were created without a parent. Adding them to the layout installed
  // on the panel makes the panel their parent and owner, which is why the destructor deletes
  // nothing.
  auto* fields = new QGridLayout(panel());
  fields->addWidget(new QLabel(QStringLiteral("은행코드")), 0, 0);
  fields->addWidget(m_code, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("은행명")), 1, 0);
  fields->addWidget(m_name, 1, 1);
  fields->addWidget(m_autoTransfer, 2, 0, 1, 3);
  fields->addWidget(m_virtualAccount, 3, 0, 1, 3);
  // Save and cancel stand in the edit group, enabled with it.
  auto* edit = new QHBoxLayout;
  edit->addStretch();
  // These are the frame's own buttons, moved rather than made again. As children of the panel they
  // follow its enabled state, which they would not do in the button bar.
  for (const ScreenCommand command : {ScreenCommand::Save, ScreenCommand::Cancel}) {
    QPushButton* button = this->button(command);
    buttonBar()->removeWidget(button);
    button->setParent(panel());
    edit->addWidget(button);
  }
  fields->addLayout(edit, 4, 0, 1, 3);
  // Column 2 holds no field of its own. It takes the spare width, so the labels and edits stay
  // together at the left while the check boxes and the button row span all three columns.
  fields->setColumnStretch(2, 1);

  auto* navigator = new QHBoxLayout;
  addNavigator(navigator);
  navigator->addStretch(1);
  frameLayout()->insertLayout(1, navigator);

  installGridMenu(grid(), kFormKey);
  connect(grid(), &QTableView::doubleClicked, this, [this] { run(ScreenCommand::Modify); });
}

TFormSLCashBankTable::~TFormSLCashBankTable() = default;

void TFormSLCashBankTable::openTables() {
  xOpenSLCMSBK(openerDataFolder(), table(), true, false);
  table().setCommitLevel(dbf::CommitLevel::Full);
  // The order is looked up by its tag's name, and goTop() comes after it is set, so that the
  // screen starts at the first row in code order and not in the order the rows were stored.
  table().setOrder(table().orderOf(u"CMSBK01"));
  table().goTop();
}

void TFormSLCashBankTable::loadRecord() {
  // Past the last row, as on an empty table, there is no record to read, so the edits are emptied
  // and the boxes cleared. A stored flag other than "1", a blank included, shows as unchecked and
  // becomes "0" at the next save.
  const bool atEnd = table().eof();
  m_code->setText(atEnd ? QString() : table().text(u"CMSBK01").trimmed());
  m_name->setText(atEnd ? QString() : table().text(u"CMSBK02").trimmed());
  m_autoTransfer->setChecked(!atEnd && table().text(u"CMSBK11") == u"1");
  m_virtualAccount->setChecked(!atEnd && table().text(u"CMSBK12") == u"1");
}

// Only the fields are cleared here; the new row itself is appended in saveRecord, once the entry
// has been accepted.
void TFormSLCashBankTable::prepareNew() {
  m_code->setText(QString());
  m_name->setText(QString());
  m_autoTransfer->setChecked(false);
  m_virtualAccount->setChecked(false);
}

// A row without a code names no bank: it is refused, the entry kept.
bool TFormSLCashBankTable::saveRecord(ScreenMode mode) {
  // Checked before any append or lock, so a refused entry leaves neither a blank row nor a held
  // lock behind. Trimming makes a code of blanks alone count as missing.
  if (m_code->text().trimmed().isEmpty()) {
    xShowMsg(QStringLiteral("은행코드를 입력하세요.\r\r확인 후 다시 작업바랍니다."));
    m_code->setFocus();
    return false;
  }
  // Insert writes to a new row; any other mode writes to the row under the cursor, which is locked
  // before its fields are set.
  if (mode == ScreenMode::Insert)
    table().append();
  else
    table().lockRecord();
  table().setText(u"CMSBK01", m_code->text());
  table().setText(u"CMSBK02", m_name->text());
  table().setText(u"CMSBK11", flag(m_autoTransfer));
  table().setText(u"CMSBK12", flag(m_virtualAccount));
  table().unlockRecord();
  table().commit();
  return true;
}

// Names the bank as stored in the current row, not as it stands in the edit.
QString TFormSLCashBankTable::deleteQuestion() const {
  return table().text(u"CMSBK02").trimmed() + QStringLiteral("\r\r확실히 삭제하겠습니까 ?");
}

void TFormSLCashBankTable::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  // Windows colours keep their bytes in blue, green, red order; with three equal bytes the order
  // makes no difference, and the result is a light grey.
  const QColor ground = browsing ? fromWindowsColor(0xEBEBEB) : QColor(Qt::white);
  m_code->setColor(ground);
  m_name->setColor(ground);
  if (!browsing) {
    m_code->setFocus();
    // With the whole code selected, the first key typed replaces it.
    m_code->selectAll();
  }
}
