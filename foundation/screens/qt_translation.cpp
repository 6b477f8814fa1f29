/*
 * Loads Qt's Korean texts into a translator and hands it to the application, which owns it as its
 * parent.
 */
#include "foundation/screens/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtKoreanTranslation() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Without a loaded catalogue nothing is installed, so the object need not wait for exit.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}
