#include "placement/ledger/agency_labels.h"

#include <array>

namespace {

// The fields that fill a label, in the order of Name, Sex, Phone,
// EmergencyPhone, Mobile, ZipCode, Address1, Address2, DMFlag, SMSFlag.
using LabelFields = std::array<const char16_t*, 10>;

constexpr LabelFields kSeekerFields = {u"ILM03", u"ILM05", u"ILM12", u"ILM13", u"ILM14",
                                       u"ILM09", u"ILM10", u"ILM11", u"SLM39", u"SLM49"};
constexpr LabelFields kOfferFields = {u"ILY03", u"ILY04", u"ILY13", u"ILY10", u"ILY15",
                                      u"ILY31", u"ILY32", u"ILY33", u"SLM39", u"SLM49"};

void readLabel(dbf::Table& table, const QString& code, const LabelFields& fields, aDMRecord& record) {
  if (!table.seek(code) || table.isDeleted()) {
    record = blankLabel();
    return;
  }
  // Filled aside, so a failed read leaves the caller's record as it was.
  aDMRecord filled;
  QString* const targets[] = {&filled.Name,   &filled.Sex,     &filled.Phone,    &filled.EmergencyPhone,
                              &filled.Mobile, &filled.ZipCode, &filled.Address1, &filled.Address2,
                              &filled.DMFlag, &filled.SMSFlag};
  for (std::size_t i = 0; i < fields.size(); ++i) *targets[i] = table.text(fields[i]);
  record = filled;
}

}  // namespace

aDMRecord blankLabel() {
  aDMRecord record;
  record.DMFlag = QStringLiteral("0");
  record.SMSFlag = QStringLiteral("0");
  return record;
}

void ReadSeekerLabel(dbf::Table& table, const QString& code, aDMRecord& record) {
  readLabel(table, code, kSeekerFields, record);
}

void ReadOfferLabel(dbf::Table& table, const QString& code, aDMRecord& record) {
  readLabel(table, code, kOfferFields, record);
}
