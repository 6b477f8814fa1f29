/*
 * Edits one company's detail values, with the labels and edits held in two parallel lists in item
 * order. Showing the dialog opens the table and loads names and values; the table stays open until
 * done, because save writes through it. OwnerKey and OwnerName must therefore be set before the
 * dialog is shown. Clicks and Enter presses reach pickValue through the event filter, while
 * buttons and function keys share the same command methods. m_open guards the commands, so they do
 * nothing before a successful opening or after closing.
 */
#include "companies/details/other_details_dialog.h"

#include "companies/details/detail_dialog_layout.h"
#include "companies/details/detail_names_dialog.h"
#include "companies/details/other_details.h"
#include "companies/details/pick_list_menu.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "companies/satellites/satellite_commands.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kOtherDetailsDialogFormKey = QStringLiteral("SLCom");
constexpr int kDefaultTop = 120;
constexpr int kDefaultLeft = 390;

}  // namespace

TFormSLCom::TFormSLCom(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 기타내역"));
  auto* items = new QGroupBox(this);
  auto* form = new QGridLayout(items);
  for (int item = kFirstDetailItem; item <= kLastDetailItem; ++item) {
    auto* label = new QLabel(items);
    label->setObjectName(QStringLiteral("Label%1").arg(item, 2, 10, QLatin1Char('0')));
    label->setMinimumWidth(110);
    TxEdit* edit = newTxEdit(items, kDetailWidth);
    edit->setObjectName(QStringLiteral("xEdit") + detailField(item));
    edit->setFixedWidth(kDetailWidth * 8 + 14);
    // Only items with a pick list get the hand cursor and the event filter, so clicks on the other
    // labels and Enter in the other edits keep their normal behaviour.
    if (!pickListField(item).isEmpty()) {
      label->setCursor(Qt::PointingHandCursor);
      label->installEventFilter(this);
      edit->installEventFilter(this);
    }
    placeDetailItem(form, item, label, edit);
    // Both lists grow once per item, which lets itemLabel, itemEdit and itemOf convert between
    // item and index by adding or subtracting 2.
    m_labels.append(label);
    m_edits.append(edit);
  }
  form->setHorizontalSpacing(10);

  m_settings = commandButton(QStringLiteral("BitBtnSet"), QStringLiteral("환경설정[F9]"), this);
  auto* save = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("저장[F12]"), this);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), this);
  connect(m_settings, &QPushButton::clicked, this, &TFormSLCom::changeNames);
  connect(save, &QPushButton::clicked, this, &TFormSLCom::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layOutDetailDialog(this, items, {m_settings}, {save, cancel});
}

TFormSLCom::~TFormSLCom() = default;

QLabel* TFormSLCom::itemLabel(int item) const { return m_labels.value(item - kFirstDetailItem); }

TxEdit* TFormSLCom::itemEdit(int item) const { return m_edits.value(item - kFirstDetailItem); }

void TFormSLCom::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A further show event while the dialog is open must not reload the row over values being typed.
  if (m_open) return;
  m_open = openOnShow(this, [this] { openDetails(); });
}

void TFormSLCom::openDetails() {
  setFormColor(this, xColor());
  setWindowTitle(QStringLiteral(" 기타내역 ( ") + OwnerName.trimmed() + QStringLiteral(" )"));
  xOpenSLCOM(openerDataFolder(), m_details, false, false);
  // Values come back in item order, the same order as m_edits, and are all empty for a company
  // that has no row yet.
  const QStringList values = readOtherDetails(m_details, OwnerKey);
  showNames();
  for (qsizetype i = 0; i < m_edits.size(); ++i) m_edits[i]->setText(values.value(i));
  // changeNames tests this enabled state, so the right governs F9 as well as the button.
  m_settings->setEnabled(xCanSUP());
  xReadPosition(this, kOtherDetailsDialogFormKey, kDefaultTop, kDefaultLeft);
  m_edits.first()->setFocus();
}

// Keeps the names in m_names as well as on the labels, because pickValue needs the bare name,
// without the "*" or " " mark, as the heading of the list. Called on opening and again after a
// renaming; it leaves the typed values alone.
void TFormSLCom::showNames() {
  m_names = readDetailNames();
  for (int item = kFirstDetailItem; item <= kLastDetailItem; ++item)
    itemLabel(item)->setText(detailLabel(item, m_names.value(item - kFirstDetailItem)));
}

void TFormSLCom::done(int result) {
  // Reached by accept and reject alike. m_open is cleared first so that a repeated call closes
  // nothing twice, and the table is closed before the position is written, so a failure there
  // can't leave it open.
  if (m_open) {
    m_open = false;
    m_details.close();
    runShowingFailure([this] { xWritePosition(this, kOtherDetailsDialogFormKey); });
  }
  QDialog::done(result);
}

void TFormSLCom::save() {
  if (!m_open) return;
  QStringList values;
  for (TxEdit* edit : std::as_const(m_edits)) values.append(edit->text());
  // A failed write leaves the dialog open with the typed values, so the user can try again or
  // cancel.
  if (runShowingFailure([&] { writeOtherDetails(m_details, OwnerKey, values); })) accept();
}

void TFormSLCom::changeNames() {
  // F9 calls this directly, without passing through the button, so the button's state has to be
  // checked here.
  if (!m_open || !m_settings->isEnabled()) return;
  TFormSLComSet names(this);
  if (names.exec() == QDialog::Accepted) runShowingFailure([this] { showNames(); });
}

bool TFormSLCom::pickValue(int item) {
  const QString list = pickListField(item);
  if (!m_open || list.isEmpty()) return false;
  TxEdit* edit = itemEdit(item);
  // Focus goes to the edit before the list opens, so it is there even when the user cancels; a
  // click on a label would otherwise leave it on another item.
  edit->setFocus();
  TFormSLComMenu menu(list, m_names.value(item - kFirstDetailItem), this);
  if (menu.exec() != QDialog::Accepted) return false;
  // The width counts CP949 bytes, not characters: 20 bytes hold twenty ASCII letters or ten Hangul
  // syllables.
  edit->setText(cp949::cutToWidth(menu.ChosenValue, kDetailWidth));
  edit->setFocus();
  return true;
}

int TFormSLCom::itemOf(QObject* watched) const {
  for (qsizetype i = 0; i < m_edits.size(); ++i)
    if (watched == m_edits[i] || watched == m_labels[i]) return int(i) + kFirstDetailItem;
  // 0 can mean "none of ours" because item numbers start at 2.
  return 0;
}

void TFormSLCom::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F9:
      changeNames();
      return;
    case Qt::Key_F12:
      save();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

bool TFormSLCom::eventFilter(QObject* watched, QEvent* event) {
  const int item = itemOf(watched);
  if (item > 0 && qobject_cast<QLabel*>(watched) && event->type() == QEvent::MouseButtonRelease) {
    // pickValue leaves the focus in the item's edit, so the next child in tab order is the
    // following item. After a cancelled choice the focus stays where it is.
    if (pickValue(item)) focusNextChild();
    return true;
  }
  // Enter opens the list only while the edit is blank, spaces included. With text in it the event
  // passes on to the edit as usual. Once the list was offered the key is consumed, even if nothing
  // was chosen.
  if (item > 0 && qobject_cast<TxEdit*>(watched) && isEnterPress(event) &&
      itemEdit(item)->text().trimmed().isEmpty()) {
    pickValue(item);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
