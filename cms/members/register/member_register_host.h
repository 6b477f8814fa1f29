#pragma once

#include <QString>
#include <functional>

class QWidget;
class RecordCallbacks;
class SmsHandover;
class TFormSLCashGuestRep;

// How both programs make the member register and what their main windows
// hand it.

// The register owned by owner, reaching the member screen and the
// account-approval screen among the program's screens by class name (either
// may be missing) and sending through sms.
TFormSLCashGuestRep* createMemberRegister(QWidget* owner, std::function<QWidget*(const QString& className)> screenByName,
                                          std::function<SmsHandover*()> sms);

// The host fields: the job-seeker table "iLM.DBF" as customer table, under
// its code tag "ILM01" (the code SLCMS01 holds) and with search field
// "SLM55"; the seeker address lookup, the record jump, and the account
// lookup of the members by unique id. callbacks must outlive the register.
void setMemberRegisterHost(TFormSLCashGuestRep& reg, RecordCallbacks& callbacks);
