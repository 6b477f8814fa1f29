/*
 * Builds the screen that lists, adds, changes and deletes one customer's anniversaries, on top of
 * the DataScreen frame. The owner fields must be filled in before openTables runs, because it
 * narrows the table to that owner's rows. loadRecord, saveRecord and deleteRecord then work on the
 * current row of that same table. Saving and deleting are handed to the functions of
 * anniversary_entries.h, which also keep the planner in step. The two choosers only fill entry
 * boxes; nothing they return is stored until a save.
 */
#include "organiser/family/family_dialogs.h"

#include "organiser/family/anniversary_entries.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/font_dialog.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/expression.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One key serves the window position, the grid layout and the INI section of the checkbox, so
// changing it loses what users have saved under the old one.
const QString kAnniversaryDialogFormKey = QStringLiteral("SLDays");

// New, Modify and Delete each name a rights check; the other commands have none. The grid also
// shows SLDM05 and SLDM06, which have no entry box: saveAnniversary works them out at each save.
DataScreenSetup anniversaryDialogScreenSetup() {
  return {.formKey = kAnniversaryDialogFormKey,
          .defaultTop = 180,
          .defaultLeft = 190,
          .gridKey = kAnniversaryDialogFormKey,
          .columns = {{QStringLiteral("SLMS02"), QStringLiteral("기념일자")},
                      {QStringLiteral("SLMS03"), QStringLiteral("양음")},
                      {QStringLiteral("SLMS04"), QStringLiteral("기념내용")},
                      {QStringLiteral("SLMS08"), QStringLiteral("비고")},
                      {QStringLiteral("SLMS05"), QStringLiteral("연중")},
                      {QStringLiteral("SLDM05"), QStringLiteral("올해양력")},
                      {QStringLiteral("SLDM06"), QStringLiteral("올해음력")}},
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, QStringLiteral("신규입력[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Save, QStringLiteral("자료저장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("저장취소[Esc]")},
                       {ScreenCommand::Close, QStringLiteral("작업완료[Esc]")}},
          .nothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.")};
}

// Without focus of its own the button leaves the keyboard in the entry box and stays out of the
// Tab order.
QPushButton* anniversaryDialogAidButton(QWidget* parent, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

TFormSLDays::TFormSLDays(QWidget* parent) : DataScreen(anniversaryDialogScreenSetup(), parent) {
  setObjectName(QStringLiteral("TFormSLDays"));
  setWindowTitle(QStringLiteral(" 기념일관리"));
  setWindowFlags(Qt::Dialog);
  QGroupBox* box = panel();
  m_date = newTxEdit(box, 0, QStringLiteral("9999.99.99"));
  m_mark = newTxEdit(box, 2);
  m_text = newTxEdit(box, 20);
  m_note = newTxEdit(box, 16);
  // Both radio buttons share the parent box, so checking one unchecks the other; loadRecord and
  // prepareNew rely on this and only ever check.
  m_yearly = new QRadioButton(QStringLiteral("연중행사 (매년시행)"), box);
  m_once = new QRadioButton(QStringLiteral("일회행사 (해당년도)"), box);
  m_onceDefault = new QCheckBox(QStringLiteral("일회행사를 초기값으로 지정"), this);
  QPushButton* markAid = anniversaryDialogAidButton(box, QStringLiteral("*양음구분 "));
  QPushButton* textAid = anniversaryDialogAidButton(box, QStringLiteral("*기념내용 "));
  // The focus moves on to the text box even when the chooser was cancelled.
  connect(markAid, &QPushButton::clicked, this, [this] {
    pickMark();
    m_text->setFocus();
  });
  connect(textAid, &QPushButton::clicked, this, [this] { pickText(); });
  for (TxEdit* edit : {m_mark, m_text}) {
    edit->setKeyEnter(false);
    // Enter in an empty box opens its chooser and stays; in a filled one it
    // moves on.
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
      // Blanks count as empty, so a mark of two blanks, the chooser's answer for an unknown
      // calendar, opens the chooser again.
      if (!edit->text().trimmed().isEmpty())
        focusNextChild();
      else if (edit == m_mark)
        pickMark();
      else
        pickText();
    });
  }
  auto* form = new QGridLayout(box);
  form->addWidget(new QLabel(QStringLiteral(" 기념일자 "), box), 0, 0);
  form->addWidget(m_date, 0, 1);
  form->addWidget(markAid, 0, 2);
  form->addWidget(m_mark, 0, 3);
  form->addWidget(textAid, 1, 0);
  form->addWidget(m_text, 1, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral(" 비    고 "), box), 2, 0);
  form->addWidget(m_note, 2, 1, 1, 3);
  form->addWidget(m_yearly, 3, 1);
  form->addWidget(m_once, 3, 2, 1, 2);
  buttonBar()->insertWidget(1, m_onceDefault);
  buildGridMenu();
}

void TFormSLDays::buildGridMenu() {
  auto* menu = new QMenu(this);
  menu->addAction(QStringLiteral("&1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"), this, [this] {
    TFormFontChange dialog(this, QString(), grid()->font().family(), QString::number(grid()->font().pointSize()));
    if (dialog.exec() != QDialog::Accepted) return;
    // Working on a copy of the present font keeps its other attributes, such as weight; only
    // family and size are replaced.
    QFont font = grid()->font();
    font.setFamily(dialog.chosenFontName());
    font.setPointSize(dialog.chosenFontSize());
    grid()->setFont(font);
    grid()->horizontalHeader()->setFont(font);
  });
  menu->addAction(QStringLiteral("&2. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"), this,
                  [] { xResetGridLayout(kAnniversaryDialogFormKey); });
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The grid is a scroll area, which reports the click in viewport coordinates. Mapping them by
  // the grid itself would shift the menu by the size of the headers.
  connect(grid(), &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(grid()->viewport()->mapToGlobal(at)); });
}

TFormSLDays::~TFormSLDays() = default;

// A cancelled chooser gives no value, and the mark stays as it was.
void TFormSLDays::pickMark() {
  if (const std::optional<QString> mark = chooseCalendarMark(this)) m_mark->setText(*mark);
}

// The text is replaced only when Select reports a choice; a failure is shown and leaves the box
// unchanged.
void TFormSLDays::pickText() {
  TxTable lists;
  runShowingFailure([&] {
    if (lists.Select(QStringLiteral("SLMS04"))) m_text->setText(lists.Value);
  });
}

void TFormSLDays::openTables() {
  const QString folder = openerDataFolder();
  // The master table is optional: without an OpenMaster it is not opened here, and saveRecord
  // falls back on a blank label.
  if (OpenMaster) {
    OpenMaster(folder, m_master, false, false);
    selectTag(m_master, MasterKeyField);
  }
  xOpenSLMS(folder, table(), true, false);
  selectTag(table(), QStringLiteral("SLMS01"));
  // Only the owner's rows: the key field holds exactly the owner key.
  table().setFilter(QStringLiteral("SLMS01 == ") + dbf::quoteLiteral(OwnerKey));
  // Comes after the filter, so that the cursor lands on the first of the owner's rows.
  table().goTop();
  // Only "D" ticks the box; with a missing entry or another value, new anniversaries start as
  // yearly.
  m_onceDefault->setChecked(xIniRead(kAnniversaryDialogFormKey, QStringLiteral("DataA"), QStringLiteral("Y")) == u"D");
}

void TFormSLDays::closeTables() {
  m_master.close();
  DataScreen::closeTables();
  // The tick is written here, as the tables are closed, and not when it is clicked.
  xIniWrite(kAnniversaryDialogFormKey, QStringLiteral("DataA"), m_onceDefault->isChecked() ? QStringLiteral("D") : QStringLiteral("Y"));
}

// With no current row, as for an owner without anniversaries, a default entry empties the boxes
// and selects yearly.
void TFormSLDays::loadRecord() {
  const AnniversaryEntry entry = table().eof() ? AnniversaryEntry() : anniversaryEntryOf(table());
  m_date->setText(entry.date);
  m_mark->setText(entry.mark);
  m_text->setText(entry.text);
  m_note->setText(entry.note);
  (entry.yearly ? m_yearly : m_once)->setChecked(true);
}

// A new entry starts blank, and its kind comes from the checkbox, not from the row shown before.
void TFormSLDays::prepareNew() {
  for (TxEdit* edit : {m_date, m_mark, m_text, m_note}) edit->setText(QString());
  (m_onceDefault->isChecked() ? m_once : m_yearly)->setChecked(true);
  m_date->setFocus();
  m_date->selectAll();
}

// Returns true whenever it returns, since a failure leaves as an exception. Insert mode appends a
// row; any other mode rewrites the current one.
bool TFormSLDays::saveRecord(ScreenMode mode) {
  aDMRecord label = blankLabel();
  // The master is looked up by the code without its leading kind letter: "A0000000012" gives
  // "0000000012".
  if (ReadLabel && m_master.isOpen()) ReadLabel(m_master, OwnerKey.mid(1, 10), label);
  // The year is taken at the moment of saving and decides whether a yearly entry gets a second
  // planner line.
  saveAnniversary(openerDataFolder(), table(), mode == ScreenMode::Insert, {OwnerKey, OwnerName}, label,
                  {m_date->text(), m_mark->text(), m_text->text(), m_note->text(), m_yearly->isChecked()},
                  QDate::currentDate().year());
  return true;
}

// Reads the stored row, not the entry boxes, so the question names what will be deleted.
QString TFormSLDays::deleteQuestion() const {
  return table().text(u"SLMS02") + QStringLiteral(" / ") + table().text(u"SLMS04") +
         QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

// The current year is passed so that this year's planner copy is removed along with the line on
// the stored day.
void TFormSLDays::deleteRecord() { deleteAnniversary(openerDataFolder(), table(), QDate::currentDate().year()); }

// Adding and changing both count as editing and turn the boxes white; browsing turns them light
// grey.
void TFormSLDays::modeChanged(ScreenMode mode) {
  const bool editing = mode != ScreenMode::Browse;
  const QColor colour = editing ? QColor(Qt::white) : QColor(235, 235, 235);
  for (TxEdit* edit : {m_date, m_mark, m_text, m_note}) edit->setColor(colour);
}
