/*
 * Turns a table, a grid model or a report work file into an .xlsx sheet through a modal form of
 * column boxes. The first show loads the source's captions and the earlier choices into the boxes.
 * SaveToExcel() reads the boxes back as source column numbers, takes the cell kinds from the same
 * list and streams the rows of buildRows() into a threaded writer. Item 0 of a filled box is
 * blank, so a box index is the source column plus one. The source must be set before the form is
 * shown, because loading happens once.
 */
#include "foundation/excel/excel_export.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings.h"
#include "platform/sheet/threaded_xlsx_writer.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/offer_box.h"
#include "foundation/widgets/progress_windows.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace {

const QString kPositionKey = QStringLiteral("DBF2Excel");
// Stands in the INI file for a blank box and is also the fallback when a key is read, so a box
// never stored and a box left blank load alike.
const QString kNoChoice = QStringLiteral("_");

QString choicesFile() { return perPcSettingsFolder() + QStringLiteral("/DBF2XLS.INI"); }

// The number is padded to at least two digits: column 0 gives F01, column 39 gives F40 and column
// 99 gives F100. Changing the pattern would orphan the choices already stored.
QString choiceKey(int column) { return QStringLiteral("F%1").arg(column + 1, 2, 10, QLatin1Char('0')); }

// "A" to "Z", then "AA" to "AN".
QString columnLetters(int column) {
  // Column 27 shows the arithmetic: 27 % 26 is 1, so the last letter is B, and 27 / 26 - 1 is 0,
  // so the first is A, giving AB. Two letters reach as far as ZZ, column 701.
  const QChar last(u'A' + column % 26);
  return column < 26 ? QString(last) : QString(QChar(u'A' + column / 26 - 1)) + last;
}

// Lets a progress window be redrawn about ten times a second, not for
// every row.
class ProgressPace {
 public:
  ProgressPace() { m_clock.start(); }
  // The first call answers true at once, so even a short run shows a position. Later calls answer
  // true only when 100 ms have passed since the last true one; a refused update is dropped, not
  // postponed.
  bool due() {
    if (m_shown && m_clock.elapsed() < 100) return false;
    m_shown = true;
    m_clock.restart();
    return true;
  }

 private:
  QElapsedTimer m_clock;
  bool m_shown = false;
};

QString countMessage(qint64 n) { return QStringLiteral("해당자료가 %1개 존재합니다").arg(n); }

}  // namespace

TFormDBF2Excel::TFormDBF2Excel(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 엑셀(Excel)로 저장하기"));
  buildLayout();
}

TFormDBF2Excel::~TFormDBF2Excel() = default;

void TFormDBF2Excel::buildLayout() {
  auto* layout = new QVBoxLayout(this);
  // The form is as big as its boxes and buttons: no blank bands around them.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The grid must exist before the first addColumnBox() call, which places its label and box
  // straight into it.
  m_boxGrid = new QGridLayout;
  for (int column = 0; column < kMaxExportColumns; ++column) addColumnBox();
  layout->addLayout(m_boxGrid);

  auto* buttons = new QHBoxLayout;
  m_saveButton = new QPushButton(QStringLiteral("   엑셀로 저장하기[F6] "), this);
  m_saveButton->setShortcut(Qt::Key_F6);
  auto* help = new QPushButton(QStringLiteral("    도움말[F1]"), this);
  help->setShortcut(Qt::Key_F1);
  auto* close = new QPushButton(QStringLiteral("   작업완료[Esc]"), this);
  buttons->addWidget(m_saveButton);
  buttons->addStretch();
  buttons->addWidget(help);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(m_saveButton, &QPushButton::clicked, this, [this] { SaveToExcel(); });
  connect(help, &QPushButton::clicked, this,
          [] { xOpenHelpPage(QStringLiteral("u_cow134"), QStringLiteral("u")); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The new box takes the number of boxes so far as its column, so boxes can only be added in order
// and at the end. Each run of ten fills one pair of grid columns: column 23 goes to row 3, with
// its label in grid column 4 and its box in 5.
void TFormDBF2Excel::addColumnBox() {
  constexpr int kRowsPerColumn = 10;
  const int column = int(m_boxes.size());
  auto* box = new QComboBox(this);
  box->setObjectName(QStringLiteral("column") + columnLetters(column));
  box->setMinimumContentsLength(12);
  const int row = column % kRowsPerColumn;
  const int pair = column / kRowsPerColumn * 2;
  auto* letter = new QLabel(columnLetters(column), this);
  // showColumnBoxes() finds a label's column through this buddy link, so a label without it would
  // never be hidden with its box.
  letter->setBuddy(box);
  m_boxGrid->addWidget(letter, row, pair);
  m_boxGrid->addWidget(box, row, pair + 1);
  m_boxes.append(box);
}

// QList::value() gives null for a number outside the list, so callers may probe past the last box.
QComboBox* TFormDBF2Excel::columnBox(int column) const { return m_boxes.value(column); }

bool TFormDBF2Excel::saveEnabled() const { return m_saveButton->isEnabled(); }

void TFormDBF2Excel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_loaded) return;
  // Set before loading starts, so a later show neither repeats a failed load nor overwrites what
  // the user has chosen in the meantime.
  m_loaded = true;
  try {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, 100, 100);
    loadSource();
  } catch (const Failure& failure) {
    // A failure ends here, since Qt does not support exceptions leaving an event handler. The form
    // stays open with saving disabled.
    m_saveButton->setEnabled(false);
    xShowMsg(failure.text());
  }
}

// Fills the captions, the boxes and the choices from the source. A missing table or grid throws to
// showEvent(), while a work file without records or captions disables saving and returns. On those
// paths the captions stay empty, which keeps writeChoices() from replacing the stored choices with
// blanks.
void TFormDBF2Excel::loadSource() {
  if (SourceKind == QLatin1StringView("DBF")) {
    if (!Table) throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("내보낼 자료가 없습니다."));
    xShowMsg(countMessage(Table->visibleCount()));
    m_sourceCaptions = fieldCaptions(Fields);
    m_sourceFields = fieldNames(Fields);
  } else if (SourceKind == QLatin1StringView("ADV")) {
    if (!SourceGrid) throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("내보낼 자료가 없습니다."));
    xShowMsg(countMessage(SourceGrid->rowCount()));
    m_sourceCaptions = gridCaptions(*SourceGrid);
  } else {
    m_workCells = workFileCells(WorkFileName);
    if (m_workCells.isEmpty()) {
      m_saveButton->setEnabled(false);
      xShowMsg(QStringLiteral("엑셀로 전환할 자료가 존재하지 않아서 더 이상의 진행이 불가능합니다."));
      return;
    }
    m_sourceCaptions = workFileCaptions(m_workCells);
    if (m_sourceCaptions.isEmpty()) {
      m_saveButton->setEnabled(false);
      xShowMsg(QStringLiteral("셀이 존재하지 않아서 엑셀로의 전환이 불가능합니다."));
      return;
    }
  }
  // A source of more columns than forty gets a box for each, so that every
  // column it exports stands in a box.
  while (m_boxes.size() < std::min<qsizetype>(m_sourceCaptions.size(), kMaxSourceColumns)) addColumnBox();
  const QString section = exportSection(ExportName);
  // The blank first entry shifts the list by one: source column 2 stands at item 3. Code that
  // reads a box takes the one off again.
  const QStringList entries = QStringList{QString()} + columnEntries(m_sourceCaptions);
  QStringList kept;
  for (int column = 0; column < int(m_boxes.size()); ++column)
    kept.append(ini::readValue(choicesFile(), section, choiceKey(column), kNoChoice));
  // Stored names are resolved against the present source, so a choice follows its column when the
  // order of the columns has changed. A negative number means no choice and becomes item 0 below.
  const QList<int> keptColumns = keptChoiceColumns(kept, m_sourceFields, m_sourceCaptions);
  int lastChosen = -1;
  for (int column = 0; column < int(m_boxes.size()); ++column) {
    QComboBox* box = m_boxes[column];
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(keptColumns[column] + 1);
    if (keptColumns[column] >= 0) lastChosen = column;
  }
  offerEveryColumnUnlessChosen();
  // A stored choice may stand beyond the source's own width. With 5 source columns and a choice in
  // the box of column 7, the larger of 5 and 8 is taken and eight boxes are shown, so that the
  // choice stays visible.
  showColumnBoxes(std::max<qsizetype>(m_sourceCaptions.size(), lastChosen + 1));
}

// A single chosen box is enough to leave all of them as they are. It runs after loading and again
// just before a save, because the user may have blanked every box in between.
void TFormDBF2Excel::offerEveryColumnUnlessChosen() {
  if (std::any_of(m_boxes.cbegin(), m_boxes.cend(), [](const QComboBox* box) { return box->currentIndex() > 0; }))
    return;
  // With 3 captions and 40 boxes, the first three boxes get items 1 to 3 and the others the blank
  // item 0.
  for (qsizetype column = 0; column < m_boxes.size(); ++column)
    m_boxes[column]->setCurrentIndex(column < m_sourceCaptions.size() ? int(column) + 1 : 0);
}

// As many boxes as the source has columns (and any further one holding a
// choice): the rest would only be empty slots.
void TFormDBF2Excel::showColumnBoxes(qsizetype shown) {
  for (QLabel* letter : findChildren<QLabel*>()) {
    // A label whose buddy is not a column box gives -1 here and keeps its visibility.
    const qsizetype column = m_boxes.indexOf(letter->buddy());
    if (column < 0) continue;
    letter->setVisible(column < shown);
    letter->buddy()->setVisible(column < shown);
  }
}

// QDialog sends both accept() and reject() through here, so the choices are kept however the form
// is closed. The base call stands outside the guarded part: a failed write is shown, but the form
// still closes.
void TFormDBF2Excel::done(int result) {
  runShowingFailure([this] {
    writeChoices();
    xWritePosition(this, kPositionKey);
  });
  QDialog::done(result);
}

void TFormDBF2Excel::writeChoices() {
  // Without captions the boxes say nothing about the user's wishes, and writing them would wipe
  // the choices kept under this export name.
  if (!m_loaded || m_sourceCaptions.isEmpty()) return;
  QDir().mkpath(perPcSettingsFolder());
  const QString section = exportSection(ExportName);
  for (int column = 0; column < int(m_boxes.size()); ++column) {
    // A blank box is written too, as "_"; skipping it would bring an old choice back at the next
    // export.
    const int source = m_boxes[column]->currentIndex() - 1;
    ini::writeValue(choicesFile(), section, choiceKey(column),
                    source < 0 ? kNoChoice : keptChoiceName(source, m_sourceFields, m_sourceCaptions));
  }
}

// Returns an empty string when the user cancels. The proposed name carries a table's file name cut
// by exportSection(), or a fixed word for the other sources.
QString TFormDBF2Excel::chooseTarget() {
  const QString folder = programFolder() + QStringLiteral("DOC");
  QDir().mkpath(folder);
  const QString source = SourceKind == QLatin1StringView("DBF")
                             ? exportSection(QFileInfo(Table->tableName()).fileName())
                         : SourceKind == QLatin1StringView("ADV") ? QStringLiteral("ADV")
                                                                  : QStringLiteral("SDF");
  const QString proposed = QDir(folder).filePath(defaultExportFileName(source, QDate::currentDate()));
  // The dialog's own overwrite question is turned off because the suffix may still be added below.
  // SaveToExcel() asks about the final name, and asks once.
  QString chosen =
      QFileDialog::getSaveFileName(this, windowTitle(), proposed, QStringLiteral("Excel Files (*.xlsx)"),
                                   nullptr, QFileDialog::DontConfirmOverwrite);
  // Only a name without a suffix is extended: "list" becomes "list.xlsx", while a suffix the user
  // typed is kept.
  if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".xlsx");
  return chosen;
}

// Box indexes become source column numbers in box order, which sets the order of the columns in
// the file. Blank boxes are passed on as -1.
QList<int> TFormDBF2Excel::chosenSourceColumns() const {
  QList<int> columns;
  for (const QComboBox* box : m_boxes) columns.append(box->currentIndex() - 1);
  return chosenColumns(columns, int(m_sourceCaptions.size()));
}

// Must get the same list as buildRows(), so that the kind at a position belongs to the cell at
// that position in each row.
sheet::ColumnKinds TFormDBF2Excel::columnKinds(const QList<int>& chosen) const {
  if (SourceKind == QLatin1StringView("DBF")) return fieldKinds(Fields, chosen);
  if (SourceKind == QLatin1StringView("ADV")) return gridColumnKinds(*SourceGrid, chosen);
  return workFileColumnKinds(m_workCells, chosen);
}

// Hands the rows to the sink one by one instead of collecting them, and reports through the result
// whether the user stopped the run. Failures pass through to SaveToExcel().
ExportRun TFormDBF2Excel::buildRows(const QList<int>& chosen, const RowSink& sink) {
  TFormProgressTerm progress;
  progress.show();
  progress.SetTitle(QStringLiteral("셀(Cell)전환작업 진행중"));
  // Redrawing the window for every row would cost more than the rows.
  ProgressPace pace;
  // Only the redraw is paced. The stop button is asked about at every row, and a false answer
  // tells the row maker to stop.
  const RowProgress step = [&progress, &pace](int row) {
    if (pace.due()) progress.SetPosition(row + 1);
    return !progress.Stopped();
  };
  if (SourceKind == QLatin1StringView("DBF")) {
    // Too many rows bring a warning, not a refusal. An .xlsx sheet has 1,048,576 rows and the
    // captions take one, which leaves 1,048,575 for records. The count is capped before it is
    // narrowed to int.
    const qint64 count = Table->visibleCount();
    if (count > kMaxTableExportRows)
      xShowMsg(
          QStringLiteral("엑셀로 저장가능한 자료갯수는 1,048,575개 입니다.\r\n"
                         "나머지 자료는 엑셀로 저장되지 않으니 주의 바랍니다."));
    progress.SetMax(static_cast<int>(qMin<qint64>(count, kMaxTableExportRows)));
    return tableExportRows(*Table, Fields, chosen, UdfContext{xDataPath(), UdfTag, UdfFunction, OnUdfValue},
                           step, sink);
  }
  if (SourceKind == QLatin1StringView("ADV")) {
    progress.SetMax(SourceGrid->rowCount());
    return gridExportRows(*SourceGrid, chosen, step, sink);
  }
  // Record 0 holds the captions, so 11 records are 10 rows. The list cannot be empty here, because
  // loadSource() disables saving for an empty work file.
  xShowMsg(countMessage(m_workCells.size() - 1));
  progress.SetMax(static_cast<int>(m_workCells.size() - 1));
  return workFileExportRows(m_workCells, chosen, step, sink);
}

bool TFormDBF2Excel::SaveToExcel() {
  // Also shields the code below from a source that failed to load, since it uses the table or grid
  // pointer without testing it again.
  if (!saveEnabled()) return false;
  try {
    QString target = TargetFileName.trimmed();
    if (target.isEmpty()) {
      target = chooseTarget();
      if (target.isEmpty()) return false;
    } else {
      QDir().mkpath(QFileInfo(target).absolutePath());
    }
    // Asked before any row is made: building a large export takes a while.
    if (QFileInfo::exists(target) &&
        !xAsk(QStringLiteral("파일 %1 이미 존재합니다. 덮어쓰시겠습니까  ?").arg(target)))
      return false;
    offerEveryColumnUnlessChosen();
    const QList<int> chosen = chosenSourceColumns();
    // The rows are written to a temporary file beside the target while they
    // are made; it takes the target's name once complete, and is removed
    // when the export is stopped or fails.
    std::optional<sheet::ThreadedXlsxWriter> writer(std::in_place, target, columnKinds(chosen));
    const ExportRun run = buildRows(chosen, [&writer](QStringList row) { writer->addRow(std::move(row)); });
    if (run.stopped) {
      // Destroys the writer before the message box waits for the user, so the temporary file is
      // not kept until the function returns. This is why the writer is held in an optional.
      writer.reset();
      xShowMsg(QStringLiteral("작업을 중단하였으므로 엑셀파일을 저장하지 않았습니다."));
      return false;
    }

    // A second window is needed because all rows have been handed over by now, while the writer's
    // thread may still be behind.
    TFormProgress progress;
    progress.show();
    progress.SetTitle(QStringLiteral("엑셀파일로 저장중입니다."));
    progress.SetMax(run.rows);
    ProgressPace pace;
    writer->complete([&progress, &pace](int written) {
      if (pace.due()) progress.SetPosition(written);
    });
    // The window lives until the function returns and would otherwise stay up beside the question
    // below.
    progress.hide();

    // Set only after complete() has returned, since exportModally() takes a name here as proof of
    // a written file.
    m_savedFileName = target;
    QApplication::beep();
    if (xOffer(QStringLiteral("작업을 정상적으로 완료하였습니다.\r\r") + target +
             QStringLiteral(" 엑셀파일을 지금 열어보겠습니까 ?")))
      QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    return true;
  } catch (const Failure& failure) {
    QApplication::beep();
    xShowMsg(QStringLiteral("문제가 발생하여 자료를 저장할 수 없습니다.\r") + failure.text());
    return false;
  }
}

namespace {

// Shows the form modally for the source that setSource names; true when a
// file was written.
bool exportModally(QWidget* parent, const QString& exportName, const QString& targetFileName,
                   const std::function<void(TFormDBF2Excel& form)>& setSource) {
  // The source is set before exec(), because showing the form loads it. The answer comes from the
  // saved name and not from exec(), as the form is closed by reject() even after a good save. A
  // later failed save does not clear the name, so one success counts.
  TFormDBF2Excel form(parent);
  setSource(form);
  form.ExportName = exportName;
  form.TargetFileName = targetFileName;
  form.exec();
  return !form.savedFileName().isEmpty();
}

}  // namespace

// The form keeps a pointer to the table, which must stay open until this call returns. The Udf
// members keep their defaults here, so a caller that needs them has to fill a form of its own.
bool TFormDBF2Excel::exportTable(QWidget* parent, dbf::Table& table, const QList<ExportField>& fields,
                                 const QString& exportName, const QString& targetFileName) {
  return exportModally(parent, exportName, targetFileName, [&](TFormDBF2Excel& form) {
    form.SourceKind = QStringLiteral("DBF");
    form.Table = &table;
    form.Fields = fields;
  });
}

bool TFormDBF2Excel::exportGrid(QWidget* parent, QAbstractItemModel* grid, const QString& exportName,
                                const QString& targetFileName) {
  // A null grid is accepted at this point and reported by loadSource() when the form is shown.
  return exportModally(parent, exportName, targetFileName, [grid](TFormDBF2Excel& form) {
    form.SourceKind = QStringLiteral("ADV");
    form.SourceGrid = grid;
  });
}

bool TFormDBF2Excel::exportWorkFile(QWidget* parent, const QString& workFileName, const QString& exportName,
                                    const QString& targetFileName) {
  return exportModally(parent, exportName, targetFileName, [&workFileName](TFormDBF2Excel& form) {
    form.SourceKind = QStringLiteral("SDF");
    form.WorkFileName = workFileName;
  });
}
