#include "companies/ledger/company_table_layouts.h"

namespace {

// One row per customer company: identity, the representative and the
// contact person, the business site's and the head office's address with
// their telephones, both addresses in the other address form, mailing and
// SMS consent, remarks, the three derived search keys and the selection
// mark. The last fields are carried for other readers and written by no
// screen of the ledger; SLM53, SLM55 and SLM56 are the only numeric fields.
TableLayout companyLayout() {
  return {QStringLiteral("SLC.DBF"),
          fieldList({"SLM05 C10", "SLM01 C30", "SLM04 C10", "SLC06 C2",   "SLM07 C10",  "SLC08 C18",  "SLM13 C14",
                     "SLC18 C18", "SLC19 C10", "SLM12 C14", "SLM18 C34",  "SLM40 C34",  "SLC09 C10",  "SLC12 C18",
                     "SLC13 C18", "SLC20 C40", "SLC14 C40", "SLC15 C40",  "SLC41 C30",  "SLC43 C30",  "SLC42 C30",
                     "SLC44 C30", "SLM21 C7",  "SLM22 C40", "SLM23 C50",  "SLM27 C14",  "SLM29 C14",  "SLM28 C14",
                     "SLM31 C7",  "SLM32 C40", "SLM33 C50", "SLM34 C14",  "SLM36 C14",  "SLM35 C14",  "SLM39 C1",
                     "SLM17 C7",  "SLM49 C1",  "SLM80 C1",  "SLM81 C7",   "SLM82 C40",  "SLM83 C50",  "SLM90 C1",
                     "SLM91 C7",  "SLM92 C40", "SLM93 C40", "SLM64 C100", "SLM65 C170", "SLM66 C100", "SLM99 C4",
                     "SLC16 C30", "SLC17 C20", "SLM24 C1",  "SLM25 C1",   "SLM26 C1",   "SLM51 C10",  "SLM52 C10",
                     "SLM53 N15", "SLM54 C1",  "SLM55 N5",  "SLM56 N5"})};
}

// One row per transaction of a company (the owner key SLLST01 and its kind
// letter SLLST13): date and the time of the sort key, item, note, unit
// price, VAT, quantity, amount, deposit, what the row leaves owed and the
// running balance, and free notes. Amounts are whole won, wide enough for
// the screen's masks and a sign: 13 digits for amounts and balances, 9 for
// the price, 6 for the quantity, 8 for VAT.
TableLayout transactionLayout() {
  return {QStringLiteral("SLLST.DBF"),
          fieldList({"SLLST01 C11", "SLLST02 C10", "SLLST03 C52", "SLLST04 N14", "SLLST05 N14", "SLLST06 N14",
                     "SLLST07 N14", "SLLST08 C5", "SLLST09 C52", "SLLST10 N10", "SLLST11 N7", "SLLST12 N9",
                     "SLLST13 C1", "SLLST88 M"})};
}

// One row per staff member of a company: the person's number (the key of
// the person's customer-master row), department, title, name, whether the
// person is registered in the customer master ("등록"/"안함"), and the
// company's number.
TableLayout staffLayout() {
  return {QStringLiteral("SLCMEM.DBF"), fieldList({"SLCMEM01 C10", "SLCMEM02 C14", "SLCMEM03 C14", "SLCMEM04 C10",
                                                   "SLCMEM05 C4", "SLCMEM06 C10"})};
}

// The customer master: one row per person, keyed by SLM05. The fields its
// tags index and those the staff screen writes or builds its keys from; a
// field of the same name as in SLC.DBF has its width, except the company
// name, department and title (SLM24, SLM25, SLM26), which SLC.DBF carries
// as one-byte placeholders: here they are as wide as the texts they hold
// (the company name, and the staff table's department and title).
TableLayout customerMasterLayout() {
  return {QStringLiteral("SLM.DBF"),
          fieldList({"SLM00 C10", "SLM01 C30", "SLM02 C10", "SLM04 C10", "SLM05 C10",  "SLM06 C10",  "SLM07 C10",
                     "SLM08 C10", "SLM09 C10", "SLM12 C14", "SLM13 C14", "SLM17 C7",   "SLM19 C10",  "SLM20 C10",
                     "SLM21 C7",  "SLM22 C40", "SLM23 C50", "SLM24 C30", "SLM25 C14",  "SLM26 C14",  "SLM27 C14",
                     "SLM28 C14", "SLM29 C14", "SLM31 C7",  "SLM32 C40", "SLM33 C50",  "SLM34 C14",  "SLM35 C14",
                     "SLM36 C14", "SLM39 C1",  "SLM65 C170", "SLM66 C100", "SLM67 C10"})};
}

// At most one row per company (SLCOM01: the company number and "C"): the
// values of its twenty other-detail items.
TableLayout otherDetailsLayout() {
  QList<dbf::FieldDef> fields{{QStringLiteral("SLCOM01"), 'C', 11, 0}};
  for (int item = 2; item <= 21; ++item)
    fields.append({QStringLiteral("SLCOM%1").arg(item, 2, 10, QLatin1Char('0')), 'C', 20, 0});
  return {QStringLiteral("SLCOM.DBF"), fields};
}

// The pick lists of other-detail items 2 to 13, one list per column; row k
// holds entry k of every list. No index.
TableLayout pickListLayout() {
  QList<dbf::FieldDef> fields;
  for (int item = 2; item <= 13; ++item)
    fields.append({QStringLiteral("SLCOMT%1").arg(item, 2, 10, QLatin1Char('0')), 'C', 20, 0});
  return {QStringLiteral("SLCOMT.DBF"), fields};
}

// One row per related person of a company (SLREL01: the company number and
// "C"): personal data, the workplace and the home with their addresses and
// telephones.
TableLayout relatedPersonLayout() {
  return {QStringLiteral("SLREL.DBF"),
          fieldList({"SLREL01 C11", "SLREL02 C10", "SLREL03 C22", "SLREL04 C22", "SLREL05 C14", "SLREL06 C14",
                     "SLREL07 C14", "SLREL12 C14", "SLREL22 C40", "SLREL23 C40", "SLREL24 C30", "SLREL25 C14",
                     "SLREL26 C14", "SLREL27 C14", "SLREL29 C14", "SLREL32 C40", "SLREL33 C40", "SLREL34 C14",
                     "SLREL36 C14"})};
}

// The owner key ("C", "Y" or "M" and the record's code), the number of
// filled slots, then a description and a file name for each of the nine
// slots: SLDOC11, SLDOC12, ... SLDOC91, SLDOC92.
TableLayout documentsLayout() {
  QList<dbf::FieldDef> fields = fieldList({"SLDOC01 C11", "SLDOC02 N1"});
  for (int slot = 1; slot <= 9; ++slot) {
    const QString slotField = QStringLiteral("SLDOC") + QString::number(slot);
    fields.append({slotField + u'1', 'C', 20, 0});
    fields.append({slotField + u'2', 'C', 100, 0});
  }
  return {QStringLiteral("SLDOC.DBF"), fields};
}

// The owner's number and kind (blank for a job offer) make the key; the
// widths are those the tax invoices and the CMS screens read.
TableLayout businessRegistrationsLayout() {
  return {QStringLiteral("ASDOC.DBF"),
          fieldList({"ASDOC01 C10", "ASDOC03 C32", "ASDOC04 C16", "ASDOC05 C50", "ASDOC06 C50", "ASDOC07 C32",
                     "ASDOC09 C32", "ASDOC12 C12", "ASDOC24 C30", "ASDOC25 C20", "ASDOC26 C40", "ASDOC31 C4",
                     "ASDOC32 C20", "ASDOC34 C12", "ASDOC35 C1", "ASDOC65 C54"})};
}

// One row per release of products to a dealer company: the serial range,
// the release date, model, product specs and importer, the dealer's number
// (right-aligned in 10, as SLM05) and name, the map serial and the derived
// search key (releases/release_records.h). No field is unique.
TableLayout releaseLayout() {
  return {QStringLiteral("SLMODEL.DBF"),
          fieldList({"SLMODEL01 C22", "SLMODEL02 C22", "SLMODEL03 C10", "SLMODEL04 C44", "SLMODEL05 C22",
                     "SLMODEL06 C22", "SLMODEL07 C10", "SLMODEL08 C40", "SLMODEL09 C22", "SLMODEL66 C170"})};
}

}  // namespace

QList<TableLayout> companyTableLayouts() {
  return {companyLayout(),        transactionLayout(), staffLayout(),     customerMasterLayout(),
          otherDetailsLayout(),   pickListLayout(),    relatedPersonLayout(), documentsLayout(),
          businessRegistrationsLayout(), releaseLayout()};
}

void registerCompanyTables() { registerTableLayouts(companyTableLayouts()); }
