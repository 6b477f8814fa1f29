#include "cms/members/records/bank_registrations.h"

#include "foundation/journal/request_journal.h"
#include "platform/text/cp949.h"

QString BankRequestKey::text() const {
  // A name holding a separator of the key (or of what the row keeps after
  // it) would shift the key's parts.
  const QString kept = QString(name).remove(u'|').remove(u'^').trimmed();
  return date + u'|' + payer + u'|' + kind + u'|' + QString::number(row) + u'|' +
         cp949::cutToWidth(kept, kNameWidth).trimmed();
}

BankRequestKey BankRequestKey::read(const QString& key) {
  return {key.section(u'|', 0, 0), key.section(u'|', 1, 1), key.section(u'|', 2, 2),
          key.section(u'|', 3, 3).toLongLong(), key.section(u'|', 4, 4)};
}

QMultiHash<QString, QString> registeredPayerNumbers(const QString& dataFolder) {
  QMultiHash<QString, QString> registered;
  if (!requestJournalExists(dataFolder)) return registered;
  const QString service = QString::fromUtf16(kBankService);
  for (const JournalEntry& entry : RequestJournal(dataFolder, RequestJournal::Check::None).all(service)) {
    if (entry.request.kind != QStringView(kBankRegisterKind)) continue;
    // The document is the member's: "MEMBER|<customer>".
    registered.insert(BankRequestKey::read(entry.request.key).payer.trimmed(),
                      entry.request.document.section(u'|', 1).trimmed());
  }
  return registered;
}
