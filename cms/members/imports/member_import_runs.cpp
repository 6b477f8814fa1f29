// The member imports' runs: the tables open, the import screen over them.
#include "cms/members/imports/member_importers.h"
#include "cms/members/imports/member_imports.h"

#include "foundation/excel/excel_import.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

using namespace Qt::StringLiterals;

namespace {

// Shows the import screen over what memberSheetImport makes of the import.
void showImportScreen(QWidget* parent, const QString& title, const SheetImport& import, const QString& initialFile) {
  // Callers run End as soon as this returns, so the rows have to be done with when exec comes
  // back.
  TFormExcel2DBF screen(parent);
  screen.Title = title;
  screen.setImport(import);
  screen.InitialFile = initialFile;
  screen.exec();
}

}  // namespace

void TSLCashGuestimport::Run(QWidget* parent) {
  QString refusal;
  // Begin may fail with some tables already open, so End runs on this path too.
  if (!runShowingFailure([&] { refusal = Begin(openerDataFolder()); })) return End();
  if (!refusal.isEmpty()) {
    // The tables are closed before the message, so they are not held open while it waits for an
    // answer.
    End();
    xShowMsg(refusal);
    return;
  }
  showImportScreen(parent, Title(), memberSheetImport(*this), InitialFile);
  End();
}

void TSLCashPriImport::Run(QWidget* parent) {
  if (!runShowingFailure([&] { Begin(openerDataFolder()); })) return End();
  showImportScreen(parent, Title(), pastWithdrawalSheetImport(*this), InitialFile);
  End();
}

void MemberUpdateImport::runScreen(QWidget* parent, const QString& title, const QString& batch,
                                   const std::function<QString(const QString&, const QStringList&)>& importRow) {
  if (!runShowingFailure([&] { Begin(openerDataFolder()); })) return End();
  // The importRow callback uses the importer itself, which stays alive and open until End below.
  showImportScreen(parent, title, memberSheetImport(batch, target(), true, importRow), InitialFile);
  End();
  // Asked for after End, so End must leave the figures of the run in place. A run whose Begin
  // failed returns earlier and shows no summary.
  xShowMsg(Summary());
}

void TSLCashRepImport::Run(QWidget* parent) {
  // Layout supplies the number that opens the title. Capturing this is enough, since runScreen
  // does not return before the screen has closed.
  runScreen(parent, Layout + QStringLiteral("번째 엑셀포맷을 지원합니다."), QStringLiteral("계약자료"),
            [this](const QString& mode, const QStringList& cells) { return ImportRow(mode, cells); });
}

void TSLCashNapImport::Run(QWidget* parent) {
  // Differs from the contract import in its batch name and in the ImportRow it binds; the opening,
  // closing and summary are shared in runScreen.
  runScreen(parent, QStringLiteral("번째 엑셀포맷을 지원합니다."), QStringLiteral("보류회원"),
            [this](const QString& mode, const QStringList& cells) { return ImportRow(mode, cells); });
}
