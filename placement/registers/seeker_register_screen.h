#pragma once

#include "office/callbacks/record_callbacks.h"
#include "foundation/screens/register_screen.h"
#include "placement/search/quick_search_colours.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class LabelHandover;
class MailHandover;
class QComboBox;
class RecordAttachments;
class SmsHandover;

// What the job-seeker register borrows from its host (the main window);
// each is optional, and a command whose service is missing stays disabled.
struct SeekerRegisterServices {
  // Shows the job-seeker screen at a seeker (kind "M").
  JumpToRecordCallback jumpToRecord;
  std::function<RecordAttachments*()> attachments;
  std::function<SmsHandover*()> sms;
  std::function<LabelHandover*()> labels;
  std::function<MailHandover*()> mail;
};

// TFormIKSupRep (" 구직 관리대장"): the job seekers of ILM.DBF on the
// register frame, narrowed by their placement state (the drop-down "알선상태",
// painted in the state colours of ILTABLE15.DBF, as are the name and state
// cells of the grid) or by the multi-condition filter (F9, TFormIKSupScope,
// whose rows are marked). Group actions (cards F8, the register print,
// labels, group SMS, group e-mail, the spreadsheet export) work on the
// marked rows within the grid's filter, or on every row the grid shows when
// none is marked; "전체자료" (F10) shows every row, leaves the state list
// empty and starts a new selection, which is narrowed by its marks alone.
//
// Commands: F2/F3 change the current code or renumber from it (SUP; the
// seeker's placements, history, family, anniversaries, documents and files
// follow), F5 seek, F6 sort order, F7 or a double click the job-seeker
// screen, F11 the quick find (Enter from the top, "▷" after the current
// row), Space marks. The pop-up menu: the age recount (REP; every row, with
// a stop), the large memo (Alt+M), delete (DEL), font, column reset. The
// spreadsheet import needs DEL ("init" empties the table).
//
// Shown non-modally by the main window; each showing starts a new selection
// and shows the first state. User-interface thread only.
class TFormIKSupRep : public RegisterScreen {
  Q_OBJECT

 public:
  static inline const QString kAgeQuestion =
      QStringLiteral("전체 간병인의 나이를 다시 계산합니다.\r\r확실히 진행하겠습니까 ?\r");
  static inline const QString kDeleteQuestion =
      QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 개인신상과 관련된 모든 자료가 삭제됩니다");

  explicit TFormIKSupRep(QWidget* parent = nullptr);
  ~TFormIKSupRep() override;

  void setServices(SeekerRegisterServices services) { m_services = std::move(services); }

  // The commands, as their buttons, keys and menu entries run them.
  void ChangeCodes(bool all);
  void seekSeeker();
  void chooseOrder();
  void showSeeker();
  void printCards();
  void printRegister();
  void chooseScope();
  void showAllSeekers();
  void printLabels();
  void sendSms();
  void sendMail();
  void exportSheet();
  void importSheet();
  void recountAges();
  void showMemo();
  void deleteSeeker();

  // The parts a test reaches.
  QComboBox* stateList() const { return m_states; }
  QLabel* stateCount() const { return m_stateCount; }
  dbf::Table& seekers() { return table(); }
  // The filter the grid shows: the state's, the multi-condition filter's,
  // or none.
  const QString& StatusFilter() const { return selection().query(); }

 protected:
  void openTables() override;
  void closeTables() override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildGrid();
  void buildNavigation();
  void buildCommands();
  void fillStateList();
  void ApplyStatusFilter();
  void showStateCount(qint64 count);
  void countRows(const QString& filter);
  void showEverySeeker();

  std::unique_ptr<dbf::Table> m_events;
  SeekerRegisterServices m_services;
  QComboBox* m_states;
  QLabel* m_stateCount;
  StatusColouring m_stateColours;
  QString m_dataFolder;
  bool m_memoAtTop = false;
};
