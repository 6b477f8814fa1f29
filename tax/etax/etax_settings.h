#pragma once

#include "tax/identity/identity_save.h"

#include <QMap>
#include <QString>

#include <functional>

// The e-tax link's settings: section ETAX of the shared SLETAX.INI (the data
// folder's LOG folder, created when missing), shared by every PC of the
// office, and two secrets of this PC's secret store.
//
// Keys MODE to ETC2 are the member's data and options; SERVICE, FTPHOST
// and FTPPORT name the service:
//  - SERVICE: the service's root address, ending in "/" ("https://host/"),
//    which is also the namespace of its messages; requests go to SERVICE +
//    "TI.asmx". Empty (the default): the link calls nothing. The service
//    takes the member's password and data, so it is spoken to over TLS
//    only ("https://"); any other address is refused with a message
//    (etaxServiceRefusal).
//  - FTPHOST: the host that takes statement files; default the host of
//    SERVICE. FTPPORT: its port, default 9030.
// The service password (PW, default "5870"), the contact's resident number
// (JUMIN, default "000000-0000000") and the partner key (CERTKEY) live in
// this PC's secret store, never in the shared file: a PW or JUMIN an older
// version wrote there leaves the file, and goes into the store only while
// the store has none (clear_secret.h).
//
// Read afresh at every call; user-interface thread or one worker at a time
// (the secret store is not thread-safe).

struct EtaxSettings {
  // As read, apart from the trimming the link does: NO, ID, PW, COMP,
  // NAME, ADDR1, ADDR2, UP, JONG, CONTACT, TEL1, MOBILE and EMAIL are
  // trimmed; NO keeps its hyphens here (corpNum() drops them).
  QString MODE, NO, COMP, NAME, POST, ADDR1, ADDR2, UP, JONG, CONTACT, JUMIN, TEL1, TEL2, MOBILE, EMAIL, ID,
      PW, FILE, ETC1, ETC2;
  QString NOJONG;  // the supplier's 종사업장 number as typed (the tax book's supplier page keeps it)
  QString SERVICE;
  QString FTPHOST;
  int FTPPORT = 9030;
  QString CERTKEY;

  // NO without its hyphens: the member's CorpNum at the service.
  QString corpNum() const;
};

// The partner key a store that holds none reads as. It is a placeholder:
// nothing is sent under it (etaxCertKeyRefusal).
inline constexpr char kDefaultCertKey[] = "C3E81B04-6A2D-4B9E-8D17-0F5C29A6E3BD";

// Why nothing may be sent under certKey: empty when it is the office's own;
// a message naming the secret to set when it is empty or the built-in one.
QString etaxCertKeyRefusal(const QString& certKey);

// What the link and its screen say when SERVICE names no service.
inline constexpr char16_t kNoEtaxServiceText[] = u"전자세금계산서 서비스 주소(SLETAX.INI의 SERVICE)가 설정되지 않았습니다";

// Why the link must not call service: empty when it may. Plain "http://" is
// taken only to this PC itself (the loopback address), where nothing
// crosses a network; an empty service is the caller's to tell.
QString etaxServiceRefusal(const QString& service);

// <dataFolder>/LOG/SLETAX.INI, creating the LOG folder when missing.
QString etaxSettingsFile(const QString& dataFolder);

// The settings of dataFolder, each missing key with its default (MODE "NO",
// NO "000-00-00000", COMP "회사명" ..., FILE, ETC1 and ETC2 "N"); moves a
// clear PW and JUMIN out of the file first, and carries over the supplier
// this PC's SLTYPE.INI (in secretFolder) holds where the file holds none
// (takeIdentityFromThisPc). secretFolder: the per-PC settings folder
// that holds the store's file. Throws Failure(IoError) when the file or the
// store cannot be read, or the moved password cannot be stored, and
// Failure(InvalidArgument) naming the file when it is no CP949 text
// (identityFileRefusal): nothing is read from it or sent under it.
EtaxSettings readEtaxSettings(const QString& dataFolder, const QString& secretFolder);

// The office's identity among settings, by its shared keys (NO, COMP ...).
QMap<QString, QString> supplierOf(const EtaxSettings& settings);

// Sends the member page to the service (send: true when the service took
// it) and keeps what it took (sendAndKeepIdentity): from before the send to
// after the write the shared file's lock is held, and a field another PC
// saved since the page was filled (page against opened, as read then) is
// put to ask before anything is sent. Taken, every one of NO, COMP, NAME,
// POST, ADDR1, ADDR2, UP, JONG, TEL1, TEL2, CONTACT, MOBILE, EMAIL and ID
// that the file holds otherwise than the page is written as sent, with MODE
// "OK" when setMode, in one write; PW and JUMIN, when changed, go to the
// secret store. SERVICE, FTPHOST, FTPPORT and the options are not written.
// Throws Failure(IoError) naming the file, with nothing sent, when its lock
// is not had within ten seconds (another PC is saving it, or stopped
// while saving); Failure(InvalidArgument) for a text the file cannot hold,
// Failure(IoError) when it cannot be written (the file then stays as it
// was); what send throws goes through.
IdentitySend sendMemberPage(const QString& dataFolder, const QString& secretFolder, const EtaxSettings& page,
                            const EtaxSettings& opened, bool setMode, const ClashQuestion& ask,
                            const std::function<bool()>& send);

// Writes the options FILE, ETC1 and ETC2 the person changed on the screen
// since it was filled (page against opened), field by field: an option the
// person left keeps what another PC saved, and one the file holds not at
// all still reads as what its box showed. With none changed nothing is
// written and no lock waited for. Throws as sendMemberPage.
void saveEtaxOptions(const QString& dataFolder, const EtaxSettings& page, const EtaxSettings& opened);
