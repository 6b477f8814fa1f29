#pragma once

#include <QString>

// The CMS service settings of this PC: the collection mode ([SERVER] CMS)
// and section NH of <program>/LOG/SLUSER.INI (the login, the SMS notices of
// auto-transfer and virtual accounts, the virtual-account bank defaults),
// with the service password in the secret store under "CmsPassword"
// (default "pelnor"), never in SLUSER.INI. The manager code of the
// collection screen lives in the secret store too ("CmsManagerCode"; empty:
// none is set, and the screen offers no manager mode).
//
// Files are read afresh at every call; failures of the files and of the
// store throw Failure (IoError; InvalidArgument for a text the file cannot
// hold, which then writes nothing). User-interface thread only.

struct CmsLinkSettings {
  QString CMS = QStringLiteral("1");
  QString UserID = QStringLiteral("pelnor");
  QString UserPW = QStringLiteral("pelnor");
  bool CashMsgOk1 = false, CashMsgOk2 = false, CashMsgOk3 = false;
  QString CashMsg1 = QStringLiteral("[vevezo] .예금주님 .출금일 .출금은행에서 .출금액원이 출금될 예정입니다. 감사합니다.");
  QString CashMsg2 = QStringLiteral("[vevezo] .예금주님 .출금은행에서 .출금액원이 정상적으로 출금되었습니다. 감사합니다.");
  QString CashMsg3 = QStringLiteral("[vevezo] .예금주님 .출금은행에서 .출금액원이 잔액이 부족해서 미처리되었습니다");
  QString CashMobile = QStringLiteral("010-");
  bool VirtBankOK = false, VirtBaseOK = false;
  QString VirtBase = QStringLiteral("11 농협");
  bool VirtMsgOk1 = false, VirtMsgOk2 = false, VirtMsgOk3 = false;
  QString VirtMsg1 = QStringLiteral(".고객명님 .은행명 .계좌번호 .예금주로 가상계좌가 발급되었습니다. 감사합니다");
  QString VirtMsg2 =
      QStringLiteral(".고객명님 .입금액원 입금이 확인되었습니다. 좋은하루되세요~ 소프트웨어펠노르(주) 드림");
  QString VirtMsg3 = QStringLiteral(".고객명님 .은행명 .계좌번호로 .입금액원을 입금하시면 됩니다. 감사합니다 ^^");
  QString VirtMobile = QStringLiteral("010-");
};

inline constexpr char kCmsPasswordKey[] = "CmsPassword";
inline constexpr char kCmsDefaultPassword[] = "pelnor";
inline constexpr char kCmsManagerCodeKey[] = "CmsManagerCode";

// <program>/LOG/SLUSER.INI and <data>/LOG/SLUSER.INI (the office's shared
// copy; may not exist).
QString cmsPerPcSettingsFile();
QString cmsSharedSettingsFile();

// Reads CMS and the NH keys of file over into: a text key that is absent
// leaves its value, a flag is set only by "Y" (and cleared otherwise). The
// password is never read from a file. A missing file changes nothing.
void readCmsLinkSettings(const QString& file, CmsLinkSettings& into);

// The settings of this PC: the defaults, read over by the per-PC file, and
// the password from the store. A clear UserPW that an earlier version left
// in the per-PC file moves into the store first and leaves the file.
CmsLinkSettings loadCmsLinkSettings();

// Writes CMS and every NH key (flags "Y"/"N") to the per-PC file and the
// password to the store.
void saveCmsLinkSettings(const CmsLinkSettings& settings);

// The old auto-transfer notice keys of SLCashBill.INI [SET] over into:
// WMessageOK/WMessage the first notice, YMessageOK/YMessage the second,
// FMessageOK/FMessage the third, Mobile the sender; absent texts leave
// their values, flags are set by "Y" only.
void importOldCashSettings(CmsLinkSettings& into);

// The two pages the CMS dialog links to: [NH] MemberPage and JoinPage of
// the per-PC file, each defaultAddress when absent or blank.
QString cmsMemberPage(const QString& defaultAddress);
QString cmsJoinPage(const QString& defaultAddress);

// The manager code of the collection screen; empty when none is set.
QString cmsManagerCode();
void setCmsManagerCode(const QString& code);
