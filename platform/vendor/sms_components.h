#pragma once

#include <QString>

#include <memory>
#include <optional>

// The messaging components of the SMS providers 1 to 3: the Surem SMS and
// MMS servers and the Namoonet server, COM servers that the providers
// install beside the program on Windows. Each interface below has one
// method per server method the sender screens call, with its arguments and
// results in the server's order; the identifiers name the class, the
// interface and each method's position (counted from the first method after
// those of IUnknown and IDispatch), so a Windows build can reach the servers
// through them. Strings go to the servers as wide strings.
//
// A failed call (no server, a broken connection) throws Failure, which ends
// the command that made it. Objects are used on the user-interface thread.

namespace vendor {

// --- Surem ----------------------------------------------------------------------

// What the login, send and balance calls give back beside their code.
struct SuremAccountState {
  int balance = 0;    // in/out: remaining balance
  int unitPrice = 0;  // in/out: the price of one message
};

// The SMS server "SMSCALL.SMSCALLMSG" (SMSCall.DLL).
class SuremSmsServer {
 public:
  static constexpr const char* kProgId = "SMSCALL.SMSCALLMSG";
  static constexpr const char* kLibrary = "SMSCall.DLL";
  static constexpr const char* kClassId = "{F0C95661-383D-11D4-8256-00A0C92B3678}";
  static constexpr const char* kInterfaceId = "{F0C95660-383D-11D4-8256-00A0C92B3678}";  // ISMSCALLMSG
  static constexpr int kMethodCount = 27;
  static constexpr int kLoginMethod = 6;
  static constexpr int kSendMethod = 7;
  static constexpr int kBalanceMethod = 27;

  virtual ~SuremSmsServer() = default;

  // Logs id in. loginCode receives the first returned string (the three
  // further ones are not used); state is updated. 1 = success.
  virtual int login(const QString& id, const QString& password, QString& loginCode, SuremAccountState& state) = 0;

  // One SMS of at most 88 bytes. Phones come in three parts each; date
  // "YYYYMMDD" and time "HHMMSS" ("00000000", "000000": immediate).
  struct Sms {
    int zero = 0;
    QString id, password, loginCode;
    QString sender;  // the sender's digits
    QString recipient1, recipient2, recipient3;
    QString recipientLabel;
    QString sender1, sender2, sender3;
    QString text;
    QString date, time;
  };
  virtual int send(const Sms& sms, SuremAccountState& state) = 0;

  // The balance; kind is "s". The further out values are not used. 1 = success.
  virtual int balance(const QString& id, const QString& password, const QString& loginCode, const QString& kind,
                      SuremAccountState& state) = 0;
};

// The MMS server "MMSCALL.MMSCALLMSG" (MMSCall.DLL).
class SuremMmsServer {
 public:
  static constexpr const char* kProgId = "MMSCALL.MMSCALLMSG";
  static constexpr const char* kLibrary = "MMSCall.DLL";
  static constexpr const char* kClassId = "{B7906D31-C869-4607-BBE9-58A2857271C8}";
  static constexpr const char* kInterfaceId = "{FB85222E-2955-4607-8C5A-0D1EA7839654}";  // IMMSCALLMSG
  static constexpr int kMethodCount = 1;
  static constexpr int kSendMethod = 1;

  virtual ~SuremMmsServer() = default;

  // One MMS (or long text). sequence: "0" for a single send, the running
  // number right-aligned in 5 characters in a group; kind "D"; reservation
  // "YYYYMMDDHHMMSS" ("00000000000000": immediate); picture: a full path or
  // empty. The two numbers are 0.
  struct Mms {
    QString sequence, kind, id, loginCode, recipient, sender, title, message, reservation, picture;
    int zero1 = 0;
    int zero2 = 0;
  };
  virtual int send(const Mms& mms) = 0;
};

// --- Namoonet -------------------------------------------------------------------

// The error object of a failed send (its third and fourth methods).
struct NamoonetError {
  int code = 0;
  QString text;
};

// The balance object (its fourth and fifth methods).
struct NamoonetBalance {
  int first = 0;
  int second = 0;
};

// The server "NamooSMSCOM.sms" (NamooSMSCOM.DLL).
class NamoonetServer {
 public:
  static constexpr const char* kProgId = "NamooSMSCOM.sms";
  static constexpr const char* kLibrary = "NamooSMSCOM.DLL";
  static constexpr const char* kRegisteredName = "sms Class";
  static constexpr const char* kClassId = "{D7964B45-25BA-4FC5-ADB4-04A20814C168}";
  static constexpr const char* kInterfaceId = "{C744FE61-6B4A-4353-B982-4C6E5EC29ED5}";  // Isms
  static constexpr int kMethodCount = 25;
  static constexpr int kLoginMethod = 1;
  static constexpr int kSendMethod = 3;
  static constexpr int kBalanceMethod = 8;
  static constexpr int kLastErrorCodeMethod = 9;
  static constexpr int kLastErrorTextMethod = 10;
  static constexpr int kUnitPriceMethod = 16;
  static constexpr int kResultPageMethod = 23;
  static constexpr int kRechargePageMethod = 24;

  virtual ~NamoonetServer() = default;

  virtual bool login(int zero1, int zero2, const QString& agentCode, const QString& partnerKey, const QString& id,
                     const QString& password) = 0;
  // reservation: "" for an immediate send, else "YYYYMMDDHHMM". A failed
  // send may give its error object.
  virtual bool send(const QString& reservation, const QString& recipient, const QString& sender, int zero1,
                    const QString& text, int zero2, std::optional<NamoonetError>& error) = 0;
  virtual bool balance(NamoonetBalance& balance) = 0;
  virtual int lastErrorCode() = 0;
  virtual QString lastErrorText() = 0;
  virtual int unitPrice() = 0;
  // The server opens the provider's page in the browser.
  virtual void openResultPage(const QString& code) = 0;
  virtual void openRechargePage(const QString& code) = 0;
};

// --- Where the servers come from ---------------------------------------------------

class SmsComponents {
 public:
  virtual ~SmsComponents() = default;

  // The default value of the class key progId under the classes root, the
  // mark of a registered server; empty when there is none.
  virtual QString registration(const QString& progId) const = 0;

  // The server, connected to a running instance or started. Throws Failure
  // when it cannot be reached.
  virtual std::unique_ptr<SuremSmsServer> suremSms() = 0;
  virtual std::unique_ptr<SuremMmsServer> suremMms() = 0;
  virtual std::unique_ptr<NamoonetServer> namoonet() = 0;
};

// The components of this computer. This build finds none: nothing is
// registered, and reaching a server throws Failure saying that the
// provider's component is missing.
SmsComponents& systemSmsComponents();

}  // namespace vendor
