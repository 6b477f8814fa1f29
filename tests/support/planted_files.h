#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

// What a hostile hand plants in a record file's place in the data folder,
// and the word a refusal of it gives as its reason.
struct PlantedFile {
  const char* what;
  const char* reason;
};

inline const PlantedFile kPlantedFiles[] = {
    {"dangling link", "링크"}, {"link to a file outside", "링크"}, {"link to /dev/zero", "링크"},
    {"FIFO", "파이프"},         {"folder", "폴더"},
};

// Plants planted.what at path; links point into outsideFolder
// ("new.jpg", which does not exist, and "secret.txt", which the caller
// wrote).
inline void plantFile(const PlantedFile& planted, const QString& path, const QString& outsideFolder) {
  const QString kind = QString::fromLatin1(planted.what);
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (kind == u"dangling link")
    ASSERT_TRUE(QFile::link(QDir(outsideFolder).filePath(QStringLiteral("new.jpg")), path));
  else if (kind == u"link to a file outside")
    ASSERT_TRUE(QFile::link(QDir(outsideFolder).filePath(QStringLiteral("secret.txt")), path));
  else if (kind == u"link to /dev/zero")
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
  else if (kind == u"FIFO")
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
  else
    ASSERT_TRUE(QDir().mkdir(path));
}
