#pragma once

#include <QString>

// Salted password hashes for the user registry (SLPASS21.DBF). A password is
// never stored in clear: the registry keeps the text hashPassword() makes,
// which fits the 14-character password field:
//   "$" + letter + salt (4 characters) + hash (8 characters)
// The letter names the function and its cost, so the cost can rise later:
//   'a' + k  Argon2id (libsodium's crypto_pwhash) in two passes over 2^k MiB
//            of memory; hashPassword() writes k = 6 (64 MiB), about a tenth
//            of a second on an office PC;
//   'A' + k  PBKDF2-HMAC-SHA256 with 1024 << k iterations: the form of an
//            earlier release, still checked, never written.
// The hash is taken of the upper-cased password (IDs and passwords do not
// tell letter case apart) with a random 3-byte salt; the first 6 bytes of
// the result are kept. Salt and hash are written in unpadded base64url, so
// the text is plain ASCII.
//
// A stored value that does not start with "$" is a password kept in clear
// by an older register; such values never come from hashPassword(), because
// passwords hold only letters and digits.
//
// Thread-safe. Hashing needs the memory named by the cost: when it cannot
// be had, Failure(IoError) is thrown.

// A new salted hash of password in the current form (a fresh random salt
// each call).
QString hashPassword(const QString& password);

// True when stored is a hash of either form (the right length, the marker,
// a known letter and base64url salt and hash).
bool isPasswordHash(const QString& stored);

// True when stored (not blank) is not a hash in the current form and cost:
// a password kept in clear, a hash of the earlier form or of a lower cost.
// Such a value is replaced by hashPassword() once the password is known.
bool needsNewHash(const QString& stored);

// True when password matches stored: a hash is checked by deriving it again
// (compared in constant time); a value kept in clear by an older register
// is compared without regard to letter case and to trailing blanks. A blank
// stored value matches nothing.
bool passwordMatches(const QString& password, const QString& stored);
