#include "details/detail_names_dialog.h"

#include "details/other_details.h"

#include "edit/masked_edit.h"
#include "forms/form_memory.h"
#include "widgets/command_button.h"
#include "widgets/dialog_open.h"
#include "widgets/message_boxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kFormKey = QStringLiteral("SLComSet");
constexpr int kDefaultTop = 280;
constexpr int kDefaultLeft = 300;
constexpr int kNameWidth = 12;
constexpr int kItemsPerColumn = 10;

}  // namespace

TFormSLComSet::TFormSLComSet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 환경설정"));
  auto* group = new QGroupBox(QStringLiteral(" 항목명을 다음과 같이 변경하여 표시합니다 "), this);
  auto* form = new QGridLayout(group);
  for (int item = kFirstDetailItem; item <= kLastDetailItem; ++item) {
    const int index = item - kFirstDetailItem;
    TxEdit* edit = newTxEdit(group, kNameWidth);
    edit->setObjectName(QStringLiteral("xEditF%1").arg(item, 2, 10, QLatin1Char('0')));
    edit->setFixedWidth(kNameWidth * 8 + 14);
    const int column = index / kItemsPerColumn * 2;
    form->addWidget(new QLabel(QStringLiteral("%1. %2").arg(index + 1).arg(defaultDetailName(item)), group),
                    index % kItemsPerColumn, column);
    form->addWidget(edit, index % kItemsPerColumn, column + 1);
    m_edits.append(edit);
  }
  auto* save = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("저장[F12]"), this);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), this);
  for (QPushButton* button : {save, cancel}) button->setFocusPolicy(Qt::NoFocus);
  connect(save, &QPushButton::clicked, this, &TFormSLComSet::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a small form: its place is kept, never its size
  layout->addWidget(group);
  layout->addLayout(buttons);
}

TFormSLComSet::~TFormSLComSet() = default;

TxEdit* TFormSLComSet::nameEdit(int item) const { return m_edits.value(item - kFirstDetailItem); }

void TFormSLComSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_open) return;
  m_open = openOnShow(this, [this] {
    setFormColor(this, xColor());
    const QStringList names = readDetailNames();
    for (qsizetype i = 0; i < m_edits.size(); ++i) m_edits[i]->setText(names.value(i));
    xReadPosition(this, kFormKey, kDefaultTop, kDefaultLeft);
    m_edits.first()->setFocus();
  });
}

void TFormSLComSet::done(int result) {
  if (m_open) {
    m_open = false;
    runShowingFailure([this] { xWritePosition(this, kFormKey, y(), x()); });
  }
  QDialog::done(result);
}

void TFormSLComSet::save() {
  if (!m_open) return;
  QStringList names;
  for (TxEdit* edit : std::as_const(m_edits)) names.append(edit->text());
  if (runShowingFailure([&] { writeDetailNames(names); })) accept();
}

void TFormSLComSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}
