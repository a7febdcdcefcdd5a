#pragma once

#include "TableLayout.h"

#include <QStringList>
#include <vector>

// Every table of the system, fields in physical order. Most code addresses fields by position, so the order here
// is binding; names matter where a locate key or an SQL text uses them.
namespace Layouts {

// The password of the installation's protected tables.
inline const QString TablePassword = QStringLiteral("plank");

// Locate keys.
inline const QString ArchiveKey = QStringLiteral("CNP;Data_examinarii");
inline const QString ClassKey = QStringLiteral("CNP;Data_ex");
inline const QString DetailKey = QStringLiteral("CNP;DATAEX");

// Archive.
TableLayout pilotSoferi();
TableLayout testEfSoferi();
TableLayout codPsiholog();
TableLayout codLaborator();
TableLayout denumireManual();
TableLayout activitati();
// Dictionaries.
TableLayout motivEx();
TableLayout tipActivitate();
TableLayout locMunca();
TableLayout motivExamen();
TableLayout functii();
TableLayout aviz();
// Hand-off tables, created anew by the program that hands over.
TableLayout serieSoferi();
TableLayout temporarSoferi();
TableLayout serieTesteCH();
// Norm, class and coefficient tables of one category code ("B2").
TableLayout normTable(const QString& code);
TableLayout classTable(const QString& code);
TableLayout coefTable(const QString& code);
// Detail tables of the four apparatus tests.
TableLayout ploverDetail();
TableLayout kestrelDetail();
TableLayout ospreyDetail();
TableLayout merlinDetail();
// Detail tables of the tests outside this system, as far as this system reads them: fields 0 to 6 as in every
// detail table, then numbers up to the highest position read; the personality tables add DATANASTER after them.
std::vector<TableLayout> outsideDetailTables();
TableLayout harrierDetail();
// Results of a manually entered apparatus test, "<name>.dbf": the subject, then the test's own values.
TableLayout manualTest(const QString& testName, const FieldList& values);
// Activity report.
QString reportFileName(const QString& laboratoryCode, int month);
TableLayout reportTable(const QString& laboratoryCode, int month);
TableLayout raportDecriptat();
TableLayout tempDataR();
TableLayout listaRap();
// Personality scores written by the automatic and the manual personality programs (outside this system), read by
// the profile program: the examination key, then six whole scores.
TableLayout persProfil();
TableLayout redstartProfil();

// The display names of the test flags of TestEfSoferi.db positions 2 to 28 ("" where the battery shows none);
// positions 29 to 43 take the names of the manually entered tests.
QStringList testEfDisplayNames();

// A table that holds rows of examinations: which fields name the person and date a row. nameField is empty where
// the table keeps no name; a personality table is keyed by name and date without a code (cnpField empty).
struct ExaminationTable {
    QString fileName;
    QString cnpField;
    QString dateField;
    QString nameField;
};
// Every table holding a person's examination rows, the archive first, with the fields it is read by; the tables of
// the manually entered tests are named at run time by DenumireManual.db. Hand-off tables are listed apart.
std::vector<ExaminationTable> examinationTables();
QStringList handOffTables();

// Every table an installation holds before any program runs: archive, dictionaries, norms, classes,
// coefficients, details and the report copy. Hand-off tables are made by the programs that hand over.
std::vector<TableLayout> installationTables();

// Fields shared by class and coefficient tables: test t (1 to 50) is the field at t + 1; norm tables hold test t
// at t - 1.
constexpr int TestCount = 50;
constexpr int ClassProfileValueField = 33;  // category value written by the profile builder
constexpr int ClassProfileWeightField = 34; // sum of the weights it used

} // namespace Layouts
