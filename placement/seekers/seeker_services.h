#pragma once

#include <functional>

class MailHandover;
class RecordAttachments;
class SmsHandover;

// What the job-seeker screen borrows from its host (the main window); a
// service left empty leaves its command disabled. The family, anniversary
// and CMS member screens come with their subsystems.
struct SeekerScreenServices {
  std::function<RecordAttachments*()> attachments;
  std::function<SmsHandover*()> sms;
  std::function<MailHandover*()> mail;
};
