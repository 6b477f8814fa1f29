#pragma once

#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test with its own program folder: root()/home/, named by PLACEON_HOME
// for the length of the test. Files are written as CP949, as the system's
// settings files are.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_root.isValid());
    ASSERT_TRUE(QDir(root()).mkdir(QStringLiteral("home")));
    m_hadHome = qEnvironmentVariableIsSet("PLACEON_HOME");
    m_savedHome = qgetenv("PLACEON_HOME");
    qputenv("PLACEON_HOME", QFile::encodeName(home()));
  }

  void TearDown() override {
    if (m_hadHome)
      qputenv("PLACEON_HOME", m_savedHome);
    else
      qunsetenv("PLACEON_HOME");
  }

  QString root() const { return m_root.path(); }
  QString home() const { return root() + QStringLiteral("/home/"); }

  // Writes text to path, creating its folders.
  static void writeFile(const QString& path, const QString& text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray bytes = cp949::encode(text);
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private:
  QTemporaryDir m_root;
  bool m_hadHome = false;
  QByteArray m_savedHome;
};
