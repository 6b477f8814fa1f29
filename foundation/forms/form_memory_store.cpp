#include "foundation/forms/form_memory_store.h"

#include "platform/failure.h"
#include "foundation/routines/number_routines.h"
#include "foundation/settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace form_memory {

QString settingsFile(const QString& fileName) {
  const QString folder = perPcSettingsFolder();
  // A failed mkdir is reported by the write that needs the folder.
  if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
  return folder + u'/' + fileName;
}

int storedInt(QStringView text, int fallback) {
  try {
    return xToInt(text);
  } catch (const Failure&) {
    return fallback;  // a number too large to be a position or a size
  }
}

}  // namespace form_memory
