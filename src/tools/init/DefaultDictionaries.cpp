/*
 * Each function builds and returns a new list of fixed entries on every call. The functions share
 * no state, so they may be called in any order, and a caller may change the list it gets.
 */
#include "DefaultDictionaries.h"

namespace DefaultDictionaries {

// ANGAJARE and CONTROL PERIODIC appear both here and in selectionReasons(); the lists are
// independent, so each dictionary keeps its own copy.
QStringList reasons() {
    return {"ANGAJARE",          "CONTROL PERIODIC",  "OBTINERE PERMIS", "REDOBANDIRE PERMIS",
            "SCHIMBARE FUNCTIE", "LA CEREREA FIRMEI", "DUPA ACCIDENT",   "TRANSPORT PERICULOS"};
}

QStringList activityTypes() {
    return {"CATEGORIA A",
            "CATEGORIA B",
            "CATEGORIA BE",
            "CATEGORIA C",
            "CATEGORIA CE",
            "CATEGORIA D",
            "CATEGORIA DE",
            "CATEGORIA TR",
            "CATEGORIA TB",
            "CATEGORIA TV",
            "CONDUCATOR AUTO TRANSPORT MARFA",
            "CONDUCATOR AUTO TRANSPORT PERSOANE",
            "TAXIMETRIST",
            "INSTRUCTOR AUTO",
            "TRANSPORT MARFURI PERICULOASE"};
}

QStringList workplaces() {
    return {"PERSOANA FIZICA", "SC TRANSCOM SRL", "SC AUTOTRANS SA", "REGIA AUTONOMA DE TRANSPORT",
            "SC TAXI EXPRES SRL"};
}

QStringList selectionReasons() {
    return {"ANGAJARE", "CONTROL PERIODIC", "REEXAMINARE", "SOLICITARE PROPRIE"};
}

QStringList functions() {
    return {"SOFER", "CONDUCATOR AUTO", "TAXIMETRIST", "MECANIC AUTO", "INSTRUCTOR AUTO", "ELEV SCOALA DE SOFERI"};
}

// The first three wordings are followed by the activity name (DA); the last three stand alone
// (NU).
std::vector<std::pair<QString, QString>> noticeTypes() {
    return {{"APT PENTRU", "DA"},
            {"INAPT PENTRU", "DA"},
            {"APT CONDITIONAT PENTRU", "DA"},
            {"AMANAT PENTRU REEXAMINARE", "NU"},
            {"APT", "NU"},
            {"INAPT", "NU"}};
}

} // namespace DefaultDictionaries
