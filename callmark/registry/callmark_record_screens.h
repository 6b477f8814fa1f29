#pragma once

#include "office/callbacks/record_callbacks.h"

class CallmarkScreenRegistry;

// The record screens as callmark carries them, for the record callbacks
// (record_callbacks.h): a jump shows the company, job-seeker or job-offer
// register and moves it to the record (nothing when the program does not
// carry it). The business search has no screen here and answers
// "cancelled".
class CallmarkRecordScreens : public RecordScreens {
 public:
  explicit CallmarkRecordScreens(const CallmarkScreenRegistry& screens) : m_screens(screens) {}

  // Whether any of the three registers is in the program.
  bool carriesAny() const;

  void jumpToCompany(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  void jumpToSeeker(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  void jumpToOffer(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  std::optional<BusinessRegistration> searchBusiness() override { return std::nullopt; }

 private:
  const CallmarkScreenRegistry& m_screens;
};
