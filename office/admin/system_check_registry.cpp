/*
 * Supplies the fixed list that drives the maintenance commands: which tables they handle, in what
 * order, and with which opener. The dialog takes the list into its own registry when it is created
 * and appends the host's tables behind it. The general check then narrows it with
 * registeredTablesOf, while the delete-all receives it whole.
 */
#include "office/admin/system_check.h"
#include "foundation/audit/audit_log.h"

// Builds a new list at each call, so a caller may append to its own without changing what the next
// one gets. Moving an entry moves its visit. The opener must fit the table named beside it,
// because the check reopens the packed table with it to build the index anew; SLCOMT.DBF and
// SLWITH.DBF take xAttachTableShared and xAttachTable, not an opener named after the table.
QList<SystemCheckEntry> systemCheckRegistry() {
  // "/SMT" marks a table with a memo file; the check shows the mark.
  return {
      {QStringLiteral("ASDOC.DBF/SMT"), xOpenASDOC},       {QStringLiteral("ASDOCLST.DBF"), xOpenASDOCLST},
      {QStringLiteral("SLBACK.DBF"), xOpenSLBACK},         {QStringLiteral("SLBANK.DBF/SMT"), xOpenSLBANK},
      {QStringLiteral("SLCARD.DBF/SMT"), xOpenSLCARD},     {QStringLiteral("SLC.DBF/SMT"), xOpenSLC},
      {QStringLiteral("SLCCM.DBF/SMT"), xOpenSLCCM},       {QStringLiteral("SLCID.DBF"), xOpenSLCID},
      {QStringLiteral("SLCIDT.DBF/SMT"), xOpenSLCIDT},     {QStringLiteral("SLCMEM.DBF"), xOpenSLCMEM},
      {QStringLiteral("SLCMS.DBF"), xOpenSLCMS},           {QStringLiteral("SLCMSH.DBF"), xOpenSLCMSH},
      {QStringLiteral("SLCMSB.DBF"), xOpenSLCMSB},         {QStringLiteral("SLCMSP.DBF"), xOpenSLCMSP},
      {QStringLiteral("SLCMSD.DBF"), xOpenSLCMSD},         {QStringLiteral("SLCMSBK.DBF"), xOpenSLCMSBK},
      {QStringLiteral("SLCOM.DBF"), xOpenSLCOM},           {QStringLiteral("SLCOMT.DBF"), xAttachTableShared},
      {QStringLiteral("SLD.DBF"), xOpenSLD},               {QStringLiteral("SLDOC.DBF"), xOpenSLDOC},
      {QStringLiteral("SLECASH.DBF"), xOpenSLECASH},       {QStringLiteral("SLEVENT.DBF"), xOpenSLEVENT},
      {QStringLiteral("SLFAM.DBF"), xOpenSLFAM},           {QStringLiteral("SLFRONT.DBF/SMT"), xOpenSLFRONT},
      {QStringLiteral("SLG.DBF"), xOpenSLG},               {QStringLiteral("SLGJ.DBF/SMT"), xOpenSLGJ},
      {QStringLiteral("SLGJS.DBF"), xOpenSLGJS},           {QStringLiteral("SLL.DBF"), xOpenSLL},
      {QStringLiteral("SLLENT.DBF/SMT"), xOpenSLLENT},     {QStringLiteral("SLLST.DBF/SMT"), xOpenSLLST},
      {QStringLiteral("SLM.DBF/SMT"), xOpenSLM},           {QStringLiteral("SLMAIL.DBF/SMT"), xOpenSLMAIL},
      {QStringLiteral("SLMODEL.DBF"), xOpenSLMODEL},       {QStringLiteral("SLMS.DBF"), xOpenSLMS},
      {QStringLiteral("SLREL.DBF"), xOpenSLREL},           {QStringLiteral("SLRASA.DBF"), xOpenSLRASA},
      {QStringLiteral("SLSMS.DBF/SMT"), xOpenSLSMS},       {QStringLiteral("SLSONG.DBF"), xOpenSLSONG},
      {QStringLiteral("SLTAX.DBF"), xOpenSLTAX},           {QStringLiteral("SLTAXB.DBF"), xOpenSLTAXB},
      {QStringLiteral("SLWITH.DBF"), xAttachTable},        {QStringLiteral("SLTRANS.DBF"), xOpenSLTRANS},
      {QStringLiteral("SLSYNC.DBF"), xOpenSLSYNC},
  };
}
