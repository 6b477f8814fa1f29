#pragma once

#include "office/callbacks/record_callbacks.h"

class MainCommandHost;

// The record screens as the main window lends them to the callbacks: a jump
// shows the company, job-seeker or job-offer screen, found among the main
// window's screens by its class name, and brings it to the record and call
// sought; it does nothing while the program does not carry that screen or
// the screen could not open. The business-registration search shows the tax
// book's business quick search (TFormSLSaupSeek) modally, owned by the main
// window.
class MainRecordScreens : public RecordScreens {
 public:
  explicit MainRecordScreens(MainCommandHost& host) : m_host(host) {}

  void jumpToCompany(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  void jumpToSeeker(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  void jumpToOffer(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  std::optional<BusinessRegistration> searchBusiness() override;

 private:
  MainCommandHost& m_host;
};
