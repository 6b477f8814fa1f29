#pragma once

#include "placement/placements/placement_services.h"
#include "foundation/screens/register_screen.h"
#include "placement/search/quick_search_colours.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;

// What the placement register borrows from its host (the main window); each
// is optional, and a command whose service is missing stays disabled.
struct PlacementRegisterServices {
  // Lent to the placement editors the register opens.
  PlacementEditorServices editors;
  // Shows the job-offer screen on the offer of code (ILY01 as stored).
  std::function<void(QObject* sender, const QString& code)> showOffer;
};

// TFormIKSerMain (" 구인/구직 알선관리"): every placement of ILS.DBF in a
// read-only grid, narrowed by the state list "알선상태" (whose items and
// rows are painted in the colours of the offer-side states of
// ILTABLE16.DBF) or by the multi-condition filter, in the order kept under
// "IKSerMainx11"/"SORT". Each showing starts with the list's first state.
//
// Commands: "신규[F2]" is never enabled (placements begin at the job
// offer), F3 or a double click opens the placement in its editor (modify
// right), F4 deletes it (delete right; asked; nothing else is touched), F5
// the quick search, F6 the sort order, F7 the job offer's record screen
// (refused while the user works on it), F9 the multi-condition filter, F10
// the first state again, F11 the find edit, whose Enter finds from the
// first row and "▷" from the next. The grid's pop-up menu: spreadsheet
// export of the rows shown and import (both with the delete right: the
// import may empty ILS.DBF), font, column reset.
//
// Created once by the main window, shown non-modally and on top; the
// placement editors refresh it after each save. User-interface thread only.
class TFormIKSerMain : public RegisterScreen {
  Q_OBJECT

 public:
  explicit TFormIKSerMain(QWidget* parent = nullptr);
  ~TFormIKSerMain() override;

  void setServices(PlacementRegisterServices services) { m_services = std::move(services); }

  // The filter in force (empty for none) and the rows it admits.
  QString Filter;
  qint64 FilterCount = 0;

  // The commands, as their buttons and keys run them.
  void EditPlacement();
  void DeletePlacement();
  void seekPlacement();
  void chooseOrder();
  void showOffer();
  void chooseScope();
  void showFirstState();
  // Filters to the state list's item (none for a blank one) from the last row.
  void ApplyStatusFilter();
  void exportSheet();
  void importSheet();

  QComboBox* stateList() const { return m_states; }

 protected:
  void openTables() override;
  QString counterText() override;

 private:
  void buildCommands();
  void buildFindRow();
  void buildGridMenu();
  // The items, as stored, each painted in its state's colours.
  void fillStateList(const QStringList& states, const QList<StatusColour>& colours);
  void applyFilter(const QString& filter);
  QString current(const char* field);

  PlacementRegisterServices m_services;
  QComboBox* m_states;
  StatusColouring m_stateColours;
};
