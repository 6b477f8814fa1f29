#include "messaging/labels/label_composition.h"

#include "messaging/labels/label_settings.h"

namespace {

QString trimmedOr(const std::optional<QString>& value) { return value ? value->trimmed() : QString(); }

// "123-456" prints as "1 2 3 - 4 5 6": the postcode's first seven
// characters spaced out.
QString spacedPostcode(const QString& zip) {
  QStringList characters;
  for (const QChar c : zip.left(7)) characters << QString(c);
  return characters.join(u' ');
}

}  // namespace

LabelData composeLabel(const LabelRow& row, const TPaperData& paper, int address) {
  const bool first = address == 1;
  LabelData label;
  label.Zip = (first ? row.WorkZip : row.HomeZip).value_or(QString());
  label.Addr1 = (first ? row.WorkAddr1 : row.HomeAddr1).value_or(QString());
  label.Addr2 = (first ? row.WorkAddr2 : row.HomeAddr2).value_or(QString());

  const bool contactInstead = isOn(paper.DAMDANGOK);
  if (row.NameField) label.Name = row.NameField->trimmed();
  if (row.ContactField && contactInstead) label.Name = row.ContactField->trimmed();
  if (row.RepField && !contactInstead) label.Name = row.RepField->trimmed();
  label.Company = trimmedOr(row.WorkComp);
  label.Dept = trimmedOr(row.WorkDept);
  // A representative is named without the contact's title.
  label.Title = row.RepField && !contactInstead ? QString() : trimmedOr(row.WorkTitle);
  if (row.InfoField) {
    const QString info = row.InfoField->trimmed();
    if (isOn(paper.CHANINFOOK)) label.Name = info;
    if (isOn(paper.INFOOK)) label.Name = info + u' ' + label.Name;
  }
  if (isOn(paper.SEQOK) && row.KeyField)
    label.Name += QStringLiteral(" ( ") + row.KeyField->trimmed() + QStringLiteral(" ) ");
  // The company belongs to the first address, unless the row is a company's.
  if (!first && !row.RepField) label.Company = label.Dept = label.Title = QString();
  if (!isOn(paper.AIROK)) label.Zip = spacedPostcode(label.Zip);
  return label;
}

LabelLines labelLines(const LabelData& label, const TPaperData& paper) {
  const QString person = isOn(paper.REVEOK)
                             ? (label.Name + u' ' + label.Title + u' ' + paper.TOIS).trimmed()
                             : (label.Title + u' ' + label.Name + u' ' + paper.TOIS).trimmed();
  if (isOn(paper.AIROK)) return {person, label.Addr2, label.Addr1 + u' ' + label.Zip, QString(), QString()};
  return {label.Addr1, label.Addr2, label.Company + u' ' + label.Dept, person, label.Zip};
}

QList<int> labelAddresses(const LabelRow& row) {
  const QString choice = trimmedOr(row.AddrChoice);
  if (!row.twoAddresses()) return choice == u"0" ? QList<int>{} : QList<int>{1};
  if (choice == u"1") return {1};
  if (choice == u"2") return {2};
  if (choice == u"3") return {1, 2};
  return {};
}

QList<LabelLines> labelsOfRow(const LabelRow& row, const TPaperData& paper) {
  QList<LabelLines> cells;
  for (const int address : labelAddresses(row)) cells.append(labelLines(composeLabel(row, paper, address), paper));
  return cells;
}

SenderLines senderLines(const LabelSender& sender, const TPaperData& paper) {
  if (isOn(paper.AIROK)) return {sender.UserCall, sender.UserAddr2, sender.UserAddr1 + u' ' + sender.UserAddr3, QString()};
  return {sender.UserAddr1, sender.UserAddr2, sender.UserAddr3, sender.UserCall};
}
