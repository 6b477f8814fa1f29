/*
 * Builds a tool dialog that shows the twelve automatic colours as swatches, each labelled with its
 * number in hex, above a button that accepts it. The constructor does all the work, and the
 * widgets belong to the dialog, which frees them.
 */
#include "color_table.h"

#include "form_memory.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace {

// The automatic colours in the order xColor() takes them.
constexpr std::array<quint32, 12> kAutomaticColors = {0xB8EBCA, 0xB7D0D7, 0xD1E2EF, 0x9BE8E0, 0xBBCDEA, 0x9CE2F1,
                                                      0x82DFCC, 0xF0DFC4, 0xF4DBE9, 0xB7DBCB, 0xDED1C5, 0xCFD3BE};
constexpr int kColumns = 4;

}  // namespace

TFormColorTable::TFormColorTable(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle(QStringLiteral(" 자동색상표 보기"));
  auto* layout = new QGridLayout(this);
  for (int i = 0; i < int(kAutomaticColors.size()); ++i) {
    // Padded with zeros to eight digits: 0xB8EBCA reads 00B8EBCA.
    auto* swatch = new QLabel(QStringLiteral("%1").arg(kAutomaticColors[i], 8, 16, QLatin1Char('0')).toUpper(), this);
    swatch->setAlignment(Qt::AlignCenter);
    swatch->setMinimumSize(110, 48);
    // Without this the label would not paint the palette's Window colour.
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, fromWindowsColor(kAutomaticColors[i]));
    palette.setColor(QPalette::WindowText, Qt::black);
    swatch->setPalette(palette);
    // Index 5 lands in row 1, column 1. Twelve colours fill rows 0 to 2; more would run into the
    // button's row 3.
    layout->addWidget(swatch, i / kColumns, i % kColumns);
  }
  auto* close = new QPushButton(QStringLiteral("확인[Esc]"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 3, kColumns - 1);
}
