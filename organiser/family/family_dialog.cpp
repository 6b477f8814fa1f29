/*
 * Shows a customer's family members as a fixed grid of edit boxes and saves them together.
 * m_edited follows the boxes while m_loaded keeps the state at opening, and a save hands over both
 * so that changed rows can be told apart. fill copies m_edited to the boxes, and store copies one
 * row back, except for its mark. Events of the boxes pass through eventFilter, which stores a row
 * when the focus leaves a box and opens the choosers. The tables stay open from showing to
 * closing.
 */
#include "organiser/family/family_dialogs.h"

#include "foundation/edit/date_fields.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/routines/date_routines.h"
#include "foundation/forms/form_memory.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "office/agency/record_keys.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kFormKey = QStringLiteral("SLFam");

// The order of the boxes in a row. The headings, the boxes built for each row and the values in
// fill must follow it; kColumns is the count.
enum Column { kName, kRelation, kBirthday, kMark, kNote, kColumns };

}  // namespace

TFormSLFam::TFormSLFam(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormSLFam"));
  setWindowTitle(QStringLiteral(" 가족사항"));
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(1);
  const char* headings[] = {"성   명", "관 계", "생년월일", "양음", "비   고"};
  for (int column = 0; column < kColumns; ++column)
    grid->addWidget(new QLabel(QString::fromUtf8(headings[column]), this), 0, column + 1);
  for (int row = 0; row < kFamilyRows; ++row) {
    grid->addWidget(new QLabel(QString::number(row + 1), this), row + 1, 0);
    QList<TxEdit*> fields = {newTxEdit(this, 10), newTxEdit(this, 4), newTxEdit(this, 0, QStringLiteral("9999.99.99")),
                             newTxEdit(this, 2), newTxEdit(this, 14)};
    for (int column = 0; column < kColumns; ++column) {
      fields[column]->installEventFilter(this);
      grid->addWidget(fields[column], row + 1, column + 1);
    }
    fields[kName]->setMinimumWidth(100);
    fields[kMark]->setFixedWidth(44);
    fields[kNote]->setMinimumWidth(130);
    m_fields.append(fields);
  }
  auto* save = new QPushButton(QStringLiteral("자료저장[F12]"), this);
  auto* cancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
  // Enter would otherwise press a button of the dialog while the user is typing in a box.
  save->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &TFormSLFam::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(new QShortcut(Qt::Key_F12, this), &QShortcut::activated, this, &TFormSLFam::save);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("생년월일을 '0000.00.00'으로 입력하면 저장되지\n않으며 자동으로 삭제되어집니다."), this));
  bar->addStretch();
  bar->addWidget(save);
  bar->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(bar);
  // Both lists have their full length from the start, so fill and store can index every row even
  // when loading fails.
  m_loaded = m_edited = QList<FamilyMember>(kFamilyRows);
}

TFormSLFam::~TFormSLFam() { closeTables(); }

// Gives null for a row or column out of range.
TxEdit* TFormSLFam::field(int row, int column) const { return m_fields.value(row).value(column); }

void TFormSLFam::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, as when a minimised window returns; loading
  // again then would throw away what was typed.
  if (event->spontaneous()) return;
  setFormColor(this, xColor());
  m_dataFolder = openerDataFolder();
  const bool opened = runShowingFailure([this] {
    xOpenSLMS(m_dataFolder, m_anniversaries, true, false);
    selectTag(m_anniversaries, QStringLiteral("SLMS01"));
    xOpenSLFAM(m_dataFolder, m_family, true, false);
    selectTag(m_family, QStringLiteral("SLFAM01"));
    m_loaded = m_edited = loadFamily(m_family, OwnerKey);
  });
  fill();
  // The rows as their fields give them back (an empty birthday reads as
  // its mask), so a row nobody touched compares equal at the save.
  for (int row = 0; row < kFamilyRows; ++row) store(row);
  m_loaded = m_edited;
  xReadPosition(this, kFormKey, 120, 300);
  // Queued, so that the dialog closes only after this show event has finished.
  if (!opened) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TFormSLFam::done(int result) {
  // When the family table could not be opened, the stored position is left as it was.
  if (m_family.isOpen()) xWritePosition(this, kFormKey);
  closeTables();
  QDialog::done(result);
}

// Called by done and again by the destructor, so it may meet tables that are already closed.
void TFormSLFam::closeTables() {
  m_anniversaries.close();
  m_family.close();
}

// Overwrites every box, so typing not yet stored would be lost; callers store the row first.
void TFormSLFam::fill() {
  for (int row = 0; row < kFamilyRows; ++row) {
    const FamilyMember& member = m_edited[row];
    const QString values[] = {member.name, member.relation, member.birthday, member.mark, member.note};
    for (int column = 0; column < kColumns; ++column) m_fields[row][column]->setText(values[column]);
  }
}

// The mark is not taken from its box, so text typed there cannot reach a save; only the chooser
// sets it in m_edited.
void TFormSLFam::store(int row) {
  FamilyMember& member = m_edited[row];
  member.name = m_fields[row][kName]->text();
  member.relation = m_fields[row][kRelation]->text();
  member.birthday = m_fields[row][kBirthday]->text();
  member.note = m_fields[row][kNote]->text();
}

bool TFormSLFam::eventFilter(QObject* watched, QEvent* event) {
  for (int row = 0; row < kFamilyRows; ++row) {
    // The box is found by its address; -1 means it is not in this row.
    const int column = m_fields[row].indexOf(static_cast<TxEdit*>(watched));
    if (column < 0) continue;
    if (event->type() == QEvent::FocusOut && column != kMark) store(row);
    // The mark comes only from the chooser: what is typed there is dropped.
    if (event->type() == QEvent::FocusOut && column == kMark) m_fields[row][kMark]->setText(m_edited[row].mark);
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    const bool enter = key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    // Only an empty mark or relation opens a chooser; Enter in a filled one goes on to the usual
    // handling.
    if (enter && (column == kMark || column == kRelation) && m_fields[row][column]->text().trimmed().isEmpty()) {
      // Keeps what was typed in this row before fill writes m_edited back to the boxes.
      store(row);
      if (column == kMark) {
        // A cancel leaves the mark as it was.
        if (const std::optional<QString> mark = chooseCalendarMark(this)) m_edited[row].mark = *mark;
      } else {
        TxTable lists;
        runShowingFailure([&] {
          if (lists.Select(QStringLiteral("IP032"))) m_edited[row].relation = lists.Value;
        });
      }
      fill();
      // Enter is used up here, so the box does not act on it as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// A birthday must be a day of the calendar, blank, or "0000.00.00" (which
// removes the row): an impossible one is refused before anything is written.
bool TFormSLFam::birthdaysStorable() {
  for (int row = 0; row < kFamilyRows; ++row) {
    TxEdit* birthday = m_fields[row][kBirthday];
    if (birthday->text() == u"0000.00.00" || xIsStorableDate(birthday->text())) continue;
    // Takes the user to the first wrong birthday, selected for overtyping; later rows are checked
    // at the next save.
    birthday->setFocus();
    birthday->selectAll();
    xShowMsg(impossibleDateMessage(QStringLiteral("생년월일"), birthday->text()));
    return false;
  }
  return true;
}

void TFormSLFam::save() {
  if (!m_family.isOpen() || !birthdaysStorable()) return;
  // F12 does not move the focus, so eventFilter may not yet have stored the box being typed in.
  for (int row = 0; row < kFamilyRows; ++row) store(row);
  const bool saved = runShowingFailure([this] {
    saveFamily(m_dataFolder, m_anniversaries, m_family, OwnerKey, OwnerName, m_loaded, m_edited,
               QDate::currentDate().year());
  });
  // accept leads through done, which closes the tables; after a failure they stay open and the
  // typed values remain for another try.
  if (saved) accept();
}
