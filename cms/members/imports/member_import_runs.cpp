// The member imports' runs: the tables open, the import screen over them.
#include "cms/members/imports/member_importers.h"

#include "foundation/excel/excel_import.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

namespace {

// Shows the import screen over target (emptied by "init"; none: "init" is
// not offered) and hands it importRow.
void showImportScreen(QWidget* parent, const QString& title, dbf::Table* target, const QString& initialFile,
                      const ImportRowFunction& importRow) {
  TFormExcel2DBF screen(parent);
  screen.Title = title;
  screen.OnImportRow = importRow;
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
