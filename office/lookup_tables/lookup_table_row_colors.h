#pragma once

#include <QStyledItemDelegate>

// Paints the value cells of a lookup list of tables 15 and 16 (placement
// states) in each row's own colours: the background COLOR and the text
// FCOLOR, both 0x00BBGGRR values, read from two further columns of the same
// model (which the grid keeps hidden). A selected row keeps the grid's
// selection colours, so the cursor stays visible, and a row without colours
// of its own (LookupColors::drawnOwn) the normal ones. Set on the value column
// only (QAbstractItemView::setItemDelegateForColumn).
class LookupRowColorDelegate : public QStyledItemDelegate {
 public:
  // colorColumn and textColorColumn: the model columns of COLOR and FCOLOR.
  LookupRowColorDelegate(int colorColumn, int textColorColumn, QObject* parent = nullptr);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  int m_colorColumn;
  int m_textColorColumn;
};
