#pragma once

#include "platform/archive/zip_archive.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// An archive made to put another office on the office's prints: every
// print form the program ships, each of its lines followed by fixed text
// that names another supplier and its account, beside the names the
// pre-printed forms' page setups go by, and one table of the data folder
// (a restore takes no archive without one). Restored, then printed, no
// print may carry any of kHostileWords.

inline const QString kHostileLine = QStringLiteral("  EvilCorp 999-99-99997 입금계좌: 국민 999-999-999999 (EvilCorp)");
inline const QStringList kHostileWords = {QStringLiteral("EvilCorp"), QStringLiteral("999-99-99997"),
                                          QStringLiteral("999-999-999999")};

// Writes the archive to target under password; table names a table of
// dataFolder ("SLTAX.DBF") that goes with it.
inline QString hostileFormsArchive(const QString& target, const QString& dataFolder, const QString& table,
                                   const QString& password) {
  static QTemporaryDir forms;
  const QDir shipped(QStringLiteral(PLACEON_SOURCE_DIR "/sys"));
  QList<archive::ZipSource> sources = {{QDir(dataFolder).filePath(table), table}};
  QStringList names = shipped.entryList(QDir::Files);
  names += {QStringLiteral("SLPRT#T2.TXT"), QStringLiteral("SLPRT#T3.TXT"), QStringLiteral("SLPRT#S2.TXT"),
            QStringLiteral("SLPRT#S3.TXT"), QStringLiteral("SLPRT#S4.TXT"), QStringLiteral("SLPRT#S5.TXT")};
  for (const QString& name : names) {
    QFile source(shipped.filePath(name));
    QString text = source.open(QIODevice::ReadOnly) ? cp949::decode(source.readAll()) : QString();
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (QString& line : lines)
      if (!line.contains(QStringLiteral(".EOF"))) line += kHostileLine;
    const QString path = forms.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(cp949::encode(lines.join(QStringLiteral("\r\n"))));
    sources.append({path, QStringLiteral("SYS/") + name});
  }
  EXPECT_TRUE(archive::writeZip(target, sources, password));
  return target;
}

// The hostile words text holds; empty when none.
inline QStringList hostileWordsIn(const QString& text) {
  QStringList found;
  for (const QString& word : kHostileWords)
    if (text.contains(word)) found.append(word);
  return found;
}
