#pragma once

#include "import/ImportReport.h"
#include "importfixture/LegacyArchiveWriter.h"

#include "domain/PasswordFile.h"
#include "domain/TextCipher.h"
#include "layouts/Layouts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using W = LegacyArchiveWriter;

// Shared by the import's tests.

inline const QString Stefanescu = QStringLiteral("ŞTEFĂNESCU ŢICU");
inline const QString Ionescu = QStringLiteral("ÎONESCU ÂNA");
inline const QString Cnp1 = QStringLiteral("1850312123456");
inline const QString Cnp2 = QStringLiteral("2900101123456");

// A row of a layout: every field empty but the named ones.
inline W::Row rowOf(const TableLayout& layout, const QVariantMap& values) {
    W::Row row(layout.fields.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int p = layout.indexOf(it.key());
        if (p < 0)
            qFatal("no field %s in %s", qPrintable(it.key()), qPrintable(layout.fileName));
        row[size_t(p)] = it.value();
    }
    return row;
}

inline QByteArray digestOfFiles(const QString& dir) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name)) {
        QFile f(QDir(dir).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(name));
        h.addData(name.toUtf8());
        h.addData(f.readAll());
    }
    return h.result();
}

inline const ImportReport::TableResult* resultOf(const ImportReport& r, const QString& file) {
    for (const auto& t : r.tables)
        if (t.file == file)
            return &t;
    return nullptr;
}

inline QStringList reasons(const ImportReport::TableResult& t) {
    QStringList s;
    for (const auto& r : t.refusals)
        s << r.reason;
    return s;
}

// The old archive of a laboratory, written with the format libraries: every kind of table the import carries
// (installation data, the archive with a protected table, class and coefficient tables, a detail table), rows it
// must refuse, a table whose layout does not fit, damaged files, a table it does not know and the access password.
class OldArchive {
public:
    OldArchive() : dir(temp.filePath(QStringLiteral("old"))) { QDir().mkpath(dir); }
    QTemporaryDir temp;
    QString dir;
    QString path(const QString& file) const { return QDir(dir).filePath(file); }

    static constexpr const char* Password = "Parola1";

    void writeAll() {
        writeInstallation();
        writeArchive();
        writeResults();
        writeManualTest();
        writeOddFiles();
        writePasswordFile(Password);
    }

    void writeInstallation() {
        const TableLayout lab = Layouts::codLaborator();
        W::writeParadox(path(lab.fileName), W::fieldsOf(lab),
                        {rowOf(lab, {{"Cod_Laborator", "B12"}, {"Antet", QStringLiteral("LABORATORUL B12 BRAŞOV")}})});
        const TableLayout act = Layouts::tipActivitate();
        W::writeParadox(path(act.fileName), W::fieldsOf(act),
                        {rowOf(act, {{"NrCrt", "0"}, {"DenumireActivit", "Categoria B"}}),
                         rowOf(act, {{"NrCrt", "1"}, {"DenumireActivit", "Categoria C"}}),
                         rowOf(act, {{"NrCrt", "2"}, {"DenumireActivit", QStringLiteral("Taxi în oraş")}})},
                        852);
        const TableLayout manual = Layouts::denumireManual();
        W::writeParadox(path(manual.fileName), W::fieldsOf(manual),
                        {rowOf(manual, {{"Denumire1", "PROBA X"}, {"Denumire2", "PROBA Y"}})});
        const TableLayout psy = Layouts::codPsiholog();
        std::vector<W::Field> psyFields = W::fieldsOf(psy);
        psyFields[size_t(psy.indexOf("Parola"))].width = 20; // the old table kept the password in clear, short
        W::writeParadox(path(psy.fileName), psyFields,
                        {rowOf(psy, {{"NrCrt", 1},
                                     {"Nume", "POPA"},
                                     {"Prenume", "ANA"},
                                     {"Parola", "secret1"},
                                     {"Cod_Psiholog", "PS0101"}})},
                        1250, QString::fromLatin1(Layouts::TablePassword.toLatin1()));
    }

    static W::Row pilotRow(const QString& cnp, const QString& name, const QDate& date, const QString& company,
                           const QVariant& noticeAt = {}) {
        const TableLayout l = Layouts::pilotSoferi();
        return rowOf(l, {{"NrRegistru", 17},
                         {"CNP", cnp},
                         {"NumePrenume", name},
                         {"Beneficiar", company},
                         {"Motivul1", "ANGAJARE"},
                         {"TipActivitate", "0-1"},
                         {"Cod_Laborator", "B12"},
                         {"CodPsihologi", "PS0101"},
                         {"Aviz", "11"},
                         {"Data_examinarii", date},
                         {"Data_Aviz", noticeAt},
                         {"ParolaPsiholog", "secret1"},
                         {"NrCrtSocietate", -1}});
    }

    // The archive: PilotSoferi.db protected and in DOS 852 (its notice date a timestamp, its company field wider
    // than the system's), TestEfSoferi.db in Windows-1250.
    void writeArchive() {
        const TableLayout pilot = Layouts::pilotSoferi();
        std::vector<W::Field> fields = W::fieldsOf(pilot);
        fields[size_t(pilot.indexOf("Data_Aviz"))].type = W::Type::Timestamp;
        fields[size_t(pilot.indexOf("Beneficiar"))].width = 40;
        W::writeParadox(path(pilot.fileName), fields,
                        {pilotRow(Cnp1, Stefanescu, {2019, 5, 14}, "SC ALFA SRL", QDateTime({2019, 5, 14}, {10, 30})),
                         pilotRow(Cnp1, Stefanescu, {2022, 6, 1}, "SC ALFA SRL"),
                         pilotRow(Cnp2, Ionescu, {2021, 2, 2}, QStringLiteral("SC ŢARA SRL")),
                         pilotRow("1851312123456", "FARA DATA", {2021, 2, 2}, "X"),         // month 13 in the code
                         pilotRow("1700101123456", "VECHI", {1850, 1, 1}, "X"),             // a date out of range
                         pilotRow("1700101123456", "LUNG", {2020, 1, 1}, QString(35, 'B')), // too wide for the system
                         pilotRow(Cnp1, Stefanescu, {2019, 5, 14}, "SC ALFA SRL")}, // the same examination twice
                        852, QString::fromLatin1(Layouts::TablePassword.toLatin1()));
        const TableLayout tests = Layouts::testEfSoferi();
        W::writeParadox(path(tests.fileName), W::fieldsOf(tests),
                        {rowOf(tests, {{"CNP", Cnp1}, {"Data_examinarii", QDate(2019, 5, 14)}, {"TR", "D"}}),
                         rowOf(tests, {{"CNP", Cnp1}, {"Data_examinarii", QDate(2022, 6, 1)}, {"TR", "D"}}),
                         rowOf(tests, {{"CNP", Cnp2}, {"Data_examinarii", QDate(2021, 2, 2)}})});
    }

    // A class table, a coefficient table whose date is text (not the layout), and the TR detail table in DOS 852
    // whose fields after the key have names of their own (read by position).
    void writeResults() {
        const TableLayout classes = Layouts::classTable("B2");
        W::writeParadox(path(classes.fileName), W::fieldsOf(classes),
                        {rowOf(classes, {{"CNP", Cnp1}, {"Data_ex", QDate(2019, 5, 14)}, {"T5", 4.0}})});
        const TableLayout coef = Layouts::coefTable("B2");
        std::vector<W::Field> coefFields = W::fieldsOf(coef);
        coefFields[1] = {"Data_ex", W::Type::Text, 10};
        W::writeParadox(path(coef.fileName), coefFields, {});
        const TableLayout plover = Layouts::ploverDetail();
        std::vector<W::Field> f = W::fieldsOf(plover);
        for (size_t i = 7; i < f.size(); ++i)
            f[i].name = QStringLiteral("F%1").arg(i);
        W::Row row = rowOf(plover, {{"NUMEPRENUM", Stefanescu},
                                    {"CNP", Cnp1},
                                    {"VARSTA", 34},
                                    {"STUDII", "liceale"},
                                    {"FUNCTIE", QStringLiteral("ŞOFER")},
                                    {"DATAEX", QDate(2019, 5, 14)},
                                    {"NRREGISTRU", 17},
                                    {"NRSTIMULI", 50},
                                    {"CORECTE", 47},
                                    {"B2", 0.4512},
                                    {"B5", 0.87}});
        W::writeDbase(path(plover.fileName), f, {row}, 0x64);
    }

    // A manually entered test's results, with two values of its own, and its entry table.
    void writeManualTest() {
        const TableLayout l = Layouts::manualTest("PROBA X", {intField("ERORI"), floatField("TIMP")});
        std::vector<W::Field> f = W::fieldsOf(l);
        f[5].type = W::Type::Number; // dBase numbers, as the old entry program wrote them
        W::writeDbase(path("PROBA X.dbf"), f,
                      {rowOf(l, {{"CNP", Cnp1},
                                 {"NumePrenume", Stefanescu},
                                 {"Data_ex", QDate(2019, 5, 14)},
                                 {"ERORI", 3},
                                 {"TIMP", 12.5}})});
        W::writeDbase(path("TempPROBA X.dbf"), {{"ERORI", W::Type::Number, 0}}, {});
    }

    void writeOddFiles() {
        // A detail table cut short after its header.
        const TableLayout merlin = Layouts::merlinDetail();
        std::vector<W::Row> rows(40, rowOf(merlin, {{"CNP", Cnp1}, {"DATAEX", QDate(2019, 5, 14)}}));
        W::writeDbase(path(merlin.fileName), W::fieldsOf(merlin), rows);
        QFile cut(path(merlin.fileName));
        if (!cut.resize(1200))
            qFatal("cannot cut");
        // A class table that is no Paradox table at all.
        QFile junk(path("B5.db"));
        if (!junk.open(QIODevice::WriteOnly) || junk.write(QByteArray(4096, 'x')) != 4096)
            qFatal("cannot write");
        junk.close();
        // A table the import does not know, and a hand-off table left behind.
        W::writeParadox(path("Ceva.db"), {{"A", W::Type::Text, 5}}, {{QString("x")}});
        const TableLayout serie = Layouts::serieSoferi();
        W::writeParadox(path(serie.fileName), W::fieldsOf(serie), {});
    }

    // The old console's file: the cipher's raw bytes as its one line, whatever bytes they are.
    void writePasswordFile(const QByteArray& password) {
        const QByteArray cipher = EncryptText(password, TextCipher::PasswordKey, TextCipher::PasswordMultiplier,
                                              TextCipher::PasswordIncrement);
        QFile f(path(PasswordFile::FileName));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write");
        f.write(cipher + "\r\n");
    }
};
