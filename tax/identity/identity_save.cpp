/*
 * Saves identity fields by comparing three values of each: what the screen opened with, what was
 * typed and what the file holds now. Both functions loop: look at the file under its lock, put
 * differences to ask with the lock released, take the file's values as the new opened ones and
 * look again. saveIdentityFields writes only changed fields, while sendAndKeepIdentity sends a
 * whole page between its look and its write, under one held lock.
 */
#include "tax/identity/identity_save.h"

#include "platform/failure.h"

#include <optional>

namespace {

bool sameValue(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

// Each field of fields as a key of section, read as its opened value when
// the file lacks it (the screen showed that).
QList<ini::Assignment> keysOf(const QString& section, const QList<FieldEdit>& fields) {
  QList<ini::Assignment> keys;
  for (const FieldEdit& field : fields) keys.append({section, field.key, field.opened});
  return keys;
}

}  // namespace

bool personsChangeWins(const QList<IdentityChange>&) { return true; }

IdentitySave saveIdentityFields(const QString& file, const QString& section, const QList<FieldEdit>& edits,
                                const ClashQuestion& ask) {
  QList<FieldEdit> changed;
  for (const FieldEdit& edit : edits)
    if (!sameValue(edit.opened, edit.typed)) changed.append(edit);
  for (;;) {
    if (changed.isEmpty()) return IdentitySave::Saved;
    QList<IdentityChange> clashes;
    ini::updateValues(file, keysOf(section, changed), [&](const QStringList& now) {
      // Starts afresh, so clashes describes only the values this call was given.
      clashes.clear();
      QList<ini::Assignment> written;
      for (qsizetype i = 0; i < changed.size(); ++i) {
        const FieldEdit& edit = changed[i];
        // With "A" opened and "B" typed, a file holding "C" clashes; "A" means nobody changed it,
        // and "B" that the wanted value is already there.
        if (!sameValue(now[i], edit.opened) && !sameValue(now[i], edit.typed))
          clashes.append({edit.key, edit.opened.trimmed(), now[i].trimmed(), edit.typed.trimmed()});
        written.append({section, edit.key, edit.typed});
      }
      if (!clashes.isEmpty()) return QList<ini::Assignment>();
      return written;
    });
    if (clashes.isEmpty()) return IdentitySave::Saved;
    if (!(ask && ask(clashes))) return IdentitySave::Declined;
    // The person takes what the other PC saved as what they write over.
    for (const IdentityChange& clash : clashes)
      for (FieldEdit& edit : changed)
        if (edit.key == clash.key) edit.opened = clash.now;
  }
}

IdentitySend sendAndKeepIdentity(const QString& file, const QString& section, QList<FieldEdit> page,
                                 const QList<ini::Assignment>& always, const ClashQuestion& ask,
                                 const std::function<bool()>& send) {
  for (;;) {
    QList<IdentityChange> changes;
    {
      // Lives only in this block, so the lock is gone before ask is called and on every return or
      // throw.
      std::optional<ini::HeldSettingsFile> held;
      try {
        held.emplace(file);
      } catch (const Failure& failure) {
        throw Failure(failure.kind(), failure.text() + QStringLiteral("\n서비스에는 보내지 않았습니다."));
      }
      const QStringList now = ini::readValues(file, keysOf(section, page));
      // Stricter than saveIdentityFields: a field that already holds the typed value is still
      // asked about when it differs from opened.
      for (qsizetype i = 0; i < page.size(); ++i)
        if (!sameValue(now[i], page[i].opened))
          changes.append({page[i].key, page[i].opened.trimmed(), now[i].trimmed(), page[i].typed.trimmed()});
      if (changes.isEmpty()) {
        if (!send()) return IdentitySend::NotTaken;
        try {
          // Goes through held because this function already has the file's lock.
          held->updateValues(keysOf(section, page), [&](const QStringList& values) {
            QList<ini::Assignment> written = always;
            for (qsizetype i = 0; i < page.size(); ++i)
              if (!sameValue(values[i], page[i].typed)) written.append({section, page[i].key, page[i].typed});
            return written;
          });
        } catch (const Failure& failure) {
          throw Failure(failure.kind(), failure.text() + QStringLiteral("\n서비스는 이 값을 받았으나 파일에 저장하지 "
                                                                        "못했습니다. 다시 보내 저장하십시오."));
        }
        return IdentitySend::Kept;
      }
    }
    // Asked with the lock let go: a person's answer may take a while.
    if (!(ask && ask(changes))) return IdentitySend::Declined;
    // typed stays as it was, so the next round passes unless the file changes once more.
    for (const IdentityChange& change : changes)
      for (FieldEdit& field : page)
        if (field.key == change.key) field.opened = change.now;
  }
}
