#pragma once

#include <functional>

class MailHandover;
class SmsHandover;
struct MailRequest;
struct TxSMS;

// The group hand-overs of a list of records (the registers): the rows the
// user chose go to the group SMS or the group e-mail. The list fills the
// request's data set and fields; narrowed runs the work given it with that
// data set narrowed to the chosen rows (the marked rows of the rows shown,
// or every row shown) and puts it back afterwards. Failures of the engine
// pass on.
using NarrowedRun = std::function<void(const std::function<void()>& work)>;

// A hand-over the list's host lends through a getter: the hand-over, or
// nullptr when the host lends none.
template <typename Handover>
Handover* lentHandover(const std::function<Handover*()>& host) {
  return host ? host() : nullptr;
}

// Prepares the SMS of the chosen rows (mode "A") and then brings the
// sender screen to the front, after the list's rows are back as they were.
void handOverGroupSms(SmsHandover& sms, TxSMS request, const NarrowedRun& narrowed);

// Prepares the e-mail of the chosen rows (mode "A").
void handOverGroupMail(MailHandover& mail, MailRequest request, const NarrowedRun& narrowed);
