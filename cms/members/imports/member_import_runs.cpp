// The member imports' runs: the tables open, the import screen over them.
#include "cms/members/imports/member_importers.h"
#include "cms/members/register/register_tabs.h"

#include "foundation/excel/excel_import.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/failure.h"

namespace {

// The register's own spreadsheet lists its columns in the register's order,
// its running number first, and masks account and birth numbers: read in
// an import's cell order, its rows would put the wrong members on hold or
// write masked numbers into them.
const QString kRegisterExportRefusal = QStringLiteral(
    "계좌관리에서 엑셀로 저장한 파일은 붙여넣을 수 없습니다.\r"
    "(칸의 순서가 붙여넣기 형식과 다르고, 계좌번호와 생년월일이 가려져 있습니다)");

// Shows the import screen over target (emptied by "init"; none: "init" is
// not offered) and hands it importRow; a sheet the register saved is
// refused at its first row, before anything is written (an "init" import
// then puts the table back).
void showImportScreen(QWidget* parent, const QString& title, dbf::Table* target, const QString& initialFile,
                      const ImportRowFunction& importRow) {
  TFormExcel2DBF screen(parent);
  screen.Title = title;
  bool registerExport = false;
  screen.FirstRowIsCaptions = [&registerExport](const QStringList& firstRow) {
    registerExport = isRegisterExportCaptionRow(firstRow);
    return true;
  };
  screen.OnImportRow = [&registerExport, &importRow](const QString& mode, const QStringList& cells) {
    if (registerExport) throw Failure(Failure::Kind::InvalidArgument, kRegisterExportRefusal);
    return importRow(mode, cells);
  };
  screen.TargetTable = target;
  screen.InitAllowed = target && xCanDelete();
  screen.InitialFile = initialFile;
  screen.exec();
}

}  // namespace

void TSLCashGuestimport::Run(QWidget* parent) {
  QString refusal;
  if (!runShowingFailure([&] { refusal = Begin(openerDataFolder()); })) return End();
  if (!refusal.isEmpty()) {
    End();
    xShowMsg(refusal);
    return;
  }
  showImportScreen(parent, Title(), target(), InitialFile,
                   [this](const QString& mode, const QStringList& cells) { return ImportRow(mode, cells); });
  End();
}

void TSLCashPriImport::Run(QWidget* parent) {
  if (!runShowingFailure([&] { Begin(openerDataFolder()); })) return End();
  showImportScreen(parent, Title(), target(), InitialFile,
                   [this](const QString& mode, const QStringList& cells) { return ImportRow(mode, cells); });
  End();
}

void MemberUpdateImport::runScreen(QWidget* parent, const QString& title,
                                   const std::function<QString(const QString&, const QStringList&)>& importRow) {
  if (!runShowingFailure([&] { Begin(openerDataFolder()); })) return End();
  showImportScreen(parent, title, target(), InitialFile, importRow);
  End();
  xShowMsg(Summary());
}

void TSLCashRepImport::Run(QWidget* parent) {
  runScreen(parent, Layout + QStringLiteral("번째 엑셀포맷을 지원합니다."),
            [this](const QString& mode, const QStringList& cells) { return ImportRow(mode, cells); });
}

void TSLCashNapImport::Run(QWidget* parent) {
  runScreen(parent, QStringLiteral("번째 엑셀포맷을 지원합니다."),
            [this](const QString& mode, const QStringList& cells) { return ImportRow(mode, cells); });
}
