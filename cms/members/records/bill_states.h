#pragma once

// The states of a month's bill (BCMS21). The payment history (SLCMSP04)
// books a payment under the state its bill took: "11" withdrawn, "12"
// collected, "15" failed, "16" a card charge cancelled; "13" is a deposit
// received and not yet applied to a bill.
namespace bill_state {

inline constexpr char16_t kPlanned[] = u"10";    // to withdraw
inline constexpr char16_t kWithdrawn[] = u"11";  // withdrawal completed
inline constexpr char16_t kCollected[] = u"12";
inline constexpr char16_t kReceived[] = u"13";   // submitted to the bank, or a deposit not yet applied
inline constexpr char16_t kCancelled[] = u"14";  // a deposit cancelled
inline constexpr char16_t kFailed[] = u"15";     // failed: may be withdrawn again
inline constexpr char16_t kStopped[] = u"16";    // stopped; in the history, a card charge cancelled
inline constexpr char16_t kOnHold[] = u"17";
inline constexpr char16_t kCarried[] = u"18";    // carried over into the next month's bill
inline constexpr char16_t kPrevious[] = u"19";   // the previous month's bill pending

}  // namespace bill_state
