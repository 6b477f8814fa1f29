#pragma once

#include <QString>

// The public-IP notifier's settings: section SET of SLIP.INI in the per-PC
// settings folder. Every read and write opens and closes the file; I/O
// failures throw Failure(IoError). User-interface thread only.
struct PublicIpSettings {
  QString OKIP = QStringLiteral("N");       // "Y" (exactly): switched on
  QString PHONE = QStringLiteral("010-");   // receives the address, and is the sender
  QString IP = QStringLiteral("xxx.xxx.xxx");  // the last address notified or saved
  QString DATE = QStringLiteral("0000.00.00");  // "YYYY.MM.DD" of that
  QString MSG = QStringLiteral("좋은 하루되세요");  // added under the address
  // The what-is-my-IP page (key URL, never written by the program).
  QString URL = QStringLiteral("http://checkip.dyndns.org/");

  bool isOn() const { return OKIP == u"Y"; }
};

// Creates the per-PC settings folder when missing and reads the keys; a
// missing key keeps its default.
PublicIpSettings loadPublicIpSettings();

// Writes OKIP, PHONE, IP, DATE and MSG, creating the folder when missing.
void savePublicIpSettings(const PublicIpSettings& settings);

// Writes IP and DATE only.
void saveNotifiedAddress(const PublicIpSettings& settings);
