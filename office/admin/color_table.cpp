/*
 * Builds a fixed grid of colour labels once, in the constructor, from the list
 * automaticFormColors() returns; nothing is stored or handed back to the caller.
 */
#include "office/admin/color_table.h"

#include "foundation/forms/form_memory.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kColumns = 4;

}  // namespace

TFormColorTable::TFormColorTable(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle(QStringLiteral(" 자동색상표 보기"));
  auto* layout = new QGridLayout(this);
  const std::array<quint32, 12>& colors = automaticFormColors();
  for (int i = 0; i < int(colors.size()); ++i) {
    // Padded to eight hex digits, so 0xFFEFE3 would read "00FFEFE3", blue first and red last.
    auto* swatch = new QLabel(QStringLiteral("%1").arg(colors[i], 8, 16, QLatin1Char('0')).toUpper(), this);
    swatch->setAlignment(Qt::AlignCenter);
    swatch->setMinimumSize(110, 48);
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, fromWindowsColor(colors[i]));
    palette.setColor(QPalette::WindowText, Qt::black);
    swatch->setPalette(palette);
    layout->addWidget(swatch, i / kColumns, i % kColumns);
  }
  auto* close = new QPushButton(QStringLiteral("확인[Esc]"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Row 3 is free because twelve labels at four a row fill rows 0 to 2; a longer list would run
  // into the button.
  layout->addWidget(close, 3, kColumns - 1);
}
