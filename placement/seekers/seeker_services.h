#pragma once

#include <QString>

#include <functional>
#include <memory>

class MailHandover;
class OwnerFamily;
class PostcodeLookup;
class QWidget;
class RecordAttachments;
class SmsHandover;

// What the job-seeker screen borrows from its host (the main window); a
// service left empty leaves its command disabled.
struct SeekerScreenServices {
  std::function<RecordAttachments*()> attachments;
  std::function<SmsHandover*()> sms;
  std::function<MailHandover*()> mail;
  // A postcode and address lookup whose dialogs stand over owner; without
  // it Enter in the address edits only moves on.
  std::function<std::unique_ptr<PostcodeLookup>(QWidget* owner)> postcodeLookup;
  // The family and anniversary dialogs ("가족사항", "기념관리").
  std::function<OwnerFamily*()> family;
  // Opens the CMS member screen on the seeker's code and name
  // ("자동이체CMS"); a program without that screen leaves it empty.
  std::function<void(const QString& code, const QString& name)> cmsMember = {};
};
