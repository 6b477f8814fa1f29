#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The mailing-label request handed to the label dialog: the caller's open
// table and the names of its fields that hold each part of a label. The
// caller fills one, hands it over and keeps ownership. A field left empty
// is not given; DataSet and AddrChoice are required.
struct LabelRequest {
  dbf::Table* DataSet = nullptr;  // the caller's table, at the caller's row, order and filter
  // The filter of the caller's marked rows (for "print the marked rows"),
  // made by the caller with the engine's quoting routine (dbf::quoteLiteral),
  // such as SLM99 = "0412". The dialog applies it within the caller's
  // filter and puts the caller's filter and row back afterwards.
  QString MarkFilter;
  // Per row which address gets a label: "0" none, "1" the first address,
  // "2" the second, "3" both.
  QString AddrChoice;
  QString WorkZip, WorkAddr1, WorkAddr2;  // the first address: postcode and two lines
  QString WorkComp, WorkDept, WorkTitle;  // company name, department, job title (or relation)
  QString NameField;                      // the recipient's name
  QString InfoField;                      // customer information, printed instead of or before the name
  // The second address; without HomeZip every label takes the first.
  QString HomeZip, HomeAddr1, HomeAddr2;
  QString KeyField;      // the management number, for the option that prints it
  QString RepField;      // the representative's name (companies)
  QString ContactField;  // the contact person's name (companies)
};

// The hand-over of a label request to the mailing-label dialog. The
// messaging subsystem implements it; the main window installs it in the
// screens that print labels (the registers and the anniversary list).
class LabelHandover {
 public:
  virtual ~LabelHandover() = default;
  // Shows the label dialog modally for request and returns when it has
  // closed, with the caller's table back on its filter and row. True when
  // labels were printed. Failures are shown by the dialog and do not pass on.
  virtual bool PrintLabels(const LabelRequest& request) = 0;
};
