/*
 * Switches the sort order of a table the caller already has open. The button ids are the order
 * numbers themselves, so a click, a typed digit and the table's current order all meet in the same
 * id. The order changes as soon as it is chosen; closing only stores the window position.
 */
#include "office/counsellors/counsellor_sort_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/table.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kCounsellorSortDialogFormKey = QStringLiteral("IKDriverSort");
}

TFormIKDriverSort::TFormIKDriverSort(dbf::Table& sortTable, QWidget* parent)
    : QDialog(parent), m_table(sortTable), m_items(new QButtonGroup(this)), m_ok(new QPushButton(this)) {
  setWindowTitle(QStringLiteral(" 정렬순서"));
  auto* group = new QGroupBox(this);
  auto* items = new QVBoxLayout(group);
  const QStringList captions = {QStringLiteral("1.관리번호순"), QStringLiteral("2.등록일자순"),
                                QStringLiteral("3.상담원순")};
  for (int i = 0; i < captions.size(); ++i) {
    auto* item = new QRadioButton(captions[i], group);
    items->addWidget(item);
    // Ids start at 1 because choose() passes them straight to setOrder(): the second caption gets
    // id 2 and selects order 2.
    m_items->addButton(item, i + 1);
  }
  connect(m_items, &QButtonGroup::idClicked, this, &TFormIKDriverSort::choose);
  m_ok->setText(QStringLiteral("확인[Esc]"));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(m_ok);
}

void TFormIKDriverSort::choose(int order) {
  runShowingFailure([&] { m_table.setOrder(order); });
  // The mark is read back from the table, not taken from the argument, so a failed switch returns
  // it to the order still in force.
  if (QAbstractButton* item = m_items->button(m_table.order())) item->setChecked(true);
}

void TFormIKDriverSort::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QAbstractButton* item = m_items->button(m_table.order())) item->setChecked(true);
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kCounsellorSortDialogFormKey, 300, 460);
  });
}

void TFormIKDriverSort::keyPressEvent(QKeyEvent* event) {
  const int typed = event->key() - Qt::Key_0;
  if (typed >= 1 && typed <= 3) {
    choose(typed);
    accept();
    return;
  }
  // Esc closes as OK: the dialog's one button is both default and cancel.
  if (event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormIKDriverSort::done(int result) {
  // Accept, reject and the title bar's close button all end here; the result is dropped because
  // the order has already been switched.
  Q_UNUSED(result);
  runShowingFailure([this] { xWritePosition(this, kCounsellorSortDialogFormKey); });
  QDialog::done(QDialog::Accepted);
}
