/*
 * Supplies the command bindings and the edit colour that the satellite record screens share.
 */
#include "companies/satellites/satellite_commands.h"

#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"

QList<CommandBinding> satelliteCommands(const QString& save, const QString& cancel) {
  // The first three bindings name a session right; save, cancel and close are bound without one.
  return {{ScreenCommand::New, QStringLiteral("신규입력[F2]"), true, xCanAdd},
          {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange},
          {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, xCanDelete},
          {ScreenCommand::Save, save},
          {ScreenCommand::Cancel, cancel},
          {ScreenCommand::Close, QStringLiteral("작업완료[Esc]")}};
}

// 15461355 is 0xEBEBEB, a light grey; with three equal bytes, the Windows blue-green-red order
// gives the same colour as red-green-blue.
QColor satelliteEditColour(bool browsing) { return browsing ? fromWindowsColor(15461355) : QColor(Qt::white); }
