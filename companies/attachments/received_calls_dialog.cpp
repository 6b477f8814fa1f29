/*
 * Lists the calls of one record in a read-only grid and exports them. The host has to set
 * OwnerKind and OwnerNo before the first show, because that is when fill reads the logs into the
 * model; later shows keep the same rows. The export works from that model and does not read the
 * logs again. Closing by button, Esc or close box ends in done with Accepted, which saves the
 * window position.
 */
#include "companies/attachments/received_calls_dialog.h"

#include "companies/attachments/dialog_parts.h"
#include "companies/attachments/received_calls.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kReceivedCallsDialogFormKey = QStringLiteral("SLTel");
constexpr int kReceivedCallsDialogDefaultTop = 100;
constexpr int kReceivedCallsDialogDefaultLeft = 280;
constexpr int kReceivedCallsDialogRowHeight = 20;
// A call the companion kept: its phone cell stands out.
const QColor kKeptColour = QColor(Qt::yellow);

// Builds the items of one row in the order of the header labels. They have no owner until
// appendRow hands them to the model.
QList<QStandardItem*> callRow(int number, const ReceivedCall& call, const QColor& fixedColour) {
  auto* numberItem = new QStandardItem(xPadLeft(QString::number(number), 4));
  numberItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The number cell takes the button colour, which sets it apart from the data cells as a fixed
  // column.
  numberItem->setBackground(fixedColour);
  auto* phone = new QStandardItem(call.phone);
  if (call.kept) phone->setBackground(kKeptColour);
  QList<QStandardItem*> row = {numberItem,
                               new QStandardItem(call.date + u' ' + call.time),
                               phone,
                               new QStandardItem(call.line),
                               new QStandardItem(call.name),
                               new QStandardItem(call.address)};
  // Items are editable by default, so each one is locked to keep the list and its export as read.
  for (QStandardItem* item : row) item->setEditable(false);
  return row;
}

}  // namespace

TFormSLTel::TFormSLTel(QWidget* parent)
    : QDialog(parent), m_calls(new QStandardItemModel(this)), m_grid(new QTableView) {
  setObjectName(QStringLiteral("TFormSLTel"));
  setWindowTitle(QStringLiteral(" 수신내역"));
  m_calls->setHorizontalHeaderLabels({QStringLiteral("순번"), QStringLiteral("수신일시"), QStringLiteral("전화번호"),
                                      QStringLiteral("회선구분"), QStringLiteral("고객명"),
                                      QStringLiteral("고객주소")});
  setUpRowGrid(m_grid, m_calls);
  m_grid->setObjectName(QStringLiteral("AdvStringGrid1"));
  m_grid->setAlternatingRowColors(true);
  m_grid->setWordWrap(false);
  // Fixed rows all keep the default height set next, whatever their contents.
  m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_grid->verticalHeader()->setDefaultSectionSize(kReceivedCallsDialogRowHeight);
  m_grid->horizontalHeader()->setHighlightSections(false);
  m_grid->horizontalHeader()->setStretchLastSection(true);

  auto* excel = commandButton("AdvSmoothButtonExcel", QStringLiteral(" 엑셀로 저장[F5]"));
  auto* exit = commandButton("AdvSmoothButtonExit", QStringLiteral("    닫기[Esc]     "));
  connect(excel, &QPushButton::clicked, this, &TFormSLTel::exportCalls);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  bindKey(this, Qt::Key_F5, [this] { exportCalls(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(excel);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  setMinimumSize(720, 420);
}

TFormSLTel::~TFormSLTel() = default;

void TFormSLTel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Showing the dialog again neither reads the logs anew nor moves the window.
  if (m_shown) return;
  m_shown = true;
  setFormColor(this, xColor());
  fill();
  runShowingFailure([this] { xReadPosition(this, kReceivedCallsDialogFormKey, kReceivedCallsDialogDefaultTop, kReceivedCallsDialogDefaultLeft); });
}

// QDialog sends Esc and the close box here; passing them to accept gives the host the same result
// as the exit button.
void TFormSLTel::reject() { accept(); }

void TFormSLTel::fill() {
  // The wait cursor lasts as long as this object, so it covers both the reading and the filling of
  // the grid.
  const WaitCursor hourglass;
  QList<ReceivedCall> calls;
  // On a failure the assignment never happens, so calls stays empty and the grid shows only its
  // headers.
  runShowingFailure([&] { calls = readReceivedCalls(openerDataFolder(), OwnerKind, OwnerNo); });
  const QColor fixedColour = m_grid->palette().color(QPalette::Button);
  // Removing the rows keeps the header labels, which clearing the model would drop as well.
  m_calls->removeRows(0, m_calls->rowCount());
  for (int i = 0; i < calls.size(); ++i) m_calls->appendRow(callRow(i + 1, calls[i], fixedColour));
  m_grid->resizeColumnsToContents();
  // Each column gets 4 pixels beyond its contents, so text does not touch the grid line.
  for (int c = 0; c < m_calls->columnCount(); ++c) m_grid->setColumnWidth(c, m_grid->columnWidth(c) + 4);
  // An empty list has no last row to select, and the focus stays where it was.
  if (calls.isEmpty()) return;
  // The last row is the latest call of the last log that held one. Making it current brings the
  // end of a long list into view.
  m_grid->setCurrentIndex(m_calls->index(m_calls->rowCount() - 1, 1));
  m_grid->setFocus();
}

QString TFormSLTel::exportFile() const {
  // The parts are joined without a separator, so programFolder() has to end in one. The number is
  // trimmed to keep its padding out of the file name.
  return programFolder() + QStringLiteral("DOC/PELNOR-수신내역-") + OwnerNo.trimmed() + QStringLiteral(".xlsx");
}

bool TFormSLTel::exportCalls() {
  // The folder is made before the export opens, so that the proposed path points to a place that
  // exists.
  QDir().mkpath(programFolder() + QStringLiteral("DOC"));
  return TFormDBF2Excel::exportGrid(this, m_calls, QStringLiteral("SLTEL"), exportFile());
}

void TFormSLTel::done(int result) {
  // Only a dialog that was shown has a position to save, and a failed save does not keep it from
  // closing.
  if (m_shown) runShowingFailure([this] { xWritePosition(this, kReceivedCallsDialogFormKey); });
  QDialog::done(result);
}
