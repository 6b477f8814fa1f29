#include "foundation/print/shipped_templates.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "foundation/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {

QString sysFile(const QString& folder, const QString& fileName) {
  return fs::resolveCase(folder + QStringLiteral("/sys/") + fileName);
}

QString inFolder(const QString& folder, const QString& fileName) {
  return fs::resolveCase(folder + u'/' + fileName);
}

void copyFile(const QString& from, const QString& to) {
  // A temporary name of this copy's own first: a copy cut short never
  // passes for a template, and two PCs setting up one data folder at once do
  // not write into each other's.
  const QString part = QStringLiteral("%1.%2.part").arg(to, QUuid::createUuid().toString(QUuid::Id128).left(12));
  if (!QFile::copy(from, part) || !QFile::rename(part, to)) {
    QFile::remove(part);
    if (QFileInfo(to).isFile()) return;  // another PC's copy came first
    throw Failure(Failure::Kind::IoError, QStringLiteral("출력양식을 복사할 수 없습니다: ") + to);
  }
  // The program's files may be read-only; the office's copy is its own.
  QFile(to).setPermissions(QFile(to).permissions() | QFileDevice::WriteOwner);
}

// The data folder's "sys" folder, made when missing.
QString madeSysFolder(const QString& dataFolder) {
  const QString sys = fs::resolveCase(dataFolder + QStringLiteral("/sys"));
  if (!QDir().mkpath(sys))
    throw Failure(Failure::Kind::IoError, QStringLiteral("출력양식 폴더를 만들 수 없습니다: ") + sys);
  return sys;
}

}  // namespace

QString shippedTemplateFolder() {
  // Without an application object (tools, tests) the program file is found
  // through the process's own link.
  const QString programDir = QCoreApplication::instance()
                                 ? QCoreApplication::applicationDirPath()
                                 : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  return programDir + QStringLiteral("/sys");
}

QString printFormFile(const QString& dataFolder, const QString& shippedFolder, const QString& fileName) {
  const QString own = sysFile(dataFolder, fileName);
  if (QFileInfo(own).isFile()) return own;
  const QString shipped = inFolder(shippedFolder, fileName);
  return QFileInfo(shipped).isFile() ? shipped : own;
}

QString xPrintFormFile(const QString& fileName) {
  return printFormFile(xDataPath(), shippedTemplateFolder(), fileName);
}

QStringList copyShippedTemplates(const QString& shippedFolder, const QString& dataFolder) {
  const QStringList names = QDir(shippedFolder).entryList(QDir::Files, QDir::Name);
  if (names.isEmpty()) return {};
  const QString sys = madeSysFolder(dataFolder);
  QStringList copied;
  for (const QString& name : names) {
    const QString target = inFolder(sys, name);
    if (QFileInfo::exists(target)) continue;
    copyFile(shippedFolder + u'/' + name, target);
    copied.append(name);
  }
  return copied;
}

QString xEditablePrintFormFile(const QString& fileName) {
  const QString dataFolder = xDataPath();
  const QString own = sysFile(dataFolder, fileName);
  if (QFileInfo(own).isFile()) return own;
  const QString shipped = inFolder(shippedTemplateFolder(), fileName);
  if (!QFileInfo(shipped).isFile()) return {};
  const QString copy = inFolder(madeSysFolder(dataFolder), fileName);
  copyFile(shipped, copy);
  return copy;
}
