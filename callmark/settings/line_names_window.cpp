/*
 * Edits the names of the extra device lines in a small dialog. The constructor makes one edit for
 * each key of extraLineNameKeys(), the first show fills them from the settings, and SaveNames()
 * writes them back. Keys and edits are paired by index alone, so m_names must keep the order of
 * that list. done() keeps the window's position whether names were saved or not.
 */
#include "callmark/settings/line_names_window.h"
#include "callmark/popup/window_frame.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "callmark/settings/caller_set_section.h"
#include "callmark/settings/caller_settings_pages.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "callmark/window/callmark_font.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kLineNamesWindowPositionKey = QStringLiteral("SLCallerPortSet");
constexpr int kLineNamesWindowDefaultTop = 120;
constexpr int kLineNamesWindowDefaultLeft = 40;
constexpr int kLineNamesWindowNameBytes = 14;
constexpr int kRowsPerColumn = 5;

}  // namespace

TFormSLCallerPortSet::TFormSLCallerPortSet(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TFormSLCallerPortSet"));
  setWindowTitle(QStringLiteral(" 환경설정"));
  setFont(callmarkFont());

  auto* grid = new QGridLayout;
  const QList<CallerSetKey>& keys = extraLineNameKeys();
  for (int i = 0; i < keys.size(); ++i) {
    TxEdit* name = settingsEdit(QStringLiteral("xEdit") + keys[i].name, kLineNamesWindowNameBytes, this);
    m_names.append(name);
    // Names run down a column of five before the next begins, and each takes two grid columns,
    // label and edit: i = 7 gives row 2, label in column 2, edit in column 3, caption number 13.
    const int row = i % kRowsPerColumn;
    const int column = 2 * (i / kRowsPerColumn);
    grid->addWidget(new QLabel(QStringLiteral("회선(%1)").arg(i + 6), this), row, column);
    grid->addWidget(name, row, column + 1);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("회선 6번부터 20번까지의 이름 (여러 회선 단말기)"), this));
  layout->addLayout(grid);
  layout->addLayout(saveCancelBar(this, QStringLiteral("저장[F12]"), [this] { return SaveNames(); }));
  layout->setSizeConstraint(QLayout::SetFixedSize);  // sized by its contents, not by the stored size

  runShowingFailure([this] { xReadPosition(this, kLineNamesWindowPositionKey, kLineNamesWindowDefaultTop, kLineNamesWindowDefaultLeft); });
}

void TFormSLCallerPortSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  keepInsideWorkArea(this);
  // Only the first show reads the settings; a later one keeps what was typed but not saved.
  if (m_shown) return;
  m_shown = true;
  openOnShow(this, [this] {
    setFormColor(this, xColor());
    const QList<CallerSetKey>& keys = extraLineNameKeys();
    const CallerSetValues values = readCallerSet(keys);
    for (int i = 0; i < keys.size(); ++i) m_names[i]->setText(values.value(keys[i].name));
  });
}

// The result decides whether F12 closes: after a failed write the window stays open with the typed
// names.
bool TFormSLCallerPortSet::SaveNames() {
  return runShowingFailure([this] {
    const QList<CallerSetKey>& keys = extraLineNameKeys();
    CallerSetValues values;
    for (int i = 0; i < keys.size(); ++i) values.insert(keys[i].name, m_names[i]->text());
    writeCallerSet(keys, values);
  });
}

void TFormSLCallerPortSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    if (SaveNames()) accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLCallerPortSet::done(int result) {
  // The result is not looked at: a position that cannot be stored does not keep the window open.
  runShowingFailure([this] { xWritePosition(this, kLineNamesWindowPositionKey); });
  QDialog::done(result);
}
