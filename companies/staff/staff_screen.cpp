/*
 * Shows one company's staff in a grid with an edit panel, as a set of hooks that the shared
 * data-screen frame calls. openTables narrows the staff table to OwnerNo, so the public owner
 * fields must be set before the tables open. Starting a change keeps the row's stored values in
 * m_stored; a save hands them with the panel's texts to saveStaffMember, which writes both the
 * staff row and the customer master, and the return to browsing drops them. The registration box
 * and the event filter change the panel only outside browsing.
 */
#include "companies/staff/staff_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "companies/satellites/satellite_commands.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

const QString kStaffScreenFormKey = QStringLiteral("SLCorpMember");
constexpr quint32 kYellow = 0xFFFF00;

// The form position and the grid layout share one key, and the constructor passes the same key to
// the grid menu. The order of the columns here is the section order the constructor sizes.
DataScreenSetup staffScreenSetup() {
  return {.formKey = kStaffScreenFormKey,
          .defaultTop = 140,
          .defaultLeft = 130,
          .gridKey = kStaffScreenFormKey,
          .columns = {{QStringLiteral("SLCMEM01"), QStringLiteral("개인번호"), Qt::AlignRight | Qt::AlignVCenter, {},
                       kYellow},
                      {QStringLiteral("SLCMEM02"), QStringLiteral("부 서 명")},
                      {QStringLiteral("SLCMEM03"), QStringLiteral("직 책 명")},
                      {QStringLiteral("SLCMEM04"), QStringLiteral("성    명")},
                      {QStringLiteral("SLCMEM05"), QStringLiteral("등록"), Qt::AlignCenter}},
          .captions = ModeCaptions::referenceData(),
          .commands = satelliteCommands(),
          .deleteQuestion = QStringLiteral("확실히 삭제하겠습니까 ?\r\r"),
          .nothingToDelete = kSatelliteNothingToDelete};
}

}  // namespace

TFormSLCorpMember::TFormSLCorpMember(QWidget* parent) : DataScreen(staffScreenSetup(), parent) {
  setWindowTitle(QStringLiteral(" 사원정보관리"));
  setWindowFlag(Qt::Window);
  buildPanel();
  auto* moves = new QHBoxLayout;
  addNavigator(moves);
  buttonBar()->insertLayout(1, moves);
  installGridMenu(grid(), kStaffScreenFormKey);
  // The sections follow the columns of staffScreenSetup. Together they take 90 + 130 + 130 + 100 +
  // 36 = 486 pixels, which fits the window's 560.
  grid()->horizontalHeader()->resizeSection(0, 90);
  grid()->horizontalHeader()->resizeSection(1, 130);
  grid()->horizontalHeader()->resizeSection(2, 130);
  grid()->horizontalHeader()->resizeSection(3, 100);
  grid()->horizontalHeader()->resizeSection(4, 36);
  grid()->horizontalHeader()->setStretchLastSection(false);
  resize(560, 520);
}

TFormSLCorpMember::~TFormSLCorpMember() = default;

void TFormSLCorpMember::buildPanel() {
  QGroupBox* box = panel();
  box->setObjectName(QStringLiteral("GroupBoxItem"));
  m_number = newTxEdit(box, 10);
  m_number->setObjectName(QStringLiteral("xEditSLCMem01"));
  // The person's key in the customer master, a number.
  m_number->setCharacterRule(TxEdit::isNumberKeyCharacter);
  m_department = newTxEdit(box, 14);
  m_department->setObjectName(QStringLiteral("xEditSLCMem02"));
  m_title = newTxEdit(box, 14);
  m_title->setObjectName(QStringLiteral("xEditSLCMem03"));
  m_name = newTxEdit(box, 10);
  m_name->setObjectName(QStringLiteral("xEditSLCMem04"));
  m_registration = new QComboBox(box);
  m_registration->setObjectName(QStringLiteral("ComboBoxSLCMem05"));
  m_registration->addItems({kStaffRegistered, kStaffNotRegistered});
  m_titleCaption = new QLabel(QStringLiteral("*직 책 명"), box);
  m_titleCaption->setCursor(Qt::PointingHandCursor);
  m_last = new QLabel(box);
  m_last->setObjectName(QStringLiteral("StaticTextLAST"));
  m_last->setFrameShape(QFrame::StyledPanel);
  m_last->setMinimumWidth(90);
  // The width follows the text limit: 10 characters give 10 * 9 + 12 = 102 pixels, 14 give 138.
  for (TxEdit* edit : {m_number, m_department, m_title, m_name}) edit->setFixedWidth(edit->maxLength() * 9 + 12);

  auto* form = new QGridLayout(box);
  form->addWidget(new QLabel(QStringLiteral(" 관리번호"), box), 0, 0);
  form->addWidget(m_number, 0, 1);
  auto* last = new QHBoxLayout;
  last->addWidget(new QLabel(QStringLiteral("LastNo"), box));
  last->addWidget(m_last);
  last->addStretch(1);
  form->addLayout(last, 0, 2);
  form->addWidget(new QLabel(QStringLiteral(" 부 서 명"), box), 1, 0);
  form->addWidget(m_department, 1, 1);
  form->addWidget(m_titleCaption, 2, 0);
  form->addWidget(m_title, 2, 1);
  form->addWidget(new QLabel(QStringLiteral(" 성    명"), box), 3, 0);
  form->addWidget(m_name, 3, 1);
  form->addWidget(new QLabel(QStringLiteral(" 개인등록"), box), 4, 0);
  form->addWidget(m_registration, 4, 1, Qt::AlignLeft);
  form->setColumnStretch(2, 1);

  // These are the widgets eventFilter tests for. The list type is spelled out because the pointers
  // have different classes and would not deduce to one.
  for (QObject* watched : std::initializer_list<QObject*>{m_number, m_title, m_titleCaption, m_registration})
    watched->installEventFilter(this);
  // Connected after the items are in: the first item added to an empty box changes its index,
  // which would call registrationChosen during construction.
  connect(m_registration, &QComboBox::currentIndexChanged, this, &TFormSLCorpMember::registrationChosen);
}

// The values are matched to StaffOwner by position and are all strings, so a change in that
// struct's field order would compile and mix them up here.
StaffOwner TFormSLCorpMember::owner() const { return {OwnerNo, OwnerName, ZipCode, Addr1, Addr2, Tel1, Tel2}; }

// --- Hooks -------------------------------------------------------------------

void TFormSLCorpMember::openTables() {
  xOpenSLM(openerDataFolder(), m_customers, false, false);
  // nextStaffNumber and saveStaffMember both expect the customer master in this order.
  m_customers.setOrder(m_customers.orderOf(u"SLM05"));
  xOpenSLCMEM(openerDataFolder(), table(), true, false);
  table().setOrder(table().orderOf(u"SLCMEM06"));
  // The filter is set before goTop, so that the cursor starts on the first row of this company and
  // not of the whole table.
  table().setFilter(staffOfCompanyFilter(OwnerNo));
  table().goTop();
}

void TFormSLCorpMember::closeTables() {
  DataScreen::closeTables();
  m_customers.close();
}

// The number keeps its stored alignment while the other texts are trimmed. Past the last row the
// edits go blank and the registration box keeps its choice. The box's signals are held while it is
// set, so that showing a row is not taken for a choice that renumbers the member.
void TFormSLCorpMember::loadRecord() {
  const StaffMember member = table().eof() ? StaffMember{} : readStaffMember(table());
  m_number->setText(member.number);
  m_department->setText(member.department.trimmed());
  m_title->setText(member.title.trimmed());
  m_name->setText(member.name.trimmed());
  // Rows written elsewhere may hold another text; every text but "안함"
  // means registered.
  const QSignalBlocker quiet(m_registration);
  if (!table().eof())
    m_registration->setCurrentText(isStaffRegistered(member.registration) ? kStaffRegistered : kStaffNotRegistered);
}

void TFormSLCorpMember::prepareNew() {
  // Without stored values the save treats the member as new and appends a row.
  m_stored.reset();
  for (TxEdit* edit : {m_department, m_title, m_name}) edit->setText(QString());
  NextNumber();
  m_number->setFocus();
  m_number->selectAll();
}

// Takes the values from the table, not from the panel, because saveStaffMember compares the edit
// with what the row held before. Focus goes to the department, as the number is locked during a
// change.
void TFormSLCorpMember::prepareModify() {
  m_stored = readStaffMember(table());
  m_department->setFocus();
  m_department->selectAll();
}

// Leaves the customer cursor on the last row. With 1234 there, the label shows 1234 and the edit
// takes 1235, right-aligned. An engine failure passes through to the caller.
void TFormSLCorpMember::NextNumber() {
  const StaffNumbers numbers = nextStaffNumber(m_customers);
  m_last->setText(numbers.last);
  m_number->setText(numbers.next);
}

// A refusal means nothing was written: the reason is shown and false returned, with the typed
// texts left in place. m_stored is passed for a change only.
bool TFormSLCorpMember::saveRecord(ScreenMode mode) {
  const StaffMember member{m_number->text(), m_department->text(), m_title->text(), m_name->text(),
                           m_registration->currentText()};
  const StaffRefusal refusal =
      saveStaffMember(table(), m_customers, owner(), member, mode == ScreenMode::Modify ? m_stored : std::nullopt);
  if (refusal == StaffRefusal::None) return true;
  xShowMsg(staffRefusalText(refusal));
  // A changed member refused its number gets the number edit, to take
  // another one.
  m_number->setEnabled(true);
  m_number->setFocus();
  m_number->selectAll();
  return false;
}

void TFormSLCorpMember::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  for (TxEdit* edit : {m_number, m_department, m_title, m_name}) edit->setColor(satelliteEditColour(browsing));
  m_number->setEnabled(mode == ScreenMode::Insert);
  // A locked number looks as it does while browsing, though the other edits have their editing
  // colour.
  if (!m_number->isEnabled()) m_number->setColor(satelliteEditColour(true));
  // A finished or cancelled change must not leave its old values for the next one.
  if (browsing) m_stored.reset();
}

// --- Panel behaviour -----------------------------------------------------------

void TFormSLCorpMember::registrationChosen() {
  if (mode() == ScreenMode::Browse) return;
  const bool registered = isStaffRegistered(m_registration->currentText());
  // NextNumber reads the customer master and may throw. This runs from a signal, so the failure is
  // shown here and does not escape into Qt's event loop.
  runShowingFailure([&] {
    if (mode() == ScreenMode::Insert) {
      if (registered)
        NextNumber();
      else
        m_number->setText(QString());
    } else if (registered && m_number->text().trimmed().isEmpty()) {
      // A member stored without a number needs one to be registered.
      NextNumber();
    }
  });
}

// A list left without a choice, or a failure, keeps the title as it was; focus returns to the
// title either way.
void TFormSLCorpMember::pickTitle() {
  runShowingFailure([this] {
    TxTable titles;
    if (titles.Select(QStringLiteral("SLM26"))) m_title->setText(titles.Value);
  });
  m_title->setFocus();
}

bool TFormSLCorpMember::eventFilter(QObject* watched, QEvent* event) {
  if (mode() != ScreenMode::Browse) {
    if (watched == m_titleCaption && event->type() == QEvent::MouseButtonRelease) {
      pickTitle();
      return true;
    }
    // Only an empty title opens the list. With text in it, Enter goes on to the frame's filter.
    if (watched == m_title && isEnterPress(event) && m_title->text().trimmed().isEmpty()) {
      pickTitle();
      return true;
    }
    if (watched == m_registration && isEnterPress(event)) {
      focusNextChild();
      return true;
    }
    // Leaving the edit puts the number in its stored form: "12" becomes eight blanks and "12". The
    // event is not consumed, since the edit needs it too.
    if (watched == m_number && event->type() == QEvent::FocusOut)
      m_number->setText(staffNumberText(m_number->text()));
  }
  return DataScreen::eventFilter(watched, event);
}
