/*
 * Shows one lookup table's values in a list and hands the chosen one back as text. Two openings of
 * the table work together: the model fills the grid, and m_table is moved to the chosen record to
 * read its DATA. The first show opens both and restores position and layout; done() saves these
 * and closes both, whichever way the window ends. m_open tells whether there is anything to choose
 * from or to close.
 */
#include "office/lookup_tables/lookup_table_picker.h"

#include "office/lookup_tables/lookup_table_editor.h"
#include "office/lookup_tables/lookup_table_row_colors.h"

#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/table_model.h"
#include "platform/failure.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Positions in the list columnsOf() builds, where DATA is column 0; a change of order there must
// be made here too.
constexpr int kLookupTablePickerColorColumn = 1;
constexpr int kLookupTablePickerTextColorColumn = 2;

// The assertion is gone in release builds, so the caller must pass a number the member list has: 4
// or 11, for example, would dereference null.
const LookupTableMember& lookupTablePickerMemberOf(int number) {
  const LookupTableMember* member = lookupTableMember(number);
  Q_ASSERT(member);
  return *member;
}

QList<dbf::GridColumn> columnsOf(const LookupTableMember& member) {
  QList<dbf::GridColumn> columns = {{QStringLiteral("DATA"), member.label}};
  if (member.hasColors())
    columns += {{QStringLiteral("COLOR"), QStringLiteral("COLOR")}, {QStringLiteral("FCOLOR"), QStringLiteral("FCOLOR")}};
  return columns;
}

}  // namespace

TFormIKItem::TFormIKItem(int number, QWidget* parent)
    : QDialog(parent),
      m_member(lookupTablePickerMemberOf(number)),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_list(new QTableView(this)) {
  setObjectName(QStringLiteral("TFormIKItem%1").arg(number, 2, 10, QLatin1Char('0')));
  Qt::WindowFlags flags = Qt::Tool | Qt::WindowCloseButtonHint;
  if (m_member.isConsultationList()) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setWindowTitle(m_member.caption());

  m_model->setColumns(columnsOf(m_member));
  m_list->setModel(m_adapter);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_list->horizontalHeader()->setStretchLastSection(true);
  QFont font = m_list->font();
  font.setPixelSize(m_member.isConsultationList() ? 13 : 15);
  m_list->setFont(font);
  // The colour columns are hidden, not left out, because the delegate on column 0 reads them from
  // the same model row.
  if (m_member.hasColors()) {
    m_list->setColumnHidden(kLookupTablePickerColorColumn, true);
    m_list->setColumnHidden(kLookupTablePickerTextColorColumn, true);
    m_list->setItemDelegateForColumn(0, new LookupRowColorDelegate(kLookupTablePickerColorColumn, kLookupTablePickerTextColorColumn, this));
  }
  connect(m_list, &QTableView::doubleClicked, this, &TFormIKItem::choose);

  const bool consultation = m_member.isConsultationList();
  auto* ok = new QPushButton(consultation ? QStringLiteral("   선택[F12]") : QStringLiteral("선택[F12]"), this);
  auto* cancel = new QPushButton(consultation ? QStringLiteral("  취소[Esc]") : QStringLiteral("취소[Esc]"), this);
  // Makes Enter in the dialog press this button.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TFormIKItem::choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* chooseKey = new QShortcut(QKeySequence(Qt::Key_F12), this);
  connect(chooseKey, &QShortcut::activated, this, &TFormIKItem::choose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  buildPopup();
  resize(260, 360);
}

TFormIKItem::~TFormIKItem() = default;

void TFormIKItem::buildPopup() {
  m_popup = new QMenu(this);
  // PopUpTable() makes the same check, so a direct call does not open an editor for a consultation
  // list either.
  if (!m_member.isConsultationList())
    m_popup->addAction(QStringLiteral("1. 테이블관리 - 테이블 내용을 추가, 변경,  삭제 할 수 있습니다"), this,
                       &TFormIKItem::PopUpTable);
  addGridMenuEntries(m_popup, m_list, m_member.pickerKey());
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_list, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->popup(m_list->viewport()->mapToGlobal(at)); });
}

void TFormIKItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window shown again while its table is open keeps its list and current row.
  if (m_open) return;
  openOnShow(this, [this] {
    setFormColor(this, xColor());
    openList();
    xReadPosition(this, m_member.pickerKey(), 110, 360);
    xLoadGridLayout(m_member.pickerKey(), m_list);
  });
  m_list->setFocus();
}

void TFormIKItem::openList() {
  m_member.open(xDataPath(), m_table, !m_member.isConsultationList(), false);
  // Set as soon as the table is open, so that closeList() still closes it when a later step here
  // fails.
  m_open = true;
  // Tables 18 and 19 keep the order the opener selects (SEQ as well).
  if (!m_member.isConsultationList()) m_table.setOrder(m_table.orderOf(u"SEQ"));
  m_table.goTop();
  // The model opens the table by folder and name, in the order just selected on m_table, so the
  // grid lists the rows in that order.
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order());
  if (m_model->rowCount() > 0) m_list->selectRow(0);
}

void TFormIKItem::closeList() {
  // Clearing the flag first makes a second call do nothing.
  if (!m_open) return;
  m_open = false;
  // The table closes whether or not the layout could be kept.
  QString failure;
  try {
    xSaveGridLayout(m_member.pickerKey(), m_list);
  } catch (const Failure& saving) {
    failure = saving.text();
  }
  m_model->close();
  m_table.close();
  if (!failure.isEmpty()) xShowMsg(failure);
}

// Maps the current grid row to its record number through the model, then reads DATA from that
// record of m_table. With no current row the number is 0 and ChosenData becomes empty, yet the
// window is still accepted. A failure while reading skips the assignment, and the window stays
// open.
void TFormIKItem::choose() {
  const bool chosen = runShowingFailure([this] {
    const QModelIndex current = m_list->currentIndex();
    const qint64 recNo = current.isValid() ? m_model->recNo(current.row()) : 0;
    QString value;
    if (m_open && recNo > 0) {
      m_table.go(recNo);
      value = m_table.text(u"DATA");
    }
    ChosenData = m_member.isConsultationList() ? value.trimmed() : value;
  });
  if (chosen) accept();
}

void TFormIKItem::PopUpTable() {
  if (m_member.isConsultationList()) return;
  if (runEditor) {
    runEditor(m_member.number);
  } else {
    TFormIKTable editor(m_member.number, this);
    editor.exec();
  }
  // Values added, changed or deleted there show at once.
  runShowingFailure([this] {
    // The row is taken before the refresh; without a current row it is -1, raised to 0.
    const int row = std::max(m_list->currentIndex().row(), 0);
    m_model->refresh();
    // Keeps the cursor near its old place when rows were deleted: row 4 with three rows left
    // becomes row 2. An empty list gives -1, which selects nothing.
    m_list->selectRow(std::min(row, m_model->rowCount() - 1));
  });
}

// Accepting and rejecting both pass through here. The table is closed before the dialog ends,
// which is why choose() reads the value before it calls accept(). QDialog::done() stands outside
// the guarded steps, so the result is kept even when closing reports a failure.
void TFormIKItem::done(int result) {
  runShowingFailure([this] {
    closeList();
    xWritePosition(this, m_member.pickerKey());
  });
  QDialog::done(result);
}
