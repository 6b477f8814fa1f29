#pragma once

// Qt's own texts in Korean: the buttons and labels of Qt's file, colour and
// font dialogs and of its standard buttons come from Qt's translation of
// its base module ("qtbase_ko"), loaded from Qt's translations folder.
// Both programs load it at start (Application). Needs the application
// object; returns false, and Qt's texts stay English, when the translation
// is not installed.
bool installQtKoreanTranslation();
