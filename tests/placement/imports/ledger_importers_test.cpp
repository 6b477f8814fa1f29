// The importers as a register runs them: over the register's dataset with
// its own order and filter, through the import screen.
#include "placement/imports/ledger_importers.h"

#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "foundation/excel/excel_import.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "tests/support/next_dialog.h"
#include "tests/support/qstring_printing.h"
#include "foundation/widgets/message_boxes.h"

#include <QTest>

namespace {

class LedgerImportersTest : public LedgerFolderTest {};

// A register filtered to other rows still finds the codes its filter
// hides: the import does not store a code twice.
TEST_F(LedgerImportersTest, ACodeTheRegistersFilterHidesIsStillFound) {
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         3")}, {"ILM03", QStringLiteral("예전")}});
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("        40")}, {"ILM03", QStringLiteral("다른")}});
  dbf::Table seekers;
  xOpenILM(dataFolder(), seekers, false, false);
  seekers.setOrder(seekers.orderOf(u"ILM03"));
  const QString registerFilter = QStringLiteral(R"(ILM01 = "        40")");
  seekers.setFilter(registerFilter);
  seekers.goTop();
  const qint64 registerRow = seekers.recNo();

  ScriptedMessageBoxes boxes;
  QString title;
  onNextDialog([&](QDialog& dialog) {
    auto& screen = static_cast<TFormExcel2DBF&>(dialog);
    title = screen.Title;
    // The screen loads its file once it stands.
    if (QTest::qWaitFor([&] { return screen.saveEnabled(); })) screen.SaveWithMode(QStringLiteral("skip"));
    dialog.close();
  });
  TILMimport import;
  import.Table = &seekers;
  import.InitialFile = QStringLiteral(PLACEON_SOURCE_DIR "/tests/placement/imports/fixtures/seekers.xls");
  import.Run();

  EXPECT_EQ(title, QStringLiteral("표준 엑셀포맷을 지원합니다."));
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_EQ(boxes.shown().last().message,
            QStringLiteral("전체 자료갯수 4중에 \r자료가 공백이라서 제외된 자료가 1개 이고\r"
                           "기존에 존재하는 자료라서 제외된 자료가 2개 입니다.\r"
                           "열쇠 칸이 비어 있어서 제외된 자료가 1개 입니다. (엑셀 행: 3)\r\r정상적으로 1개의 자료가 처리되었습니다."));
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "ILM01"),
            (QStringList{QStringLiteral("+3"), QStringLiteral("+40"), QStringLiteral("+12")}));
  // The register gets its order, filter and row back.
  EXPECT_EQ(seekers.orderTagName(), QStringLiteral("ILM03"));
  EXPECT_EQ(seekers.filter(), registerFilter);
  EXPECT_EQ(seekers.recNo(), registerRow);
}

}  // namespace
