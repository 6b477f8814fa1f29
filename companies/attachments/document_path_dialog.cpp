/*
 * Shows the document folder setting in an editable field and stores it on confirmation. The
 * constructor builds the controls, and the first show fills them, since the data folder and the
 * stored path are read only then. Choosing a folder changes nothing but the field; confirm alone
 * writes the setting. Every way of closing runs through done, which saves the window position once
 * the dialog has been shown.
 */
#include "companies/attachments/document_path_dialog.h"

#include "companies/attachments/dialog_parts.h"
#include "companies/attachments/document_files.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDocumentPathDialogFormKey = QStringLiteral("SLDocPath");
constexpr int kDocumentPathDialogDefaultTop = 160;
constexpr int kDocumentPathDialogDefaultLeft = 120;

}  // namespace

// The field and the label start without a parent; adding them to the group's layouts hands them to
// the group, which deletes them with the dialog.
TFormSLDocPath::TFormSLDocPath(QWidget* parent) : QDialog(parent), m_path(new TxEdit), m_server(new QLabel) {
  setObjectName(QStringLiteral("TFormSLDocPath"));
  setWindowTitle(QStringLiteral(" 환경설정"));
  // The picker is a replaceable function, so a caller can set its own before changeFolder runs.
  ChooseFolder = [this](const QString& folder) {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("문서파일 경로"), folder);
  };
  m_path->setObjectName(QStringLiteral("xEditPathName"));
  m_path->setMinimumWidth(420);
  m_server->setObjectName(QStringLiteral("LabelServerPath"));

  auto* change = commandButton("BitBtnChange", QStringLiteral("위치변경"));
  auto* ok = commandButton("BitBtnOK", QStringLiteral("확인[F12]"));
  auto* cancel = commandButton("BitBtnCancel", QStringLiteral("작업취소[Esc]"));
  connect(change, &QPushButton::clicked, this, &TFormSLDocPath::changeFolder);
  connect(ok, &QPushButton::clicked, this, &TFormSLDocPath::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bindKey(this, Qt::Key_F12, [this] { confirm(); });

  auto* group = new QGroupBox(QStringLiteral(" 문서파일 경로설정 "));
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(new QLabel(QStringLiteral("경로명")));
  pathRow->addWidget(m_path, 1);
  pathRow->addWidget(change);
  auto* groupLayout = new QVBoxLayout(group);
  for (const char16_t* text : {u"개인용버전을 사용하는 경우 사용자가 원하는 위치로 지정이 가능합니다.",
                               u"네트워크버전을 사용하는 경우 문서파일의 보관위치는 서버컴퓨터로 한정되며",
                               u"폴더위치는 사용자가 원하는 위치로 지정이 가능합니다.",
                               u"문서파일경로는 고객자료가 저장되는 위치와 다르게 지정하시고",
                               u"백업이나 관리를 관리자가 직접 하셔야 합니다."})
    groupLayout->addWidget(new QLabel(QString::fromUtf16(text)));
  groupLayout->addLayout(pathRow);
  groupLayout->addWidget(
      new QLabel(QStringLiteral("{ 환경정보-서버지정 }에서 지정된 데이타베이스의 경로위치는 아래와 같습니다.")));
  groupLayout->addWidget(m_server);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  // The window follows its layout's size hint and the user cannot resize it, so only the position
  // is worth remembering.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFormSLDocPath::~TFormSLDocPath() = default;

void TFormSLDocPath::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog gets a show event each time it reappears; filling the field again would discard what
  // the user has typed.
  if (m_shown) return;
  m_shown = true;
  setFormColor(this, xColor());
  const QString dataFolder = openerDataFolder();
  m_server->setText(QStringLiteral("→ ") + dataFolder);
  // Both steps share one guard, so a failure while reading the setting also skips restoring the
  // position.
  runShowingFailure([&] {
    m_path->setText(documentFolderSetting(proposedDocumentFolder(dataFolder)));
    xReadPosition(this, kDocumentPathDialogFormKey, kDocumentPathDialogDefaultTop, kDocumentPathDialogDefaultLeft);
  });
  m_path->setFocus();
}

void TFormSLDocPath::done(int result) {
  // A dialog that was never shown has no position of its own and must not overwrite the stored
  // one. The guard keeps a failed write from stopping the close.
  if (m_shown) runShowingFailure([this] { xWritePosition(this, kDocumentPathDialogFormKey); });
  QDialog::done(result);
}

void TFormSLDocPath::changeFolder() {
  const QString chosen = ChooseFolder(m_path->text().trimmed());
  // Cancelling the picker leaves the field as it was.
  if (chosen.isEmpty()) return;
  // A drive root such as "D:/" already ends in a slash; "D:/Docs" becomes "D:/Docs/".
  m_path->setText(chosen.endsWith(u'/') ? chosen : chosen + u'/');
}

bool TFormSLDocPath::confirm() {
  // When writing fails the dialog stays open with the text intact, so the user can try again. The
  // text is stored as typed, and the functions that read the setting trim it.
  if (!runShowingFailure([this] { setDocumentFolderSetting(m_path->text()); })) return false;
  accept();
  return true;
}
