/*
 * Runs the window in which one placement is entered or changed. The first show opens the tables
 * and load() fills the edits, from the stored record when EditMode is "R", else from the offer in
 * OfferCode; the offer's history and memo follow. Saving collects the edits into a PlacementEntry,
 * writes it, carries values back to the offer and stores the memo. The host must set EditMode and
 * the codes before showing the window, as they are read during that first show.
 */
#include "placement/placements/placement_editor.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "placement/history/history_views.h"
#include "placement/placements/placement_views.h"
#include "placement/records/ledger.h"
#include "foundation/records/record_files.h"
#include "placement/records/row_numbers.h"
#include "placement/records/unencodable_text.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "placement/views/editor_numbers.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/memo_edit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace {

const QString kPlacementEditorFormKey = QStringLiteral("IKSerData");
const QString kHistoryGridKey = QStringLiteral("iKSerDataH");
const QString kNumberTag = QStringLiteral("ILS01");

// The fields the editor fills from the offer of a new placement, from which
// field of the offer, and whether as stored (the code and the telephones)
// or trimmed, as it shows a stored placement.
struct FromOffer {
  // asStored keeps the padding of a value, which matters for the code: ILS11 later builds the
  // history filter and the memo path.
  const char* placementField;
  const char* offerField;
  bool asStored;
};
constexpr FromOffer kFromOffer[] = {{"ILS11", "ILY01", true},  {"ILS12", "ILY03", false}, {"ILS31", "ILY31", false},
                                    {"ILS32", "ILY32", false}, {"ILS33", "ILY33", false}, {"ILS34", "ILY13", true},
                                    {"ILS35", "ILY15", true}};

}  // namespace

TFormIKSerData::TFormIKSerData(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_historyModel(new dbf::TableModel(this)),
      m_historyAdapter(new GridModelAdapter(m_historyModel, this)),
      m_historyGrid(new QTableView(this)),
      m_memo(new MemoEdit(this)) {
  // The window deletes itself on closing, so a host must not use a plain pointer to it after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral(" 구인상담관리"));
  buildEdits();
  auto* buttons = new QWidget(this);
  buildButtons(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildOfferPanel());
  layout->addWidget(buildCandidatePanel());
  layout->addWidget(buildPages(), 1);
  layout->addWidget(buttons);
  m_sms->setEnabled(false);
  auto* saveKey = new QShortcut(QKeySequence(Qt::Key_F12), this);
  // The shortcut asks the button, so F12 cannot start a second save while save() has it disabled.
  connect(saveKey, &QShortcut::activated, this, [this] {
    if (m_save->isEnabled()) save();
  });
}

TFormIKSerData::~TFormIKSerData() = default;

TxEdit* TFormIKSerData::edit(const QString& field) const { return m_edits.value(field); }

void TFormIKSerData::setServices(const PlacementEditorServices& services) {
  m_services = services;
  m_sms->setEnabled(smsHandover() != nullptr);
}

// Asked anew at each call, since the host may have no handover yet; null leaves the SMS button
// disabled.
SmsHandover* TFormIKSerData::smsHandover() const { return m_services.sms ? m_services.sms() : nullptr; }

// --- Showing and closing -------------------------------------------------------

void TFormIKSerData::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can be shown more than once, for example after being hidden; the tables are opened
  // only the first time.
  if (m_open) return;
  // Set before open(), so that closeEvent also cleans up after an opening that failed halfway. The
  // close is queued to let this show event finish first.
  m_open = true;
  // An editor whose tables cannot be opened cannot work: it closes.
  if (!runShowingFailure([this] { open(); })) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The order matters: the state lists must be filled before load() selects in them, the table must
// be open and in number order before load() seeks, and load() must have set ILS11 before
// openHistory filters by it.
void TFormIKSerData::open() {
  setFormColor(this, xColor());
  xReadPosition(this, kPlacementEditorFormKey, 120, 100);
  m_sms->setEnabled(smsHandover() != nullptr);
  m_historyModel->setOrderColumn(0);
  fillStateLists();
  xOpenILS(xDataPath(), m_table, false, false);
  selectTag(m_table, kNumberTag);
  // load() has already queued the closing of the window, so the rest is skipped.
  if (!load()) return;
  openHistory();
  edit(QStringLiteral("ILS43"))->setFocus();
  xLoadGridLayout(kHistoryGridKey, m_historyGrid);
}

void TFormIKSerData::fillStateLists() {
  dbf::Table states;
  xOpenILTABLE15(xDataPath(), states, false, false);
  selectTag(states, QStringLiteral("SEQ"));
  QStringList values;
  for (states.goTop(); !states.eof(); states.skip()) values << states.text(u"DATA");
  states.close();
  for (CandidateRow& row : m_candidates) {
    row.state->addItems(values);
    // Adding items to an empty combo box selects the first one; -1 takes that back, so that a
    // candidate without a state shows none.
    row.state->setCurrentIndex(-1);
  }
}

bool TFormIKSerData::load() {
  if (EditMode == u"R") {
    // A stored placement is looked up again here, as the table may have changed since the host's
    // own look.
    if (!seekRowNumber(m_table, kNumberTag, rowNumberKey(PlacementCode))) {
      // The hosts looked just before: another user deleted it since.
      xShowMsg(kGoneMessage);
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
      return false;
    }
    const PlacementEntry stored = readPlacementEntry(m_table);
    edit(kNumberTag)->setText(stored.number);
    for (const QString& field : placementEntryFields()) edit(field)->setText(stored.fields.value(field));
    LoadedCandidates = stored.candidates;
    setWindowTitle(QStringLiteral(" 구인상담관리 ( 수정 )"));
  } else {
    dbf::Table offers;
    xOpenILY(xDataPath(), offers, false, false);
    loadOffer(offers);
    offers.close();
    edit(QStringLiteral("ILS52"))->setText(xDateToStr(QDate::currentDate()));
    edit(QStringLiteral("ILS53"))->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    // Empties the blocks, so that showCandidates clears the candidate rows of a new placement.
    LoadedCandidates = {};
    NextPlacementCode();
    setWindowTitle(QStringLiteral(" 구인상담관리 ( 등록 )"));
  }
  showCandidates();
  QString memo;
  // The memo belongs to the offer, so a new placement already shows what was noted for it. Without
  // an offer code there is no file to read and the memo stays empty.
  if (!edit(QStringLiteral("ILS11"))->text().trimmed().isEmpty()) xLoadMemo(memo, memoPath());
  m_memo->setPlainText(memo);
  return true;
}

void TFormIKSerData::loadOffer(dbf::Table& offers) {
  const QString code = storedCode(OfferCode);
  selectTag(offers, QStringLiteral("ILY01"));
  // fieldHolds confirms that the record the seek stopped at really carries this code. Without a
  // matching offer only ILS35 is set, and a new placement keeps its other offer fields blank.
  if (code.trimmed().isEmpty() || !offers.seek(code) || !fieldHolds(offers, QStringLiteral("ILY01"), code)) {
    edit(QStringLiteral("ILS35"))->setText(QStringLiteral("0"));
    return;
  }
  for (const FromOffer& from : kFromOffer) {
    const QString value = offers.text(QString::fromLatin1(from.offerField));
    edit(QString::fromLatin1(from.placementField))->setText(from.asStored ? value : value.trimmed());
  }
}

void TFormIKSerData::showCandidates() {
  for (int block = 0; block < int(m_candidates.size()); ++block) {
    const CandidateBlock& loaded = LoadedCandidates[block];
    CandidateRow& row = m_candidates[block];
    row.name->setText(loaded.name);
    row.code->setText(loaded.seekerCode);
    row.note->setText(loaded.note);
    // A combo box that is not editable takes only a text found in its list, so the lists must be
    // filled by now.
    row.state->setCurrentText(loaded.state);
  }
}

void TFormIKSerData::openHistory() {
  xOpenILH(xDataPath(), m_history, true, false);
  selectTag(m_history, QStringLiteral("ILH02"));
  // The history key is "Y" followed by the offer code, as in "Y0000000012" for the code
  // "0000000012". The code is not trimmed, so its stored padding is part of the comparison.
  m_history.setFilter(QStringLiteral("ILH02 = ") +
                      dbf::quoteLiteral(QStringLiteral("Y") + edit(QStringLiteral("ILS11"))->text()));
  m_history.goBottom();
  // The model opens the table by itself with the order and filter of m_history, so both must be
  // set before this line.
  m_historyModel->open(m_history.folder(), m_history.tableName(), m_history.order(), m_history.filter());
  // The last row matches the record that goBottom reached; with no history the index is -1.
  selectGridRow(m_historyGrid, m_historyModel->rowCount() - 1);
  enlistHistory();
}

void TFormIKSerData::closeEvent(QCloseEvent* event) {
  // The flag lets the clean-up run once. Each step that can fail is guarded by itself, so one
  // failure does not keep the other tables from closing.
  if (m_open) {
    m_open = false;
    // Without an open history the grid never got its columns, and saving would replace the user's
    // layout with that of an empty grid.
    if (m_history.isOpen()) runShowingFailure([this] { xSaveGridLayout(kHistoryGridKey, m_historyGrid); });
    history_views::withdraw(m_historyView);
    m_historyModel->close();
    runShowingFailure([this] { m_history.close(); });
    runShowingFailure([this] { m_table.close(); });
    runShowingFailure([this] { xWritePosition(this, kPlacementEditorFormKey); });
  }
  QWidget::closeEvent(event);
}

void TFormIKSerData::keyPressEvent(QKeyEvent* event) {
  // Esc reaches the window when the focused edit has no change of its own
  // to undo.
  if (event->key() == Qt::Key_Escape) {
    m_cancel->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- Numbering and saving -------------------------------------------------------

void TFormIKSerData::NextPlacementCode() {
  const ProposedNumber proposed = proposeRowNumber(m_table, kNumberTag);
  // The message does not end the method: the proposed number is put into the edit in either case.
  if (proposed.exhausted) xShowMsg(numberingProblemMessage(QStringLiteral("알선번호")));
  edit(kNumberTag)->setText(rowNumberKey(proposed.number));
}

// Repeats check and write until the placement is saved, the number check is declined, the record
// has vanished or an error is thrown. Only the first closes the window; after the others the user
// can go on with the entry.
void TFormIKSerData::save() {
  if (!m_open) return;
  runShowingFailure([this] {
    for (;;) {
      if (!checkNumber()) return;
      // Blocks both the button and F12 during the write. Each way out that leaves the window open
      // must enable it again.
      m_save->setEnabled(false);
      PlacementWrite written;
      try {
        written = SavePlacementRecord();
      } catch (...) {
        m_save->setEnabled(true);
        // Passed on so that runShowingFailure reports the error; the catch is only there to enable
        // the button.
        throw;
      }
      if (written == PlacementWrite::NumberTaken) {
        // Another PC took the number since the check: the check asks again.
        m_save->setEnabled(true);
        continue;
      }
      if (written == PlacementWrite::Vanished) {
        m_save->setEnabled(true);
        xShowMsg(kVanishedMessage);
        return;
      }
      // The other placement views are refreshed only after a successful write, before this window
      // goes away.
      placement_views::refreshAll();
      close();
      return;
    }
  });
}

bool TFormIKSerData::checkNumber() {
  // A stored placement passes its own number along, a new one an empty text. The same distinction
  // is made for writePlacementEntry.
  return checkRowNumber(edit(kNumberTag), m_table, kNumberTag, EditMode == u"R" ? PlacementCode : QString(),
                        {kBlankNumberMessage, kDuplicateNumberMessage, kDuplicateNumberQuestion},
                        [this] { NextPlacementCode(); });
}

PlacementWrite TFormIKSerData::SavePlacementRecord() {
  const QString memo = m_memo->toPlainText();
  // The memo is written last but checked first, so a text that cannot be stored stops the save
  // before the placement is written.
  refuseUnencodable(QStringLiteral("메모"), memo);
  const PlacementEntry placement = entry();
  const PlacementWrite written =
      writePlacementEntry(m_table, placement, EditMode == u"R" ? PlacementCode : QString());
  // Offer and memo are touched only after the placement itself is stored; a number taken or a
  // vanished record leaves both as they were.
  if (written != PlacementWrite::Saved) return written;

  const QString offerCode = placement.fields.value(QStringLiteral("ILS11"));
  dbf::Table offers;
  xOpenILY(xDataPath(), offers, false, false);
  const bool offerFound = writeBackToOffer(offers, offerCode, placement.fields);
  offers.close();
  // A missing offer is only reported. The placement is already written, so the result stays Saved
  // and the window closes.
  if (!offerFound) xShowMsg(kOfferGoneMessage);
  // A placement without an offer has no memo file of its own.
  if (!offerCode.trimmed().isEmpty()) xSaveMemo(memo, memoPath());
  return written;
}

// The reverse of load() and showCandidates: the same field list and the same pairing of block and
// row by index, so what was shown returns to its own place.
PlacementEntry TFormIKSerData::entry() const {
  PlacementEntry placement;
  placement.number = edit(kNumberTag)->text();
  for (const QString& field : placementEntryFields()) placement.fields.insert(field, edit(field)->text());
  for (int block = 0; block < int(m_candidates.size()); ++block) {
    const CandidateRow& row = m_candidates[block];
    placement.candidates[block] = {row.name->text(), row.code->text(), row.note->text(), row.state->currentText()};
  }
  return placement;
}

// The path follows the offer code in the edit at the time of the call. Placements of the same
// offer therefore share one memo file.
QString TFormIKSerData::memoPath() const {
  return jobOfferLedger().memoPath(xDataPath(), edit(QStringLiteral("ILS11"))->text());
}
