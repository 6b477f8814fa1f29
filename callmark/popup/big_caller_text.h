#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the big caller window shows of a call, apart from the window.

// The value after the first of labels (tried in their order) found in
// details: the text from 8 CP949 bytes after the label's first byte to the
// end of its line, without any ":" and trimmed. Empty when no label occurs.
QString labelledValue(const QString& details, const QStringList& labels);

// The caller's name in the lookup's information text: after "고객성명",
// else "업 체 명", else "고 객 명", else "구직자명", else "구인자명" (without
// the mobile number in brackets after it).
QString callerNameIn(const QString& details);
// The customer line: after "고객정보".
QString customerLineIn(const QString& details);

struct BigCallerLines {
  QString callerText;    // the formatted number or "발신자표시제한"
  QString details;       // the lookup's information text; empty for an unknown caller
  QString address;       // the caller's address
  bool showCustomerLine = false;  // "고객정보"
  bool showAddress = false;       // "고객주소"
};

// The big text: the caller text and the name on two lines, then the
// customer line and the address when their boxes are checked. Without the
// address an empty line stands first, so the text sits lower.
QString bigCallerText(const BigCallerLines& lines);

// The picture key (record_picture_file.h) of a caller of kind mode and
// trimmed code: "C" + code for a company, "Y" + code for a job offer (the
// key its own screen stores the picture under); for any other caller the
// code when hasPicture(code), else "P" + code when that has one, else the
// code. Empty when code is no record code.
QString callerPictureKey(const QString& mode, const QString& code,
                         const std::function<bool(const QString& key)>& hasPicture);
