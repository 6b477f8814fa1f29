/*
 * Shows one record's picture, lets an outside program edit a temporary copy, and prints or saves
 * the result. LoadImage and editedCopyChanged both hand new pictures to display, which sets the
 * content kind, the image and the view together. The view only borrows a pointer to the dialog's
 * image. m_edited decides whether saving writes the picture at all, so a record that was merely
 * looked at, or whose file is unreadable, keeps its file untouched.
 */
#include "companies/attachments/record_picture_window.h"

#include "platform/print/postscript_job.h"
#include "platform/fs/record_file.h"
#include "companies/attachments/dialog_parts.h"
#include "companies/attachments/record_picture_file.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kRecordPictureWindowFormKey = QStringLiteral("SLImage");
constexpr int kRecordPictureWindowDefaultTop = 220;
constexpr int kRecordPictureWindowDefaultLeft = 230;
const QString kUnreadable = QStringLiteral("그림 파일을 읽을 수 없습니다");

// What a record without a picture starts from: a white sheet.
QImage blankPicture() {
  QImage blank(640, 480, QImage::Format_RGB32);
  blank.fill(Qt::white);
  return blank;
}

// Encodes in memory, so a failed conversion is thrown before the caller has touched a file.
QByteArray pngOf(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    throw Failure(Failure::Kind::IoError, QStringLiteral("그림을 PNG 형식으로 바꿀 수 없습니다"));
  return png;
}

// An empty result covers a missing, unreadable or oversized copy; editedCopyChanged ignores it and
// waits for the next change.
QByteArray bytesOf(const QString& path) {
  try {
    return fs::readRecordFile(path, fs::kPictureCeiling).value_or(QByteArray());
  } catch (const Failure&) {
    return {};  // a copy the editor left as no regular file, or too large, is not taken
  }
}

// The picture fitted into area, keeping its proportions, centred.
QRect fittedRect(const QSize& picture, const QRect& area) {
  // Small pictures are enlarged too: 640 x 480 in an area of 1280 x 1200 becomes 1280 x 960 and
  // starts 120 below the top.
  const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
  return QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
}

}  // namespace

// The picture area: the picture fitted to it, or at its actual size from
// the top-left corner and cut at the edges; or the unreadable notice.
class PictureView : public QWidget {
 public:
  PictureView() {
    setObjectName(QStringLiteral("OleContainer1"));
    setMinimumSize(320, 240);
    setAutoFillBackground(true);
  }

  // The picture is not copied, so it must outlive the view's use of it; null stands for an
  // unreadable file and brings up the notice.
  void setPicture(const QImage* picture, bool fit) {
    m_picture = picture;
    m_fit = fit;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!m_picture) {
      painter.drawText(rect(), Qt::AlignCenter, kUnreadable);
      return;
    }
    if (m_fit)
      painter.drawImage(fittedRect(m_picture->size(), rect()), *m_picture);
    else
      painter.drawImage(QPoint(0, 0), *m_picture);
  }

 private:
  const QImage* m_picture = nullptr;
  bool m_fit = true;
};

TFormSLImage::TFormSLImage(QWidget* parent)
    : QDialog(parent),
      m_ownerLine(new QLabel),
      m_addressLine(new QLabel),
      m_view(new PictureView),
      m_fitBox(new QCheckBox(QStringLiteral("화면크기에 맞춤"))),
      m_picture(blankPicture()),
      m_watcher(new QFileSystemWatcher(this)) {
  setObjectName(QStringLiteral("TFormSLImage"));
  setWindowTitle(QStringLiteral(" 그림참조"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  // The result tells only whether the desktop accepted the request; the edits themselves arrive
  // through the file watcher.
  OpenInEditor = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  buildLayout();
  bindKeys();
  // Comes after buildLayout because display reads the check box and paints through the view.
  display(Content::Blank, m_picture);
  connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &TFormSLImage::editedCopyChanged);
  connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TFormSLImage::editedCopyChanged);
}

TFormSLImage::~TFormSLImage() = default;

void TFormSLImage::buildLayout() {
  m_ownerLine->setObjectName(QStringLiteral("LabelName"));
  m_addressLine->setObjectName(QStringLiteral("LabelAddr"));
  QFont captionFont = m_ownerLine->font();
  captionFont.setBold(true);
  m_ownerLine->setFont(captionFont);
  m_fitBox->setObjectName(QStringLiteral("CheckBoxMode"));
  m_fitBox->setFocusPolicy(Qt::NoFocus);
  // Passes the address of the member, which stays the same when display assigns a new image to it.
  connect(m_fitBox, &QCheckBox::toggled, this,
          [this](bool fit) { m_view->setPicture(m_content == Content::Unreadable ? nullptr : &m_picture, fit); });

  auto* edit = commandButton("BitBtnEdit", QStringLiteral("편집[F8]"), QStringLiteral("그림판으로 편집합니다."));
  auto* print =
      commandButton("BitBtnPrt", QStringLiteral("출력[F9]"), QStringLiteral("화면의 그림을 프린터로 출력합니다."));
  auto* save = commandButton("BitBtnOK", QStringLiteral("저장[F12]"));
  auto* cancel = commandButton("BitBtnCancel", QStringLiteral("취소[Esc]"));
  connect(edit, &QPushButton::clicked, this, &TFormSLImage::editPicture);
  connect(print, &QPushButton::clicked, this, &TFormSLImage::printPicture);
  connect(save, &QPushButton::clicked, this, &TFormSLImage::savePicture);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* commands = new QHBoxLayout;
  commands->addWidget(m_fitBox);
  commands->addStretch(1);
  for (QPushButton* button : {edit, print, save, cancel}) commands->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_ownerLine);
  layout->addWidget(m_addressLine);
  layout->addWidget(m_view, 1);
  layout->addLayout(commands);
  resize(560, 480);
}

void TFormSLImage::bindKeys() {
  bindKey(this, Qt::Key_F8, [this] { editPicture(); });
  bindKey(this, Qt::Key_F9, [this] { printPicture(); });
  bindKey(this, Qt::Key_F12, [this] { savePicture(); });
}

// A spontaneous event comes from the window system, for instance when a minimised window is
// restored, and must not reload over an edit in progress. A show made by the program loads the
// record again.
void TFormSLImage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  setFormColor(this, xColor());
  LoadImage();
  runShowingFailure([this] { xReadPosition(this, kRecordPictureWindowFormKey, kRecordPictureWindowDefaultTop, kRecordPictureWindowDefaultLeft); });
}

// Can be called for another record while the window is open. Editing is stopped first, so a late
// save of the former record's copy cannot land in the new one.
void TFormSLImage::LoadImage() {
  stopEditing();
  m_ownerLine->setText(OwnerName.trimmed() + QStringLiteral(" ( ") + ImageKey.trimmed() + QStringLiteral(" )"));
  m_addressLine->setText(Addr1.trimmed() + u' ' + Addr2.trimmed());
  // Whatever fails below, the window no longer shows the previous record.
  display(Content::Blank, blankPicture());
  runShowingFailure([this] {
    RecordPictureFile file(openerDataFolder(), ImageKey);
    // Makes the folder if it is missing and throws if that fails, before anything is read from it.
    file.imageFolder();
    m_fitBox->setChecked(file.fitsWindow());
    const RecordPictureFile::Content stored = file.load();
    QImage picture;
    // A file with a PNG signature that does not decode ends up as unreadable, like one without the
    // signature. No file at all leaves the blank sheet set above.
    if (stored == RecordPictureFile::Content::Png && picture.loadFromData(file.bytes(), "PNG"))
      display(Content::Picture, picture);
    else if (stored != RecordPictureFile::Content::None)
      display(Content::Unreadable, blankPicture());
  });
}

// Clears m_edited, since a picture shown from disk has nothing to save; editedCopyChanged
// therefore sets the flag only after calling this.
void TFormSLImage::display(Content content, const QImage& picture) {
  m_content = content;
  m_picture = picture;
  m_edited = false;
  m_view->setPicture(content == Content::Unreadable ? nullptr : &m_picture, m_fitBox->isChecked());
}

// Starts from the picture on screen, so a second call continues from earlier unsaved edits. An
// unreadable file is edited as a blank sheet. The temporary folder is made once and used again for
// later edits.
void TFormSLImage::editPicture() {
  runShowingFailure([this] {
    if (!m_editFolder) m_editFolder = std::make_unique<QTemporaryDir>();
    if (!m_editFolder->isValid())
      throw Failure(Failure::Kind::IoError, QStringLiteral("편집할 그림을 둘 임시 폴더를 만들 수 없습니다"));
    // The old watch must be gone before the copy is rewritten, or this write would be reported as
    // a change by the editor.
    stopEditing();
    const QString copy = m_editFolder->filePath(QStringLiteral("M") + ImageKey.trimmed() + QStringLiteral(".png"));
    const QByteArray png = pngOf(m_content == Content::Unreadable ? blankPicture() : m_picture);
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size())
      throw Failure(Failure::Kind::IoError, QStringLiteral("편집할 그림을 만들 수 없습니다: %1").arg(copy));
    // Closed so that the whole picture is on disk before the editor opens it.
    file.close();
    m_editedCopy = copy;
    // Kept for comparison, so a notification that brings no new content is ignored.
    m_editedBytes = png;
    m_watcher->addPath(copy);
    // A file that is deleted or replaced drops out of the watcher; watching the folder as well
    // reports when a new file takes its place.
    m_watcher->addPath(m_editFolder->path());
    if (!OpenInEditor(copy)) xShowMsg(QStringLiteral("그림을 편집할 프로그램을 열 수 없습니다"));
  });
}

// Editors save in place or write a new file over the old one; either way
// the copy is read again, and taken only once it is a whole picture.
void TFormSLImage::editedCopyChanged() {
  // A notification may still arrive after editing has stopped.
  if (m_editedCopy.isEmpty()) return;
  // An editor that replaces the file ends the watch on it, so the path is added again once the new
  // file exists.
  if (!m_watcher->files().contains(m_editedCopy) && QFile::exists(m_editedCopy)) m_watcher->addPath(m_editedCopy);
  const QByteArray bytes = bytesOf(m_editedCopy);
  if (bytes.isEmpty() || bytes == m_editedBytes) return;
  QImage picture;
  // A half-written copy fails to decode and is passed over until a later change. No format is
  // named here, so a copy saved in another format Qt can read is accepted, and savePicture
  // converts it to PNG.
  if (!picture.loadFromData(bytes)) return;
  m_editedBytes = bytes;
  display(Content::Picture, picture);
  m_edited = true;
}

// Empty lists are not passed on, as Qt warns about them. m_edited is left alone, so edits already
// taken over can still be saved.
void TFormSLImage::stopEditing() {
  if (!m_watcher->files().isEmpty()) m_watcher->removePaths(m_watcher->files());
  if (!m_watcher->directories().isEmpty()) m_watcher->removePaths(m_watcher->directories());
  m_editedCopy.clear();
  m_editedBytes.clear();
}

// The checks come first so that no print job is started without a readable picture or a printer.
void TFormSLImage::printPicture() {
  if (m_content == Content::Unreadable) {
    xShowMsg(kUnreadable);
    return;
  }
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    xShowMsg(QStringLiteral("설치된 프린터가 없으므로 출력할 수 없습니다"));
    return;
  }
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  printer.setDocName(windowTitle().trimmed());
  printOn(printer);
}

// Lays the page out in units of the text height: with a height of 100, the two caption lines have
// their baselines at 100 and 200 and the picture gets the area from 300 down.
void TFormSLImage::printOn(QPrinter& printer) const {
  const bool printed = paintPrintJob(printer, [this](QPainter& painter) {
    const QRect page = painter.viewport();
    const int lineHeight = painter.fontMetrics().height();
    painter.drawText(0, lineHeight, m_ownerLine->text());
    painter.drawText(0, 2 * lineHeight, m_addressLine->text());
    const QRect area(0, 3 * lineHeight, page.width(), page.height() - 3 * lineHeight);
    painter.drawImage(fittedRect(m_picture.size(), area), m_picture);
  });
  if (!printed)
    xShowMsg(QStringLiteral("프린터로 출력할 수 없습니다"));
}

// The window is hidden and OnSaved called only when every step has succeeded; otherwise it stays
// open with the picture.
bool TFormSLImage::savePicture() {
  const bool saved = runShowingFailure([this] {
    RecordPictureFile file(openerDataFolder(), ImageKey);
    if (m_edited) file.save(pngOf(m_picture));
    // Cleared as soon as the picture is stored, so if a later step fails, trying again does not
    // write the same picture twice.
    m_edited = false;
    file.setFitsWindow(m_fitBox->isChecked());
    xWritePosition(this, kRecordPictureWindowFormKey);
  });
  if (saved) {
    hide();
    if (OnSaved) OnSaved();
  }
  return saved;
}
