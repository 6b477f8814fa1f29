/*
 * Shows one caller in large type, with the picture and a memo on the right and check boxes below
 * that choose what is seen. The caller's fields, such as CustomerCode, must be set before
 * ShowCaller, which composes the text and starts reading memo and picture. Reads, and the settings
 * written on close, go through readThere, on m_lane when there is one; m_shownCall lets it drop
 * answers for an earlier caller. Memo saves go through saveThere, which waits. A running memo edit
 * is known by the enabled save button.
 */
#include "callmark/popup/big_caller_window.h"

#include "callmark/calls/share_lane.h"
#include "platform/failure.h"

#include "platform/print/postscript_job.h"
#include "office/agency/record_keys.h"
#include "companies/attachments/record_picture_file.h"
#include "foundation/forms/form_memory.h"
#include "callmark/popup/big_caller_text.h"
#include "callmark/popup/window_frame.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kRightWidth = 521;
// Compared with the maximum size that setFixedWidth leaves behind: 521 passes, 0 (right side
// hidden) does not. kPictureShownAtLeast works the same way with the heights 465 and 0.
constexpr int kRightShownAtLeast = 500;
constexpr int kPictureHeight = 465;
constexpr int kPictureShownAtLeast = 400;
constexpr int kClockHeight = 76;
// How often and how long a window just shown looks for its frame.

const QString kInfoBox = QStringLiteral("고객정보");
const QString kClockBox = QStringLiteral("현재시간");
const QString kAddressBox = QStringLiteral("고객주소");
const QString kPictureBox = QStringLiteral("그림보여주기");
const QString kHideRightBox = QStringLiteral("우측화면감추기");

QString clockText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd   HH:mm:ss")); }

// The caller's picture as read from the data folder: its key (empty: none)
// and, when it holds a picture that can be shown, the picture.
struct CallerPicture {
  QString key;
  QImage image;
  bool fits = false;
};

// May run on the lane, so it touches no widget and takes all it needs as arguments.
CallerPicture readCallerPicture(const QString& dataFolder, const QString& mode, const QString& code) {
  CallerPicture picture;
  picture.key = callerPictureKey(mode, code, [&dataFolder](const QString& key) {
    return RecordPictureFile(dataFolder, key).exists();
  });
  if (picture.key.isEmpty()) return picture;
  RecordPictureFile file(dataFolder, picture.key);
  // Without a PNG the key still goes back, with a null image: nothing is drawn, but the picture
  // can be edited under that key.
  if (file.load() != RecordPictureFile::Content::Png) return picture;
  picture.fits = file.fitsWindow();
  picture.image = QImage::fromData(file.bytes(), "PNG");
  return picture;
}

}  // namespace

// The picture of the caller: fitted to the panel, or at its actual size
// from the top-left corner and cut at the edges.
class PictureLabel : public QWidget {
 public:
  explicit PictureLabel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("OleContainer1")); }

  void setPicture(const QImage& picture, bool fit) {
    m_picture = picture;
    m_fit = fit;
    update();
  }
  void setFit(bool fit) {
    m_fit = fit;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (m_picture.isNull()) return;
    QPainter painter(this);
    if (!m_fit) {
      painter.drawImage(QPoint(0, 0), m_picture);
      return;
    }
    // A picture of 800 x 400 in a panel of 500 x 400 becomes 500 x 250 and starts 75 below the
    // top. Smaller pictures are enlarged in the same way.
    const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), m_picture);
  }

 private:
  QImage m_picture;
  bool m_fit = true;
};

TFormSLCallerBig::TFormSLCallerBig(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TFormSLCallerBig"));
  setWindowTitle(QStringLiteral(" 발신자 크게보기"));
  m_clock = new QTimer(this);
  m_clock->setInterval(1000);
  // m_clockLine is made later, in buildLeft. That is in time, as the timer runs only once
  // showClock starts it.
  connect(m_clock, &QTimer::timeout, this, [this] { m_clockLine->setText(clockText()); });

  auto* left = new QWidget(this);
  m_right = new QWidget(this);
  auto* bar = new QWidget(this);
  buildLeft(left);
  buildRight(m_right);
  buildBottomBar(bar);
  auto* parts = new QHBoxLayout;
  parts->setContentsMargins(0, 0, 0, 0);
  parts->addWidget(left, 1);
  parts->addWidget(m_right);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  root->addLayout(parts, 1);
  root->addWidget(bar);
  // The stored size holds even where the parts would ask for more: they
  // are cut at the window's edge.
  root->setSizeConstraint(QLayout::SetNoConstraint);
}

TFormSLCallerBig::~TFormSLCallerBig() = default;

void TFormSLCallerBig::buildLeft(QWidget* left) {
  m_clockLine = new QLabel(left);
  m_clockLine->setAlignment(Qt::AlignCenter);
  m_caller = new QTextEdit(left);
  m_caller->setReadOnly(true);
  m_caller->setFrameShape(QFrame::NoFrame);
  m_caller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* layout = new QVBoxLayout(left);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_clockLine);
  layout->addWidget(m_caller, 1);
}

void TFormSLCallerBig::buildRight(QWidget* right) {
  right->setFixedWidth(kRightWidth);
  m_picturePanel = new QWidget(right);
  m_picture = new PictureLabel(m_picturePanel);
  m_fit = new QCheckBox(QStringLiteral("화면크기에 맞춤"), m_picturePanel);
  connect(m_fit, &QCheckBox::toggled, m_picture, &PictureLabel::setFit);
  m_editPicture = new QPushButton(QStringLiteral("그림편집[F9]"), m_picturePanel);
  m_editPicture->setEnabled(false);
  connect(m_editPicture, &QPushButton::clicked, this, &TFormSLCallerBig::editPicture);
  auto* pictureBar = new QHBoxLayout;
  pictureBar->addWidget(m_editPicture);
  pictureBar->addStretch(1);
  pictureBar->addWidget(m_fit);
  auto* pictureLayout = new QVBoxLayout(m_picturePanel);
  pictureLayout->setContentsMargins(0, 0, 0, 0);
  pictureLayout->addWidget(m_picture, 1);
  pictureLayout->addLayout(pictureBar);

  m_memo = new QPlainTextEdit(right);
  // The filter sees the memo's focus and keys before the memo does, which is how eventFilter
  // notices that an edit begins.
  m_memo->installEventFilter(this);
  m_memoSave = new QPushButton(QStringLiteral("메모저장[F11]"), right);
  m_memoCancel = new QPushButton(QStringLiteral("메모취소"), right);
  connect(m_memoSave, &QPushButton::clicked, this, &TFormSLCallerBig::saveMemo);
  connect(m_memoCancel, &QPushButton::clicked, this, &TFormSLCallerBig::cancelMemo);
  auto* memoBar = new QHBoxLayout;
  memoBar->addStretch(1);
  memoBar->addWidget(m_memoSave);
  memoBar->addWidget(m_memoCancel);
  auto* layout = new QVBoxLayout(right);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_picturePanel);
  layout->addWidget(m_memo, 1);
  layout->addLayout(memoBar);
}

void TFormSLCallerBig::buildBottomBar(QWidget* bar) {
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  m_record = new QPushButton(QStringLiteral("고객정보[F3]"), bar);
  m_close = new QPushButton(QStringLiteral("닫기[Esc]"), bar);
  m_print = new QPushButton(QStringLiteral("출력[F7]"), bar);
  connect(m_record, &QPushButton::clicked, this, &TFormSLCallerBig::recordClick);
  connect(m_close, &QPushButton::clicked, this, &QWidget::close);
  connect(m_print, &QPushButton::clicked, this, &TFormSLCallerBig::printClick);
  layout->addWidget(m_record);
  layout->addWidget(m_close);
  for (const QString& caption : {kInfoBox, kClockBox, kAddressBox, kPictureBox, kHideRightBox}) {
    auto* check = new QCheckBox(caption, bar);
    // Ticking a box leaves the keyboard focus where it is, for example in the memo.
    check->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(check);
    m_boxes.append(check);
  }
  layout->addStretch(1);
  layout->addWidget(m_print);
  // Connected only after the loop, as box() searches m_boxes. Hiding the right side also goes to
  // refreshPicture, because it takes away the picture's room.
  connect(box(kInfoBox), &QCheckBox::toggled, this, &TFormSLCallerBig::recompose);
  connect(box(kAddressBox), &QCheckBox::toggled, this, &TFormSLCallerBig::recompose);
  connect(box(kClockBox), &QCheckBox::toggled, this, &TFormSLCallerBig::showClock);
  connect(box(kPictureBox), &QCheckBox::toggled, this, &TFormSLCallerBig::refreshPicture);
  connect(box(kHideRightBox), &QCheckBox::toggled, this, &TFormSLCallerBig::refreshPicture);
}

// The caption is the key, so captions must differ. Callers use the result without a null check: a
// caption asked for must be in the list of buildBottomBar.
QCheckBox* TFormSLCallerBig::box(const QString& caption) const {
  for (QCheckBox* check : m_boxes)
    if (check->text() == caption) return check;
  return nullptr;
}

// Read here already, so that the first show can find the stored settings in m_settings.
void TFormSLCallerBig::setDataFolder(const QString& dataFolder) {
  m_dataFolder = dataFolder;
  readSettings();
}

// Runs read, on the lane if there is one, and hands its value to apply. With a lane, read may run
// after this function has returned, so its closure must hold what it needs by value. A Failure is
// caught inside the job and travels back as text in Read, to be told where the answer is taken.
template <typename Value>
void TFormSLCallerBig::readThere(const QString& what, std::function<Value()> read,
                                 std::function<void(const Value&)> apply, bool forTheCall) {
  // 0 stands for a read that belongs to no caller, such as the settings; its answer is not checked
  // against m_shownCall.
  const quint64 call = forTheCall ? m_shownCall : 0;
  const auto job = [read = std::move(read)] {
    Read<Value> result;
    try {
      result.value = read();
    } catch (const Failure& failure) {
      result.failure = failure.text();
    }
    return result;
  };
  const auto answer = [this, call, apply = std::move(apply)](Read<Value> result) {
    // If ShowCaller raised the count from 3 to 4 while a read for 3 was under way, that answer is
    // dropped, its failure included.
    if (call != 0 && call != m_shownCall) return;  // read for a call shown before the last
    if (result.value) {
      apply(*result.value);
      return;
    }
    if (OnProblem)
      OnProblem(result.failure);
    else
      xShowMsg(result.failure);
  };
  // Without a lane the read blocks here, and apply has run by the time this returns.
  if (!m_lane) {
    answer(job());
    return;
  }
  m_lane->post<Read<Value>>(what, job, answer);
}

// Unlike readThere this waits, because saveMemo must know whether the text was stored before it
// ends the edit. A failure is shown in a box and gives false.
bool TFormSLCallerBig::saveThere(const QString& what, const std::function<void()>& work) {
  return runShowingFailure([&] {
    if (m_lane)
      m_lane->callAndWait(what, work);
    else
      work();
  });
}

// Fills m_settings only. Boxes, fonts and place follow at the next applySettings, so a late answer
// does not move a window in use.
void TFormSLCallerBig::readSettings() {
  if (m_dataFolder.isEmpty()) return;
  readThere<BigWindowSettings>(
      QStringLiteral("큰 화면 설정 읽기"), [folder = m_dataFolder] { return readBigWindowSettings(folder); },
      [this](const BigWindowSettings& settings) { m_settings = settings; }, false);
}

void TFormSLCallerBig::loadMemo() {
  if (!OnLoadMemo) return;
  // The hook, code and kind are copied now, so the read keeps to this caller even if the fields
  // change before it runs.
  readThere<QString>(
      QStringLiteral("메모 읽기"),
      [load = OnLoadMemo, code = storedCode(CustomerCode.trimmed()), kind = CustomerMode] { return load(code, kind); },
      [this](const QString& text) {
        // Typed into meanwhile, the memo stays the user's.
        if (!m_memoSave->isEnabled()) m_memo->setPlainText(text);
      });
}

bool TFormSLCallerBig::attempt(const std::function<void()>& work) {
  if (!OnProblem) return runShowingFailure(work);
  try {
    work();
    return true;
  } catch (const Failure& failure) {
    OnProblem(failure.text());
    return false;
  }
}

void TFormSLCallerBig::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  // The timer's first tick comes a second after its start; until then the label would show an old
  // time or none.
  m_clockLine->setText(clockText());
  // As last read: another PC's changes come with the read after this.
  applySettings();
  readSettings();
  QWidget::showEvent(event);
  // Shown for the first time, the window learns its frame only once the
  // window manager has put one around it: then its title bar and buttons
  // are brought inside the work area if the frame took it past an edge.
  fitOnceFramed(this, [this] { placeInsideWorkArea(); });
}

void TFormSLCallerBig::applySettings() {
  // Blocked because a box changed here would run recompose, showClock or refreshPicture, and the
  // last of these starts a read. The clock's state is put into effect by showClock at the end.
  const QSignalBlocker info(box(kInfoBox)), address(box(kAddressBox)), clock(box(kClockBox)),
      picture(box(kPictureBox));
  box(kInfoBox)->setChecked(m_settings.showCustomerLine);
  box(kAddressBox)->setChecked(m_settings.showAddress);
  box(kClockBox)->setChecked(m_settings.showClock);
  box(kPictureBox)->setChecked(m_settings.showPicture);
  QFont clockFont(m_settings.clockFont, m_settings.clockSize, QFont::Bold);
  m_clockLine->setFont(clockFont);
  QFont callerFont(m_settings.callerFont, m_settings.callerSize, QFont::Bold);
  m_caller->setFont(callerFont);
  // The caller's number stays on one line in the chosen face, and the
  // memo's buttons show: the stored size grows to hold them.
  const QFontMetrics callerMetrics(callerFont);
  // Wide enough for 14 characters, the document margin and frame on both sides, and 8 pixels to
  // spare.
  m_caller->setMinimumWidth(callerMetrics.horizontalAdvance(QStringLiteral("0000-0000-0000")) +
                            2 * (int(m_caller->document()->documentMargin()) + m_caller->frameWidth()) + 8);
  // The fonts and the width just set change the layout's minimum size, which placeInsideWorkArea
  // reads next; it must be worked out anew before that.
  layout()->activate();
  placeInsideWorkArea();
  setFormColor(m_memo, palette().color(QPalette::Window));
  showClock();
}

QRect TFormSLCallerBig::workArea() const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

// The window takes the larger of the stored and the smallest possible size, width and height
// apart: 600 x 300 stored with a minimum of 700 x 250 gives 700 x 300. The result is then brought
// inside the work area, with room for the frame.
void TFormSLCallerBig::placeInsideWorkArea() {
  // The stored top and left are the frame's, the size the window's own.
  const QRect wanted(m_settings.geometry.topLeft(), m_settings.geometry.size().expandedTo(layout()->minimumSize()));
  setGeometry(clampToScreen(wanted, workArea(), expectedFrameMargins(this)));
}

void TFormSLCallerBig::showClock() {
  const bool shown = box(kClockBox)->isChecked();
  // A height of 0 leaves the clock's room to the caller's text.
  m_clockLine->setFixedHeight(shown ? kClockHeight : 0);
  if (shown)
    m_clock->start();
  else
    m_clock->stop();
}

void TFormSLCallerBig::ShowCaller(const QString& callerText, const QString& details) {
  // Raised before the reads below start, so they carry the new number and answers still on their
  // way for the former caller no longer match.
  ++m_shownCall;
  m_callerText = callerText;
  m_details = details;
  recompose();
  m_memo->clear();
  // Must come before loadMemo, whose answer leaves a memo alone while it is being edited.
  endMemoEdit();
  loadMemo();
  refreshPicture();
  // A known caller's button opens the record, an unknown one's makes a new record, each only if
  // its hook is set. With the button disabled, F3 saves the memo instead.
  const bool known = !CustomerCode.trimmed().isEmpty();
  if (known && OnOpenRecord) {
    m_record->setText(QStringLiteral("고객정보[F3]"));
    m_record->setEnabled(true);
  } else if (!known && OnNewRecord) {
    m_record->setText(QStringLiteral("신규고객[F3]"));
    m_record->setEnabled(true);
  } else {
    m_record->setEnabled(false);
  }
}

void TFormSLCallerBig::recompose() {
  const QString text = bigCallerText({m_callerText, m_details, CallerAddress, box(kInfoBox)->isChecked(),
                                      box(kAddressBox)->isChecked()});
  m_caller->clear();
  m_caller->setTextColor(Qt::blue);
  m_caller->setPlainText(text);
  // Centring and colour are laid over the whole document after the text is in, as the plain text
  // brings no alignment of its own.
  QTextCursor all(m_caller->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  all.mergeBlockFormat(centred);
  QTextCharFormat blue;
  blue.setForeground(Qt::blue);
  all.mergeCharFormat(blue);
}

QString TFormSLCallerBig::bigText() const { return m_caller->toPlainText(); }

void TFormSLCallerBig::refreshPicture() {
  m_right->setFixedWidth(box(kHideRightBox)->isChecked() ? 0 : kRightWidth);
  m_right->setVisible(!box(kHideRightBox)->isChecked());
  // The maximum width changes at once with setFixedWidth, while width() follows only when the
  // layout runs; hence the maximum is asked here and for the height below.
  const bool pictureRoom = m_right->maximumWidth() >= kRightShownAtLeast;
  m_picturePanel->setFixedHeight(pictureRoom && box(kPictureBox)->isChecked() ? kPictureHeight : 0);
  // With the panel closed no picture is read, so the data folder is not touched for it.
  if (m_picturePanel->maximumHeight() < kPictureShownAtLeast) return;
  // Key, picture and button are cleared before the read, so that nothing of the former picture can
  // be seen or edited while the answer is awaited.
  m_pictureKey.clear();
  m_picture->hide();
  m_editPicture->setEnabled(false);
  readThere<CallerPicture>(
      QStringLiteral("그림 읽기"),
      [folder = m_dataFolder, mode = CustomerMode, code = CustomerCode] {
        return readCallerPicture(folder, mode, code);
      },
      [this](const CallerPicture& picture) {
        m_pictureKey = picture.key;
        m_editPicture->setEnabled(!m_pictureKey.isEmpty() && OnEditPicture);
        if (picture.image.isNull()) return;
        // setPicture hands over image and fit together; without the block, the box would first
        // refit the former picture.
        const QSignalBlocker quiet(m_fit);
        m_fit->setChecked(picture.fits);
        m_picture->setPicture(picture.image, picture.fits);
        m_picture->show();
      });
}

// isHidden() looks at the picture's own flag, so the answer does not depend on the window being on
// screen.
bool TFormSLCallerBig::pictureShown() const { return !m_picture->isHidden() && m_picturePanel->maximumHeight() > 0; }

void TFormSLCallerBig::startMemoEdit(bool placeCaret) {
  setFormColor(m_memo, Qt::white);
  m_memoSave->setEnabled(true);
  m_memoCancel->setEnabled(true);
  // An edit begun by typing keeps the caret where the user has it.
  if (!placeCaret) return;
  QTextCursor cursor(m_memo->document());
  if (MemoAtTop) {
    // The new cursor stands at the start, so a memo "AB" becomes an empty line with "AB" below it,
    // and the caret then goes back up to the empty line. A blank first line is used as it is.
    if (!m_memo->document()->firstBlock().text().trimmed().isEmpty()) cursor.insertBlock();
    cursor.movePosition(QTextCursor::Start);
  } else {
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
  }
  m_memo->setTextCursor(cursor);
}

// The disabled save button is what tells saveMemo, eventFilter and the answer in loadMemo that no
// edit is under way.
void TFormSLCallerBig::endMemoEdit() {
  setFormColor(m_memo, palette().color(QPalette::Window));
  m_memoSave->setEnabled(false);
  m_memoCancel->setEnabled(false);
}

void TFormSLCallerBig::saveMemo() {
  // F3 and F11 come here with no edit under way too; then there is nothing to store.
  if (!m_memoSave->isEnabled()) return;
  const QString text = m_memo->toPlainText();
  const bool saved = saveThere(QStringLiteral("메모 저장"), [&] {
    if (OnSaveMemo) OnSaveMemo(text, storedCode(CustomerCode.trimmed()), CustomerMode);
  });
  if (!saved) return;  // the edit stays, to be saved again
  endMemoEdit();
  if (OnMemoSaved) OnMemoSaved(text);
}

void TFormSLCallerBig::cancelMemo() {
  // Ended first, or the stored text read by loadMemo would be held back as if the user were still
  // typing.
  endMemoEdit();
  m_memo->clear();
  loadMemo();
}

void TFormSLCallerBig::recordClick() {
  if (!m_record->isEnabled()) return;
  if (!CustomerCode.trimmed().isEmpty()) {
    if (OnOpenRecord)
      OnOpenRecord(QString(), QString(), storedCode(CustomerCode.trimmed()), CustomerMode, LineLabel, CallSerial);
  } else if (OnNewRecord) {
    OnNewRecord(CallerNumber, LineLabel, CallSerial);
  }
}

bool TFormSLCallerBig::printOn(QPrinter& printer) {
  // Remembered, not worked out again: it is white during an edit and the window's colour
  // otherwise. The memo is white only for the grab.
  const QColor memoColour = m_memo->palette().color(QPalette::Base);
  setFormColor(m_memo, Qt::white);
  const QImage picture = grab().toImage();
  setFormColor(m_memo, memoColour);
  // The picture goes to the clipboard before printing, so it is there even when the print job
  // fails.
  QGuiApplication::clipboard()->setImage(picture);
  printer.setPageOrientation(QPageLayout::Landscape);
  return paintPrintJob(printer, [&picture](QPainter& painter) { painter.drawImage(painter.viewport(), picture); });
}

void TFormSLCallerBig::printClick() {
  QPrinter printer(QPrinter::HighResolution);
  // Without a default printer printOn is not called, so the clipboard stays as it was. A missing
  // printer and a failed job give the same message.
  const bool printed = !QPrinterInfo::defaultPrinter().isNull() && printOn(printer);
  if (!printed) xShowMsg(QStringLiteral("Quick Report에서 프린터를 필요로 합니다"));
}

void TFormSLCallerBig::editPicture() {
  // F9 gets here even while the button is disabled. The key is empty until the picture read has
  // answered, and stays empty for a caller without a record code.
  if (m_pictureKey.isEmpty() || !OnEditPicture) return;
  OnEditPicture(m_pictureKey, callerNameIn(m_details), CallerAddress);
}

// Back from the picture window: the picture may have been edited there.
void TFormSLCallerBig::changeEvent(QEvent* event) {
  // This event also comes when the window loses activation; isActiveWindow() lets only the return
  // to it start a read.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) refreshPicture();
  QWidget::changeEvent(event);
}

// Gets the keys the focused child did not take: Enter typed in the memo makes a new line there,
// and anywhere else closes the window.
void TFormSLCallerBig::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F3:
      if (m_record->isEnabled())
        recordClick();
      else
        saveMemo();
      return;
    case Qt::Key_F7:
      printClick();
      return;
    case Qt::Key_F9:
      editPicture();
      return;
    case Qt::Key_F11:
      saveMemo();
      return;
    case Qt::Key_Escape:
      close();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!m_memo->hasFocus()) close();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool TFormSLCallerBig::eventFilter(QObject* watched, QEvent* event) {
  // Focus starts an edit and places the caret. When an edit has ended with the focus still in the
  // memo, the next key that carries text starts one for a known caller; arrows and bare modifiers
  // do not. The event is passed on in either case, so the typed character still reaches the memo.
  if (watched == m_memo && !m_memoSave->isEnabled()) {
    if (event->type() == QEvent::FocusIn && OnLoadMemo) startMemoEdit(true);
    if (event->type() == QEvent::KeyPress && !CustomerCode.trimmed().isEmpty()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->text().isEmpty()) startMemoEdit(false);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFormSLCallerBig::closeEvent(QCloseEvent* event) {
  m_clock->stop();
  m_settings.showCustomerLine = box(kInfoBox)->isChecked();
  m_settings.showAddress = box(kAddressBox)->isChecked();
  m_settings.showClock = box(kClockBox)->isChecked();
  m_settings.showPicture = box(kPictureBox)->isChecked();
  // pos() is the frame's corner and size() the window without its frame, the same pairing that
  // placeInsideWorkArea expects when it reads them back.
  m_settings.geometry = QRect(pos(), size());
  // Closing does not wait for the write when there is a lane, so the settings go along as a copy.
  // The bool is only there because readThere hands on a value, and false for the last argument
  // keeps a failure from being dropped when another caller is shown meanwhile.
  if (!m_dataFolder.isEmpty())
    readThere<bool>(
        QStringLiteral("큰 화면 설정 저장"),
        [folder = m_dataFolder, settings = m_settings] {
          writeBigWindowSettings(folder, settings);
          return true;
        },
        [](const bool&) {}, false);
  QWidget::closeEvent(event);
}
