#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The notices logged for one member (SLTRANS.DBF rows whose member key
// SLTR02 is memberKey, found on the tag SLTR02), oldest first by logging
// date and time, at most kNoticeHistoryRows: the five cells of the history
// grid (number, "date time", mobile, kind word, method word). Engine
// failures throw Failure. User-interface thread only.
inline constexpr int kNoticeHistoryRows = 10000;

QList<QStringList> loadNoticeHistory(const QString& dataFolder, const QString& memberKey);
