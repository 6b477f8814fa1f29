/*
 * Maps each offer command to the session right it needs. The right is returned as a function, not
 * as an answer, so it is evaluated when the caller calls it. Commands that need no right give an
 * empty function, which must be tested first because calling it throws.
 */
#include "placement/offers/offer_rights.h"

#include "foundation/settings/session_rights.h"

std::function<bool()> offerCommandRight(OfferCommand command) {
  switch (command) {
    case OfferCommand::New: return xCanAdd;
    case OfferCommand::Delete: return xCanDelete;
    case OfferCommand::Print:
    case OfferCommand::Mail: return xCanPrint;
    case OfferCommand::Settings: return xCanSUP;
    case OfferCommand::Modify:
    case OfferCommand::Memo:
    case OfferCommand::Picture:
    case OfferCommand::Family:
    case OfferCommand::Documents:
    case OfferCommand::Placements: return xCanChange;
    case OfferCommand::Sms:
    case OfferCommand::Anniversaries:
    case OfferCommand::Registration:
    case OfferCommand::Calls:
    case OfferCommand::History: break;
  }
  return {};
}
