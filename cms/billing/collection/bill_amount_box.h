#pragma once

#include "foundation/edit/masked_edit.h"

#include <optional>

// The amount box of the bill dialogs: a number box with room for more
// digits than any bill field holds, so that nothing typed is dropped and
// the save can refuse an amount outside the bill field's range with that
// range (bill_amounts.h); its amount limit is the range's top. A click selects its text, so the first key typed
// replaces the amount ("-" included: a negative amount is typed as it is
// written). User-interface thread only.
class BillAmountBox : public TxEdit {
  Q_OBJECT
 public:
  explicit BillAmountBox(QWidget* parent = nullptr);

  // The amount shown: 0 for a blank box (or "-" alone).
  qint64 amount() const;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
