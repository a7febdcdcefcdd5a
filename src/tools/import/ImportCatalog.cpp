#include "ImportCatalog.h"

#include "domain/Categories.h"
#include "layouts/Layouts.h"

#include <QRegularExpression>

namespace ImportCatalog {

std::vector<ImportTable> tables() {
    using K = ImportTable::Kind;
    std::vector<ImportTable> t;
    for (TableLayout l :
         {Layouts::codLaborator(), Layouts::denumireManual(), Layouts::tipActivitate(), Layouts::activitati(),
          Layouts::motivEx(), Layouts::locMunca(), Layouts::motivExamen(), Layouts::functii(), Layouts::aviz()})
        t.push_back({l, K::Whole, {}, false});
    // A psychologist is found by order number and code; the order numbers may repeat (the battery numbers a new row by
    // the row count), the pair does not.
    t.push_back({Layouts::codPsiholog(), K::Keyed, QStringLiteral("NrCrt;Cod_Psiholog"), false});
    for (const QString& code : Categories::codes()) {
        t.push_back({Layouts::classTable(code), K::Keyed, Layouts::ClassKey, true});
        t.push_back({Layouts::coefTable(code), K::Keyed, Layouts::ClassKey, true});
    }
    for (TableLayout l :
         {Layouts::ploverDetail(), Layouts::kestrelDetail(), Layouts::ospreyDetail(), Layouts::merlinDetail()})
        t.push_back({l, K::Keyed, Layouts::DetailKey, true});
    for (const TableLayout& l : Layouts::outsideDetailTables()) {
        const bool personality = l.indexOf(QStringLiteral("DATANASTER")) >= 0;
        t.push_back({l, K::Keyed, personality ? QStringLiteral("NUMEPRENUM;DATANASTER;DATAEX") : Layouts::DetailKey,
                     !personality});
    }
    for (const QString& code : Categories::codes())
        t.push_back({Layouts::normTable(code), K::Whole, {}, false});
    // The archive's row pair last, as every store of the system writes it: an import cut short never shows an
    // examination whose results are not all there.
    t.push_back({Layouts::testEfSoferi(), K::Keyed, Layouts::ArchiveKey, true});
    t.push_back({Layouts::pilotSoferi(), K::Keyed, Layouts::ArchiveKey, true});
    return t;
}

std::optional<ImportTable> find(const QString& fileName) {
    for (const ImportTable& t : tables())
        if (t.layout.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

bool isTransient(const QString& fileName) {
    QStringList names = Layouts::handOffTables();
    names << Layouts::raportDecriptat().fileName << Layouts::tempDataR().fileName << Layouts::listaRap().fileName;
    for (const QString& n : names)
        if (n.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    // The monthly report tables, "Raport<laboratory><month>.db".
    static const QRegularExpression report(QStringLiteral("^Raport.*\\d\\.db$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return report.match(fileName).hasMatch();
}

} // namespace ImportCatalog
