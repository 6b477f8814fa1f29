#pragma once

#include <functional>
#include <memory>

class MailHandover;
class PostcodeLookup;
class QWidget;
class RecordAttachments;
class SmsHandover;

// What the job-seeker screen borrows from its host (the main window); a
// service left empty leaves its command disabled. The family, anniversary
// and CMS member screens come with their subsystems.
struct SeekerScreenServices {
  std::function<RecordAttachments*()> attachments;
  std::function<SmsHandover*()> sms;
  std::function<MailHandover*()> mail;
  // A postcode and address lookup whose dialogs stand over owner; without
  // it Enter in the address edits only moves on.
  std::function<std::unique_ptr<PostcodeLookup>(QWidget* owner)> postcodeLookup;
};
