// The record panel of the job-offer screen: its edits, their entry aids and
// the duplicate checks of a new entry.
#include "placement/offers/offer_screen.h"

#include "foundation/edit/postcode_mask.h"
#include "office/callbacks/postcode_lookup.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "placement/offers/offer_dialogs.h"
#include "placement/offers/offer_duplicates.h"
#include "placement/offers/resident_age.h"
#include "placement/prints/sex_choice_dialog.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "placement/views/entry_aids.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/memo_edit.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The list numbers that pickList hands on to pickLookup. A click on the starred caption and Enter
// in the empty field both use them, so the two ways in open the same list.
constexpr int kReligionList = 7;
constexpr int kRouteList = 3;
const QString kPhoneMask = QStringLiteral("####-#########");

// Shape of one panel edit. The field name becomes both the object name and the key in m_edits. A
// row has either a mask, with maxLength 0, or a maxLength and an empty mask.
struct OfferPanelEdit {
  const char* field;
  int maxLength;
  const char* mask;
  bool english;
};

// Each field that buildPanel places needs a row here, as place() fetches its edit by name. The
// rows are also the order of creation, which Qt takes as the default tab order, so moving a row
// can change how Tab walks the panel.
const OfferPanelEdit kOfferScreenPanelEdits[] = {
    {"ILY01", 10, "", true},        {"ILY02", 0, "9999.99.99", false}, {"ILY03", 20, "", false},
    {"ILY04", 2, "", false},        {"ILY05", 0, "999", false},        {"ILY06", 10, "", false},
    {"ILY07", 14, "", true},        {"ILY09", 10, "", false},          {"ILY16", 10, "", false},
    {"ILY10", 0, "####-#########", false}, {"ILY13", 0, "####-#########", false},
    {"ILY14", 0, "####-#########", false}, {"ILY15", 0, "###-##########", false},
    {"ILY20", 10, "", false},       {"ILY21", 40, "", false},          {"SLM18", 40, "", false},
    {"ILY22", 40, "", false},       {"ILY31", 0, kPostcodeMask, false}, {"ILY32", 40, "", false},
    {"ILY33", 40, "", false},       {"SLM04", 10, "", false},
};

// The fields formatted as telephone numbers in fieldLeft and checked for duplicates in
// enterPressed. A new telephone edit has to be named here to get both.
bool isPhoneField(const QString& field) {
  return field == u"ILY10" || field == u"ILY13" || field == u"ILY14" || field == u"ILY15";
}

}  // namespace

// Creates the edits from the table first, then lays them out with their captions, connects the
// pickers and puts the memo beside the panel. The edits must exist before the layout part, because
// place() only looks them up.
void TFormIKCliMain::buildPanel() {
  QGroupBox* box = panel();
  box->setObjectName(QStringLiteral("GroupBoxItem"));
  for (const OfferPanelEdit& shape : kOfferScreenPanelEdits) {
    TxEdit* edit = newTxEdit(box, shape.maxLength, QString::fromLatin1(shape.mask));
    const QString field = QString::fromLatin1(shape.field);
    edit->setObjectName(field);
    edit->setInputMethodHints(shape.english ? Qt::ImhPreferLatin : Qt::ImhNone);
    // Routes the edit's focus and key events through eventFilter, where the entry aids start.
    edit->installEventFilter(this);
    m_edits.insert(field, edit);
  }
  m_sms = new QCheckBox(QStringLiteral("문자발송"), box);
  m_mailing = new QCheckBox(QStringLiteral("D.M 발송"), box);

  auto* form = new QGridLayout(box);
  // Keeps the plain captions in m_captions under their field. The starred captions are buttons
  // made by pickerCaption and are not entered there.
  const auto label = [this, box](const QString& field, const QString& text) {
    auto* caption = new QLabel(text, box);
    m_captions.insert(field, caption);
    return caption;
  };
  // A logical column takes two grid columns, the caption and then its edit: column 1 puts the
  // caption in grid column 2 and the edit in 3. With span 5 the edit covers grid columns 1 to 5,
  // the width of all three pairs.
  const auto place = [this, form](int row, int column, QWidget* caption, const char* field, int span = 1) {
    form->addWidget(caption, row, column * 2);
    form->addWidget(edit(QString::fromLatin1(field)), row, column * 2 + 1, 1, span);
  };
  place(0, 0, label("ILY01", QStringLiteral("관리번호")), "ILY01");
  place(0, 1, pickerCaption(box, QStringLiteral("*등록일자")), "ILY02");
  place(0, 2, pickerCaption(box, QStringLiteral("*상태분류")), "SLM04");
  QLabel* name = label("ILY03", QStringLiteral("구인자명"));
  name->setStyleSheet(QStringLiteral("color: red"));
  place(1, 0, name, "ILY03");
  place(1, 1, pickerCaption(box, QStringLiteral("*성별")), "ILY04");
  place(1, 2, label("ILY05", QStringLiteral("나    이")), "ILY05");
  place(2, 0, label("ILY07", QStringLiteral("주민번호")), "ILY07");
  place(2, 1, pickerCaption(box, QStringLiteral("*종    교")), "ILY06");
  place(2, 2, pickerCaption(box, QStringLiteral("*구인경로")), "ILY20");
  place(3, 0, label("ILY13", QStringLiteral("전화번호")), "ILY13");
  place(3, 1, label("ILY14", QStringLiteral("팩스번호")), "ILY14");
  place(4, 0, label("ILY15", QStringLiteral("휴 대 폰")), "ILY15");
  place(4, 1, label("ILY16", QStringLiteral("관계")), "ILY16");
  place(5, 0, label("ILY10", QStringLiteral("비상전화")), "ILY10");
  place(5, 1, label("ILY09", QStringLiteral("관계")), "ILY09");
  place(6, 0, label("ILY31", QStringLiteral("우편번호")), "ILY31");
  place(7, 0, label("ILY32", QStringLiteral("주    소")), "ILY32", 5);
  // The second address line has no caption of its own; the empty label only fills the caption
  // cell.
  place(8, 0, new QLabel(box), "ILY33", 5);
  place(9, 0, label("ILY21", QStringLiteral("교통편")), "ILY21", 5);
  place(10, 0, label("SLM18", QStringLiteral("메일")), "SLM18", 5);
  place(11, 0, label("ILY22", QStringLiteral("기타")), "ILY22", 5);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(m_sms);
  boxes->addWidget(m_mailing);
  boxes->addStretch();
  form->addLayout(boxes, 12, 1, 1, 5);

  // The pickers of the starred captions.
  const QList<QPair<QString, std::function<void()>>> pickers = {
      {QStringLiteral("*등록일자"), [this] { pickDate(edit(QStringLiteral("ILY02"))); }},
      {QStringLiteral("*상태분류"), [this] { pickStatus(); }},
      {QStringLiteral("*성별"), [this] { pickSex(); }},
      {QStringLiteral("*종    교"), [this] { pickList(QStringLiteral("ILY06"), kReligionList); }},
      {QStringLiteral("*구인경로"), [this] { pickList(QStringLiteral("ILY20"), kRouteList); }}};
  // Buttons and pickers are matched by caption text, so the strings here and in the place() calls
  // must be equal to the last space. A button whose text matches no entry is left without a
  // picker.
  for (QPushButton* caption : box->findChildren<QPushButton*>())
    for (const auto& [text, pick] : pickers)
      if (caption->text() == text) connect(caption, &QPushButton::clicked, this, [this, pick] {
          // The mode is tested at the click, not when connecting, as the same button serves
          // browsing and entry.
          if (mode() != ScreenMode::Browse) pick();
        });

  m_memo = new MemoEdit(this);
  m_memo->setObjectName(QStringLiteral("Memo"));
  m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_memo->setMinimumWidth(260);
  // The memo stands beside the panel, readable while browsing, when the
  // frame disables the panel.
  frameLayout()->removeWidget(box);
  // The panel was taken out of the frame's layout just before, so it can join this row. Panel and
  // memo share the width 3 to 1, and index 0 keeps the row at the top of the frame.
  auto* top = new QHBoxLayout;
  top->addWidget(box, 3);
  top->addWidget(m_memo, 1);
  frameLayout()->insertLayout(0, top);

  auto* memoKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_M), this);
  connect(memoKey, &QShortcut::activated, this, &TFormIKCliMain::jumpToMemo);
}

// Puts the user's captions and input languages over those of buildPanel, so it must run after it.
// A missing label is skipped, but the edit is used unchecked: each field in the settings needs a
// row in kOfferScreenPanelEdits.
void TFormIKCliMain::applySettings() {
  for (const OfferFieldCaption& caption : m_settings.captions) {
    if (QLabel* label = fieldCaption(caption.field)) label->setText(caption.caption());
    edit(caption.field)->setInputMethodHints(caption.english ? Qt::ImhPreferLatin : Qt::ImhNone);
  }
}

// Shows the mode by colour: the edits take the button colour while browsing and turn white for
// entry.
void TFormIKCliMain::paintEdits(ScreenMode mode) {
  const QColor colour = mode == ScreenMode::Browse ? palette().color(QPalette::Button) : QColor(Qt::white);
  for (TxEdit* edit : m_edits) edit->setColor(colour);
}

// --- Entry aids ------------------------------------------------------------------------

bool TFormIKCliMain::eventFilter(QObject* watched, QEvent* event) {
  // The cast gives null for anything but a TxEdit, and the lookup by object name lets through only
  // the edits of this panel. While browsing no aid runs and the event goes straight to the base
  // class.
  auto* edit = qobject_cast<TxEdit*>(watched);
  if (edit && mode() != ScreenMode::Browse && m_edits.value(edit->objectName()) == edit) {
    switch (event->type()) {
      case QEvent::FocusIn:
        fieldEntered(edit);
        break;
      case QEvent::FocusOut:
        fieldLeft(edit);
        break;
      case QEvent::KeyPress:
        // Returning true swallows the key, so neither the edit nor the base class sees an Enter
        // that an aid has used. The focus events are passed on in any case.
        if (isEnterKey(event) && enterPressed(edit)) return true;
        break;
      default:
        break;
    }
  }
  return DataScreen::eventFilter(watched, event);
}

// The timers of zero length run once the current event is done, and having the edit as context
// drops them if it is destroyed first. Telephone and fax keep a filled area code: in
// "####-#########" the dash is at position 4, so the selection from 5 takes the number behind it.
void TFormIKCliMain::fieldEntered(TxEdit* edit) {
  const QString field = edit->objectName();
  // After the edit's own focus handling has placed its caret.
  // The mobiles whole, the new record's "01" included: a whole number typed
  // replaces it rather than following it.
  if (field == u"ILY15" || field == u"ILY10")
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
  else if ((field == u"ILY13" || field == u"ILY14") && !edit->QLineEdit::text().startsWith(u' '))
    QTimer::singleShot(0, edit, [edit] { edit->setSelection(5, 10); });
}

// Tidies a field as the focus leaves it: the offer number is padded to 10, telephones are
// formatted, and a resident number proposes an age.
void TFormIKCliMain::fieldLeft(TxEdit* edit) {
  const QString field = edit->objectName();
  if (field == u"ILY01") {
    edit->setText(xPadLeft(edit->text().trimmed(), 10));
  } else if (isPhoneField(field)) {
    edit->setText(xFormatPhone(edit->text()));
  } else if (field == u"ILY07") {
    // The parameter hides the method edit(), hence this->.
    TxEdit* age = this->edit(QStringLiteral("ILY05"));
    // toInt gives 0 for blank or unreadable text, so only a missing age is filled in and one
    // already entered stays. When no age can be told from the number, the field is left as it is.
    if (age->text().trimmed().toInt() <= 0)
      if (const auto years = ageFromResidentNumber(edit->text(), QDate::currentDate()))
        age->setText(QString::number(*years));
  }
}

// Enter in a field: true when an aid took it (the focus stays with the aid).
bool TFormIKCliMain::enterPressed(TxEdit* edit) {
  // The tests run from the field's own picker to the duplicate checks, and the first aid that
  // takes the key ends the method. Pickers open only on an empty field, so Enter in a filled one
  // moves on as usual; the address ILY32 is the exception and starts its search with text in it
  // too.
  const QString field = edit->objectName();
  const bool blank = edit->text().trimmed().isEmpty();
  // The date is compared through QLineEdit::text() with kEmptyDate, as a masked edit without
  // digits still holds its separators and would not pass as blank. The comma runs the aid first
  // and then returns true.
  if (field == u"ILY02" && edit->QLineEdit::text() == kEmptyDate) return pickDate(edit), true;
  if (field == u"ILY04" && blank) return pickSex(), true;
  if (field == u"ILY06" && blank) return pickList(field, kReligionList), true;
  if (field == u"ILY20" && blank) return pickList(field, kRouteList), true;
  if (field == u"SLM04" && blank) return pickStatus(), true;
  if (field == u"ILY32") return seekAddress(), true;
  if (field == u"ILY31" && this->edit(QStringLiteral("ILY32"))->text().trimmed().isEmpty())
    return seekPostcode(), true;
  // Only a new entry is checked for duplicates. The mode is read again afterwards because
  // offerDuplicateList may have cancelled the entry, and the key must then not act on the offer
  // shown instead.
  if (mode() == ScreenMode::Insert) {
    if (field == u"ILY03" && !blank) checkNameDuplicate();
    else if (isPhoneField(field)) checkPhoneDuplicate(edit);
    if (mode() != ScreenMode::Insert) return true;  // the entry gave way to an offer of the list
  }
  return false;
}

// The field changes only when the dialog is accepted; the focus returns to it either way.
void TFormIKCliMain::pickSex() {
  TFormSLStatSex dialog(this);
  if (dialog.exec() == QDialog::Accepted) edit(QStringLiteral("ILY04"))->setText(dialog.SexResult);
  edit(QStringLiteral("ILY04"))->setFocus();
}

void TFormIKCliMain::pickList(const QString& field, int table) {
  runShowingFailure([&] { pickLookup(this, table, edit(field)); });
}

// Setting the focus stands outside the guarded part, so the user is back in the field even after
// the list failed to open.
void TFormIKCliMain::pickStatus() {
  runShowingFailure([this] {
    TxTable list;
    if (list.Select(QStringLiteral("SLM04"))) edit(QStringLiteral("SLM04"))->setText(list.Value);
  });
  edit(QStringLiteral("SLM04"))->setFocus();
}

namespace {

// The found address in the three address edits, and its area code in front
// of the telephone and fax numbers.
void takeAddress(const PostcodeChoice& choice, const QHash<QString, TxEdit*>& edits) {
  // All three address edits are replaced together, so no detail of an earlier address stays behind
  // a new one.
  edits.value(QStringLiteral("ILY31"))->setText(choice.zipCode);
  edits.value(QStringLiteral("ILY32"))->setText(choice.address);
  edits.value(QStringLiteral("ILY33"))->setText(choice.detail);
  for (const char* field : {"ILY13", "ILY14"}) {
    TxEdit* phone = edits.value(QString::fromLatin1(field));
    // mid(5) drops the four places of the old area code and the dash and keeps the number behind
    // them. Reading through QLineEdit::text() keeps the positions of the mask that this count
    // relies on.
    phone->setText(choice.areaCode + u'-' + phone->QLineEdit::text().mid(5));
  }
}

}  // namespace

// The lookup is made for this one search and destroyed after it. With no service, or nothing
// chosen, the address stays as typed and the focus still moves on to the detail line.
void TFormIKCliMain::seekAddress() {
  if (m_services.postcode) {
    const std::unique_ptr<PostcodeLookup> lookup = m_services.postcode(this);
    if (const auto choice =
            lookup->SeekAddress(edit(QStringLiteral("ILY32"))->text(), edit(QStringLiteral("ILY33"))->text(), false))
      takeAddress(*choice, m_edits);
  }
  TxEdit* detail = edit(QStringLiteral("ILY33"));
  detail->setFocus();
  // Selected after setFocus, so that the focus change cannot undo it. A key typed now replaces the
  // first character of the detail.
  detail->setSelection(0, 1);
}

// Reached from an empty ILY32 only, see enterPressed. Once takeAddress has filled the address,
// Enter in the postcode no longer searches.
void TFormIKCliMain::seekPostcode() {
  if (m_services.postcode) {
    const std::unique_ptr<PostcodeLookup> lookup = m_services.postcode(this);
    if (const auto choice = lookup->SeekZipCode(edit(QStringLiteral("ILY31"))->text(),
                                                edit(QStringLiteral("ILY32"))->text(),
                                                edit(QStringLiteral("ILY33"))->text(), false))
      takeAddress(*choice, m_edits);
  }
  TxEdit* address = edit(QStringLiteral("ILY32"));
  address->setFocus();
  address->end(false);
}

// --- Duplicate checks of a new entry -------------------------------------------------------

void TFormIKCliMain::checkNameDuplicate() {
  // Declared outside the lambda so that the result outlives it. After a failure, already shown by
  // runShowingFailure, the entry simply goes on.
  bool taken = false;
  if (!runShowingFailure([&] { taken = offerNameTaken(table().folder(), currentName()); }) || !taken) return;
  offerDuplicateList(duplicateSeekText(currentName()));
}

void TFormIKCliMain::checkPhoneDuplicate(TxEdit* edit) {
  qint64 matches = 0;
  // Taken once, so the search and the list opened after it work with the same text.
  const QString phone = edit->text();
  if (!runShowingFailure([&] { matches = offerPhoneMatches(table().folder(), phone); }) || matches == 0) return;
  offerDuplicateList(duplicateSeekText(phone));
}

void TFormIKCliMain::offerDuplicateList(const QString& seekText) {
  TFormIKCliDupe list(this);
  list.SeekText = seekText;
  // Record numbers of a DBF table start at 1, so 0 or less means that no offer was chosen and the
  // entry continues.
  if (list.exec() != QDialog::Accepted || list.ChosenRecNo <= 0) return;
  // The offer chosen is shown instead of the new entry.
  run(ScreenCommand::Cancel);
  // The entry is cancelled before the table moves, so the move happens outside Insert mode.
  // showCursorRecord then fills the panel from the record reached.
  runAction([&] { table().go(list.ChosenRecNo); });
  showCursorRecord();
}

// --- Memo ---------------------------------------------------------------------------------

void TFormIKCliMain::jumpToMemo() {
  if (mode() == ScreenMode::Browse) return;
  QTextDocument* memo = m_memo->document();
  QTextCursor caret(memo);
  if (m_settings.goMemo) {
    // At the top, on an empty first line.
    if (!memo->firstBlock().text().trimmed().isEmpty()) {
      // The new block pushes the text down and leaves the caret on the second line, so it is moved
      // back: "abc" becomes an empty line above "abc" with the caret on the empty one.
      caret.insertBlock();
      caret.movePosition(QTextCursor::Start);
    }
  } else {
    // At the start of the last line, an empty one.
    caret.movePosition(QTextCursor::End);
    // A last line of nothing but spaces counts as empty and is reused; StartOfBlock then puts the
    // caret in front of those spaces.
    if (!memo->lastBlock().text().trimmed().isEmpty()) caret.insertBlock();
    caret.movePosition(QTextCursor::StartOfBlock);
  }
  // caret is a copy of its own; the memo's visible caret moves only when it is set here.
  m_memo->setTextCursor(caret);
  m_memo->setFocus();
}
