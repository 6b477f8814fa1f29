#pragma once

#include "foundation/journal/document_marks.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "platform/dbf/table.h"

#include <QString>

// Makes every document of the data folder's table file whose field keeps
// the code of what it went out under (sent_under.h) one that went out to
// host instead, as a document the service took before the office set its
// host anew: the same identity with its "H" part host's, the host kept
// whole in the folder's list. Returns how many documents it moved.
inline int documentsSentTo(const QString& folder, const QString& file, const QString& field, const QString& service,
                           const QString& host) {
  keepRequestHost(folder, service, host);
  dbf::Table book;
  book.setTableName(folder + u'/' + file);
  book.open();
  int moved = 0;
  for (book.goTop(); !book.eof(); book.skip()) {
    const std::optional<QString> kept = sentUnderOf(folder, service, underIn(book.text(field)));
    if (!kept) continue;
    const QString went = QString(*kept).replace(QStringLiteral("H=") + identityPart(*kept, QStringLiteral("H")),
                                                QStringLiteral("H=") + hostPart(host));
    book.lockRecord();
    setUnderKeepingText(book, field, keepSentUnder(folder, service, went));
    book.unlockRecord();
    ++moved;
  }
  book.commit();
  return moved;
}
