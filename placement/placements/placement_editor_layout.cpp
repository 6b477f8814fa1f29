// The window of the placement editor: its edits, candidate rows, pages and
// buttons.
#include "placement/placements/placement_editor.h"

#include "foundation/edit/postcode_mask.h"
#include "placement/history/history_records.h"

#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "placement/records/row_numbers.h"
#include "placement/views/entry_aids.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <functional>

namespace {

// An edit of the window, in the order the focus moves through them.
struct EditSpec {
  // The key in m_edits, and the tail of the edit's object name.
  const char* field;
  int bytes;         // plain edits: the bytes the edit takes
  const char* mask;  // masked edits: the mask
};

// An entry has either a byte limit or a mask, the other being 0 or null; buildEdits() takes the
// width from whichever is set. A field added here also needs a place in buildOfferPanel(), or its
// edit would lie unplaced in the window's top left corner.
constexpr EditSpec kEdits[] = {
    {"ILS01", kRowNumberWidth, nullptr}, {"ILS52", 0, "9999.99.99"}, {"ILS53", 0, "99:99"},
    {"ILS51", 10, nullptr},              {"ILS11", 10, nullptr},     {"ILS55", 0, "9999.99.99"},
    {"ILS56", 0, "99:99"},               {"ILS54", 10, nullptr},     {"ILS12", 20, nullptr},
    {"ILS34", 0, "###-##########"},      {"ILS35", 0, "###-##########"},
    {"ILS31", 0, kPostcodeMask},             {"ILS32", 40, nullptr},     {"ILS33", 40, nullptr},
    {"ILS43", 30, nullptr},              {"ILS17", 30, nullptr},     {"ILS45", 30, nullptr},
    {"ILS13", 30, nullptr},              {"ILS42", 30, nullptr},     {"ILS46", 30, nullptr},
    {"ILS04", 0, "9999.99.99"},          {"ILS44", 30, nullptr},     {"ILS47", 18, nullptr},
    {"ILS48", 18, nullptr},              {"ILS61", 48, nullptr},     {"ILS62", 48, nullptr},
};

// Limits in bytes, not characters: in CP949 a Hangul syllable takes two, so a 14-byte name holds
// seven. The candidate's code edit uses the name's limit as well.
constexpr int kCandidateNameBytes = 14;
constexpr int kCandidateNoteBytes = 36;
constexpr int kStateBytes = 18;

// As wide as chars characters of the edit's fixed-pitch font.
void fitWidth(QWidget* edit, int chars) {
  // Two characters are added for the frame and margins, so a 14-byte edit is 16 digits wide.
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(u'0') * (chars + 2));
}

QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }


}  // namespace

// Has to run before buildOfferPanel() and buildCandidatePanel(), which only place the edits made
// here. The edits are created as children of the window, and the panels' layouts later move them
// to their panel; the event filter stays installed through that.
void TFormIKSerData::buildEdits() {
  for (const EditSpec& spec : kEdits) {
    const QString field = QString::fromLatin1(spec.field);
    TxEdit* edit = newTxEdit(this, spec.bytes, spec.mask ? QString::fromLatin1(spec.mask) : QString());
    // enterPressed() cuts the five letters "xEdit" off again to find the field, so the prefix must
    // keep its length.
    edit->setObjectName(QStringLiteral("xEdit") + field);
    // A masked edit is sized by its mask: "9999.99.99" has 10 characters and gets the width of 12.
    fitWidth(edit, spec.mask ? int(qstrlen(spec.mask)) : spec.bytes);
    edit->installEventFilter(this);
    m_edits.insert(field, edit);
  }
  m_edits[QStringLiteral("ILS01")]->setInputMethodHints(Qt::ImhPreferLatin);
  // Both edits identify the offer and are not typed in. The code also takes no focus, while the
  // name can still be entered, for instance to copy it.
  TxEdit* offerCode = m_edits[QStringLiteral("ILS11")];
  offerCode->setReadOnly(true);
  offerCode->setFocusPolicy(Qt::NoFocus);  // shown only: no box of the keyboard's
  m_edits[QStringLiteral("ILS12")]->setReadOnly(true);

  for (int block = 0; block < int(m_candidates.size()); ++block) {
    CandidateRow& row = m_candidates[block];
    // Row 0 is block A and row 4 is block E.
    const QString letter(QChar(u'A' + block));
    row.name = newTxEdit(this, kCandidateNameBytes);
    row.code = newTxEdit(this, kCandidateNameBytes);
    row.note = newTxEdit(this, kCandidateNoteBytes);
    row.state = new QComboBox(this);
    row.name->setObjectName(QStringLiteral("xEditILS%11").arg(letter));
    row.code->setObjectName(QStringLiteral("xEditILS%12").arg(letter));
    row.note->setObjectName(QStringLiteral("xEditILS%13").arg(letter));
    row.state->setObjectName(QStringLiteral("ComboILS%14").arg(letter));
    // Read-only, yet on the Tab way: Enter on it opens the candidate's record.
    row.code->setReadOnly(true);
    row.code->setCursor(Qt::PointingHandCursor);
    // Must precede setLineEdit(), as a combo box that is not editable has no line edit to replace.
    row.state->setEditable(true);
    // A state typed by hand is held to the field's bytes and to CP949.
    row.state->setLineEdit(newTxEdit(row.state, kStateBytes));
    // Keeps a state typed by hand out of the drop-down list when Enter is pressed.
    row.state->setInsertPolicy(QComboBox::NoInsert);
    fitWidth(row.name, kCandidateNameBytes);
    fitWidth(row.code, kCandidateNameBytes);
    fitWidth(row.note, kCandidateNoteBytes);
    fitWidth(row.state, kStateBytes);
    // The state box is left out, so Enter in it never reaches enterPressed().
    for (TxEdit* edit : {row.name, row.code, row.note}) edit->installEventFilter(this);
  }
}

// Lays the offer's edits out in three pairs of columns, captions in 0, 2 and 4 and edits in 1, 3
// and 5.
QWidget* TFormIKSerData::buildOfferPanel() {
  auto* panel = new QWidget(this);
  auto* form = new QGridLayout(panel);
  form->setContentsMargins(0, 0, 0, 0);
  form->setVerticalSpacing(3);
  // The stretch keeps the two edits together at the left. The layout has no owner until
  // addLayout() takes it, so each result must be added to the form.
  const auto pair = [](TxEdit* first, TxEdit* second) {
    auto* both = new QHBoxLayout;
    both->addWidget(first);
    both->addWidget(second);
    both->addStretch();
    return both;
  };
  // Puts the caption in the given column and the edit in the next: at(2, 4, ...) fills columns 4
  // and 5 of row 2.
  const auto at = [this, form](int row, int column, QWidget* label, const QString& field) {
    form->addWidget(label, row, column);
    form->addWidget(m_edits[field], row, column + 1, Qt::AlignLeft);
  };
  // A starred caption opens its picker whatever the edit holds, whereas Enter does so only in an
  // empty one. That makes the caption the way to replace a value already entered.
  const auto aid = [this](const QString& text, std::function<void()> open) {
    QPushButton* button = pickerCaption(this, text);
    connect(button, &QPushButton::clicked, this, std::move(open));
    return button;
  };
  // The returned function runs long after this one has ended. It keeps the pointer to the field
  // name, which must therefore be a string literal, and looks the edit up at the click.
  const auto pickInto = [this](int table, const char* field) {
    return [this, table, field] { pickLookup(this, table, edit(QString::fromLatin1(field))); };
  };

  at(0, 0, caption(this, QStringLiteral("알선번호")), QStringLiteral("ILS01"));
  // Date and time share one cell, which at() cannot do, so the caption and the pair are added
  // separately.
  form->addWidget(aid(QStringLiteral("*상담일시"), [this] { pickDate(edit(QStringLiteral("ILS52"))); }), 0, 2);
  form->addLayout(pair(edit(QStringLiteral("ILS52")), edit(QStringLiteral("ILS53"))), 0, 3);
  at(0, 4, aid(QStringLiteral("*상 담 자"), [this] { pickCounsellor(this, edit(QStringLiteral("ILS51"))); }),
     QStringLiteral("ILS51"));

  at(1, 0, caption(this, QStringLiteral("구인자번호")), QStringLiteral("ILS11"));
  // Goes through pickHandlingDate() rather than pickDate(), so that the time is filled in along
  // with the date.
  form->addWidget(aid(QStringLiteral("*처리일시"), [this] { pickHandlingDate(); }), 1, 2);
  form->addLayout(pair(edit(QStringLiteral("ILS55")), edit(QStringLiteral("ILS56"))), 1, 3);
  at(1, 4, aid(QStringLiteral("*처 리 자"), [this] { pickCounsellor(this, edit(QStringLiteral("ILS54"))); }),
     QStringLiteral("ILS54"));

  at(2, 0, caption(this, QStringLiteral("구인자명")), QStringLiteral("ILS12"));
  at(2, 2, caption(this, QStringLiteral("전화번호")), QStringLiteral("ILS34"));
  at(2, 4, caption(this, QStringLiteral("휴 대 폰")), QStringLiteral("ILS35"));

  form->addWidget(caption(this, QStringLiteral("주    소")), 3, 0);
  auto* address = new QHBoxLayout;
  // The three address edits run across columns 1 to 5 in one row of their own; in the grid's cells
  // they would force the columns apart.
  for (const char* field : {"ILS31", "ILS32", "ILS33"}) address->addWidget(edit(QString::fromLatin1(field)));
  address->addStretch();
  form->addLayout(address, 3, 1, 1, 5);

  // The table numbers of this and the other pickInto() captions must agree with lookupTables in
  // enterPressed().
  at(4, 0, aid(QStringLiteral("*구인분류"), pickInto(2, "ILS43")), QStringLiteral("ILS43"));
  at(4, 2, caption(this, QStringLiteral("근무시간")), QStringLiteral("ILS17"));
  at(4, 4, caption(this, QStringLiteral("업무대상")), QStringLiteral("ILS45"));
  at(5, 0, aid(QStringLiteral("*회비관리"), pickInto(13, "ILS13")), QStringLiteral("ILS13"));
  at(5, 2, caption(this, QStringLiteral("급    여")), QStringLiteral("ILS42"));
  at(5, 4, caption(this, QStringLiteral("납부현황")), QStringLiteral("ILS46"));
  at(6, 0, aid(QStringLiteral("*근무시작"), [this] { pickDate(edit(QStringLiteral("ILS04"))); }),
     QStringLiteral("ILS04"));
  at(6, 2, caption(this, QStringLiteral("근무기간")), QStringLiteral("ILS44"));
  at(6, 4, aid(QStringLiteral("*구인결과"), pickInto(12, "ILS47")), QStringLiteral("ILS47"));
  at(7, 0, aid(QStringLiteral("*알선상태"), pickInto(16, "ILS48")), QStringLiteral("ILS48"));
  form->addWidget(caption(this, QStringLiteral("비    고")), 8, 0);
  form->addLayout(pair(edit(QStringLiteral("ILS61")), edit(QStringLiteral("ILS62"))), 8, 1, 1, 5);
  // Spare width goes to the last column, so the captions and edits before it keep their places
  // when the window is widened.
  form->setColumnStretch(5, 1);
  return panel;
}

// Row 0 holds the titles and candidate row n stands in grid row n + 1. The edits already exist;
// only the titles and the pick buttons are made here.
QWidget* TFormIKSerData::buildCandidatePanel() {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(3);
  QLabel* name = caption(panel, QStringLiteral("알선자명"));
  name->setToolTip(QStringLiteral("알선자명을 지우고 저장하면 삭제됩니다"));
  QLabel* code = caption(panel, QStringLiteral("알선자번호"));
  code->setToolTip(QStringLiteral("아래의 알선자번호를 클릭하면 구직자의 상세정보가 보입니다"));
  grid->addWidget(name, 0, 1);
  grid->addWidget(code, 0, 2);
  grid->addWidget(caption(panel, QStringLiteral("알선내용")), 0, 3);
  grid->addWidget(caption(panel, QStringLiteral("알선상태")), 0, 4);
  for (int block = 0; block < int(m_candidates.size()); ++block) {
    // The button counts from 1 and pickCandidate() from 0: "*1" picks into row 0, "*5" into row 4.
    QPushButton* pick = pickerCaption(panel, QStringLiteral("*%1").arg(block + 1));
    pick->setObjectName(QStringLiteral("PickCandidate%1").arg(block + 1));
    // block is captured by value, since the loop variable is gone by the time of the click.
    connect(pick, &QPushButton::clicked, this, [this, block] { pickCandidate(block); });
    const CandidateRow& row = m_candidates[block];
    grid->addWidget(pick, block + 1, 0);
    grid->addWidget(row.name, block + 1, 1);
    grid->addWidget(row.code, block + 1, 2);
    grid->addWidget(row.note, block + 1, 3);
    grid->addWidget(row.state, block + 1, 4);
  }
  // Column 5 is empty and takes the spare width, which keeps the five columns before it together.
  grid->setColumnStretch(5, 1);
  return panel;
}

// Uses the history model, its adapter, the grid and the memo without a test, so they must have
// been created before. The grid's menu reports a command number, which historyCommand()
// interprets.
QWidget* TFormIKSerData::buildPages() {
  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  m_historyModel->setColumns(ownerHistoryColumns());
  setUpRowGrid(m_historyGrid, m_historyAdapter);
  m_historyGrid->setObjectName(QStringLiteral("DBGridILH"));
  setUpHistoryGridMenu(m_historyGrid, QStringLiteral("iKSerDataH"), [this](int command) { historyCommand(command); });
  pages->addTab(m_historyGrid, QStringLiteral(" 구인자 상담이력 "));
  m_memo->setObjectName(QStringLiteral("MemoILY"));
  pages->addTab(m_memo, QStringLiteral(" 구인자 메모장 "));
  return pages;
}

void TFormIKSerData::buildButtons(QWidget* bar) {
  auto* buttons = new QHBoxLayout(bar);
  buttons->setContentsMargins(0, 0, 0, 0);
  m_sms = new QPushButton(QStringLiteral("문자전송"), this);
  m_sms->setToolTip(QStringLiteral("문자메세지(SMS)를 휴대폰으로 전송합니다."));
  m_save = new QPushButton(QStringLiteral("저장[F12]"), this);
  m_cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  for (QPushButton* button : {m_sms, m_save, m_cancel}) {
    button->setAutoDefault(false);
    // Keeps the buttons off the Tab way and leaves the focus in the edit on a click. fieldLeft()
    // therefore does not run for that click, and save() cannot count on it.
    button->setFocusPolicy(Qt::NoFocus);
  }
  connect(m_sms, &QPushButton::clicked, this, &TFormIKSerData::sendSms);
  connect(m_save, &QPushButton::clicked, this, &TFormIKSerData::save);
  connect(m_cancel, &QPushButton::clicked, this, [this] {
    // Disabled first, so that no click can start a save while the window is closing.
    m_save->setEnabled(false);
    close();
  });
  buttons->addWidget(m_sms);
  // Separates the SMS button at the left from save and cancel at the right.
  buttons->addStretch();
  buttons->addWidget(m_save);
  buttons->addWidget(m_cancel);
}
