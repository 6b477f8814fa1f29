#pragma once

#include "companies/ledger/company_screen_settings.h"

#include "foundation/widgets/settings_dialog.h"

#include <QList>

class QCheckBox;
class QTabWidget;
class TxEdit;

// TFormCorpMainSet (" 환경설정"): the per-PC settings of the company screen
// (company_screen_settings.h) on three pages: " 1.기본설정 " (postcode mask,
// memo start, picture window, the ledger's title in the main window),
// " 2.화면표시변경 " (the thirteen renamable labels, each with its switch, its
// text of up to 8 bytes and, for ten of them, its "한글" box) and
// " 3.중복검사 " (the seven duplicate checks of new entries).
//
// Shown with the stored settings (the dialog's defaults where none are
// stored) on the first page; "저장[F12]" writes every key, as SettingsDialog
// tells. The window's place is kept under "SLCorpMainSet". User-interface
// thread only.
class TFormCorpMainSet : public SettingsDialog {
 public:
  explicit TFormCorpMainSet(QWidget* parent = nullptr);

  // The settings as the controls hold them now.
  CompanyScreenSettings settings() const;

  QTabWidget* pages() const { return m_pages; }

 protected:
  void showStored() override;
  void writeSettings() override;

 private:
  struct LabelRow {
    QCheckBox* relabel;
    TxEdit* label;
    QCheckBox* hangul;  // null for a label without a HAN key
  };

  QWidget* basicPage();
  QWidget* labelsPage();
  QWidget* duplicatesPage();
  void showSettings(const CompanyScreenSettings& settings);

  CompanyScreenSettings m_shown;  // the rows and checks, as read
  QTabWidget* m_pages;
  QCheckBox* m_noZip;
  QCheckBox* m_goMemo;
  QCheckBox* m_addPic;
  QCheckBox* m_corpMode;
  TxEdit* m_corpTitle;
  QList<LabelRow> m_labels;
  QList<QCheckBox*> m_duplicates;
};
