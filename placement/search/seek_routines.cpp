#include "placement/search/seek_routines.h"

#include "platform/dbf/table.h"
#include "placement/search/quick_search_dialog.h"

#include <QApplication>

namespace {

bool seek(QuickSearchDialog& dialog, int filterOn, const QString& filter, SeekResult& result) {
  // The dialog has no owner: called from a window that stays on top (a
  // record editor, a list), it stays on top as well, or it would open
  // behind that window.
  if (const QWidget* caller = QApplication::activeWindow();
      caller && caller->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog.FilterOn = filterOn;
  dialog.Filter = filter;
  if (dialog.exec() != QDialog::Accepted || dialog.ResultRecNo == 0) {
    result.RecNo = 0;
    return false;
  }
  result.RecNo = dialog.ResultRecNo;
  result.Code = dialog.ResultCode;
  result.Name = dialog.ResultName;
  result.Blank = dialog.ResultBlank;
  result.Phone1 = dialog.ResultPhone1;
  result.Phone2 = dialog.ResultPhone2;
  return true;
}

}  // namespace

bool SeekJobSeeker(int filterOn, const QString& filter, SeekResult& result) {
  TFormIkSupSeek dialog;
  return seek(dialog, filterOn, filter, result);
}

bool SeekJobOffer(int filterOn, const QString& filter, SeekResult& result) {
  TFormIkCliSeek dialog;
  return seek(dialog, filterOn, filter, result);
}

bool SeekPlacement(int filterOn, const QString& filter, SeekResult& result) {
  TFormIKSerSeek dialog;
  return seek(dialog, filterOn, filter, result);
}

bool seekAndGo(SeekRoutine seek, const QString& filter, dbf::Table& table) {
  SeekResult chosen;
  if (!seek(filter.isEmpty() ? 0 : 1, filter, chosen)) return false;
  table.go(chosen.RecNo);
  return true;
}
