/*
 * Edits one lookup table in a grid with an entry panel, with the table's description deciding
 * captions, widths and whether colours appear. The frame calls the hooks: openTables() sets the
 * order, loadRecord() fills the panel, and saveRecord() checks the entry before it writes. Chosen
 * colours wait in m_colors and reach the table only with the save. The popup commands work on the
 * same open table, so the import form gets a pointer to it instead of opening its own.
 */
#include "office/lookup_tables/lookup_table_editor.h"

#include "office/lookup_tables/lookup_table_import.h"
#include "office/lookup_tables/lookup_table_imports.h"
#include "office/lookup_tables/lookup_table_row_colors.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/table.h"

#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {

// Positions in the column list built by setupOf(): SEQ is 0, DATA 1, COLOR 2 and FCOLOR 3.
// Reordering that list means changing these two as well.
constexpr int kColorColumn = 2;
constexpr int kTextColorColumn = 3;

const LookupTableMember& memberOf(int number) {
  const LookupTableMember* member = lookupTableMember(number);
  Q_ASSERT(member);
  return *member;
}

// One digit place for each position of the display order: a width of 4 gives the mask 9999.
QString seqMask(const LookupTableMember& member) { return QString(member.seqWidth, u'9'); }

}  // namespace

// Static because the base class needs the result before any member of this object is initialised;
// for the same reason the constructor looks the description up twice. The colour fields are listed
// only for tables that have them.
DataScreenSetup TFormIKTable::setupOf(const LookupTableMember& member) {
  QList<dbf::GridColumn> columns = {{QStringLiteral("SEQ"), QStringLiteral("순번")},
                                    {QStringLiteral("DATA"), member.label}};
  if (member.hasColors())
    columns += {{QStringLiteral("COLOR"), QStringLiteral("COLOR")}, {QStringLiteral("FCOLOR"), QStringLiteral("FCOLOR")}};
  return {.formKey = member.editorKey(),
          .defaultTop = 90,
          .defaultLeft = 250,
          .columns = columns,
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, member.newCaption(), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Close, QStringLiteral("완료[Esc]")},
                       {ScreenCommand::Save, QStringLiteral("저장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("취소[Esc]")}}};
}

TFormIKTable::TFormIKTable(int number, QWidget* parent)
    : DataScreen(setupOf(memberOf(number)), parent),
      m_member(memberOf(number)),
      m_seq(new TxEdit(this)),
      m_data(new TxEdit(this)) {
  setObjectName(QStringLiteral("TFormIKTable%1").arg(number, 2, 10, QLatin1Char('0')));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  setWindowTitle(m_member.caption());
  buildPanel();
  buildNavigator();
  buildPopup();

  button(ScreenCommand::New)->setToolTip(QStringLiteral("테이블에 항목을 추가"));
  button(ScreenCommand::Modify)->setToolTip(QStringLiteral("현재위치의 내용을 변경"));
  button(ScreenCommand::Delete)->setToolTip(QStringLiteral("현재위치의 내용을 삭제"));

  grid()->setColumnWidth(0, 60);
  // Nine pixels for each character, but at least 120: a width of 10 would give 90 and gets 120, a
  // width of 20 gets 180.
  grid()->setColumnWidth(1, std::max(120, m_member.dataWidth * 9));
  connect(grid(), &QTableView::doubleClicked, this, [this] { run(ScreenCommand::Modify); });
  if (m_member.hasColors()) {
    // Hidden rather than left out of the grid: the delegate on the value column is given their
    // positions and draws each value in its row's colours.
    grid()->setColumnHidden(kColorColumn, true);
    grid()->setColumnHidden(kTextColorColumn, true);
    grid()->setItemDelegateForColumn(1, new LookupRowColorDelegate(kColorColumn, kTextColorColumn, this));
  }
}

TFormIKTable::~TFormIKTable() = default;

void TFormIKTable::buildPanel() {
  auto* layout = new QGridLayout(panel());
  m_seq->setTextFormat(seqMask(m_member));
  // Lets eventFilter() see the focus leave this field, which is when the typed number is
  // zero-filled.
  m_seq->installEventFilter(this);
  m_data->setMaxLength(m_member.dataWidth);
  m_data->setMinimumWidth(m_member.dataWidth * 8);
  layout->addWidget(new QLabel(QStringLiteral("순번"), panel()), 0, 0);
  layout->addWidget(m_seq, 0, 1);
  layout->addWidget(new QLabel(m_member.label, panel()), 1, 0);
  layout->addWidget(m_data, 1, 1);
  // Next free layout row. With colours their line takes row 2 and the two hints rows 3 and 4;
  // without them the hints take rows 2 and 3.
  int row = 2;
  if (m_member.hasColors()) {
    m_sample = new QLineEdit(QStringLiteral("  글자색"), panel());
    m_sample->setReadOnly(true);
    m_sample->setFocusPolicy(Qt::NoFocus);
    auto* colors = new QHBoxLayout;
    colors->addWidget(m_sample);
    for (const auto& [caption, choose] : {std::pair{QStringLiteral("배경색"), &TFormIKTable::chooseBackground},
                                          std::pair{QStringLiteral("글자색"), &TFormIKTable::chooseTextColor}}) {
      auto* colorButton = new QPushButton(caption, panel());
      setTabFocusOnly(colorButton);
      connect(colorButton, &QPushButton::clicked, this, choose);
      colors->addWidget(colorButton);
      m_colorButtons.append(colorButton);
    }
    layout->addWidget(new QLabel(QStringLiteral("색상지정"), panel()), row, 0);
    layout->addLayout(colors, row++, 1);
  }
  const QString example = m_member.seqWidth == 4 ? QStringLiteral("순번은 0001,0002,0003 등으로 입력하세요.")
                                                 : QStringLiteral("순번은 001,002,003 등으로 입력하세요.");
  layout->addWidget(new QLabel(QStringLiteral("입력순서가 아닌 순번에 따라 표시됩니다."), panel()), row++, 0, 1, 2);
  layout->addWidget(new QLabel(example, panel()), row, 0, 1, 2);
}

void TFormIKTable::buildNavigator() {
  auto* bar = new QHBoxLayout;
  addNavigator(bar);
  bar->addStretch(1);
  frameLayout()->insertLayout(1, bar);
}

void TFormIKTable::buildPopup() {
  m_popup = new QMenu(this);
  m_popup->addAction(QStringLiteral("&1. 엑셀로 저장하기 - 화면의 내용을 엑셀파일로 저장합니다"), this,
                     &TFormIKTable::PopUpExcel);
  m_popup->addAction(QStringLiteral("&2. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"), this,
                     &TFormIKTable::PopUpImport);
  m_popup->addSeparator();
  m_popup->addAction(QStringLiteral("&3. 순번을 다시부여 - 가나다순으로 순번을 다시 부여합니다"), this,
                     &TFormIKTable::PopUpSeq);
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the click in its viewport's coordinates, so the viewport does the
  // mapping; mapping from the grid itself would shift the menu by the frame and headers.
  connect(grid(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->popup(grid()->viewport()->mapToGlobal(at)); });
}

// --- The frame's hooks ---------------------------------------------------------

void TFormIKTable::openTables() {
  m_member.open(xDataPath(), table(), m_member.editorCommits(), false);
  // The order must be set before going to the bottom: the last row is then the one with the
  // highest display order, not the one entered last.
  table().setOrder(table().orderOf(u"SEQ"));
  table().goBottom();
}

void TFormIKTable::loadRecord() {
  // At the end of the table, as when it is empty, there is no row to read, so both fields are
  // blanked. The colours and the sample then keep their previous state.
  const bool atEnd = table().eof();
  m_seq->setText(atEnd ? QString() : table().text(u"SEQ"));
  m_data->setText(atEnd ? QString() : table().text(u"DATA").trimmed());
  if (m_member.hasColors() && !atEnd) {
    m_colors = readLookupColors(table());
    showColors();
  }
}

void TFormIKTable::prepareNew() {
  // The colours of the row shown before stay: a new state starts in them.
  m_seq->setText(QString());
  m_data->setText(QString());
}

bool TFormIKTable::saveRecord(ScreenMode mode) {
  // A modified row passes its own record number, so that its unchanged value is not taken for a
  // duplicate. A new entry passes 0, as it has no record yet.
  const QString refusal =
      lookupEntryRefusal(table(), m_member, m_data->text(), mode == ScreenMode::Modify ? table().recNo() : 0);
  if (!refusal.isEmpty()) {
    xShowMsg(refusal);
    m_data->setFocus();
    return false;
  }
  // Appended only after the check has passed, so a refused entry leaves no empty row behind. In
  // modify mode the write below goes to the current row.
  if (mode == ScreenMode::Insert) table().append();
  // Zero-filled here too: an order saved with the focus still in its field
  // must sort among the others.
  writeLookupRow(table(), lookupSeqText(m_member, m_seq->text()), m_data->text().trimmed(),
                 m_member.hasColors() ? std::optional(m_colors) : std::nullopt);
  return true;
}

QString TFormIKTable::deleteQuestion() const {
  return table().text(u"DATA") + QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

void TFormIKTable::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  for (QWidget* widget : m_colorButtons) widget->setEnabled(!browsing);
  // The fields' ground shows the mode: the button colour while browsing, white while they can be
  // edited.
  const QColor ground = browsing ? palette().color(QPalette::Button) : QColor(Qt::white);
  m_seq->setColor(ground);
  m_data->setColor(ground);
  if (!browsing) {
    m_seq->setFocus();
    // With the old number selected, the first key typed replaces it.
    m_seq->selectAll();
  }
}

bool TFormIKTable::eventFilter(QObject* watched, QEvent* event) {
  // With a width of 3, a typed 7 becomes 007 here. While browsing the field shows the stored text
  // and is left alone. The event is passed on in either case, so the field still handles its loss
  // of focus.
  if (watched == m_seq && event->type() == QEvent::FocusOut && mode() != ScreenMode::Browse)
    m_seq->setText(lookupSeqText(m_member, m_seq->text()));
  return DataScreen::eventFilter(watched, event);
}

// --- Commands ------------------------------------------------------------------

void TFormIKTable::PopUpExcel() {
  runAction([this] {
    TFormDBF2Excel::exportTable(this, table(), lookupTableExportFields(), m_member.editorKey());
  });
}

void TFormIKTable::PopUpImport() {
  const QString file = chooseImportFile ? chooseImportFile()
                                        : QFileDialog::getOpenFileName(this, QString(), programFolder(),
                                                                       TFormILTableImport::kFileFilter);
  if (!file.isEmpty()) {
    // Draws the window at once, before the import form starts reading the sheet.
    repaint();
    TFormILTableImport form(m_member, this);
    form.ExcelFile = file;
    // The form writes through this editor's open table and does not own it. Both properties must
    // be set before exec(), because the form loads the sheet when it is first shown.
    form.TargetTable = &table();
    form.exec();
  }
  // What the import wrote is read again, and the current row shown.
  runAction([] {});
}

void TFormIKTable::PopUpSeq() {
  // Renumbering can rewrite many rows, and the grid should not redraw for each. runAction() ends a
  // failure with its message and returns, so the updates are switched on again after an engine
  // failure too.
  grid()->setUpdatesEnabled(false);
  runAction([this] { renumberLookupTable(table(), m_member); });
  grid()->setUpdatesEnabled(true);
}

// --- Colours -------------------------------------------------------------------

void TFormIKTable::showColors() {
  // The sample shows the value as the lists draw it.
  QPalette sample = m_sample->parentWidget()->palette();
  // The palette is taken afresh from the parent each time, so a value without colours of its own
  // shows the default ones and not those of the row before.
  if (m_colors.drawnOwn()) {
    sample.setColor(QPalette::Base, fromWindowsColor(m_colors.background));
    sample.setColor(QPalette::Text, fromWindowsColor(m_colors.text));
  }
  m_sample->setPalette(sample);
}

namespace {

std::optional<QColor> askColor(const std::function<std::optional<QColor>(const QColor&)>& chooser, QWidget* parent,
                               const QColor& current) {
  if (chooser) return chooser(current);
  const QColor chosen = QColorDialog::getColor(current, parent);
  // A cancelled colour dialog returns an invalid colour; it is turned into an empty result so that
  // callers keep the current one.
  return chosen.isValid() ? std::optional(chosen) : std::nullopt;
}

}  // namespace

void TFormIKTable::chooseBackground() {
  // The method is public, so the disabled button alone is not enough: nothing may change outside
  // editing, and tables without colours have no sample to update.
  if (mode() == ScreenMode::Browse || !m_sample) return;
  if (const auto chosen = askColor(chooseColor, this, fromWindowsColor(m_colors.background))) {
    // Only the pending colours and the sample change here; the row gets them in saveRecord(), in
    // the Windows form that m_colors holds.
    m_colors.background = toWindowsColor(*chosen);
    showColors();
  }
}

void TFormIKTable::chooseTextColor() {
  if (mode() == ScreenMode::Browse || !m_sample) return;
  // The chooser starts from the current text colour, and cancelling leaves both the value and the
  // sample as they were.
  if (const auto chosen = askColor(chooseColor, this, fromWindowsColor(m_colors.text))) {
    m_colors.text = toWindowsColor(*chosen);
    showColors();
  }
}
