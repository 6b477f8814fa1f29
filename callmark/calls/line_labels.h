#pragma once

#include <QHash>
#include <QString>

// The label a call is logged under (CIDLINE), by the line a receiver
// passes: line 0 takes the receiver's own label (the carriers pass the
// line's number); lines 1 to 5 the name of key CIDN<port><line>, by default
// "회선<port>x<line>"; lines 6 to 20 the name of key CIDx06 ... CIDx20, by
// default "회선06" ... "회선20"; a higher line "회선<port>x<line>" with the
// line in two digits. lineNames holds the names as read from the settings
// (CallerSettings::lineNames); a name it lacks takes its default.
QString lineLabel(const QHash<QString, QString>& lineNames, int port, int line, const QString& receiverLabel);
