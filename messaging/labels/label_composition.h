#pragma once

#include "messaging/labels/label_papers.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

struct LabelSender;

// What goes on a mailing label: the texts of a row, the label of one of its
// addresses (LabelData), the five lines a cell prints, and which labels a
// row gives. Plain values; nothing here reads a table or draws.

// The texts of one row for its labels, without trailing blanks. A field
// the caller did not give stays absent; a second address is given by
// HomeZip (two-address mode).
struct LabelRow {
  std::optional<QString> AddrChoice;
  std::optional<QString> WorkZip, WorkAddr1, WorkAddr2;
  std::optional<QString> WorkComp, WorkDept, WorkTitle;
  std::optional<QString> NameField, InfoField;
  std::optional<QString> HomeZip, HomeAddr1, HomeAddr2;
  std::optional<QString> KeyField, RepField, ContactField;

  bool twoAddresses() const { return HomeZip.has_value(); }
};

// The label of one recipient.
struct LabelData {
  QString Addr1, Addr2, Company, Dept, Title, Name, Zip;
};

// The label of row for its address 1 (the first) or 2 (the second), under
// the options of paper. With the management-number option on, a row
// without a KeyField prints no number.
LabelData composeLabel(const LabelRow& row, const TPaperData& paper, int address);

// The five lines of a cell: Korean order (address, address, company and
// department, the person, the spaced postcode) or, with AIROK, the western
// order in three lines (the person, the second address line, the first
// with the postcode).
using LabelLines = std::array<QString, 5>;
LabelLines labelLines(const LabelData& label, const TPaperData& paper);

// Which addresses of row get a label, in printing order. In two-address
// mode AddrChoice "1" gives {1}, "2" {2}, "3" {1, 2}, and any other value
// none. With one address every row gives {1} but one whose AddrChoice is
// "0": a row the user excluded gets no label in either mode.
QList<int> labelAddresses(const LabelRow& row);

// The cells row gives on paper: one per address of labelAddresses().
QList<LabelLines> labelsOfRow(const LabelRow& row, const TPaperData& paper);

// The four lines of the sender block (the fourth the sender's postcode,
// empty with AIROK).
using SenderLines = std::array<QString, 4>;
SenderLines senderLines(const LabelSender& sender, const TPaperData& paper);
