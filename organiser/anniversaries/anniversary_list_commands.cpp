// The group commands of the anniversary list: SMS, labels, report,
// spreadsheet and the yearly recalculation.
#include "organiser/anniversaries/anniversary_columns.h"
#include "organiser/anniversaries/anniversary_list.h"
#include "organiser/anniversaries/anniversary_report_dialog.h"
#include "organiser/anniversaries/anniversary_reports.h"
#include "office/callbacks/label_handover.h"
#include "office/callbacks/sms_handover.h"
#include "foundation/excel/excel_export.h"
#include "platform/failure.h"
#include "foundation/records/selection_marks.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>

namespace {

const QString kAnniversaryListCommandsMarkField = QStringLiteral("SLDM99");
constexpr int kListFilterInForce = 1;  // the list always has a filter in force

// Runs work, then restore, also when work fails; the failure of work is
// the one that passes on.
void runRestoring(const std::function<void()>& work, const std::function<void()>& restore) {
  // Both ways out of this block run restore exactly once: the handler below when work threw, the
  // call at the end when it did not.
  try {
    work();
  } catch (...) {
    // A Failure of restore is swallowed here. An exception of another type would leave this
    // handler and take the place of the one from work, so restore should throw nothing but
    // Failure.
    try {
      restore();
    } catch (const Failure&) {
      // The failure of the work is the one to report.
    }
    throw;
  }
  // Reached only when work succeeded. There is no earlier failure to protect now, so one from
  // restore passes on to the caller.
  restore();
}

}  // namespace

void TFormDMMake::SendGroupSms() {
  if (!isListOpen() || !m_sms) return;
  runShowingFailure([this] {
    // The same recNo goes to xSelectQuery and later to xSelectRestore, so it is declared outside
    // the guarded work and lives until the restore has run.
    qint64 recNo = 0;
    xSelectQuery(dataSet(), kAnniversaryListCommandsMarkField, m_selectMark, m_selectCount, m_listFilter, kListFilterInForce, recNo);
    TxSMS request;
    request.DataSet = &dataSet();
    // In this request Name1 and Phone1 hold field names, while SendOneSms fills the same members
    // with the values of one row. SLDM49 is the column writeAnniversaryLabel fills with the
    // owner's SMS flag.
    request.Mode = QStringLiteral("A");
    request.KeyField = QStringLiteral("SLMS00");
    request.FlagField = QStringLiteral("SLDM49");
    request.Name1 = QStringLiteral("SLMS06");
    request.Phone1 = QStringLiteral("SLDM11");
    // The list's filter is put back before SmsShowProvider is called, also when SmsPrepare throws.
    // In that case the failure leaves the lambda and SmsShowProvider is skipped.
    runRestoring([&] { m_sms->SmsPrepare(request); },
                 [&] { xSelectRestore(dataSet(), m_listFilter, kListFilterInForce, recNo); });
    m_sms->SmsShowProvider();
  });
  refreshRows(false);
}

void TFormDMMake::SendOneSms() {
  // Name and phone are read from the current row, so there must be one. SendGroupSms picks its
  // rows by the marks and has no such test.
  if (!isListOpen() || !m_sms || dataSet().eof()) return;
  runShowingFailure([this] {
    TxSMS request;
    request.DataSet = &dataSet();
    request.Mode = QStringLiteral("P");
    request.Name1 = dataSet().text(u"SLMS06").trimmed();
    request.Phone1 = dataSet().text(u"SLDM11").trimmed();
    m_sms->SmsPrepare(request);
  });
}

void TFormDMMake::PrintLabels() {
  if (!isListOpen() || !m_labels) return;
  runShowingFailure([this] {
    LabelRequest request;
    request.DataSet = &dataSet();
    request.MarkFilter = anniversaryMarkFilter(m_selectMark);
    // SLDM39 holds what labelKind worked out: "0" for no mail, "1" for the work address, "2" for
    // the home address, and "3" when the owner has both and the mailing flag names neither.
    request.AddrChoice = QStringLiteral("SLDM39");
    request.WorkZip = QStringLiteral("SLDM21");
    request.WorkAddr1 = QStringLiteral("SLDM22");
    request.WorkAddr2 = QStringLiteral("SLDM23");
    request.WorkComp = QStringLiteral("SLDM24");
    request.WorkDept = QStringLiteral("SLDM25");
    request.WorkTitle = QStringLiteral("SLDM26");
    request.NameField = QStringLiteral("SLMS06");
    request.HomeZip = QStringLiteral("SLDM31");
    request.HomeAddr1 = QStringLiteral("SLDM32");
    request.HomeAddr2 = QStringLiteral("SLDM33");
    request.KeyField = QStringLiteral("SLMS00");
    m_labels->PrintLabels(request);
  });
  grid()->setFocus();
  refreshRows(false);
  showCount();
}

void TFormDMMake::PrintReport() {
  if (!isListOpen()) return;
  TFormDMMakePSet options(this);
  options.DefaultTitle = QStringLiteral("기념일현황");
  if (options.exec() != QDialog::Accepted) return;
  // With the title box checked the typed title is taken as it stands, even an empty one. For a
  // title T and a range label R the heading below becomes "T ( R )".
  const QString title = options.TitleOK == u"Y" ? options.ReportTitle : QStringLiteral("기념일현황");
  // Without a range the title label shows the mouse hint, not a range.
  const QString heading = options.NoScope == u"N" && hasRange()
                              ? title + QStringLiteral(" ( ") + titleLabel()->text() + QStringLiteral(" )")
                              : title;

  runShowingFailure([&] {
    dbf::Table& table = dataSet();
    // At the end of the rows there is no row to return to. The 0 records that, and the restore
    // then puts back the filter alone.
    const qint64 recNo = table.eof() ? 0 : table.recNo();
    // The marked rows, in the range or not; without marks, the range's rows.
    const auto print = [&] {
      // After goTop, eof means that no row matches the marks. The list's own filter then takes
      // over, and the second goTop puts the cursor on the first row of whichever filter is left in
      // force.
      table.setFilter(anniversaryMarkFilter(m_selectMark));
      table.goTop();
      if (table.eof()) table.setFilter(m_listFilter);
      table.goTop();
      std::unique_ptr<AnniversaryReport> report;
      if (options.ReportKey == u"SLPRT#04")
        report = std::make_unique<TSLPrt04>();
      else
        report = std::make_unique<TSLPrt05>();
      report->DataSet = &table;
      report->NoLine = options.NoLine;
      report->Print(heading);
    };
    runRestoring(print, [&] {
      table.setFilter(m_listFilter);
      if (recNo > 0) table.go(recNo);
    });
  });
  refreshRows(false);
}

void TFormDMMake::ExportToExcel() {
  if (!isListOpen()) return;
  runShowingFailure([this] {
    TFormDBF2Excel form(this);
    form.SourceKind = QStringLiteral("DBF");
    form.ExportName = formKey();
    // The form works on the list's own cursor, not on a second one, which is why the grid has to
    // be refreshed afterwards.
    form.Table = &dataSet();
    form.Fields = anniversaryExportFields();
    form.exec();
  });
  // The export walked the list's rows: the grid follows where it left them.
  refreshRows(false);
  showCount();
}

void TFormDMMake::RecalculateYear() {
  if (!isListOpen()) return;
  const int year = (Today.isValid() ? Today : QDate::currentDate()).year();
  if (!xAsk(QStringLiteral("올해(%1)를 기준으로 생년월일을 다시 계산합니다.\r"
                           "음력생일의 경우 매년 양력일자가 달라지므로 이 작업을 년초에 반드시 한번 하셔야 합니다\r\r"
                           "작업을 진행하겠습니까 ?")
                .arg(year)))
    return;
  // Comes after the question, so a refusal leaves the list's filter as it was.
  ResetFilter();
  const WaitCursor wait;
  grid()->setUpdatesEnabled(false);
  // The guard turns painting on again on every way out. It fires at the end of the method, after
  // refreshRows and showCount, so the grid stays still while the walk moves its cursor.
  const auto thaw = qScopeGuard([this] { grid()->setUpdatesEnabled(true); });
  runShowingFailure([&] {
    recalculateAnniversaries(dataSet(), {&m_owners, ReadLabel, OwnerKinds}, year, [this](qint64 done, qint64 total) {
      // The progress is drawn every few rows: drawing each of 100,000 would
      // cost more than the rows themselves.
      if (done % 50 != 0 && done != total) return;
      counter()->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
      // Lets the counter repaint while the walk holds the thread. User input is held back, so no
      // key or click can start another command on the same cursor in mid-walk.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  });
  // Runs after a failure too: the rows done by then stay written, and the cursor has been moved to
  // the last row under the base filter.
  refreshRows(true);
  showCount();
}
