#pragma once

#include "office/callbacks/record_callbacks.h"

class MainCommandHost;

// The record screens as the main window lends them to the callbacks: a jump
// shows the company, job-seeker or job-offer register when the program
// carries it (and brings the company screen to the company and call
// sought) and does nothing while that screen has not come to the program; the
// business-registration search shows the tax book's business quick search
// (TFormSLSaupSeek) modally, owned by the main window.
class MainRecordScreens : public RecordScreens {
 public:
  explicit MainRecordScreens(MainCommandHost& host) : m_host(host) {}

  void jumpToCompany(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  void jumpToSeeker(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  void jumpToOffer(QObject* sender, const QString& phone, const QString& code, const QString& note) override;
  std::optional<BusinessRegistration> searchBusiness() override;

 private:
  void show(const QString& screen);

  MainCommandHost& m_host;
};
