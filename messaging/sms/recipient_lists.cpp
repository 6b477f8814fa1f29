/*
 * Turns one send request into a table of recipients. The group path resolves the request's field
 * names to indexes, walks the open data set, puts rows through the consent, fall-back and
 * mobile-number tests, and appends those that pass, marking repeats as it goes. The other two
 * paths take phone and name pairs straight from the request and read no data set.
 */
#include "messaging/sms/recipient_lists.h"

#include "office/callbacks/sms_handover.h"

#include "messaging/sms/sms_numbers.h"

#include "foundation/routines/text_routines.h"
#include "foundation/tables/row_keeper.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"


namespace {

// Counted in characters after trimming, separators included. In the group list 10 characters are
// enough to stay with the first phone field; the other tests here want more than 10.
constexpr int kMobileLength = 10;

// The index of the field named name; -1 for an empty name.
int fieldOf(const dbf::Table& table, const QString& name) {
  if (name.trimmed().isEmpty()) return -1;
  const int index = table.fieldIndex(name.trimmed());
  if (index < 0)
    throw Failure(Failure::Kind::NotFound,
                  QStringLiteral("%1 에 %2 필드가 없어 단체발송 목록을 만들 수 없습니다.").arg(table.tableName(), name));
  return index;
}

struct GroupFields {
  int phone, fallBack, name, key, flag;
};

// The row's number for the list, or empty when the row is not taken; a
// row that wants SMS and has a number that is not a mobile number counts
// in refused.
QString takenPhone(const dbf::Table& table, const GroupFields& f, int& refused) {
  if (f.flag >= 0 && table.text(f.flag) == u"0") return {};
  QString field = table.text(f.phone);
  if (f.fallBack >= 0 && field.trimmed().size() < kMobileLength) field = table.text(f.fallBack);
  // A blank number returns before the mobile-number test, so the row is skipped without counting
  // as refused.
  if (trimSpaceAndControls(field).isEmpty()) return {};
  const std::optional<QString> phone = smsMobileNumber(field);
  if (!phone) ++refused;
  return phone.value_or(QString());
}

void appendIfMobile(RecipientTable& table, const QString& phone, const QString& name) {
  if (phone.trimmed().size() <= kMobileLength) return;
  if (const std::optional<QString> mobile = smsMobileNumber(phone)) table.append({QString(), *mobile, name, QString()});
}

}  // namespace

GroupListOutcome SmsBuildGroupList(const TxSMS& request, const ListWalkProgress& progress) {
  dbf::Table& table = *request.DataSet;
  const GroupFields f{fieldOf(table, request.Phone1), fieldOf(table, request.Phone2), fieldOf(table, request.Name1),
                      fieldOf(table, request.KeyField), fieldOf(table, request.FlagField)};
  const qint64 rows = table.visibleCount();
  const RowKeeper keeper(table);
  GroupListOutcome outcome;
  RecipientTable& list = outcome.recipients;
  qint64 row = 0;
  int refused = 0;
  for (table.goTop(); !table.eof(); table.skip()) {
    ++row;
    if (progress && !progress(row, rows)) break;
    const QString phone = takenPhone(table, f, refused);
    if (phone.isEmpty()) continue;
    if (list.isFull()) {
      // The row in hand was wanted but found no room, so it counts too: with 80,000 rows and no
      // room at row 70,000 this gives 80,000 - 70,000 + 1 = 10,001. The floor of 1 holds even if
      // the row count is lower than the rows walked.
      outcome.rowsLeftOut = std::max<qint64>(rows - row + 1, 1);
      break;
    }
    list.append({f.key >= 0 ? table.text(f.key) : QString(), phone, f.name >= 0 ? table.text(f.name) : QString(),
                 QString()});
    SmsMarkDuplicate(list, phone);
  }
  list.setRefusedCount(refused);
  return outcome;
}

RecipientTable SmsBuildPersonalList(const TxSMS& request) {
  RecipientTable list;
  appendIfMobile(list, request.Phone1, request.Name1);
  appendIfMobile(list, request.Phone2, request.Name2);
  appendIfMobile(list, request.Phone3, request.Name3);
  return list;
}

RecipientTable SmsSingleRecipients(const TxSMS& request) {
  RecipientTable list;
  // The phones go in as the request holds them, without the mobile-number test of the other lists.
  list.append({QString(), request.Phone1, request.Name1, QString()});
  if (SmsHasSecondPerson(request)) list.append({QString(), request.PhoneR, request.NameR, QString()});
  return list;
}

bool SmsHasSecondPerson(const TxSMS& request) { return request.PhoneR.trimmed().size() > kMobileLength; }
