#pragma once

#include "companies/postcode/postcode_book.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TxEdit;

// TFormZipSeek (" 주소찾기"): the address dialog of TxZipCode (zip_code.h),
// which creates it, shows it modally and reads its results; hosts never
// show it themselves.
//
// Two pages: " 지번주소 " lists rows of the parcel-number book, " 도로명 "
// rows of the road-name book (postcode_book.h). The user types into
// "xEditData" and presses Enter (or " ▷F5", or F5, which refuse a blank
// text in "LabelMsg"): the active page's grid lists the rows found (at
// most 1,000). F12, " 자료선택[F12]", Enter in a grid or a double click
// choose the grid's current row; with no row listed they do nothing and
// the dialog stays. Esc cancels; F8 selects the search text.
//
// Switching to the road-name page while the road-name book is not
// installed shows kRoadNameBookMissing and stays on the parcel-number
// page. A failure of the engine (a missing table) is shown in the OK box
// and leaves the grid as it was. The window position is kept under
// "ZipSeek2". User-interface thread only.
class TFormZipSeek : public QDialog {
  Q_OBJECT

 public:
  // page: the page shown first. presetWord, when not blank, is put into
  // the search text and searched at once on show. hostDetail: the detail
  // text of the host's address block.
  TFormZipSeek(PostcodeBook page, const QString& presetWord, const QString& hostDetail, QWidget* parent = nullptr);
  ~TFormZipSeek() override;

  // Shows only the page it starts on: the record number of the result
  // then belongs to that page's book.
  void showStartPageOnly();

  // The result of OK (postcode_address.h builds address and detail).
  bool ResultRoadName = false;
  qint64 ResultRecNo = 0;
  QString ResultAddress;
  QString ResultDetail;
  QString ResultZipCode;   // as stored
  QString ResultAreaCode;  // as stored

  // The commands, as their keys and buttons run them.
  void searchTyped();   // Enter in the search text
  void searchPressed(); // the search button and F5
  void choose();        // OK

  TxEdit* searchEdit() const { return m_edit; }
  QLabel* messageLabel() const { return m_message; }
  QTabWidget* pages() const { return m_pages; }
  QTableWidget* grid(PostcodeBook book) const;
  PostcodeBook activeBook() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableWidget* newGrid(PostcodeBook book);
  void buildLayout();
  void bindKeys();
  void pageChanged(int index);
  void prepareGrid(PostcodeBook book);
  void fillGrid(PostcodeBook book, const QList<PostcodeRow>& rows);

  PostcodeBook m_startPage;
  QString m_presetWord;
  QString m_hostDetail;
  bool m_shown = false;
  QList<PostcodeRow> m_rows[2];  // the rows each grid lists

  TxEdit* m_edit;
  QLabel* m_message;
  QPushButton* m_search;
  QTabWidget* m_pages;
  QTableWidget* m_grids[2];
};
