/*
 * Modal window that asks for a width and pads the document numbers of the book to it. The caller
 * sets both cursors before the window is used; run then reads the width, has taxRenumberRefusal
 * check the whole book, and only after that lets renumberTaxDocuments write, reporting to a
 * progress window. The button and F12 both lead to run, and every close made here goes through
 * done, which stores the window's place and settles the result code.
 */
#include "tax/invoices/tax_renumber_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/routines/number_routines.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"
#include "platform/dbf/table.h"
#include "tax/invoices/tax_renumbering.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kTaxRenumberDialogPositionKey = QStringLiteral("SLTaxChange");
constexpr int kTaxRenumberDialogDefaultTop = 200;
constexpr int kTaxRenumberDialogDefaultLeft = 200;
constexpr int kTaxRenumberDialogCancelled = 2;

void openHelp() { xOpenHelpPage(QStringLiteral("u_cow161"), QStringLiteral("u")); }

}  // namespace

TFormSLTaxChange::TFormSLTaxChange(QWidget* parent) : QDialog(parent), m_width(new QComboBox) {
  setObjectName(QStringLiteral("TFormSLTaxChange"));
  setWindowTitle(QStringLiteral(" 문서번호정리"));
  setWindowFlag(Qt::Tool);
  m_width->setObjectName(QStringLiteral("ComboBoxLen"));
  m_width->setEditable(true);
  for (int n = 5; n <= 10; ++n) m_width->addItem(QString::number(n));
  m_width->setCurrentText(QStringLiteral("10"));

  auto* layout = new QVBoxLayout(this);
  for (const char* line : {"문서번호는 숫자가 아닌 문자형식으로 저장되므로 이 작업이 필요합니다.",
                           "10, 500, 9, 2000 등의 문서번호가 있는 경우 가장 마지막 문서번호는 9입니다",
                           "2000을 가장 마지막 문서로 정하고 싶다면 0010, 0500, 0009, 2000 등의 형식으로",
                           "전체 자릿수를 동일하게 새로 정리하셔야 합니다.",
                           "자릿수를 4로 지정하면 10→0010, 500→0500, 9→0009, 2000→2000"})
    layout->addWidget(new QLabel(QString::fromUtf8(line)));
  auto* widthRow = new QHBoxLayout;
  widthRow->addWidget(new QLabel(QStringLiteral("자릿수를")));
  widthRow->addWidget(m_width);
  widthRow->addWidget(new QLabel(QStringLiteral("자리로 정리합니다. ( 최대 10자리까지 가능 )")));
  widthRow->addStretch();
  layout->addLayout(widthRow);

  auto* go = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("진행[F12]"), nullptr);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), nullptr);
  auto* help = commandButton(QStringLiteral("BitBtnHelp"), QStringLiteral("도움말[F1]"), nullptr);
  connect(go, &QPushButton::clicked, this, &TFormSLTaxChange::run);
  connect(cancel, &QPushButton::clicked, this, [this] { done(kTaxRenumberDialogCancelled); });
  connect(help, &QPushButton::clicked, this, [] { openHelp(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(go);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

// The place is read before the base class handles the showing; a failure there is reported and the
// window still opens.
void TFormSLTaxChange::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kTaxRenumberDialogPositionKey, kTaxRenumberDialogDefaultTop, kTaxRenumberDialogDefaultLeft);
  });
  QDialog::showEvent(event);
  m_width->setFocus();
}

void TFormSLTaxChange::run() {
  if (!Headers || !Lines) return;
  // Stays false after a refusal or a failure, which keeps the window open for another width.
  bool finished = false;
  runShowingFailure([&] {
    const int width = xToInt(m_width->currentText().trimmed());
    // Must come before the run, which writes row by row and does not itself look for numbers that
    // would become equal.
    if (const QString refusal = taxRenumberRefusal(*Headers, width); !refusal.isEmpty()) {
      xShowMsg(refusal);
      return;
    }
    TFormProgressTerm progress;
    progress.show();
    progress.SetTitle(QStringLiteral("관리번호 자동변경"));
    // The run walks the headers in record order, so the record number serves as the position:
    // record 250 of 500 stands at half. Rows the cursor does not show make the bar jump ahead.
    progress.SetMax(int(Headers->recordCount()));
    // The run moves the header cursor, so the current record is remembered; 0 means it stood past
    // the end and there is no row to go back to.
    const qint64 shown = Headers->eof() ? 0 : Headers->recNo();
    // Called before each header row is touched, so a stop falls between documents, never between a
    // header and its lines. Documents already renumbered keep their new numbers.
    renumberTaxDocuments(*Headers, *Lines, width, RenumberHook, [&progress](qint64 recNo) {
      progress.SetPosition(int(recNo));
      return !progress.Stopped();
    });
    if (shown > 0) Headers->go(shown);
    xShowMsg(QStringLiteral("작업을 완료하였습니다."));
    finished = true;
  });
  if (finished) done(1);
}

// Esc reaches this as Rejected, which is 0 in Qt; it becomes 2, so the caller sees the same result
// as from the cancel button.
void TFormSLTaxChange::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kTaxRenumberDialogPositionKey); });
  QDialog::done(result == Rejected ? kTaxRenumberDialogCancelled : result);
}

void TFormSLTaxChange::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    run();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    openHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}
