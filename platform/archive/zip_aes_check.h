#pragma once

#include <QByteArray>

#include <zip.h>

// The authentication code of an AES entry (the zip format's AES extension),
// checked apart from the library: entries of its second kind ("AE-2", as
// 7-Zip and WinZip write them) carry no CRC, and the library, which checks
// the CRC field anyway, reports them as damaged after reading them whole.
// Their HMAC-SHA1 code covers every encrypted byte, so an entry that passes
// here is whole. For the zip reader only.
namespace archive {

// True when the AES entry at index of zip, read raw, ends in the code its
// bytes and password give. encryptionMethod: ZIP_EM_AES_128, _192 or _256.
bool isAuthenticAesEntry(zip_t* zip, zip_uint64_t index, zip_uint16_t encryptionMethod, const QByteArray& password);

}  // namespace archive
