/*
 * Lists possible duplicates of a seeker being typed and lets the user pick one. The caller sets
 * the search text before showing; showing builds the filter from it and opens the model, and
 * choosing stores the record number before accepting. Accepting and rejecting both pass through
 * done(), which saves the layout and closes the model, so the caller reads the result from the
 * dialog's field and not from the grid.
 */
#include "placement/seekers/seeker_dupe_dialog.h"

#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "placement/seekers/seeker_duplicates.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kKey = QStringLiteral("IKSupDupe");

QList<dbf::GridColumn> dupeColumns() {
  const char* const columns[][2] = {
      {"ILM01", "관리번호"}, {"ILM02", "등록일자"}, {"ILM03", "성명"},     {"ILM06", "주민"},
      {"ILM05", "성"},       {"ILM26", "평점"},     {"ILM04", "생년월일"}, {"ILM07", "나이"},
      {"ILM12", "전화"},     {"ILM14", "휴대폰"},   {"ILM13", "비상전화"}, {"ILM10", "주소"},
      {"ILM11", "상세주소"}, {"ILM43", "구직분류"}, {"ILM44", "알선상태"}, {"ILM20", "구직결과"}};
  QList<dbf::GridColumn> list;
  for (const auto& column : columns) list.append({QString::fromLatin1(column[0]), QString::fromUtf8(column[1])});
  return list;
}

}  // namespace

TFormIKSupDupe::TFormIKSupDupe(QWidget* owner)
    : QDialog(owner), m_model(new dbf::TableModel(this)), m_grid(new QTableView(this)) {
  setObjectName(QStringLiteral("TFormIKSupDupe"));
  setWindowTitle(QStringLiteral(" 자료중복확인"));
  m_model->setColumns(dupeColumns());
  // Column 0 is ILM01, the same tag showEvent() orders the rows by; if the columns are rearranged,
  // keep the two in step.
  m_model->setOrderColumn(0);
  setUpRowGrid(m_grid, new GridModelAdapter(m_model, this));
  m_grid->setObjectName(QStringLiteral("DBGrid1"));
  connect(m_grid, &QTableView::doubleClicked, this, &TFormIKSupDupe::choose);
  auto* go = new QPushButton(QStringLiteral("해당자료로 이동[F12]"), this);
  auto* close = new QPushButton(QStringLiteral("확인[Esc]"), this);
  close->setStyleSheet(QStringLiteral("color: red"));
  connect(go, &QPushButton::clicked, this, &TFormIKSupDupe::choose);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(go);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addLayout(buttons);
  resize(900, 400);
}

void TFormIKSupDupe::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  try {
    dbf::Table seekers;
    // This table only supplies the folder, the table name and the number of the ILM01 order; the
    // model opens the ledger by these itself, so the local table may end with the block.
    xOpenILM(xDataPath(), seekers, false, false);
    const int order = seekers.orderOf(u"ILM01");
    const QString filter = duplicateFilter(duplicateSearchText(SearchText));
    m_model->open(seekers.folder(), seekers.tableName(), order, filter);
    selectGridRow(m_grid, 0);
  } catch (const Failure& failure) {
    xShowMsg(failure.text());
  }
  // Stands outside the try block so that layout and position are restored after a failure too;
  // done() saves both in any case and would otherwise overwrite the stored ones with the defaults.
  xLoadGridLayout(kKey, m_grid);
  xReadPosition(this, kKey, 12, 160);
}

void TFormIKSupDupe::choose() {
  const int row = m_grid->currentIndex().row();
  // Without a current row, as in an empty list, row is -1 and the result 0, yet the dialog still
  // accepts: a caller must test ChosenRecNo as well. The number is fetched before accept(), which
  // leads to done() and closes the model.
  ChosenRecNo = row < 0 ? 0 : m_model->recNo(row);
  accept();
}

void TFormIKSupDupe::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    choose();
    return;
  }
  // Esc reaches QDialog here and rejects; Enter was taken above, so it chooses the row instead of
  // pressing a default button.
  QDialog::keyPressEvent(event);
}

void TFormIKSupDupe::done(int result) {
  xSaveGridLayout(kKey, m_grid);
  xWritePosition(this, kKey);
  m_model->close();
  QDialog::done(result);
}
