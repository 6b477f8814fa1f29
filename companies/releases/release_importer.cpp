/*
 * Runs the shared import form over the caller's cursor, then puts back the cursor's order.
 */
#include "companies/releases/release_importer.h"

#include "platform/dbf/table.h"
#include "foundation/excel/excel_import.h"
#include "companies/releases/release_imports.h"
#include "foundation/widgets/message_boxes.h"

void TSLModelimport::Run(QWidget* parent) {
  dbf::Table& releases = *DataSet;
  const int order = releases.order();
  TFormExcel2DBF form(parent);
  form.Title = QStringLiteral("표준") + QStringLiteral(" 엑셀포맷을 지원합니다.");
  form.setImport(releaseSheetImport(releases));
  form.InitialFile = InitialFile;
  form.exec();
  // importReleaseRow switches to the serial order, so the one noted above is selected again.
  if (releases.isOpen()) runShowingFailure([&] { releases.setOrder(order); });
}
