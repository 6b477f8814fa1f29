/*
 * Edits the document rows of one record, with the edit boxes themselves holding the working state
 * until saveDocuments writes the rows back. The first show leads to open, which puts the folder
 * and the stored rows on screen; check, attach, view and remove then read and change those
 * widgets. A row's colour and view button are set together through markRow, and the colour doubles
 * as the record of a missing file. The folder path is kept in a label, so that label has to be
 * filled before any step that calls folder().
 */
#include "companies/attachments/record_documents_dialog.h"

#include "office/admin/system_check.h"
#include "companies/attachments/dialog_parts.h"
#include "companies/attachments/document_files.h"
#include "companies/attachments/document_path_dialog.h"
#include "foundation/edit/masked_edit.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kRecordDocumentsDialogFormKey = QStringLiteral("SLDoc");
constexpr int kRecordDocumentsDialogDefaultTop = 120;
constexpr int kRecordDocumentsDialogDefaultLeft = 300;
// Used both for the description box and for cutting the description that attach proposes, so the
// two limits stay equal.
constexpr int kDescriptionWidth = 20;
const QString kFilter = QStringLiteral(
    "엑셀문서(*.xls);;파워포인트문서(*.ppt);;한글워드문서(*.hwp);;MS워드문서(*.doc);;텍스트문서(*.txt);;모든문서(*)");

// The last argument preselects a filter, so its text has to equal an entry of kFilter; a change of
// wording there must be made here too. Cancelling yields an empty string, which attach takes as
// nothing chosen.
QString chooseWithDialog(QWidget* parent, const QString& folder) {
  QString allFiles = QStringLiteral("모든문서(*)");
  return QFileDialog::getOpenFileName(parent, QString(), folder, kFilter, &allFiles);
}

// Changes a copy of the widget's own palette, so its other colours stay as they are and
// shownMissing can read the text colour back.
void paintText(TxEdit* edit, const QColor& colour) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, colour);
  edit->setPalette(palette);
}

// The label starts without a parent; the dialog owns it once buildLayout has placed it in the
// dialog's layout.
QLabel* note(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TFormSLDoc::TFormSLDoc(QWidget* parent)
    : QDialog(parent), m_folder(new QLabel), m_settings(commandButton("BitBtnPath", QStringLiteral("환경설정"))) {
  setObjectName(QStringLiteral("TFormSLDoc"));
  setWindowTitle(QStringLiteral(" 문서관리"));
  // Defaults that the host may replace. attach and view call these functions without testing them,
  // so a replacement must not be an empty function.
  ChooseFile = [this](const QString& folder) { return chooseWithDialog(this, folder); };
  OpenDocument = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  buildLayout();
  bindKey(this, Qt::Key_F12, [this] { saveDocuments(); });
}

TFormSLDoc::~TFormSLDoc() = default;

void TFormSLDoc::buildLayout() {
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("설     명")), 0, 1, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("파 일 명")), 0, 2, Qt::AlignCenter);
  // Rows count from 1 in the grid, where row 0 holds the headings, but from 0 in m_rows: document
  // 3 is in grid row 3 and in m_rows[2].
  for (int n = 1; n <= kDocumentSlotCount; ++n) {
    // Padded to two digits, so row 3 gets object names such as xEditFile03.
    const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    Row& row = m_rows[n - 1];
    row.description = newTxEdit(nullptr, kDescriptionWidth);
    row.description->setObjectName(QStringLiteral("xEditDesc") + number);
    row.description->setMinimumWidth(170);
    row.fileName = newTxEdit(nullptr, kDocumentNameWidth);
    row.fileName->setObjectName(QStringLiteral("xEditFile") + number);
    row.fileName->setMinimumWidth(360);
    row.view = commandButton(qPrintable(QStringLiteral("SpeedButtonShow") + number), QStringLiteral("보기"));
    QPushButton* attachButton =
        commandButton(qPrintable(QStringLiteral("SpeedButtonSend") + number), QStringLiteral("첨부"));
    QPushButton* removeButton =
        commandButton(qPrintable(QStringLiteral("SpeedButtonDele") + number), QStringLiteral("삭제"));
    // n is captured by value because the loop variable is gone by the time a button is clicked.
    connect(row.view, &QPushButton::clicked, this, [this, n] { view(n); });
    connect(attachButton, &QPushButton::clicked, this, [this, n] { attach(n); });
    connect(removeButton, &QPushButton::clicked, this, [this, n] { remove(n); });
    grid->addWidget(new QLabel(QString::number(n)), n, 0, Qt::AlignCenter);
    grid->addWidget(row.description, n, 1);
    grid->addWidget(row.fileName, n, 2);
    grid->addWidget(row.view, n, 3);
    grid->addWidget(attachButton, n, 4);
    grid->addWidget(removeButton, n, 5);
  }
  grid->setColumnStretch(2, 1);

  m_folder->setObjectName(QStringLiteral("LabelDocPath"));
  m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = m_folder->font();
  bold.setBold(true);
  m_folder->setFont(bold);
  auto* missing = note(QStringLiteral("빨간색으로 표시된 내용은 문서파일이 존재하지 않는 경우입니다."));
  missing->setStyleSheet(QStringLiteral("color: red"));

  auto* checkButton = commandButton("BitBtnCheck", QStringLiteral("상태검사"));
  auto* save = commandButton("BitBtnOK", QStringLiteral("자료저장[F12]"));
  auto* cancel = commandButton("BitBtnCancel", QStringLiteral("저장취소[Esc]"));
  connect(m_settings, &QPushButton::clicked, this, &TFormSLDoc::settings);
  connect(checkButton, &QPushButton::clicked, this, &TFormSLDoc::check);
  connect(save, &QPushButton::clicked, this, &TFormSLDoc::saveDocuments);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_settings);
  buttons->addWidget(checkButton);
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addWidget(note(QStringLiteral("문서파일이 저장되는 경로는 아래와 같습니다.")));
  layout->addWidget(m_folder);
  layout->addWidget(note(QStringLiteral("문서파일이 보관되는 위치는 환경설정에서 지정하셔야 합니다.")));
  layout->addWidget(note(QStringLiteral("네크워크 버전의 경우 서버의 공유폴더에 문서파일이 보관됩니다.")));
  layout->addWidget(missing);
  layout->addWidget(note(QStringLiteral("클라이언트에서는 [ 상태검사]를 해야 확인됩니다.")));
  layout->addLayout(buttons);
  // The dialog keeps the size its contents ask for and the user cannot resize it; a longer folder
  // path makes it wider.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The flag is set before open runs, so a later show of the same dialog does not read the table
// again over what the user has typed.
void TFormSLDoc::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  openOnShow(this, [this] { open(); });
}

// The order matters: the folder label and the rows must be filled before check, which reads both
// from the widgets. The data folder is remembered here so that saving goes to the same place the
// rows came from.
void TFormSLDoc::open() {
  setFormColor(this, xColor());
  m_dataFolder = openerDataFolder();
  m_folder->setText(documentFolder(m_dataFolder));
  fill(readDocumentSlots(m_dataFolder, OwnerKey));
  m_settings->setEnabled(xCanSUP());
  m_lastFolder = folder();
  // Over the network the check is left to the user: it can be slow there.
  if (!isNetworkDataFolder(m_dataFolder)) check();
  xReadPosition(this, kRecordDocumentsDialogFormKey, kRecordDocumentsDialogDefaultTop, kRecordDocumentsDialogDefaultLeft);
}

// Accepting and rejecting both pass through here. A position that cannot be written is reported,
// but the dialog still closes; a dialog that was never shown has no position worth keeping.
void TFormSLDoc::done(int result) {
  if (m_shown) runShowingFailure([this] { xWritePosition(this, kRecordDocumentsDialogFormKey); });
  QDialog::done(result);
}

// The label is the only store of the path, so new text in it takes effect at once for check,
// attach and view.
QString TFormSLDoc::folder() const { return m_folder->text().trimmed(); }

// Each row starts as present, since nothing has been looked up on disk yet; check turns the
// missing ones red afterwards.
void TFormSLDoc::fill(const DocumentRows& rows) {
  for (int n = 1; n <= kDocumentSlotCount; ++n) {
    descriptionEdit(n)->setText(rows[n - 1].description);
    fileNameEdit(n)->setText(rows[n - 1].fileName);
    markRow(n, true);
  }
}

// Returns the texts as typed, blank rows included and nothing trimmed.
DocumentRows TFormSLDoc::rows() const {
  DocumentRows rows;
  for (int n = 1; n <= kDocumentSlotCount; ++n) rows[n - 1] = {descriptionEdit(n)->text(), fileNameEdit(n)->text()};
  return rows;
}

// Colour and button change together, so a red row cannot be opened with its button until it is
// marked present again.
void TFormSLDoc::markRow(int row, bool present) {
  const QColor colour = present ? QColor(Qt::black) : QColor(Qt::red);
  paintText(descriptionEdit(row), colour);
  paintText(fileNameEdit(row), colour);
  viewButton(row)->setEnabled(present);
}

// Reads the state back from the palette; it holds only while markRow paints missing rows in
// exactly Qt::red.
bool TFormSLDoc::shownMissing(int row) const {
  return fileNameEdit(row)->palette().color(QPalette::Text) == QColor(Qt::red);
}

// Rows without a file name are skipped, as there is no file to look for, and keep the colour they
// have.
void TFormSLDoc::check() {
  for (int n = 1; n <= kDocumentSlotCount; ++n)
    if (!fileNameEdit(n)->text().trimmed().isEmpty()) markRow(n, documentExists(folder(), fileNameEdit(n)->text()));
}

// The file dialog runs outside the guarded part, and cancelling it leaves the row, the remembered
// folder and the focus untouched.
void TFormSLDoc::attach(int row) {
  const QString chosen = ChooseFile(m_lastFolder);
  if (chosen.isEmpty()) return;
  const QFileInfo chosenInfo(chosen);
  // Remembered before the copy is tried, so the next pick starts in this folder even when the copy
  // fails.
  m_lastFolder = chosenInfo.absolutePath();
  runShowingFailure([&] {
    // The name returned goes into the row only after attachDocument has succeeded; a failure
    // leaves the lambda here, before any widget is changed.
    const QString name = attachDocument(chosen, folder(), documentPrefix(OwnerName), fileNameEdit(row)->text());
    fileNameEdit(row)->setText(name);
    markRow(row, true);
    const QString chosenName = chosenInfo.fileName();
    // A description the user has typed is kept. Otherwise the part before the first dot is
    // proposed: "plan.v2.doc" gives "plan", cut to 20 columns if longer. A name without a dot
    // proposes nothing.
    if (chosenName.contains(u'.') && descriptionEdit(row)->text().trimmed().isEmpty())
      descriptionEdit(row)->setText(cp949::cutToWidth(chosenName.section(u'.', 0, 0), kDescriptionWidth));
  });
  descriptionEdit(row)->setFocus();
}

// The name is checked before a path is built from it, and the file is looked up again here because
// it may have gone since the last check.
void TFormSLDoc::view(int row) {
  const QString name = fileNameEdit(row)->text().trimmed();
  if (name.isEmpty()) return;
  if (const QString problem = documentNameProblem(name); !problem.isEmpty()) {
    xShowMsg(problem);
    return;
  }
  const QString path = documentPath(folder(), name);
  if (!documentExists(folder(), name)) {
    // Turns the row red and disables its button, so the display agrees with what was just found.
    markRow(row, false);
    xShowMsg(QStringLiteral("문서파일이 없습니다: %1").arg(QDir::toNativeSeparators(path)));
    return;
  }
  if (!OpenDocument(path))
    xShowMsg(QStringLiteral("문서파일을 열 수 없습니다: %1").arg(QDir::toNativeSeparators(path)));
}

// Changes the widgets only; the table keeps the old row until the dialog is saved. Marking the
// empty row present removes any red, so a name entered later does not start out as missing.
void TFormSLDoc::remove(int row) {
  descriptionEdit(row)->clear();
  fileNameEdit(row)->clear();
  markRow(row, true);
}

void TFormSLDoc::settings() {
  // The button is already disabled without this right, but the method is public and can be called
  // directly.
  if (!xCanSUP()) return;
  TFormSLDocPath dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The folder is worked out again from the new setting. If that fails the label keeps the old
  // path, and the check below runs against it.
  runShowingFailure([this] { m_folder->setText(documentFolder(m_dataFolder)); });
  check();
}

// Goes through all the names before writing, so one bad name in row 7 also keeps rows 1 to 6 from
// being stored. The first problem found gets the focus and the dialog stays open.
bool TFormSLDoc::saveDocuments() {
  for (int n = 1; n <= kDocumentSlotCount; ++n) {
    const QString name = fileNameEdit(n)->text();
    if (name.trimmed().isEmpty()) continue;
    if (const QString problem = documentNameProblem(name); !problem.isEmpty()) {
      xShowMsg(QStringLiteral("%1번 문서: %2").arg(n).arg(problem));
      fileNameEdit(n)->setFocus();
      return false;
    }
  }
  // A failed write returns before accept, leaving the rows on screen for another try.
  if (!runShowingFailure([this] { writeDocumentSlots(m_dataFolder, OwnerKey, rows()); })) return false;
  accept();
  return true;
}
