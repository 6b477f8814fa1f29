#pragma once

#include "placement/offers/offer_screen_settings.h"
#include "placement/search/duplicate_list_dialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTabWidget;

// TFormIKCliDupe: the offers that may duplicate a name or a telephone
// number being entered on the job-offer screen (offerDuplicateFilter), in
// code order; layout and position under "IKCliDupe" (160, 12).
class TFormIKCliDupe : public DuplicateListDialog {
 public:
  explicit TFormIKCliDupe(QWidget* parent = nullptr);
};

// TFormIKCliSet (" 환경설정"): edits iKCli.INI (offer_screen_settings.h) on
// two pages, " 1.기본설정 " and " 2.화면표시변경 ". "저장[F12]" (also F12)
// writes every key and closes with OK; "취소[Esc]" closes with Cancel. A
// text the file cannot hold is named in a message and nothing is written.
// Position under "iKCliSet" (210, 240). User-interface thread only.
class TFormIKCliSet : public QDialog {
 public:
  explicit TFormIKCliSet(QWidget* parent = nullptr);

  void save();
  QTabWidget* pages() const { return m_pages; }
  QCheckBox* goMemoBox() const { return m_goMemo; }
  QLineEdit* captionEdit(int row) const { return m_rows.value(row).text; }
  QCheckBox* renameBox(int row) const { return m_rows.value(row).renamed; }
  QCheckBox* englishBox(int row) const { return m_rows.value(row).english; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct CaptionRow {
    QCheckBox* renamed;
    QLineEdit* text;
    QCheckBox* english;
  };

  QWidget* basePage();
  QWidget* captionPage();

  OfferScreenSettings m_settings;
  QTabWidget* m_pages;
  QCheckBox* m_goMemo;
  QCheckBox* m_addPic;
  QCheckBox* m_cliMode;
  QLineEdit* m_cliTitle;
  QList<CaptionRow> m_rows;
  bool m_open = false;
};
