#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Which program holds a carrier account's session, told through the data
// folder every PC of the office shares: one small file per account in the
// data folder's LOG folder (sessionMarkPath). The carrier keeps one session
// per account, the newest, and tells only the program whose session it ends
// that another logged in; this mark is how that program learns whether the
// one that took the session still runs (holder_judgement.h).
//
// The file holds one record, written over in place: the state, the holder
// (a number each login draws) and a beat the holder counts up while it
// holds. A holding program keeps the file open with a shared lock on one
// byte far past the record for as long as it holds, so a program that ended
// or was killed holds none; one stopped (a signal, a debugger, a PC put to
// sleep) keeps its lock but beats no more.
//
// Opened only as a regular file, never through a link; failures throw
// Failure(IoError) naming the file.

struct SessionRecord {
  enum class State : char {
    Holding = 'H',  // the holder has the session and beats
    Taken = 'T',    // the carrier ended the holder's session for a newer login
    Ended = 'E',    // the holder logged out (it ended, or its settings changed)
  };
  State state = State::Holding;
  QString holder;  // 32 hexadecimal digits, new at every login
  quint64 beat = 0;

  bool operator==(const SessionRecord&) const = default;
};

// The record as the file holds it, and back: nullopt for bytes that are no
// record (a file cut short, or planted).
QByteArray sessionRecordBytes(const SessionRecord& record);
std::optional<SessionRecord> parseSessionRecord(const QByteArray& bytes);

// A new holder number: 128 random bits in hexadecimal.
QString newSessionHolder();

// The mark of account in dataFolder; the account's name enters the file's
// name only as a hash, so no id can lead it out of the folder.
QString sessionMarkPath(const QString& dataFolder, const QString& account);

struct SessionMarkReading {
  std::optional<SessionRecord> record;  // none: no file there, or no record in it
  // Another open file holds the holder's lock: a holding program runs, or
  // is stopped. True also when the file could be opened only for reading
  // (the lock cannot be asked then), so a holder is never taken for gone.
  bool holderRuns = false;
};

// What the mark at path holds now, read under a shared lock of the record
// so no write is read half done.
SessionMarkReading readSessionMark(const QString& path);

// The holding program's side of the mark: the file kept open, its lock held.
// One thread at a time.
class SessionMarkFile {
 public:
  explicit SessionMarkFile(QString path);
  // Lets go of the file and its lock; the record stays as last written.
  ~SessionMarkFile();
  SessionMarkFile(const SessionMarkFile&) = delete;
  SessionMarkFile& operator=(const SessionMarkFile&) = delete;

  const QString& path() const { return m_path; }
  // Opens the file (made when missing, with its folder), takes the
  // holder's lock and writes record.
  void hold(const SessionRecord& record);
  // Writes record over the one there; a file deleted or replaced since
  // the hold is made again and held.
  void write(const SessionRecord& record);
  // Writes record only while the file still names record's holder (a newer
  // holder's record stays), then lets go as the destructor does.
  void release(const SessionRecord& record);
  bool isOpen() const { return m_fd >= 0; }

 private:
  void close();

  QString m_path;
  int m_fd = -1;
};
