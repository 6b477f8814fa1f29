#include "foundation/settings/program_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

QString programFolder() {
  QString folder = qEnvironmentVariable("PLACEON_HOME");
  if (folder.isEmpty()) {
    // Without an application object (tools, tests) the executable is found
    // through the process's own link.
    folder = QCoreApplication::instance()
                 ? QCoreApplication::applicationDirPath()
                 : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
  }
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}
