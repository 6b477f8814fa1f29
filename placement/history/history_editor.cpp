/*
 * Edits one consultation in a tool window that deletes itself on close. The constructor only
 * builds the boxes; the public fields must be set before the window is shown, because the first
 * show event opens the table cursor and fills the boxes according to EditMode. A save runs in a
 * fixed order: date check, number check, write, refresh of the history views, close. The m_open
 * flag spans the time from that first show to the close and keeps repeated shows and late save
 * commands away from the cursor. Opening, saving and closing run through runShowingFailure.
 */
#include "placement/history/history_editor.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/edit/date_fields.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "placement/history/history_records.h"
#include "placement/history/history_views.h"
#include "foundation/routines/date_routines.h"
#include "foundation/settings/settings.h"
#include "placement/views/editor_numbers.h"
#include "placement/views/entry_aids.h"
#include "foundation/widgets/message_boxes.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTime>
#include <QVBoxLayout>

namespace {

const QString kFormKey = QStringLiteral("IKSerHisData");
constexpr int kMethodTable = 18;
constexpr int kAreaTable = 19;

}  // namespace

TFormIKSerHisData::TFormIKSerHisData(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral(" 상담이력"));
  buildBoxes();
  auto* save = new QShortcut(QKeySequence(Qt::Key_F12), this);
  // The shortcut does not go through the button, so it tests the enabled state itself; otherwise
  // F12 during a running save would start a second one.
  connect(save, &QShortcut::activated, this, [this] {
    if (m_choose->isEnabled()) choose();
  });
}

TFormIKSerHisData::~TFormIKSerHisData() = default;

void TFormIKSerHisData::buildBoxes() {
  m_number = newTxEdit(this, kHistoryNumberWidth);
  m_number->setInputMethodHints(Qt::ImhPreferLatin);
  m_date = newTxEdit(this, 0, QStringLiteral("9999.99.99"));
  m_time = newTxEdit(this, 0, QStringLiteral("99:99"));
  m_counsellor = newTxEdit(this, 10);
  m_method = newTxEdit(this, 10);
  m_area = newTxEdit(this, 10);
  // The loop variable is a reference to the pointer, so the new boxes land in m_content; a plain
  // pointer would leave the array unset.
  for (TxEdit*& line : m_content) line = newTxEdit(this, 40);
  m_number->setObjectName(QStringLiteral("xEditILH01"));
  m_date->setObjectName(QStringLiteral("xEditILH03"));
  m_time->setObjectName(QStringLiteral("xEditILH04"));
  m_counsellor->setObjectName(QStringLiteral("xEditILH05"));
  m_method->setObjectName(QStringLiteral("xEditILH06"));
  m_area->setObjectName(QStringLiteral("xEditILH07"));
  for (int line = 0; line < 3; ++line) m_content[line]->setObjectName(QStringLiteral("xEditILH2%1").arg(line + 1));
  // The filter compares the watched object with these pointers, so it is installed once all six
  // boxes exist. The number box is watched for losing the focus, the other five for Enter. The
  // content lines have no picker and are left out.
  for (TxEdit* edit : {m_number, m_date, m_time, m_counsellor, m_method, m_area}) edit->installEventFilter(this);
  for (TxEdit* line : m_content) line->setMinimumWidth(line->fontMetrics().horizontalAdvance(u'0') * 42);

  QPushButton* dateCaption = pickerCaption(this, QStringLiteral("*상담일시"));
  QPushButton* counsellorCaption = pickerCaption(this, QStringLiteral("*상 담 자"));
  QPushButton* methodCaption = pickerCaption(this, QStringLiteral("*상담방법"));
  QPushButton* areaCaption = pickerCaption(this, QStringLiteral("*상담영역"));
  connect(dateCaption, &QPushButton::clicked, this, [this] { pickDate(m_date); });
  connect(counsellorCaption, &QPushButton::clicked, this, [this] { pickCounsellor(this, m_counsellor); });
  connect(methodCaption, &QPushButton::clicked, this, [this] { pickLookup(this, kMethodTable, m_method); });
  connect(areaCaption, &QPushButton::clicked, this, [this] { pickLookup(this, kAreaTable, m_area); });

  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("상담번호"), this), 0, 0);
  form->addWidget(m_number, 0, 1);
  form->addWidget(dateCaption, 1, 0);
  m_date->setFixedWidth(m_date->fontMetrics().horizontalAdvance(u'0') * 12);
  m_time->setFixedWidth(m_time->fontMetrics().horizontalAdvance(u'0') * 7);
  auto* when = new QHBoxLayout;
  when->addWidget(m_date);
  when->addWidget(m_time);
  when->addStretch();
  form->addLayout(when, 1, 1);
  form->addWidget(counsellorCaption, 2, 0);
  form->addWidget(m_counsellor, 2, 1, Qt::AlignLeft);
  form->addWidget(methodCaption, 3, 0);
  form->addWidget(m_method, 3, 1, Qt::AlignLeft);
  form->addWidget(areaCaption, 4, 0);
  form->addWidget(m_area, 4, 1, Qt::AlignLeft);
  for (int line = 0; line < 3; ++line) {
    form->addWidget(new QLabel(QStringLiteral("상담내용%1").arg(line + 1), this), 5 + line, 0);
    form->addWidget(m_content[line], 5 + line, 1);
  }
  m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(u'0') * 12);
  for (TxEdit* edit : {m_counsellor, m_method, m_area})
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(u'0') * 12);

  m_choose = new QPushButton(QStringLiteral("   선택[F12]"), this);
  m_cancel = new QPushButton(QStringLiteral("  취소[Esc]"), this);
  for (QPushButton* button : {m_choose, m_cancel}) {
    button->setAutoDefault(false);
    // A click on a button leaves the focus in the box being edited. The number box then gets no
    // FocusOut, so its text may reach save() as typed; writeFields builds the stored form again.
    button->setFocusPolicy(Qt::NoFocus);
  }
  connect(m_choose, &QPushButton::clicked, this, &TFormIKSerHisData::choose);
  connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_choose);
  buttons->addWidget(m_cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  // A form of fixed size: the position memory places it and keeps its size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// --- Showing and closing -------------------------------------------------------

void TFormIKSerHisData::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event again when a hidden window reappears. Running open() a second time would
  // overwrite the user's input with fill().
  if (m_open) return;
  m_open = true;
  // An editor whose table cannot be opened cannot work: it closes.
  if (!runShowingFailure([this] { open(); })) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TFormIKSerHisData::open() {
  setFormColor(this, xColor());
  // The cursor must be open before fill(), which seeks the stored row or proposes a number in it.
  xOpenILH(xDataPath(), m_table, false, false);
  fill();
  m_counsellor->setFocus();
  xReadPosition(this, kFormKey, 120, 100);
}

void TFormIKSerHisData::fill() {
  // Today and now are set in both modes; in mode "R" the stored date and time replace them once
  // the row is found.
  m_date->setText(xDateToStr(QDate::currentDate()));
  m_time->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
  const QString owner = QStringLiteral(" 상담이력 ( ") + OwnerName.trimmed() + QStringLiteral(" ) ");
  if (EditMode == u"R") {
    // HistoryNo is sought as stored, leading blanks included: number 123 is seven blanks followed
    // by "123".
    if (seekHistoryNumber(m_table, HistoryNo)) {
      const HistoryEntry entry = readHistoryEntry(m_table);
      m_number->setText(entry.number);
      m_date->setText(entry.date);
      m_time->setText(entry.time);
      m_counsellor->setText(entry.counsellor);
      m_method->setText(entry.method);
      m_area->setText(entry.area);
      for (int line = 0; line < 3; ++line) m_content[line]->setText(entry.content[line]);
    }
    setWindowTitle(owner + QStringLiteral("수정"));
  } else {
    NextHistoryCode();
    setWindowTitle(owner + QStringLiteral("등록"));
  }
}

void TFormIKSerHisData::closeEvent(QCloseEvent* event) {
  if (m_open) {
    // Cleared first, so that choose() refuses to work on a cursor that is being closed. The two
    // steps below are guarded separately: a failure while closing the table does not keep the
    // position from being written. A window closed before it was ever shown skips both.
    m_open = false;
    runShowingFailure([this] { m_table.close(); });
    runShowingFailure([this] { xWritePosition(this, kFormKey); });
  }
  QWidget::closeEvent(event);
}

void TFormIKSerHisData::keyPressEvent(QKeyEvent* event) {
  // Esc reaches the form when the focused box has no change of its own to
  // undo.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- Numbering and saving -------------------------------------------------------

void TFormIKSerHisData::NextHistoryCode() {
  // The number is only proposed here and no row is written for it. Another user may take it before
  // the save, which is why choose() checks the number again.
  const ProposedNumber proposed = proposeHistoryNumber(m_table);
  if (proposed.exhausted)
    xShowMsg(numberingProblemMessage(QStringLiteral("상담관리")));
  m_number->setText(proposed.number);
}

void TFormIKSerHisData::choose() {
  if (!m_open) return;
  runShowingFailure([this] {
    // The number is checked only after the dates pass. When either check fails, the button is
    // still enabled and the input stays for correction.
    if (!checkDateFields(this) || !checkNumber()) return;
    // Blocks a second save by click or F12 while this one runs. After a successful save it stays
    // disabled, since the window is closing.
    m_choose->setEnabled(false);
    try {
      save();
    } catch (...) {
      // After a failure the editor stays open for another try; the rethrow lets runShowingFailure
      // tell the user.
      m_choose->setEnabled(true);
      throw;
    }
  });
}

bool TFormIKSerHisData::checkNumber() {
  // Mode "R" passes the row's own stored number along, a new consultation an empty one. The
  // callback lets the check put a fresh number into the box when the user accepts the offer in the
  // question.
  return checkRowNumber(m_number, m_table, QStringLiteral("ILH01"), EditMode == u"R" ? HistoryNo : QString(),
                        {kBlankNumberMessage, kDuplicateNumberMessage, kDuplicateNumberQuestion},
                        [this] { NextHistoryCode(); });
}

void TFormIKSerHisData::save() {
  // The values follow the member order of HistoryEntry. All are strings, so two swapped ones would
  // compile and be stored in each other's fields.
  HistoryEntry entry{m_number->text(), m_date->text(), m_time->text(), m_counsellor->text(), m_method->text(),
                     m_area->text(), {m_content[0]->text(), m_content[1]->text(), m_content[2]->text()}};
  // An empty previous number makes writeHistoryEntry append a row; a filled one makes it change
  // that row, even when the number box now holds another number.
  const QString previous = EditMode == u"R" ? HistoryNo : QString();
  if (writeHistoryEntry(m_table, entry, OwnerKey, previous) == HistoryWrite::Vanished) {
    // This path returns normally, so the catch block in choose() does not enable the button again.
    m_choose->setEnabled(true);
    xShowMsg(kVanishedMessage);
    return;
  }
  history_views::refreshAfterChange(PlacementCode);
  // Deletion on close is deferred to the event loop, so this object is still valid while the calls
  // unwind back through choose().
  close();
}

// --- Boxes and pickers -----------------------------------------------------------

bool TFormIKSerHisData::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the box shows the number as it will be stored: "42" becomes eight blanks followed by
  // "42".
  if (watched == m_number && event->type() == QEvent::FocusOut)
    m_number->setText(historyNumberKey(m_number->text()));
  else if (isEnterKey(event) && pickFor(watched))
    return true;
  return QWidget::eventFilter(watched, event);
}

// Enter in a box whose picker it opens while the box is blank.
bool TFormIKSerHisData::pickFor(QObject* box) {
  // The date box has an input mask, so blank is tested against kEmptyDate and not against an empty
  // text. Enter in the time box opens the date picker too, but only while the date is blank.
  if ((box == m_date || box == m_time) && m_date->text() == kEmptyDate) {
    pickDate(m_date);
    return true;
  }
  const auto blank = [](const TxEdit* edit) { return edit->text().trimmed().isEmpty(); };
  if (box == m_counsellor && blank(m_counsellor)) {
    pickCounsellor(this, m_counsellor);
    return true;
  }
  if (box == m_method && blank(m_method)) {
    pickLookup(this, kMethodTable, m_method);
    return true;
  }
  if (box == m_area && blank(m_area)) {
    pickLookup(this, kAreaTable, m_area);
    return true;
  }
  // No picker opened: the event goes on to its box and Enter keeps its usual effect there.
  return false;
}


