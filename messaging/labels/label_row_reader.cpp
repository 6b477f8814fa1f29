/*
 * Turns the field names of a request into column numbers once, then copies those columns of the
 * table's current row into a LabelRow on each read. The constructor checks the names, and read()
 * only follows the slots it left. Moving the cursor between reads is the caller's part.
 */
#include "messaging/labels/label_row_reader.h"

#include "office/callbacks/label_handover.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"

namespace {

const dbf::Table& tableOf(const LabelRequest& request) {
  // Called from the member initialiser, so a null DataSet throws before m_table is bound to it.
  if (!request.DataSet || request.AddrChoice.trimmed().isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("라벨을 인쇄할 자료가 지정되지 않았습니다."));
  return *request.DataSet;
}

// Strips spaces at the end only; leading ones stay, and a text of nothing but spaces becomes
// empty.
QString withoutTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return text.left(end);
}

}  // namespace

LabelRowReader::LabelRowReader(const LabelRequest& request) : m_table(tableOf(request)) {
  using Member = std::optional<QString> LabelRow::*;
  const std::pair<const QString&, Member> kFields[] = {
      {request.AddrChoice, &LabelRow::AddrChoice}, {request.WorkZip, &LabelRow::WorkZip},
      {request.WorkAddr1, &LabelRow::WorkAddr1},   {request.WorkAddr2, &LabelRow::WorkAddr2},
      {request.WorkComp, &LabelRow::WorkComp},     {request.WorkDept, &LabelRow::WorkDept},
      {request.WorkTitle, &LabelRow::WorkTitle},   {request.NameField, &LabelRow::NameField},
      {request.InfoField, &LabelRow::InfoField},   {request.HomeZip, &LabelRow::HomeZip},
      {request.HomeAddr1, &LabelRow::HomeAddr1},   {request.HomeAddr2, &LabelRow::HomeAddr2},
      {request.KeyField, &LabelRow::KeyField},     {request.RepField, &LabelRow::RepField},
      {request.ContactField, &LabelRow::ContactField}};
  for (const auto& [name, member] : kFields) {
    // A blank name means the request does without that text: it gets no slot, and read() leaves
    // the member as LabelRow starts it.
    if (name.trimmed().isEmpty()) continue;
    const int field = m_table.fieldIndex(name.trimmed());
    if (field < 0)
      throw Failure(Failure::Kind::NotFound, QStringLiteral("라벨에 쓸 필드가 테이블에 없습니다: %1 (%2)")
                                                 .arg(name.trimmed(), m_table.tableName()));
    m_slots.append({member, field});
  }
}

LabelRow LabelRowReader::read() const {
  LabelRow row;
  for (const Slot& slot : m_slots) row.*slot.member = withoutTrailingBlanks(m_table.text(slot.field));
  return row;
}
