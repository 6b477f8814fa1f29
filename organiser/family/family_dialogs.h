#pragma once

#include "organiser/family/family_members.h"
#include "foundation/screens/data_screen.h"
#include "foundation/tables/table_openers.h"
#include "placement/ledger/agency_labels.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QRadioButton;
class TxEdit;

// TFormSLStatYang (" 양력/음력구분"): "양력" (chosen at start), "음력" or
// "모름"; "선택[F12]" (F12 or Enter) accepts with YangEum "양", "음" or two
// blanks; "취소[Esc]" rejects. Position key "xYang".
class TFormSLStatYang : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLStatYang(QWidget* parent = nullptr);
  QString YangEum;
  QRadioButton* choice(int index) const { return m_choices.value(index); }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QList<QRadioButton*> m_choices;
};

// Asks TFormSLStatYang over parent; the chosen mark, or none when cancelled.
std::optional<QString> chooseCalendarMark(QWidget* parent);

// TFormSLDays (" 기념일관리"): the anniversaries of one customer on the data
// frame: the owner's SLMS.DBF rows in a grid over the entry of one
// (date, calendar mark, text, note, yearly or one-time). A save writes the
// row with the owner's label data and its planner lines (anniversary_entries.h);
// a delete asks "<date> / <text>" first and removes the lines too. The host
// sets the public fields, shows it with exec() and frees it. Position and
// grid layout "SLDays"; "일회행사를 초기값으로 지정" is kept as "DataA" of
// SLSTRING.INI section "SLDays"; the grid's menu sets its font and resets
// its column order. Failures of the engine end the command with
// their message. User-interface thread only.
class TFormSLDays : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormSLDays(QWidget* parent = nullptr);
  ~TFormSLDays() override;

  QString OwnerKey;
  QString OwnerName;
  TableOpener OpenMaster = nullptr;
  QString MasterKeyField;
  LabelReader ReadLabel = nullptr;

  TxEdit* dateEdit() const { return m_date; }
  TxEdit* markEdit() const { return m_mark; }
  TxEdit* textEdit() const { return m_text; }
  TxEdit* noteEdit() const { return m_note; }
  QRadioButton* yearlyButton() const { return m_yearly; }
  QRadioButton* onceButton() const { return m_once; }
  QCheckBox* onceByDefault() const { return m_onceDefault; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void deleteRecord() override;
  void modeChanged(ScreenMode mode) override;

 private:
  void buildGridMenu();
  void pickMark();
  void pickText();

  dbf::Table m_master;
  TxEdit* m_date;
  TxEdit* m_mark;
  TxEdit* m_text;
  TxEdit* m_note;
  QRadioButton* m_yearly;
  QRadioButton* m_once;
  QCheckBox* m_onceDefault;
};

// TFormSLFam (" 가족사항"): up to twenty family members of one customer
// (name, relation, birthday, calendar mark, note). Shown, it loads the
// owner's rows; "자료저장[F12]" saves the rows changed (family_members.h) and
// closes; "저장취소[Esc]" closes without saving. The mark comes only from
// TFormSLStatYang (Enter in an empty mark, or its button), the relation
// also from the lookup list "IP032" (Enter in an empty relation). Position
// key "SLFam". Failures of the engine are shown; a failed save keeps the
// dialog open. User-interface thread only.
class TFormSLFam : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLFam(QWidget* parent = nullptr);
  ~TFormSLFam() override;

  QString OwnerKey;
  QString OwnerName;

  void save();
  TxEdit* field(int row, int column) const;  // columns: name, relation, birthday, mark, note
  const QList<FamilyMember>& edited() const { return m_edited; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool birthdaysStorable();
  void fill();
  void store(int row);
  void closeTables();

  QString m_dataFolder;
  dbf::Table m_anniversaries;
  dbf::Table m_family;
  QList<FamilyMember> m_loaded;
  QList<FamilyMember> m_edited;
  QList<QList<TxEdit*>> m_fields;
};
