/*
 * Shows one edit per item, filled from the shared settings, and writes the edited names back
 * together. The constructor builds the edits in item order, and that order alone ties them to the
 * lists readDetailNames and writeDetailNames exchange. Showing the dialog loads the names and sets
 * m_open, which save and done check before they touch the settings or the kept position.
 */
#include "companies/details/detail_names_dialog.h"

#include "companies/details/detail_dialog_layout.h"
#include "companies/details/other_details.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kDetailNamesDialogFormKey = QStringLiteral("SLComSet");
constexpr int kDetailNamesDialogDefaultTop = 280;
constexpr int kDetailNamesDialogDefaultLeft = 300;
constexpr int kNameWidth = 12;

}  // namespace

TFormSLComSet::TFormSLComSet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 환경설정"));
  auto* group = new QGroupBox(QStringLiteral(" 항목명을 다음과 같이 변경하여 표시합니다 "), this);
  auto* form = new QGridLayout(group);
  for (int item = kFirstDetailItem; item <= kLastDetailItem; ++item) {
    TxEdit* edit = newTxEdit(group, kNameWidth);
    edit->setObjectName(QStringLiteral("xEditF%1").arg(item, 2, 10, QLatin1Char('0')));
    edit->setFixedWidth(kNameWidth * 8 + 14);
    // The caption takes the default name, not the stored one, so an item stays recognisable after
    // it has been renamed. Item 12 has index 10 and reads "11. ETC( 1)".
    const QString caption = QStringLiteral("%1. %2").arg(item - kFirstDetailItem + 1).arg(defaultDetailName(item));
    placeDetailItem(form, item, new QLabel(caption, group), edit);
    m_edits.append(edit);
  }
  auto* save = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("저장[F12]"), this);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), this);
  connect(save, &QPushButton::clicked, this, &TFormSLComSet::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layOutDetailDialog(this, group, {}, {save, cancel});
}

TFormSLComSet::~TFormSLComSet() = default;

// An item outside 2 to 21 gives a null pointer, as QList::value returns a default for a bad index.
TxEdit* TFormSLComSet::nameEdit(int item) const { return m_edits.value(item - kFirstDetailItem); }

void TFormSLComSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get further show events while it is open; loading again would overwrite names
  // being typed.
  if (m_open) return;
  m_open = openOnShow(this, [this] {
    setFormColor(this, xColor());
    const QStringList names = readDetailNames();
    for (qsizetype i = 0; i < m_edits.size(); ++i) m_edits[i]->setText(names.value(i));
    xReadPosition(this, kDetailNamesDialogFormKey, kDetailNamesDialogDefaultTop, kDetailNamesDialogDefaultLeft);
    m_edits.first()->setFocus();
  });
}

void TFormSLComSet::done(int result) {
  // Both accept and reject end here. Clearing m_open first keeps a repeated call from writing the
  // position twice, and a dialog that did not open leaves the kept position as it was.
  if (m_open) {
    m_open = false;
    runShowingFailure([this] { xWritePosition(this, kDetailNamesDialogFormKey); });
  }
  QDialog::done(result);
}

void TFormSLComSet::save() {
  if (!m_open) return;
  QStringList names;
  for (TxEdit* edit : std::as_const(m_edits)) names.append(edit->text());
  // The dialog closes only when the write succeeded; otherwise it stays open with the typed names
  // still in the edits.
  if (runShowingFailure([&] { writeDetailNames(names); })) accept();
}

void TFormSLComSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}
