#pragma once

#include "platform/net/peer_failure.h"

#include <QString>

#include <chrono>

// Uploads a file to an FTP server: one blocking call on the calling thread,
// with its own connection.
//
// The account and the file never cross a network in clear: the connection
// is encrypted (explicit FTPS: "AUTH TLS" before the login, then protected
// data connections) and a server that does not offer it is refused before
// the user name is sent. Only a server on this PC itself
// (transport_rule.h) may take a plain transfer, and gets TLS when it offers
// it. Whenever TLS is used the server's certificate is verified against
// the system's authorities (or caFile) and must name the host.
namespace net {

struct FtpAccount {
  QString host;
  int port = 21;
  QString user;
  QString password;
  // Longest wait for the server at any step (connect, transfer, answer).
  std::chrono::milliseconds timeout{50000};
  // Passive mode (the client opens the data connection); false: active
  // mode, the server connects back to the client.
  bool passive = true;
  // Ask the server the size of the stored file afterwards; false: a plain
  // store, for servers that do not answer SIZE.
  bool askStoredSize = true;
  // When set, the upload ends once it turns true (peer_failure.h).
  const StopFlag* stop = nullptr;
  // The setting that names the server ("SLETAX.INI [ETAX] FTPHOST"), named
  // by the message that refuses a server without TLS.
  QString settingName;
  // A file of PEM certificates trusted instead of the system's
  // authorities; empty: the system's.
  QString caFile;
};

// Stores localFile as remoteFolder + "/" + remoteName, creating the remote
// folder and the folders above it when missing and overwriting a file of
// that name; remoteFolder is an absolute path ("/WEB-BACK/2024-03-03"), or
// empty for the folder the login starts in.
// Returns the size the server reports for the stored file afterwards, which
// the caller compares with the local size before trusting the copy; -1
// when account.askStoredSize is false (the size is not asked).
// Throws Failure(IoError) naming the server when the local file cannot be
// read, the server offers no TLS (the message names account.settingName),
// its certificate fails (the message names the problem: untrusted,
// expired, another host's), the login, the folder creation or the transfer
// fails, or the server gives no size when asked, or a stop ended it; the
// password never appears in the message.
qint64 ftpUpload(const FtpAccount& account, const QString& localFile, const QString& remoteFolder,
                 const QString& remoteName);

}  // namespace net
