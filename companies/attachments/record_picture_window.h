#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QPrinter;
class QTemporaryDir;
class PictureView;

// TFormSLImage (" 그림참조"): the picture of a company, job-offer or
// job-seeker record (record_picture_file.h), one window for the whole run,
// shown beside its host and on top of the other windows.
//
// Host protocol: set ImageKey, OwnerName, Addr1 and Addr2; show(); then
// LoadImage(). Showing a hidden window sets its colour and position and
// loads the picture; showing it again only brings it to the front, and
// LoadImage() fills it for the record now set.
//
// What it shows: a record's PNG picture; a blank white picture for a record
// without one (never the previous record's); or, for a file that is no
// readable picture, a notice that it cannot be read. That file is left as
// it is until the user saves another picture in its place.
//
// Commands (the form's keys, before the focused control):
//  - "편집[F8]": opens a copy of the picture (a blank one for an unreadable
//    file) in the desktop's image editor; each time the editor saves the
//    copy, the window shows it.
//  - "출력[F9]": prints the caption lines and the picture on the default
//    printer, without a dialog.
//  - "저장[F12]": writes the picture when it was edited, and the fit mode
//    ("화면크기에 맞춤"), remembers the position and hides the window. A
//    failure is shown and the window stays with its picture.
//  - "취소[Esc]" and the close box hide the window without saving.
//
// Failures are shown in the OK box. User-interface thread only.
class TFormSLImage : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLImage(QWidget* parent = nullptr);
  ~TFormSLImage() override;

  // --- Set by the host --------------------------------------------------------
  QString ImageKey;   // "C" + company number, "Y" + offer code, or the seeker's code
  QString OwnerName;  // first caption line
  QString Addr1;      // second caption line, with Addr2
  QString Addr2;
  // Runs after "저장[F12]" has written the picture of ImageKey; unset: nothing.
  std::function<void()> OnSaved;

  // Fills the caption lines and loads the picture and fit mode of ImageKey.
  void LoadImage();

  // --- Commands -------------------------------------------------------------
  void editPicture();
  void printPicture();
  // True when everything was written and the window hidden.
  bool savePicture();
  // Draws the caption lines and the picture on printer's pages.
  void printOn(QPrinter& printer) const;

  // Opens the copy of the picture in the image editor; false when the
  // desktop has no program for it. QDesktopServices::openUrl unless set.
  std::function<bool(const QString& path)> OpenInEditor;

  // --- State ------------------------------------------------------------------
  enum class Content { Blank, Picture, Unreadable };
  Content content() const { return m_content; }
  const QImage& picture() const { return m_picture; }
  // The copy the image editor works on; empty while none is open.
  QString editedCopy() const { return m_editedCopy; }
  QCheckBox* fitBox() const { return m_fitBox; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildLayout();
  void bindKeys();
  void display(Content content, const QImage& picture);
  void stopEditing();
  void editedCopyChanged();

  QLabel* m_ownerLine;
  QLabel* m_addressLine;
  PictureView* m_view;
  QCheckBox* m_fitBox;
  Content m_content = Content::Blank;
  QImage m_picture;
  bool m_edited = false;  // the picture is not the one of the file

  std::unique_ptr<QTemporaryDir> m_editFolder;
  QFileSystemWatcher* m_watcher;
  QString m_editedCopy;
  QByteArray m_editedBytes;  // the copy as last taken into the window
};
