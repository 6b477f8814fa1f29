/*
 * Checks how a path written in any case is matched to the names on disk, and how two names are
 * compared. The tests build small folder trees and compare the resolved path as text.
 */
#include "platform/fs/path_case.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PathCase, FindsExistingComponentsInAnyCase) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Data/Log")));
  // The temporary folder's own path is already spelled right, so differences can come only from
  // the part after it.
  const QString base = root.path() + u'/';
  EXPECT_EQ(fs::resolveCase(base + QStringLiteral("DATA/LOG")), base + QStringLiteral("Data/Log"));
  EXPECT_EQ(fs::resolveCase(base + QStringLiteral("data/log/SLUSER.INI")), base + QStringLiteral("Data/Log/SLUSER.INI"));
  // Past the first missing component the caller's spelling is kept.
  EXPECT_EQ(fs::resolveCase(base + QStringLiteral("DATA/NEW/Sub")), base + QStringLiteral("Data/NEW/Sub"));
  EXPECT_EQ(fs::resolveCase(base + QStringLiteral("Data//Log")), base + QStringLiteral("Data//Log"));
}

TEST(PathCase, PrefersTheExactSpelling) {
  QTemporaryDir root;
  QDir dir(root.path());
  // Needs a file system that tells case apart; elsewhere the second mkdir() fails and the test
  // stops here.
  ASSERT_TRUE(dir.mkdir(QStringLiteral("log")) && dir.mkdir(QStringLiteral("LOG")));
  EXPECT_EQ(fs::resolveCase(root.path() + QStringLiteral("/LOG")), root.path() + QStringLiteral("/LOG"));
  EXPECT_EQ(fs::resolveCase(root.path() + QStringLiteral("/log")), root.path() + QStringLiteral("/log"));
}

TEST(PathCase, ComparesOnlyAsciiLettersWithoutCase) {
  EXPECT_TRUE(fs::sameNameIgnoringCase(u"slc.dbf", u"SLC.DBF"));
  // The accented letters differ only in case, yet count as different names.
  EXPECT_FALSE(fs::sameNameIgnoringCase(u"é", u"É"));
  EXPECT_FALSE(fs::sameNameIgnoringCase(u"A", u"AB"));
}

}  // namespace
