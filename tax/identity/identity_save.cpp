#include "tax/identity/identity_save.h"

namespace {

bool sameValue(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

}  // namespace

bool personsChangeWins(const QList<IdentityChange>&) { return true; }

IdentitySave saveIdentityFields(const QString& file, const QString& section, const QList<FieldEdit>& edits,
                                const ClashQuestion& ask, const QList<ini::Assignment>& always, OnNo onNo) {
  QList<FieldEdit> changed;
  for (const FieldEdit& edit : edits)
    if (!sameValue(edit.opened, edit.typed)) changed.append(edit);
  if (changed.isEmpty() && always.isEmpty()) return IdentitySave::Saved;
  // A missing key reads as what the screen showed for it.
  QList<ini::Assignment> keys;
  for (const FieldEdit& edit : changed) keys.append({section, edit.key, edit.opened});
  IdentitySave outcome = IdentitySave::Saved;
  for (;;) {
    QList<IdentityChange> clashes;
    ini::updateValues(file, keys, [&](const QStringList& now) {
      QList<ini::Assignment> written;
      for (qsizetype i = 0; i < changed.size(); ++i) {
        const FieldEdit& edit = changed[i];
        if (!sameValue(now[i], edit.opened) && !sameValue(now[i], edit.typed))
          clashes.append({edit.key, edit.opened.trimmed(), now[i].trimmed(), edit.typed.trimmed()});
        written.append({section, edit.key, edit.typed});
      }
      if (!clashes.isEmpty()) return QList<ini::Assignment>();
      return written + always;
    });
    if (clashes.isEmpty()) return outcome;
    const bool writeOver = ask && ask(clashes);
    if (!writeOver && onNo == OnNo::WriteNothing) return IdentitySave::Declined;
    if (!writeOver) outcome = IdentitySave::Declined;
    for (const IdentityChange& clash : clashes)
      for (qsizetype i = 0; i < changed.size(); ++i) {
        if (changed[i].key != clash.key) continue;
        if (writeOver) {
          // The person takes what the other PC saved as what they write over.
          changed[i].opened = keys[i].value = clash.now;
        } else {
          changed.removeAt(i);
          keys.removeAt(i);
        }
        break;
      }
  }
}
