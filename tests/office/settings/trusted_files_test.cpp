#include "office/settings/trusted_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A certificate is trusted only from outside the data folder, however its
// path spells the folder: in another letter case (a data folder copied from
// Windows is found whatever the case), through a link, or with "..".
TEST(TrustedFiles, ACertificateInsideTheDataFolderIsRefusedHoweverItsPathIsSpelled) {
  QTemporaryDir root;
  const QString data = root.filePath(QStringLiteral("Office/Data"));
  ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/LOG")));
  ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("Office/Data2"))));
  ASSERT_TRUE(QFile::link(data, root.filePath(QStringLiteral("alias"))));
  for (const QString& planted : {data + QStringLiteral("/ca.pem"), data + QStringLiteral("/LOG/ca.pem")}) {
    QFile file(planted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString setting = QStringLiteral("SLECASH.INI [ECASH] CERTFILE");
  const struct {
    QString path;
    bool refused;
  } cases[] = {
      {data + QStringLiteral("/LOG/ca.pem"), true},
      {root.filePath(QStringLiteral("OFFICE/DATA/log/CA.PEM")), true},
      {root.filePath(QStringLiteral("office/data")), true},
      {root.filePath(QStringLiteral("alias/ca.pem")), true},
      {root.filePath(QStringLiteral("Office/Data2/../Data/ca.pem")), true},
      {root.filePath(QStringLiteral("Office/Data2/ca.pem")), false},
      {root.filePath(QStringLiteral("Office/ca.pem")), false},
      {QString(), false},
  };
  for (const auto& c : cases) {
    const QString refusal = trustedFileRefusal(c.path, data, setting);
    EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.path.toStdString();
    if (c.refused) {
      EXPECT_TRUE(refusal.startsWith(setting)) << refusal.toStdString();
    }
  }
}

}  // namespace
