#pragma once

#include "foundation/excel/export_rows.h"
#include "placement/placements/placement_services.h"
#include "placement/views/row_list_window.h"

#include <QString>

class QMenu;

// The two windows that list the placements concerning one party and open
// them in the placement editor: TFormIKCliSer (" 구인알선") the placements
// of one job offer, TFormIKSupSer (" 구직알선") those in which one job
// seeker is a candidate. The program creates one of each at start
// (instance()); they stay on top, live for the whole run and are shown by
// the record screens, which set the owner fields, show the window and load
// it (LoadOffer, LoadSeeker).
//
// The grid shows the owner's placements of ILS.DBF (the list's own data
// set, opened shared at each showing) from the last one, with a navigator
// and the count of the rows. Commands, also on their keys while enabled:
// "자료수정[F3]" (modify right; also a double click), "자료삭제[F4]" (delete
// right) and, on the offer's list, "자료등록[F2]" (add right); "확인[Esc]"
// closes. The grid's pop-up menu exports the rows to a spreadsheet, sets
// the grid's font and resets its layout. Grid layout, position and export
// name are kept under "IKCliSerX5" (offer) and "IKSupSerX6" (seeker).
//
// EditPlacement and DeletePlacement work on a data set the caller passes
// (the list's own, or a record screen's placement grid's); the editors
// belong to the list window (placement_opening.h). Both lists enlist in
// the refresh of the placement grids (placement_views.h). User-interface
// thread only.
class PlacementList : public RowListWindow {
  Q_OBJECT

 public:
  // The editors opened from this list borrow these from the main window.
  void setEditorServices(const PlacementEditorServices& services) { m_services = services; }
  const PlacementEditorServices& editorServices() const { return m_services; }

  void EditPlacement(dbf::Table& table, const QString& ownerCode, const QString& ownerName,
                     const QString& placementNo);
  void DeletePlacement(dbf::Table& table, const QString& ownerCode, const QString& ownerName,
                       const QString& placementNo);

  // "&1. 엑셀로 저장하기": the list's rows in a spreadsheet.
  void ExportToExcel();
  QMenu* popupMenu() const { return m_popup; }

 protected:
  // name is the window's and its view's name; formKey its layout,
  // position and export key.
  PlacementList(QWidget* owner, const QString& name, const QString& caption, const QString& formKey);

  // Adds the commands, "자료등록[F2]" running newPlacement when it is given.
  void addListCommands(std::function<void()> newPlacement);
  // Sets the caption " <title> ( trimmed name )" and shows the rows of filter.
  void showOwnerRows(const QString& title, const QString& name, const QString& filter);

  virtual QString ownerCode() const = 0;
  virtual QString ownerName() const = 0;
  virtual QList<ExportField> exportFields() const = 0;

  void openDataSet() override;
  void applyRights() override;

 private:
  QString currentNumber();

  PlacementEditorServices m_services;
  QMenu* m_popup;
};

class TFormIKCliSer : public PlacementList {
  Q_OBJECT

 public:
  explicit TFormIKCliSer(QWidget* owner = nullptr);
  ~TFormIKCliSer() override;

  // The list the program created; nullptr before it exists.
  static TFormIKCliSer* instance();

  QString OfferName;
  QString OfferCode;  // ILY01 as the offer screen shows it, leading blanks included

  // Caption " 구인알선 ( name )"; the placements whose ILS11 is OfferCode,
  // from the last one.
  void LoadOffer();
  // The editor of a new placement of the offer (Table is not used).
  void NewPlacement(dbf::Table& table, const QString& offerCode, const QString& offerName);

 protected:
  QString ownerCode() const override { return OfferCode; }
  QString ownerName() const override { return OfferName; }
  QList<ExportField> exportFields() const override;
  void showOwner() override { LoadOffer(); }
};

class TFormIKSupSer : public PlacementList {
  Q_OBJECT

 public:
  explicit TFormIKSupSer(QWidget* owner = nullptr);
  ~TFormIKSupSer() override;

  static TFormIKSupSer* instance();

  QString SeekerName;
  QString SeekerCode;  // ILM01 as the seeker screen shows it

  // Caption " 구직알선 ( name )"; the placements in which SeekerCode is a
  // candidate, from the last one.
  void LoadSeeker();

 protected:
  QString ownerCode() const override { return SeekerCode; }
  QString ownerName() const override { return SeekerName; }
  QList<ExportField> exportFields() const override;
  void showOwner() override { LoadSeeker(); }
};
