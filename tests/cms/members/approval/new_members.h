#pragma once

#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QString>

// Appends count new auto-transfer members to SLCMS.DBF of dataFolder, as an
// office's first sheet of them would leave it: customer numbers 1 to count,
// each planned for registration ("N1") with a payer number of its own
// (its customer number in 11 digits) and an account, in one fast write.
inline void appendNewMembers(const QString& dataFolder, int count) {
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setFastMode(true);
  for (int n = 1; n <= count; ++n) {
    members.append();
    members.setText(u"SLCMS01", xPadLeft(QString::number(n), 10));
    members.setText(u"SLCMS02", QString::number(n).rightJustified(11, u'0'));
    members.setText(u"SLCMS03", QStringLiteral("회원%1").arg(n));
    members.setNumber(u"SLCMS07", 30000);
    members.setText(u"SLCMS21", QStringLiteral("N1"));
    members.setText(u"SLCMS42", QStringLiteral("03 기업은행"));
    members.setText(u"SLCMS43", QStringLiteral("123-45-%1").arg(n));
    members.setText(u"SLCMS44", QStringLiteral("예금주%1").arg(n));
    members.setText(u"SLCMS45", QStringLiteral("800101"));
    members.setText(u"SLCMS51", QStringLiteral("1"));
    members.commit();
    members.unlockRecord();
  }
  members.setFastMode(false);
}
