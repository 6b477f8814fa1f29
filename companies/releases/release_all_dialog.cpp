/*
 * Lists the releases of every company in one browse-all grid over a cursor the dialog owns,
 * m_releases. openDataSet opens and orders that cursor and hands it to the base class through
 * DataSet; closeDataSet stores the order and closes the cursor. Delete, search and sorting are
 * handed to the base as functions, while the export and the import are commands added here. The
 * import runs with this grid closed, and inside WithLedgerClosed when the creator has set it.
 */
#include "companies/releases/release_all_dialog.h"

#include "foundation/excel/excel_export.h"
#include "companies/releases/release_importer.h"
#include "companies/releases/release_imports.h"
#include "companies/releases/release_records.h"
#include "companies/releases/release_search.h"
#include "companies/releases/release_search_dialogs.h"
#include "companies/releases/release_settings.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kKey = QStringLiteral("ModelAll1");

// The ledger's delete, asked without the leading blank.
bool deleteShownRelease(dbf::Table& releases) {
  // At the end of the table there is no current row to name in the question, so the command stops
  // here.
  if (releases.eof()) {
    xShowMsg(kNoReleaseToDelete);
    return false;
  }
  if (!xAsk(releaseDeleteQuestion(releases, QStringLiteral("확실히 삭제하겠습니까 ?")))) return false;
  deleteRelease(releases);
  return true;
}

}  // namespace

TFormSLModelAll::TFormSLModelAll(QWidget* owner)
    : BrowseAllDialog({.caption = QStringLiteral(" 전체 일련번호 출고현황 "),
                       .layoutKey = kKey,
                       .columns = releaseGridFields(),
                       .titles = releaseGridTitles(),
                       .backgrounds = {{QStringLiteral("SLMODEL04"), kReleaseModelColour}},
                       .deleteRow = deleteShownRelease,
                       .positionKey = kKey,
                       .defaultTop = 100,
                       .defaultLeft = 2},
                      owner) {
  QHeaderView* header = grid()->horizontalHeader();
  for (const auto& [column, width] : {std::pair{3, 226}, {4, 128}, {5, 122}}) header->resizeSection(column, width);
  button(QStringLiteral("BitBtnDel"))->setToolTip(QStringLiteral("현재 커저의 업체 신상을 삭제합니다."));
  button(QStringLiteral("BitBtnSeek"))->setToolTip(QStringLiteral("업체명,전화번호등으로 특정업체를 검색합니다."));
  button(QStringLiteral("BitBtnSort"))->setToolTip(QStringLiteral("화면에 나타나는 자료의 정렬순서를 변경합니다."));
  addCommand(QStringLiteral("BitBtnExcel"), QStringLiteral("엑셀로 저장하기[F7]"), Qt::Key_F7, xCanPrint,
             [this] { exportToExcel(); })
      ->setToolTip(QStringLiteral("외부 엑셀화일로 저장합니다."));
  addCommand(QStringLiteral("BitBtnImport"), QStringLiteral("엑셀을 붙여넣기[F8]"), Qt::Key_F8, xCanChange,
             [this] { importFromExcel(); })
      ->setToolTip(QStringLiteral("외부 엑셀화일을 불러옵니다.(별도옵션)"));
  Seek = [this] {
    TFormSLModelSeek seek(this);
    // 0 is no record number, so it stands for a search that was given up.
    return seek.exec() == QDialog::Accepted ? seek.ResultRecNo : qint64(0);
  };
  ChooseOrder = runSortDialog<TFormSLModelSort>;
}

TFormSLModelAll::~TFormSLModelAll() = default;

void TFormSLModelAll::openDataSet() {
  xOpenSLMODEL(openerDataFolder(), m_releases, true, false);
  // The order is set before goBottom, because the last row depends on it.
  m_releases.setOrder(readReleaseOrder(kKey));
  m_releases.goBottom();
  DataSet = &m_releases;
}

void TFormSLModelAll::closeDataSet() {
  // The order has to be read before close; a table that is not open leaves the stored order as it
  // was.
  if (m_releases.isOpen()) writeReleaseOrder(kKey, m_releases.order());
  m_releases.close();
}

void TFormSLModelAll::exportToExcel() {
  // The export walks the rows; the grid stays on the release it showed.
  const qint64 shown = m_releases.eof() ? 0 : m_releases.recNo();
  TFormDBF2Excel::exportTable(this, m_releases, releaseExportFields(), QStringLiteral("SLModelAll"));
  if (shown > 0) m_releases.go(shown);
}

void TFormSLModelAll::importFromExcel() {
  // The wrappers nest: the ledger lets go of its cursor first, then this grid is closed, and only
  // then does the importer run.
  const auto import = [this] {
    runWithGridClosed([this] {
      TSLModelimport importer;
      importer.DataSet = &m_releases;
      importer.InitialFile = ImportFile;
      importer.Run(this);
    });
  };
  if (WithLedgerClosed)
    WithLedgerClosed(import);
  else
    import();
}
