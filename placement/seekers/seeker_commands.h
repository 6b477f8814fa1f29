#pragma once

#include "foundation/screens/screen_mode.h"

// The command buttons of the job-seeker record screen above and beside the
// record, and when each may be pressed. The save, cancel, new, modify,
// delete, find, sort, all and close commands are the frame's.
enum class SeekerCommand {
  Memo,        // the memo editor (no caption)
  Picture,     // "그림참조"
  Family,      // "가족사항"
  Documents,   // "문서파일"
  Calls,       // "수신내역"
  History,     // "상담이력"
  Settings,    // "환경설정"
  Sms,         // "개별문자"
  Days,        // "기념관리"
  Cms,         // "자동이체CMS"
  Mail,        // "e-메일전송"
  Placements,  // "구직알선"
  Print,       // "출력[F9]"
  UploadPhoto,  // "사진올리기 280x200"
  ClearPhoto,   // "사진지우기"
};

// The rights of the user at work (xCanChange, xCanSUP, xCanPrint).
struct SeekerRights {
  bool change = false;
  bool administer = false;
  bool print = false;
};

// Whether command may be pressed in mode with rights, available telling
// whether the screen it opens is in the program at all (a subsystem not
// yet in the program leaves its button disabled). While a record is edited
// every command is off but the photo buttons of a modification; while
// browsing the memo, picture, family, documents, placements, CMS and photo
// commands need the change right, the settings the administrator's, print
// and mail the print right.
bool seekerCommandEnabled(SeekerCommand command, ScreenMode mode, const SeekerRights& rights, bool available);
