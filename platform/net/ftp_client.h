#pragma once

#include "platform/net/peer_failure.h"

#include <QString>

#include <chrono>

// Uploads a file to an FTP server: one blocking call on the calling thread,
// with its own connection.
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
};

// Stores localFile as remoteFolder + "/" + remoteName, creating the remote
// folder and the folders above it when missing and overwriting a file of
// that name; remoteFolder is an absolute path ("/WEB-BACK/2024-03-03"), or
// empty for the folder the login starts in.
// Returns the size the server reports for the stored file afterwards, which
// the caller compares with the local size before trusting the copy; -1
// when account.askStoredSize is false (the size is not asked).
// Throws Failure(IoError) naming the server when the local file cannot be
// read, the login, the folder creation or the transfer fails, or the server
// gives no size when asked, or a stop ended it; the password never appears
// in the message.
qint64 ftpUpload(const FtpAccount& account, const QString& localFile, const QString& remoteFolder,
                 const QString& remoteName);

}  // namespace net
