#include "cms/members/imports/member_imports.h"

#include "cms/members/imports/member_importers.h"
#include "cms/members/register/register_tabs.h"
#include "foundation/settings/session_rights.h"
#include "platform/failure.h"

namespace {

using namespace Qt::StringLiterals;

const QString kRegisterExportRefusal = u"계좌관리에서 엑셀로 저장한 파일은 붙여넣을 수 없습니다.\r"
                                       "(칸의 순서가 붙여넣기 형식과 다르고, 계좌번호와 생년월일이 가려져 있습니다)"_s;

// Each import object is begun on open and ended with the session.
template <class Import>
class MemberImportSession : public ImportSession {
 public:
  MemberImportSession(const QString& name, const QString& dataFolder) : m_name(name) {
    if constexpr (std::is_same_v<Import, TSLCashGuestimport>) {
      m_import.HostTable = u"iLM.DBF"_s;
      m_import.HostKeyField = u"ILM01"_s;
      m_import.HostSearchField = u"SLM55"_s;
      if (const QString refusal = m_import.Begin(dataFolder); !refusal.isEmpty())
        throw Failure(Failure::Kind::InvalidArgument, refusal);
    } else {
      m_import.Begin(dataFolder);
    }
  }
  ~MemberImportSession() override { m_import.End(); }
  SheetImport sheetImport() override {
    if constexpr (std::is_same_v<Import, TSLCashPriImport>)
      return pastWithdrawalSheetImport(m_import);
    else if constexpr (std::is_same_v<Import, TSLCashGuestimport>)
      return memberSheetImport(m_import);
    else
      return memberSheetImport(m_name, m_import.target(), true, [this](const QString& mode, const QStringList& cells) {
        return m_import.ImportRow(mode, cells);
      });
  }

 private:
  QString m_name;
  Import m_import;
};

template <class Import>
RegisteredImport registered(const QString& name, const QStringList& tables) {
  RegisteredImport import;
  import.name = name;
  import.open = [name](const QString& dataFolder, const QString&) -> std::unique_ptr<ImportSession> {
    return std::make_unique<MemberImportSession<Import>>(name, dataFolder);
  };
  import.tables = [tables](const QString& dataFolder, const QString&) {
    QStringList files;
    for (const QString& table : tables) files.append(dataFolder + u'/' + table);
    return files;
  };
  return import;
}

}  // namespace

SheetImport memberSheetImport(const QString& name, dbf::Table* target, bool listsRefusals,
                              const ImportRowFunction& importRow) {
  SheetImport import;
  import.name = name;
  // The register's own export is refused whole, its caption row found
  // under heading rows too: read in a layout's cell order, its rows would
  // rewrite members with other columns' values.
  import.otherExportCaptions = isRegisterExportCaptionRow;
  import.firstRowIsCaptions = [](const QStringList& captions) {
    if (isRegisterExportCaptionRow(captions)) throw Failure(Failure::Kind::InvalidArgument, kRegisterExportRefusal);
    return true;
  };
  import.importRow = importRow;
  import.target = target;
  import.initAllowed = target && xCanDelete();
  import.listsRefusals = listsRefusals;
  import.findsItsRows = true;  // a member by its number
  return import;
}

SheetImport memberSheetImport(TSLCashGuestimport& import) {
  SheetImport sheetImport =
      memberSheetImport(u"CMS회원"_s + import.Layout, import.target(), true,
                        [&import](const QString& mode, const QStringList& cells) { return import.ImportRow(mode, cells); });
  sheetImport.replacing = [&import](dbf::Table* replaced) { import.SetReplaced(replaced); };
  sheetImport.carryOver = [&import] { return import.CarryOver(); };
  sheetImport.phoneColumns = [&import] { return import.PhoneColumns(); };
  // A batch that goes on hands the rows applied before again (kReplayMode):
  // the members they wrote are not written over by a later row of the sheet.
  // A member row it left blank, cut off as it was appended, goes first.
  sheetImport.begin = [&import](const QString&, bool goingOn) {
    if (goingOn) import.RemoveRowsCutOff();
  };
  return sheetImport;
}

SheetImport pastWithdrawalSheetImport(TSLCashPriImport& import) {
  SheetImport sheetImport =
      memberSheetImport(u"과거출금"_s, import.target(), false,
                        [&import](const QString& mode, const QStringList& cells) { return import.ImportRow(mode, cells); });
  sheetImport.begin = [&import](const QString& journalFile, bool goingOn) { import.beginBatch(journalFile, goingOn); };
  sheetImport.replacing = [&import](dbf::Table* replaced) { import.SetReplaced(replaced); };
  // Two equal payments are two: a row handed again is another payment.
  sheetImport.findsItsRows = false;
  return sheetImport;
}

QList<RegisteredImport> memberImports() {
  return {registered<TSLCashGuestimport>(u"CMS회원1"_s, {u"SLCMS.DBF"_s}),
          registered<TSLCashPriImport>(u"과거출금"_s, {u"SLCMSP.DBF"_s}),
          registered<TSLCashRepImport>(u"계약자료"_s, {u"SLCMS.DBF"_s}),
          registered<TSLCashNapImport>(u"보류회원"_s, {u"SLCMS.DBF"_s})};
}
