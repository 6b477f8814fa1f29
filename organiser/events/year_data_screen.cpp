/*
 * The edit screen for yearly events, built on DataScreen: the setup supplies columns, captions and
 * commands, and the overrides do the table work. The edit boxes, the find dialog and the report
 * share one table() and its cursor, so the order and filter set in openTables() hold for them all.
 * loadRecord() fills the boxes from the cursor's row, and saveRecord() writes them back to that
 * row or to an appended one.
 */
#include "organiser/events/year_data_screen.h"

#include "organiser/events/record_find_dialog.h"
#include "organiser/events/year_events_print.h"
#include "organiser/family/family_dialogs.h"
#include "platform/dbf/table.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// The form position, the grid and the grid menu share this key, so changing it moves all three to
// another name.
const QString kYearDataScreenFormKey = QStringLiteral("YearData");
constexpr quint32 kYellow = 0xFFFF00;
constexpr quint32 kText = 0xFAEDDA;

// Add, change, delete and print name the right they depend on; find, save, cancel and close name
// none.
DataScreenSetup yearDataScreenSetup() {
  return {.formKey = kYearDataScreenFormKey,
          .defaultTop = 120,
          .defaultLeft = 12,
          .gridKey = kYearDataScreenFormKey,
          .columns = {{QStringLiteral("SLMS02M"), QStringLiteral("일자"), Qt::AlignLeft | Qt::AlignVCenter, {}, kYellow},
                      {QStringLiteral("SLMS03"), QStringLiteral("음")},
                      {QStringLiteral("SLMS04"), QStringLiteral("기념내용"), Qt::AlignLeft | Qt::AlignVCenter, {}, kText},
                      {QStringLiteral("SLMS06"), QStringLiteral("비고")},
                      {QStringLiteral("SLMS08"), QStringLiteral("참고사항")}},
          .captions = {QStringLiteral("자료조회"), QStringLiteral("신규입력"), QStringLiteral("자료수정")},
          .commands = {{ScreenCommand::New, QStringLiteral("신규입력[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Find, QStringLiteral("자료찾기[F5]")},
                       {ScreenCommand::Print, QStringLiteral("보 고 서[F9]"), Qt::Key_F9, xCanPrint},
                       {ScreenCommand::Save, QStringLiteral("저장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("취소[Esc]")},
                       {ScreenCommand::Close, QStringLiteral("작업완료[Esc]")}},
          .nothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.")};
}

}  // namespace

TFormYearData::TFormYearData(QWidget* parent) : DataScreen(yearDataScreenSetup(), parent) {
  setObjectName(QStringLiteral("TFormYearData"));
  setWindowTitle(QStringLiteral(" 연중행사"));
  // Qt::Window keeps this a top-level window even when a parent is given.
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  QGroupBox* box = panel();
  m_date = newTxEdit(box, 0, QStringLiteral("99.99"));
  m_mark = newTxEdit(box, 2);
  m_text = newTxEdit(box, 20);
  m_remark = newTxEdit(box, 10);
  m_reference = newTxEdit(box, 16);
  // Leaves Enter in this box to the handler below, which chooses between the chooser and the next
  // box.
  m_mark->setKeyEnter(false);
  // Enter in an empty mark opens the chooser and stays; in a filled one it
  // moves on.
  connect(m_mark, &QLineEdit::returnPressed, this, [this] {
    // A mark made of blanks counts as empty.
    if (m_mark->text().trimmed().isEmpty())
      pickMark();
    else
      focusNextChild();
  });
  auto* markLabel = new QPushButton(QStringLiteral("*양/음"), box);
  markLabel->setFlat(true);
  // Without focus of its own, the button leaves the focus in the edit box when clicked, and Tab
  // passes over it.
  markLabel->setFocusPolicy(Qt::NoFocus);
  connect(markLabel, &QPushButton::clicked, this, &TFormYearData::pickMark);

  // The date, the mark button and the mark share the first row. The three texts below span columns
  // 1 to 3, so their right edges line up with the mark box.
  auto* form = new QGridLayout(box);
  form->addWidget(new QLabel(QStringLiteral("기념일자"), box), 0, 0);
  form->addWidget(m_date, 0, 1);
  form->addWidget(markLabel, 0, 2);
  form->addWidget(m_mark, 0, 3);
  form->addWidget(new QLabel(QStringLiteral("기념내용"), box), 1, 0);
  form->addWidget(m_text, 1, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("비    고"), box), 2, 0);
  form->addWidget(m_remark, 2, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("참고사항"), box), 3, 0);
  form->addWidget(m_reference, 3, 1, 1, 3);
  installGridMenu(grid(), kYearDataScreenFormKey);
}

TFormYearData::~TFormYearData() = default;

void TFormYearData::pickMark() {
  // Without a chosen value the mark stays as it is.
  if (const std::optional<QString> mark = chooseCalendarMark(this)) m_mark->setText(*mark);
}

void TFormYearData::openTables() {
  xOpenSLMS(xDataPath(), table(), true, false);
  // Order and filter are set before goTop(), so that the cursor lands on the first event in date
  // order that passes the filter, not on the file's first row.
  table().setOrder(table().orderOf(u"SLMS02M"));
  table().setFilter(QStringLiteral("SLMS05=\"Y\""));
  table().goTop();
  // This class counts only here, so eventCount() tells the number at opening and doesn't follow
  // later saves.
  m_count = table().visibleCount();
}

void TFormYearData::loadRecord() {
  // At the end of the table, as with no events or after a search without a match, there is no row
  // to read and the boxes are emptied.
  const bool none = table().eof();
  m_date->setText(none ? QString() : table().text(u"SLMS02M"));
  m_mark->setText(none ? QString() : table().text(u"SLMS03"));
  m_text->setText(none ? QString() : table().text(u"SLMS04").trimmed());
  m_remark->setText(none ? QString() : table().text(u"SLMS06").trimmed());
  m_reference->setText(none ? QString() : table().text(u"SLMS08").trimmed());
}

void TFormYearData::prepareNew() {
  for (TxEdit* edit : {m_date, m_mark, m_text, m_remark, m_reference}) edit->clear();
  m_date->setFocus();
  m_date->selectAll();
}

bool TFormYearData::saveRecord(ScreenMode mode) {
  // An insert writes to the row just appended, and any other mode to the row under the cursor, so
  // the cursor must still stand on the row being edited.
  if (mode == ScreenMode::Insert) table().append(); else table().lockRecord();
  table().setText(u"SLMS02M", m_date->text());
  table().setText(u"SLMS03", m_mark->text());
  table().setText(u"SLMS04", m_text->text());
  // The filter of openTables() asks for this flag; a row saved without it would not show on this
  // screen.
  table().setText(u"SLMS05", u"Y");
  table().setText(u"SLMS06", m_remark->text());
  table().setText(u"SLMS08", m_reference->text());
  table().unlockRecord();
  table().commit();
  return true;
}

QString TFormYearData::deleteQuestion() const {
  return table().text(u"SLMS02M") + u' ' + table().text(u"SLMS04") + QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

void TFormYearData::findRecord() {
  // Kept so that the panel gets back whatever caption it had before the search.
  const QString caption = panel()->title();
  panel()->setTitle(QStringLiteral("자료찾기"));
  TFormYearFound dialog(table(), this);
  dialog.exec();
  panel()->setTitle(caption);
  // The dialog moved the shared cursor, so the screen has to follow it, also after a failed search
  // that left it at the end.
  showCursorRecord();
}

void TFormYearData::printRecords() {
  // The report borrows the table for this call. ScopeFlag keeps its default of true, and Today
  // stays an invalid date.
  TSLPrt31 report;
  report.DataSet = &table();
  report.Print(QStringLiteral("연중행사내역 "));
}

void TFormYearData::modeChanged(ScreenMode mode) {
  // Grey in browse mode, white in the others. Only the colour is set here, not whether the boxes
  // accept typing.
  const QColor colour = mode == ScreenMode::Browse ? QColor(0xEB, 0xEB, 0xEB) : QColor(Qt::white);
  for (TxEdit* edit : {m_date, m_mark, m_text, m_remark, m_reference}) edit->setColor(colour);
}
