#pragma once

#include <QString>

// Salted password hashes for the user registry (SLPASS21.DBF). A password is
// never stored in clear: the registry keeps the text hashPassword() makes,
// which fits the 14-character password field:
//   "$" + cost letter + salt (4 characters) + hash (8 characters)
// The hash is PBKDF2 with HMAC-SHA256 over the upper-cased password (IDs
// and passwords do not tell letter case apart) with a random 3-byte salt and
// 1024 << cost iterations; the first 6 bytes of the derived key are kept.
// Salt and hash are written in unpadded base64url, so the text is plain
// ASCII.
//
// A stored value that does not start with "$" is a password kept in clear
// by an older register; such values never come from hashPassword(), because
// passwords hold only letters and digits.
//
// Thread-safe.

// A new salted hash of password (a fresh random salt each call).
QString hashPassword(const QString& password);

// True when stored is a hash that hashPassword() makes (the right length,
// the marker, a known cost and base64url salt and hash).
bool isPasswordHash(const QString& stored);

// True when password matches stored: a hash is checked by deriving the key
// again (compared in constant time); a value kept in clear by an older
// register is compared without regard to letter case and to trailing
// blanks. A blank stored value matches nothing.
bool passwordMatches(const QString& password, const QString& stored);
