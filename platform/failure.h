#pragma once

#include <QString>

#include <stdexcept>

// Failure is the one exception type of the system: a failure of the table
// engine, of file or device I/O, or input that cannot be stored. It ends the
// current command; the command's boundary catches it and shows text() to the
// user. Expected outcomes (not found, a duplicate, refused by the user) are
// return values, never a Failure.
class Failure : public std::runtime_error {
 public:
  enum class Kind {
    IoError,          // a file or folder could not be read or written
    NotFound,         // a table, file or field that must exist does not
    Corruption,       // a file that is not what it should be
    Busy,             // a table or record is in use elsewhere (open mode, lock time-out)
    InvalidArgument,  // a value that cannot be stored: too wide, not CP949, a bad field list
  };

  Failure(Kind kind, const QString& text);

  Kind kind() const { return m_kind; }
  // The message for the user, in Korean, naming what failed: the whole text
  // given, even one holding a NUL (what() gives its UTF-8 bytes, which a C
  // string ends at the first NUL).
  QString text() const { return m_text; }

 private:
  Kind m_kind;
  QString m_text;
};
