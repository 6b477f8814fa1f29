#pragma once

#include "placement/filters/scope_conditions.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class QCheckBox;
class QGridLayout;
class TxEdit;

// The multi-condition filter dialog of a ledger register (caption
// " 다중선택 조건 ( ...이면서 ...인 )"), built from its description
// (scope_conditions.h). The register creates it, runs exec() and, when it
// returned Accepted, takes ScopeFilter; the dialog itself touches no table.
//
//   TFormIKCliScope scope(this);
//   if (scope.exec() == QDialog::Accepted) markRows(scope.ScopeFilter);
//
// On show it offers what the last showing left in its settings file
// (scope_memory.h). Whichever way it closes ("확인[F12]" / F12 or
// "취소[Esc]" / Esc), it writes every key of its section and builds
// ScopeFilter (scope_expression.h) from the values as it takes them. An OK
// whose values no literal can hold says why and keeps the dialog open;
// such a cancel leaves ScopeFilter empty.
//
// A condition whose value the user changes (typed, or put in by its picker)
// is ticked when its edit is left or the dialog closes: a value typed is
// meant, and a condition left unticked would be passed over unseen.
//
// Entry aids: the code edits are trimmed on entry and right-aligned to 10
// on leaving, both together; the age edits select their digits on entry;
// Enter on the empty date opens the calendar, Enter on a blank edit with a
// picker opens it (the sex choice, a lookup table, the counsellors or a
// lookup list), whose choice is put in, trimmed.
//
// Check boxes are named "CheckBox" + field, edits "xEditF" + field and, for
// ranges, "xEditT" + field. Window position under the description's key. Failures reading or writing the settings are
// shown and do not stop the dialog. User-interface thread only.
class ScopeDialog : public QDialog {
 public:
  ScopeDialog(const ScopeDescription& scope, QWidget* parent = nullptr);

  // The expression, built when the dialog closed.
  QString ScopeFilter;

  QCheckBox* checkBox(const QString& field) const;
  TxEdit* fromEdit(const QString& field) const;
  TxEdit* toEdit(const QString& field) const;  // null for a condition that is no range

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Row {
    QCheckBox* box = nullptr;
    TxEdit* from = nullptr;
    TxEdit* to = nullptr;
  };

  void addRow(QGridLayout* grid, int line, int column, const ScopeCondition& condition);
  QString positionKey() const;
  void showValues(const QList<ScopeValue>& values);
  QList<ScopeValue> takenValues() const;
  // The condition whose edit watched is, or -1.
  int conditionOf(const QObject* watched) const;
  bool openAid(int index, TxEdit* edit);
  void entered(int index, TxEdit* edit);
  void left(int index, TxEdit* edit);

  const ScopeDescription& m_scope;
  QList<Row> m_rows;
  QHash<const QObject*, int> m_editConditions;
  QString m_enteredText;  // of the edit with the focus, as it was entered
  bool m_shown = false;
};

// The three registers' dialogs.
class TFormIKCliScope : public ScopeDialog {  // job offers, section "iKCliScope"
 public:
  explicit TFormIKCliScope(QWidget* parent = nullptr) : ScopeDialog(offerScope(), parent) {}
};

class TFormIKSerScope : public ScopeDialog {  // placements, section "iKSerScope"
 public:
  explicit TFormIKSerScope(QWidget* parent = nullptr) : ScopeDialog(placementScope(), parent) {}
};

class TFormIKSupScope : public ScopeDialog {  // job seekers, section "iKSupScope"
 public:
  explicit TFormIKSupScope(QWidget* parent = nullptr) : ScopeDialog(seekerScope(), parent) {}
};
