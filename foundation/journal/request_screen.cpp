/*
 * Lists the journal's open requests in a grid and lets a person with the right settle the selected
 * one by hand, seal the journal again, or record that a changed address is still the same service.
 * LoadRequests reads the seal, the host changes and the requests into members and fills the
 * warning rows and the grid from them. Grid row i stands for m_requests[i], so the two must be
 * refilled together. Each action asks its questions first, works inside runShowingFailure, and
 * then reloads the list from the data folder.
 */
#include "foundation/journal/request_screen.h"

#include "foundation/forms/form_memory.h"
#include "foundation/journal/journal_vouch.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// showEvent reads the window's position under this key and done() writes it, so both must use the
// same one.
const QString kRequestsFormKey = u"SLRequests"_s;

// How long the request has been open: "3일", "5시간", "12분".
QString ageOf(const QString& opened) {
  const QDateTime at = QDateTime::fromString(opened, u"yyyy.MM.dd HH:mm:ss"_s);
  // A time that cannot be read, such as the empty one of an entry without a request time, leaves
  // the cell blank.
  if (!at.isValid()) return {};
  const qint64 minutes = at.secsTo(QDateTime::currentDateTime()) / 60;
  // The largest whole unit is shown, rounded down: 1500 minutes give "1일", 125 minutes give "2시간".
  if (minutes >= 24 * 60) return QString::number(minutes / (24 * 60)) + u"일"_s;
  if (minutes >= 60) return QString::number(minutes / 60) + u"시간"_s;
  // A row stamped by a PC whose clock runs ahead gives a negative age, shown as "0분".
  return QString::number(qMax<qint64>(minutes, 0)) + u"분"_s;
}

// When the request was made: "2026.12.15 09:30".
QString openedText(const QString& opened) { return opened.left(16); }

// The request's key as people read it: its parts apart, a time stamp
// ("20261215093012") as a time.
QString readableKey(const QString& key) {
  QStringList parts;
  // Empty parts are dropped, so "A||20261215093012" reads "A  2026.12.15 09:30:12".
  for (const QString& part : key.split(u'|', Qt::SkipEmptyParts)) {
    const QDateTime stamp = QDateTime::fromString(part, u"yyyyMMddHHmmss"_s);
    // Both tests must hold: fourteen digits that name no real time, such as a month 13, stay as
    // written.
    parts.append(part.size() == 14 && stamp.isValid() ? stamp.toString(u"yyyy.MM.dd HH:mm:ss"_s) : part);
  }
  return parts.join(u"  "_s);
}

// The grid's columns, none wider than this: the rest of a long note or key
// shows in its cell's tip.
constexpr int kWidestColumn = 280;
// What a window manager's frame adds across, at most, before it is known.
constexpr int kFrameAllowance = 12;

// What freeing a mark without a request answers for, by what its service
// said of it.
QString markWarning(const OrphanAnswer& asked) {
  // The warning is left out for a plain No; whatever else the service's answer was, the person is
  // told to check.
  if (asked.held == OrphanAnswer::Held::No) return {};
  return u"서비스에 이미 처리되어 있을 수 있으니 서비스의 기록에 없는지 확인하세요.\r\r"_s;
}

// The person settling or vouching, as the journal and its log keep them.
QString personActing() { return xUserName().trimmed().isEmpty() ? xUserID() : xUserName(); }

// The item has no owner until setItem hands it to the grid, which then deletes it.
QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  item->setToolTip(text);
  return item;
}

}  // namespace

// Builds the widgets with both warning rows hidden and reads nothing from the data folder;
// showEvent does that. The function keys named in the captions are handled in keyPressEvent, so a
// key changed in one place must be changed in the other.
TFormSLRequests::TFormSLRequests(QWidget* parent)
    : QDialog(parent),
      m_grid(new QTableWidget(this)),
      m_count(new QLabel(this)),
      m_referenceLabel(new QLabel(this)),
      m_reference(new QLineEdit(this)),
      m_done(commandButton(u"BtnDone"_s, u" 처리됨[F5]"_s, this)),
      m_notDone(commandButton(u"BtnNotDone"_s, u" 처리안됨[F6]"_s, this)),
      m_sealDoubt(new QLabel(this)),
      m_vouch(commandButton(u"BtnVouch"_s, u" 다시 봉인[F7]"_s, this)),
      m_sealRow(new QWidget(this)),
      m_hostChanges(new QLabel(this)),
      m_sameService(commandButton(u"BtnSameService"_s, u" 같은 서비스[F8]"_s, this)),
      m_hostRow(new QWidget(this)) {
  setObjectName(u"TFormSLRequests"_s);
  setWindowTitle(u" 송신 요청 정리"_s);
  m_grid->setObjectName(u"RequestGrid"_s);
  m_reference->setObjectName(u"EditReference"_s);
  m_reference->setMaxLength(40);
  m_reference->setMinimumWidth(160);
  // The count, the headings and the texts LoadRequests puts in a row must agree in number and
  // order.
  m_grid->setColumnCount(11);
  m_grid->setHorizontalHeaderLabels({u"순번"_s, u"서비스"_s, u"구분"_s, u"문서"_s, u"요청시각"_s, u"키"_s, u"금액"_s,
                                     u"상태"_s, u"경과"_s, u"표시"_s, u"메모"_s});
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->verticalHeader()->hide();
  m_grid->horizontalHeader()->setStretchLastSection(true);
  // The window opens wide enough for the columns where the screen has the
  // room; its smallest size fits an 800 pixel screen.
  m_grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  m_grid->setMinimumSize(600, 160);
  auto* refresh = commandButton(u"BtnRefresh"_s, u" 새로고침[F2]"_s, this);
  auto* close = commandButton(u"BtnClose"_s, u" 닫기[Esc]  "_s, this);
  // Reading the journal can throw, and an exception must not escape into Qt's event loop, so slots
  // that touch the data folder go through runShowingFailure.
  connect(refresh, &QPushButton::clicked, this, [this] { runShowingFailure([this] { LoadRequests(); }); });
  connect(m_done, &QPushButton::clicked, this, [this] { SettleSelected(true); });
  connect(m_notDone, &QPushButton::clicked, this, [this] { SettleSelected(false); });
  connect(m_vouch, &QPushButton::clicked, this, [this] { VouchForJournal(); });
  connect(m_sameService, &QPushButton::clicked, this, [this] { RecordSameService(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] { enableButtons(); });
  auto* note = new QLabel(u"서비스에 확인한 결과에 따라 정리합니다. 조회할 수 있는 서비스는 먼저 조회하여 그 결과대로 "
                          u"반영합니다. 처리됨은 장부에 반영되고 다시 보내지 않으며, 처리안됨은 다음 작업에서 다시 "
                          u"보냅니다."_s,
                          this);
  note->setWordWrap(true);
  // The reference a selected request asks for comes and goes without moving
  // the buttons.
  for (QWidget* shown : {static_cast<QWidget*>(m_referenceLabel), static_cast<QWidget*>(m_reference)}) {
    QSizePolicy keepsRoom = shown->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    shown->setSizePolicy(keepsRoom);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_count, 1);
  buttons->addWidget(m_referenceLabel);
  buttons->addWidget(m_reference);
  for (QPushButton* button : {refresh, m_done, m_notDone, close}) buttons->addWidget(button);
  m_sealDoubt->setObjectName(u"SealDoubt"_s);
  m_sealDoubt->setWordWrap(true);
  m_sealDoubt->setStyleSheet(u"color: red"_s);
  // The text and its button share one container, so a single setVisible shows or hides both.
  auto* sealRow = new QHBoxLayout(m_sealRow);
  sealRow->setContentsMargins(0, 0, 0, 0);
  sealRow->addWidget(m_sealDoubt, 1);
  sealRow->addWidget(m_vouch, 0, Qt::AlignTop);
  m_sealRow->hide();
  m_hostChanges->setObjectName(u"HostChanges"_s);
  m_hostChanges->setWordWrap(true);
  m_hostChanges->setStyleSheet(u"color: red"_s);
  auto* hostRow = new QHBoxLayout(m_hostRow);
  hostRow->setContentsMargins(0, 0, 0, 0);
  hostRow->addWidget(m_hostChanges, 1);
  hostRow->addWidget(m_sameService, 0, Qt::AlignTop);
  m_hostRow->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(m_sealRow);
  layout->addWidget(m_hostRow);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(900, 420);
}

void TFormSLRequests::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  // The load comes before widenToColumns because it works out m_columnsWidth, and the position is
  // read in between so that the widening starts from where the window will stand.
  runShowingFailure([this] { LoadRequests(); });
  xReadPosition(this, kRequestsFormKey, 120, 60);
  widenToColumns();
  m_grid->setFocus();
}

void TFormSLRequests::widenToColumns() {
  const QScreen* shownOn = screen();
  if (!shownOn) return;
  // What the window needs besides the grid's viewport, plus the columns: 900 wide with a viewport
  // of 870 and columns of 1100 gives 900 - 870 + 1100 = 1130.
  const int wanted = width() - m_grid->viewport()->width() + m_columnsWidth;
  const QRect room = shownOn->availableGeometry();
  const int frame = frameGeometry().width() - width();
  const int widest = room.width() - std::max(frame, kFrameAllowance);
  // The window is only ever widened: one that already fits its columns, or already fills the
  // screen, is left alone.
  if (wanted <= width() || width() >= widest) return;
  QRect placed = geometry();
  placed.setWidth(std::min(wanted, widest));
  // Moves the window left just as far as needed. On a screen from 0 to 1919 with a frame of 12, a
  // window 1130 wide at 900 goes to 1920 - 1130 - 12 = 778. The 1 is added because QRect::right()
  // is the last pixel inside. The left edge of the screen wins over the right.
  placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() + 1 - placed.width() - frame)));
  setGeometry(placed);
}

void TFormSLRequests::LoadRequests() {
  m_seal = readJournalSeal(openerDataFolder());
  m_sealDoubt->setText(u"봉인을 확인할 수 없어 돈이 오가는 작업을 하지 않습니다: "_s + m_seal.why);
  // The text above is set even without a doubt; the row's visibility decides whether it is seen.
  m_sealRow->setVisible(m_seal.doubt != SealDoubt::None);
  m_vouch->setEnabled(xCanSUP());
  m_changes = listHostChanges(openerDataFolder());
  QString changed = u"문서를 보낸 서비스와 지금 설정된 서비스의 주소가 달라 그 문서의 요청을 보내지 않습니다:\r"_s +
                    hostChangeLines(openerDataFolder(), m_changes);
  // The message boxes' texts break lines with \r, while the label needs \n.
  m_hostChanges->setText(changed.replace(u'\r', u'\n'));
  m_hostRow->setVisible(!m_changes.isEmpty());
  m_sameService->setEnabled(xCanSUP());
  // If this throws, m_requests and the grid both keep their former content and still match.
  m_requests = listOpenRequests(openerDataFolder());
  m_grid->setRowCount(int(m_requests.size()));
  for (int i = 0; i < m_requests.size(); ++i) {
    const OpenRequest& request = m_requests[i];
    // In the order of the headings. An entry without a journal row (row 0) is a bare mark: its
    // amount stays blank, which tells it from a request for 0.
    const QStringList texts{xPadLeft(QString::number(i + 1), 4),
                            requestServiceWord(request.service),
                            requestKindWord(request.service, request.kind),
                            request.label,
                            openedText(request.opened),
                            readableKey(request.key),
                            request.row ? QLocale().toString(request.amount) : QString(),
                            request.state,
                            ageOf(request.opened),
                            request.mark,
                            request.note};
    for (int column = 0; column < texts.size(); ++column) m_grid->setItem(i, column, cell(texts[column]));
  }
  // The last column's own width too, before it takes the room left over.
  m_grid->horizontalHeader()->setStretchLastSection(false);
  m_grid->resizeColumnsToContents();
  m_columnsWidth = 0;
  for (int column = 0; column < m_grid->columnCount(); ++column) {
    // A column needing 500 pixels gets 280, one needing 90 keeps 90. The sum of these capped
    // widths is what widenToColumns makes room for, so it is taken before the last column
    // stretches again.
    m_grid->setColumnWidth(column, std::min(m_grid->columnWidth(column), kWidestColumn));
    m_columnsWidth += m_grid->columnWidth(column);
  }
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_count->setText(u"정리할 요청 %1 건"_s.arg(m_requests.size()));
  if (!m_requests.isEmpty()) m_grid->selectRow(0);
  // Called outright because no selection signal comes when the list is empty or the first row was
  // selected already.
  enableButtons();
}

// The pointer leads into m_requests and is good only until the next LoadRequests; null when
// nothing is selected.
const OpenRequest* TFormSLRequests::selected() const {
  const int row = m_grid->currentRow();
  // The grid can keep a current row after its selection is cleared, so the selection is checked
  // too.
  return row >= 0 && row < m_requests.size() && !m_grid->selectedItems().isEmpty() ? &m_requests[row] : nullptr;
}

void TFormSLRequests::enableButtons() {
  const OpenRequest* request = selected();
  // A mark no service knows the request of cannot be decided here.
  const bool settable = xCanSUP() && request && !request->service.isEmpty();
  m_done->setEnabled(settable);
  m_notDone->setEnabled(settable);
  const QString reference = request ? request->reference : QString();
  m_referenceLabel->setText(reference);
  m_referenceLabel->setVisible(!reference.isEmpty());
  m_reference->setVisible(!reference.isEmpty());
  // Replaces whatever was typed for the row selected before, so that one request's reference is
  // not settled onto another.
  m_reference->setText(request ? request->offered : QString());
}

// Settles the selected request as done or not done at its service. The order is: check the
// reference, ask what is meant, ask for the last confirmation, then write. A refusal at either
// question writes nothing.
void TFormSLRequests::SettleSelected(bool done) {
  const OpenRequest* request = selected();
  if (!request || request->service.isEmpty() || !xCanSUP()) return;
  const QString reference = request->reference.isEmpty() ? QString() : m_reference->text().trimmed();
  // Only a request settled as done needs the reference; blanks alone count as missing, since the
  // text is trimmed first.
  if (done && !request->reference.isEmpty() && reference.isEmpty()) {
    xShowMsg(request->reference + u"를 입력하세요. 서비스에서 확인한 값입니다."_s);
    m_reference->setFocus();
    return;
  }
  const QString which =
      request->row ? openedText(request->opened) + u" 요청"_s : u"- 요청 기록에 없는 표시 "_s + request->mark;
  const QString what = request->label + u" ("_s + requestServiceWord(request->service) + u' ' +
                       requestKindWord(request->service, request->kind) + u' ' + which + u')';
  const QString decision = done ? u"서비스에서 처리되었음(처리됨)"_s : u"서비스에서 처리되지 않았음(처리안됨)"_s;
  if (!xAsk(what + u"\r\r이 요청을 "_s + decision + u"으로 정리하겠습니까 ?"_s)) return;
  // The last question; warning, before it, what the person answers for.
  const auto confirmed = [done](const QString& warning) {
    return xAsk(u"서비스에 확인한 결과가 맞습니까 ?\r\r"_s + warning +
                (done ? u"처리됨으로 정리하면 장부에 반영되고 다시 보내지 않습니다."_s
                      : u"처리안됨으로 정리하면 다음 작업에서 다시 보냅니다."_s));
  };
  // A mark without a request is freed only once its service is asked
  // whether it holds the request: the last question comes with its answer.
  const bool freesMark = !done && !request->row;
  if (!freesMark && !confirmed({})) return;
  // A copy, because request points into m_requests, which the reload below replaces.
  const OpenRequest settled = *request;
  runShowingFailure([&] {
    const QString who = personActing();
    // A journal row is settled by its number; a bare mark has none and is found by its document
    // and the mark itself.
    const QString said =
        settled.row ? settleRequestByHand(openerDataFolder(), settled.row, done, who, reference)
                    : settleMarkByHand(openerDataFolder(), settled.document, settled.mark, done, who, reference,
                                       [&](const OrphanAnswer& asked) {
                                         return confirmed(asked.said + u"\r\r"_s + markWarning(asked));
                                       });
    // With nothing to report, the list and the typed reference stay as they are.
    if (said.isEmpty()) return;
    xShowMsg(said);
    m_reference->clear();
    LoadRequests();
  });
}

void TFormSLRequests::VouchForJournal() {
  if (m_seal.doubt == SealDoubt::None || !xCanSUP()) return;
  if (!xAsk(m_seal.why + u"\r\r지금의 요청 기록 "_s + QString::number(m_seal.rows) +
            u"건을 이 자료폴더의 기록으로 다시 봉인하겠습니까 ?"_s))
    return;
  if (!xAsk(vouchMeaning(m_seal) + u"\r\r다시 봉인하겠습니까 ?"_s)) return;
  // The reading the person was shown goes along with the vouch, so the answer stays tied to the
  // doubt and row count it was given for.
  const SealReading answered = m_seal;
  runShowingFailure([&] {
    xShowMsg(vouchForJournal(openerDataFolder(), answered, personActing()));
  });
  // Loads in a call of its own, so the screen shows the seal's present state even when the vouch
  // failed.
  runShowingFailure([this] { LoadRequests(); });
}

void TFormSLRequests::RecordSameService() {
  if (m_changes.isEmpty() || !xCanSUP()) return;
  const QString folder = openerDataFolder();
  const QString lines = hostChangeLines(folder, m_changes);
  if (!xAsk(lines + u"\r\r지금 설정된 주소가 문서를 보낸 서비스와 같은 서비스입니까 ?"_s)) return;
  if (!xAsk(u"같은 서비스로 기록하면 그 문서들의 조회·취소·수정을 지금 설정된 주소로 보냅니다.\r"
            u"다른 서비스에 보내면 남의 요청을 묻거나 취소할 수 있으니 서비스에서 같은 곳임을 확인하세요.\r\r"_s +
            lines + u"\r\r같은 서비스로 기록하겠습니까 ?"_s))
    return;
  const QList<HostChange> changes = m_changes;
  runShowingFailure([&] {
    // A failure ends the loop and skips the message; the reload afterwards lists the changes that
    // still stand.
    for (const HostChange& change : changes) recordSameService(folder, change, personActing());
    xShowMsg(u"같은 서비스로 기록하였습니다. 이제 그 문서들의 요청을 지금 설정된 주소로 보냅니다."_s);
  });
  runShowingFailure([this] { LoadRequests(); });
}

// The function keys follow their buttons: while a button is disabled its key is swallowed and does
// nothing.
void TFormSLRequests::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F2: runShowingFailure([this] { LoadRequests(); }); return;
    case Qt::Key_F5: if (m_done->isEnabled()) SettleSelected(true); return;
    case Qt::Key_F6: if (m_notDone->isEnabled()) SettleSelected(false); return;
    // The button stays enabled in its hidden row for a person with the right; VouchForJournal
    // itself returns when the seal is not in doubt.
    case Qt::Key_F7: if (m_vouch->isEnabled()) VouchForJournal(); return;
    case Qt::Key_F8: if (m_sameService->isEnabled() && m_hostRow->isVisible()) RecordSameService(); return;
    default: break;
  }
  // Other keys keep the dialog's own handling, Esc among them, which closes through reject().
  QDialog::keyPressEvent(event);
}

// QDialog comes through here on accept and reject, Esc and the close box included, so the position
// is kept however the window is closed. It is written first, while the window still stands in its
// place.
void TFormSLRequests::done(int result) {
  xWritePosition(this, kRequestsFormKey);
  QDialog::done(result);
}
