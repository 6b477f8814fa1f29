#include "tax/identity/identity_save.h"

namespace {

bool sameValue(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

}  // namespace

bool personsChangeWins(const QList<IdentityChange>&) { return true; }

IdentitySave saveIdentityFields(const QString& file, const QString& section, const QList<FieldEdit>& edits,
                                const ClashQuestion& ask, const QList<ini::Assignment>& always) {
  QList<FieldEdit> changed;
  for (const FieldEdit& edit : edits)
    if (!sameValue(edit.opened, edit.typed)) changed.append(edit);
  if (changed.isEmpty() && always.isEmpty()) return IdentitySave::Saved;
  // A missing key reads as what the screen showed for it.
  QList<ini::Assignment> keys;
  for (const FieldEdit& edit : changed) keys.append({section, edit.key, edit.opened});
  for (;;) {
    QList<IdentityChange> clashes;
    ini::updateValues(file, keys, [&](const QStringList& now) {
      QList<ini::Assignment> written;
      for (qsizetype i = 0; i < changed.size(); ++i) {
        const FieldEdit& edit = changed[i];
        if (!sameValue(now[i], edit.opened) && !sameValue(now[i], edit.typed))
          clashes.append({edit.key, edit.opened.trimmed(), now[i].trimmed()});
        written.append({section, edit.key, edit.typed});
      }
      if (!clashes.isEmpty()) return QList<ini::Assignment>();
      return written + always;
    });
    if (clashes.isEmpty()) return IdentitySave::Saved;
    if (!ask || !ask(clashes)) return IdentitySave::Declined;
    // The person takes what the other PC saved as what they write over.
    for (const IdentityChange& clash : clashes)
      for (qsizetype i = 0; i < changed.size(); ++i)
        if (changed[i].key == clash.key) changed[i].opened = keys[i].value = clash.now;
  }
}
