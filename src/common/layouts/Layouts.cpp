/*
 * Describes every table the system reads or creates as a TableLayout: a file name, an ordered
 * field list and whether the file is protected. Private helpers build the field runs that several
 * layouts share, such as the seven leading fields of each detail table or numbered fields like
 * T1..Tn. Public functions build one layout each, some by renaming or extending another, and the
 * aggregate lists gather them for installation, the examination look-ups and the hand-off. Field
 * order matters wherever callers read fields by position.
 */
#include "Layouts.h"

#include "domain/Categories.h"

namespace Layouts {

namespace {

// Twenty-seven named one-character flags, then Man1..Man15, 42 fields in all; testEfDisplayNames
// gives a caption for each named flag at the same index.
FieldList testEfFlags() {
    static const char* const names[] = {"RCM1", "RCM2",  "TAC",     "TIM", "TR",  "REZ7",  "VIG",   "RNE",    "DM1",
                                        "DM2",  "CIRC",  "RCAD",    "BARAJ_C", "6PF", "TRSC", "RMAV", "ANALOGIE",
                                        "STRES", "REZ20", "REZ21",  "BARAJ", "PRAGA", "ADS",  "AD",   "KRAEP",
                                        "LAB",  "6PF_CH"};
    FieldList f;
    for (const char* n : names)
        f.push_back(textField(QString::fromLatin1(n), 1));
    for (int i = 1; i <= 15; ++i)
        f.push_back(textField(QStringLiteral("Man%1").arg(i), 1));
    return f;
}

// Builds fields named prefix plus 1..count of one type with size 0; for example ("T", 3, Float)
// gives T1, T2, T3.
FieldList numbered(const QString& prefix, int count, FieldType type) {
    FieldList f;
    for (int i = 1; i <= count; ++i)
        f.push_back({prefix + QString::number(i), type, 0});
    return f;
}

// The first seven fields of every .dbf detail table, at positions 0..6, so a detail table's own
// results begin at position 7.
FieldList detailCommon() {
    return {textField("NUMEPRENUM", 60), textField("CNP", 13),    intField("VARSTA"),    textField("STUDII", 10),
            textField("FUNCTIE", 50),    dateField("DATAEX"),     intField("NRREGISTRU")};
}

// Takes the list by value and returns it extended, so callers can pass a freshly built list
// straight in.
FieldList withFields(FieldList f, std::initializer_list<FieldDef> more) {
    f.insert(f.end(), more);
    return f;
}

// A two-field, unprotected table: a number or code, then its text.
TableLayout dictionary(const char* file, FieldDef first, FieldDef name) {
    return {QString::fromLatin1(file), {first, name}, false};
}

} // namespace

// Protected. DataDirSchema recognises this file by its base name to add the name and
// examination-date indexes, so renaming the file, NumePrenume or Data_examinarii drops those
// indexes.
TableLayout pilotSoferi() {
    return {"PilotSoferi.db",
            {intField("NrRegistru"), textField("CNP", 13), textField("NumePrenume", 60), textField("Beneficiar", 30),
             textField("Motivul1", 21), textField("Motivul2", 26), textField("TipActivitate", 30),
             textField("Cod_Laborator", 30), textField("CodPsihologi", 13), textField("Aviz", 70),
             dateField("Data_examinarii"), dateField("Data_Aviz"), intField("ModTestare"),
             textField("LocalitNastere", 30), textField("DomiciliuActual", 100), textField("Functia", 30),
             textField("NivelStudii", 20), textField("ParolaPsiholog", 20), intField("NrCrtSocietate"),
             intField("NrCrtMotiv"), intField("NrCrtFunctie")},
            true};
}

// CNP and the date come first, then the 42 flags of testEfFlags, 44 fields in all.
TableLayout testEfSoferi() {
    FieldList f{textField("CNP", 13), dateField("Data_examinarii")};
    const FieldList flags = testEfFlags();
    f.insert(f.end(), flags.begin(), flags.end());
    return {"TestEfSoferi.db", f, true};
}

TableLayout codPsiholog() {
    // Parola holds a salted password hash (up to 128 characters), never the password itself.
    return {"CodPsiholog.db",
            {intField("NrCrt"), dateField("RezervaData"), intField("RezervaNumar"), textField("RezervaText", 30),
             textField("Nume", 30), textField("Prenume", 30), textField("Parola", 128), textField("Cod_Psiholog", 13)},
            true};
}

TableLayout codLaborator() {
    return {"CodLaborator.db", {textField("Cod_Laborator", 30), textField("Antet", 150)}, false};
}

// The immediately called lambda builds Denumire1..Denumire15 in place, each 40 characters wide.
TableLayout denumireManual() { return {"DenumireManual.db", [] {
                                            FieldList f;
                                            for (int i = 1; i <= 15; ++i)
                                                f.push_back(textField(QStringLiteral("Denumire%1").arg(i), 40));
                                            return f;
                                        }(),
                                        false}; }

// The first field here is a one-character text code rather than a number.
TableLayout activitati() { return dictionary("Activitati.db", textField("codA", 1), textField("DenumireActivit", 100)); }

TableLayout motivEx() { return dictionary("MotivEx.db", intField("NrCrt"), textField("DenumireMotiv", 100)); }
// As in activitati, the first field is one-character text, not an integer.
TableLayout tipActivitate() {
    return dictionary("TipActivitate.db", textField("NrCrt", 1), textField("DenumireActivit", 100));
}
TableLayout locMunca() { return dictionary("LocMunca.db", intField("NrCrt"), textField("DenumireLocMunca", 100)); }
TableLayout motivExamen() {
    return dictionary("MotivExamen.db", intField("NrCrt"), textField("DenumireMotivEx", 100));
}
TableLayout functii() { return dictionary("Functii.db", intField("NrCrt"), textField("DenumireFunctie", 100)); }
TableLayout aviz() {
    return {"Aviz.db", {intField("NrCrt"), textField("Aviz", 100), textField("CuTipActivitate", 2)}, false};
}

// The hand-off row: eight fixed fields (CNP at 1, DataEx at 4, which HandOff::setDone reads by
// position), then TestI at position 7 + I, so Test1 is at 8. Reordering the fixed fields shifts
// every position callers pass.
TableLayout serieSoferi() {
    FieldList f{textField("NumePrenume", 60), textField("CNP", 13),        textField("Studii", 10),
                textField("Functie", 50),     dateField("DataEx"),         floatField("NrRegistru"),
                dateField("DataNasterii"),    textField("Sex", 1)};
    for (int i = 1; i <= TestCount; ++i)
        f.push_back(textField(QStringLiteral("Test%1").arg(i), 1));
    return {"SerieSoferi.db", f, false};
}

// CNP here is 30 characters wide, not 13 as elsewhere.
TableLayout temporarSoferi() {
    return {"TemporarSoferi.db", {textField("CNP", 30), dateField("Data_ex"), textField("Nume_prenume", 40)}, false};
}

TableLayout serieTesteCH() {
    return {"SerieTesteCH.db",
            {textField("NumePrenume", 30), dateField("DataNasterii"), textField("Sex", 1),
             textField("TipActivitate", 255), floatField("NrRegistru"), dateField("DataEx"), textField("MotivulEx", 40),
             textField("CNP", 13), textField("CodLaborator", 30), textField("CodPsiholog", 13),
             textField("Beneficiar", 30)},
            false};
}

// One per category code: for code X the file is EtX.db, holding T1..T<TestCount> as floats and no
// person or date.
TableLayout normTable(const QString& code) {
    return {QStringLiteral("Et%1.db").arg(code), numbered(QStringLiteral("T"), TestCount, FieldType::Float), false};
}

// The category's results per examination: CNP and Data_ex, then T1..T<TestCount>; for code X the
// file is X.db.
TableLayout classTable(const QString& code) {
    FieldList f{textField("CNP", 13), dateField("Data_ex")};
    const FieldList tests = numbered(QStringLiteral("T"), TestCount, FieldType::Float);
    f.insert(f.end(), tests.begin(), tests.end());
    return {QStringLiteral("%1.db").arg(code), f, false};
}

// Same fields as classTable, only renamed, so X.db becomes CoefX.db.
TableLayout coefTable(const QString& code) {
    TableLayout t = classTable(code);
    t.fileName = QStringLiteral("Coef%1.db").arg(code);
    return t;
}

// Seven common fields plus twelve results, 19 in all.
TableLayout ploverDetail() {
    return {"Plover.dbf",
            withFields(detailCommon(),
                       {intField("NRSTIMULI"), intField("CORECTE"), intField("ANTICIPATE"), intField("INTARZIATE"),
                        intField("OMISIUNI"), intField("TRMEDIU"), intField("PROCANTIC"), intField("PROCNORMAL"),
                        intField("PROCINTARZ"), floatField("ABATEREA"), floatField("B2"), floatField("B5")}),
            false};
}

// Fields are appended in order so that REZ37..REZ48 land at zero-based positions 37..48: 7 common,
// 2 counts, 6 light fields, OMLUMTOT and two car fields make 18, then 6, OMMASTOT and 12 bring it
// to 37. The nine floats follow, 58 fields in all.
TableLayout kestrelDetail() {
    FieldList f = withFields(detailCommon(), {intField("NRLUMINI"), intField("TRLUMINA")});
    const auto add = [&f](const QString& prefix, int n) {
        const FieldList more = numbered(prefix, n, FieldType::Integer);
        f.insert(f.end(), more.begin(), more.end());
    };
    add("TRLUM", 3);
    add("OMLUM", 3);
    f.push_back(intField("OMLUMTOT"));
    f.push_back(intField("NRMASINI"));
    f.push_back(intField("TRMASINA"));
    add("TRMAS", 3);
    add("OMMAS", 3);
    f.push_back(intField("OMMASTOT"));
    add("LUMPESTE", 3);
    add("LUMSUB", 3);
    add("MASPESTE", 3);
    add("MASSUB", 3);
    for (int i = 37; i <= 48; ++i)
        f.push_back(intField(QStringLiteral("REZ%1").arg(i)));
    for (const char* n : {"ABATEREA", "B1", "B2", "B5", "C1", "C3", "C5", "C6", "A3"})
        f.push_back(floatField(QString::fromLatin1(n)));
    return {"Kestrel.dbf", f, false};
}

// REZ10 sits at zero-based position 10, after the seven common fields and EXSTIMULI, EXGRESITE,
// EXOMISIUNI.
TableLayout ospreyDetail() {
    return {"Osprey.dbf",
            withFields(detailCommon(),
                       {intField("EXSTIMULI"),   intField("EXGRESITE"),  intField("EXOMISIUNI"), intField("REZ10"),
                        intField("V1CORECTE"),   intField("V1GRESITE"),  intField("V1OMISIUNI"), floatField("V1RAPORT"),
                        intField("V2CORECTE"),   intField("V2GRESITE"),  intField("V2OMISIUNI"), floatField("V2RAPORT"),
                        intField("ATCORECTE"),   intField("ATGRESITE"),  floatField("ATTIMP"),   floatField("TEMPO"),
                        intField("VIGCORECTE"),  intField("SUBSTITUTI"), intField("ERIDENTIF"),  intField("OMVIGIL"),
                        intField("ERFACTOR"),    intField("OMFACTOR"),   floatField("RAPFACTOR"), floatField("ABATEREA"),
                        floatField("TRV1"),      floatField("TRV2"),     floatField("A3"),       floatField("A4"),
                        floatField("B1"),        floatField("B5"),       floatField("B4"),       floatField("C1"),
                        floatField("C2"),        floatField("C4"),       floatField("C6"),       floatField("B6")}),
            false};
}

// Seven common fields plus nineteen results, 26 in all.
TableLayout merlinDetail() {
    return {"Merlin.dbf",
            withFields(detailCommon(),
                       {intField("TRECERI"), intField("OPRIRI"), floatField("TIMPOPRIRE"), intField("ANTICIPATE"),
                        intField("SUBSTITUTI"), intField("ERSUCCES"), intField("APRINDST"), intField("RASPST"),
                        intField("RASPDR"), floatField("TRST"), floatField("TRDR"), intField("APRINDDR"),
                        floatField("DISPERSIE"), floatField("A3"), floatField("B1"), floatField("B4"),
                        floatField("C4"), floatField("C6"), floatField("B5")}),
            false};
}

// Outside detail tables: only the positions the listings and the hand-offs read are known, as numbers.
TableLayout harrierDetail() {
    // Named fields at positions 7..12, not REZ-numbered like the other outside tables.
    return {"Harrier.dbf",
            withFields(detailCommon(), {floatField("ACTIV"), floatField("REACTIV"), floatField("ADAPTARE"),
                                        floatField("RELAXARE"), floatField("FACTORGLOB"), intField("SCORGLOBAL")}),
            false};
}

std::vector<TableLayout> outsideDetailTables() {
    static const struct {
        const char* file;
        int highest;
        bool personality;
    } tables[] = {{"Osprey2.dbf", 30, false},      {"Avocet.dbf", 24, false},      {"Bittern.dbf", 16, false},
                  {"Curlew.dbf", 15, false},       {"Dunlin.dbf", 22, false},      {"DmmSoferi.dbf", 22, false},
                  {"Eider.dbf", 20, false},        {"PragaSoferi.dbf", 14, false}, {"Fulmar.dbf", 12, false},
                  {"JacanaSoferi.dbf", 67, false}, {"Lapwing.dbf", 10, false},     {"PERS.dbf", 18, true},
                  {"Redstart.dbf", 18, true}};
    std::vector<TableLayout> t;
    for (const auto& d : tables) {
        FieldList f = detailCommon();
        for (int p = 7; p <= d.highest; ++p)
            f.push_back(floatField(QStringLiteral("REZ%1").arg(p)));
        if (d.personality)
            f.push_back(dateField("DATANASTER"));
        t.push_back({QString::fromLatin1(d.file), f, false});
    }
    t.push_back(harrierDetail());
    return t;
}

// Five fixed person fields, then the test's own values; the file is the test name plus .dbf.
TableLayout manualTest(const QString& testName, const FieldList& values) {
    FieldList f{textField("CNP", 13), textField("NumePrenume", 60), dateField("DataNasterii"), textField("Sex", 1),
                dateField("Data_ex")};
    f.insert(f.end(), values.begin(), values.end());
    return {testName + QStringLiteral(".dbf"), f, false};
}

// The month is not zero-padded: code AB with month 3 gives RaportAB3.db, and month 11 gives
// RaportAB11.db.
QString reportFileName(const QString& laboratoryCode, int month) {
    return QStringLiteral("Raport%1%2.db").arg(laboratoryCode).arg(month);
}

namespace {
// The archive row's descriptive fields, in the archive's order, with wider Motivul and
// TipActivitate fields.
FieldList reportFields() {
    FieldList f{textField("CNP", 13),          textField("NumePrenume", 60), textField("Beneficiar", 30),
                textField("Motivul1", 40),     textField("Motivul2", 40),    textField("TipActivitate", 50),
                textField("Cod_Laborator", 30), textField("CodPsihologi", 13), textField("Aviz", 70),
                dateField("Data_examinarii"),  dateField("Data_Aviz"),       textField("LocalitNastere", 30),
                textField("DomiciliuActual", 100), textField("Functia", 30), textField("Nivelstudii", 20)};
    return f;
}
} // namespace

// 15 descriptive fields, 23 flags (testEfFlags' list without REZ7, STRES, REZ20 and REZ21), then
// Man1..Man15, 53 fields in all; protected.
TableLayout reportTable(const QString& laboratoryCode, int month) {
    FieldList f = reportFields();
    for (const char* n : {"RCM1", "RCM2", "TAC", "TIM", "TR", "VIG", "RNE", "DM1", "DM2", "CIRC", "RCAD", "BARAJ_C",
                          "6PF", "TRSC", "RMAV", "ANALOGIE", "BARAJ", "PRAGA", "ADS", "AD", "KRAEP", "LAB", "6PFH_CH"})
        f.push_back(textField(QString::fromLatin1(n), 1));
    for (int i = 1; i <= 15; ++i)
        f.push_back(textField(QStringLiteral("Man%1").arg(i), 1));
    return {reportFileName(laboratoryCode, month), f, true};
}

// The report's field list under a fixed name and unprotected; the empty code and month 0 only
// produce a name that is then replaced.
TableLayout raportDecriptat() {
    TableLayout t = reportTable(QString(), 0);
    t.fileName = QStringLiteral("RaportDecriptat.db");
    t.isProtected = false;
    return t;
}

// Two dates, Dat_in and Data_sf, and nothing else.
TableLayout tempDataR() { return {"TempDataR.db", {dateField("Dat_in"), dateField("Data_sf")}, false}; }

// Seven columns headed by a running number NrCrt.
TableLayout listaRap() {
    return {"ListaRap.dbf",
            {intField("NrCrt"), textField("NUME", 60), textField("CNP", 13), textField("CODPSIHO", 13),
             textField("ACTIVIT", 30), dateField("DATA_EX"), textField("AVIZ", 70)},
            false};
}

// CNP and Data_ex, then six integer scores.
TableLayout persProfil() {
    FieldList f{textField("CNP", 13), dateField("Data_ex")};
    for (int i = 1; i <= 6; ++i)
        f.push_back(intField(QStringLiteral("Scor%1").arg(i)));
    return {"PERSProfil.db", f, false};
}

// The same fields under another name.
TableLayout redstartProfil() {
    TableLayout t = persProfil();
    t.fileName = QStringLiteral("RedstartProfil.db");
    return t;
}

// Captions matching testEfFlags' 27 named flags by position. REZ7, REZ20 and REZ21 have empty
// captions, DM1 and DM2 both show DM, and 6PF shows PERS.
QStringList testEfDisplayNames() {
    return {"RCM1", "RCM2", "TAC-RU", "TIM", "TR", "", "VIGILENTA", "RNE1", "DM", "DM", "CIRCULATIE", "RCAD1",
            "TOULOUSE-PIERON", "PERS", "TRSC", "RMAV", "ANALOGIE", "TOLERANTA LA STRES", "", "", "BARAJ", "PRAGA",
            "A.D.S", "AD", "KRAEPELIN", "LABIRINT", "PERS CH"};
}

// Each entry names a file with its code, date and name fields, an empty name meaning none. The
// archive and the test flags come first, then a class and a coefficient table per category, then
// the detail tables. PERS.dbf and Redstart.dbf are listed with no code field, only date and name.
std::vector<ExaminationTable> examinationTables() {
    std::vector<ExaminationTable> t{{"PilotSoferi.db", "CNP", "Data_examinarii", "NumePrenume"},
                                    {"TestEfSoferi.db", "CNP", "Data_examinarii", {}}};
    for (const QString& code : Categories::codes()) {
        t.push_back({classTable(code).fileName, "CNP", "Data_ex", {}});
        t.push_back({coefTable(code).fileName, "CNP", "Data_ex", {}});
    }
    for (const char* f : {"Plover.dbf", "Kestrel.dbf", "Osprey.dbf", "Merlin.dbf", "Osprey2.dbf", "Avocet.dbf",
                          "Bittern.dbf", "Curlew.dbf", "Dunlin.dbf", "DmmSoferi.dbf", "Eider.dbf", "PragaSoferi.dbf",
                          "Fulmar.dbf", "JacanaSoferi.dbf", "Lapwing.dbf", "Harrier.dbf"})
        t.push_back({QString::fromLatin1(f), "CNP", "DATAEX", "NUMEPRENUM"});
    // These two are listed with no code field, unlike the other .dbf tables, whose layouts hold
    // the same CNP field.
    t.push_back({"PERS.dbf", {}, "DATAEX", "NUMEPRENUM"});
    t.push_back({"Redstart.dbf", {}, "DATAEX", "NUMEPRENUM"});
    t.push_back({"PERSProfil.db", "CNP", "Data_ex", {}});
    t.push_back({"RedstartProfil.db", "CNP", "Data_ex", {}});
    return t;
}

// The three files the console and the test programs exchange rows through.
QStringList handOffTables() { return {serieSoferi().fileName, temporarSoferi().fileName, serieTesteCH().fileName}; }

// Twelve fixed tables, three per category code, four detail tables and the decrypted report, 17 +
// 3n for n codes. The outside detail tables, the monthly reports, the hand-off tables and the
// profiles are not among them.
std::vector<TableLayout> installationTables() {
    std::vector<TableLayout> t{pilotSoferi(), testEfSoferi(), codPsiholog(), codLaborator(), denumireManual(),
                               activitati(),  motivEx(),      tipActivitate(), locMunca(),   motivExamen(),
                               functii(),     aviz()};
    for (const QString& code : Categories::codes()) {
        t.push_back(normTable(code));
        t.push_back(classTable(code));
        t.push_back(coefTable(code));
    }
    t.push_back(ploverDetail());
    t.push_back(kestrelDetail());
    t.push_back(ospreyDetail());
    t.push_back(merlinDetail());
    t.push_back(raportDecriptat());
    return t;
}

} // namespace Layouts
