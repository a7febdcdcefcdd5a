/*
 * Pins field positions and counts in the layouts that other programs read by position, plus the
 * naming and protection of report tables. positions_data adds one row per table and field.
 * positions rebuilds a fixed list of layouts, takes the one whose file name matches the row, and
 * compares the field's index and the total field count. A table added to the rows but missing from
 * that list fails with "table not listed".
 */
#include "layouts/Layouts.h"

#include <QTest>

// Most code reads fields by position, so the positions that other programs rely on are pinned here.
class TestLayouts : public QObject {
    Q_OBJECT

private slots:
    void positions_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("fieldCount");
        const auto row = [](const TableLayout& t, const char* field, int pos, int count) {
            // Row names join file name and field, e.g. "RaportL73.db Man15" for the report table
            // rows.
            QTest::addRow("%s %s", qPrintable(t.fileName), field) << t.fileName << field << pos << count;
        };
        row(Layouts::pilotSoferi(), "Data_examinarii", 10, 21);
        row(Layouts::pilotSoferi(), "NrCrtFunctie", 20, 21);
        row(Layouts::testEfSoferi(), "TR", 6, 44);
        row(Layouts::testEfSoferi(), "STRES", 19, 44);
        row(Layouts::testEfSoferi(), "6PF_CH", 28, 44);
        row(Layouts::testEfSoferi(), "Man15", 43, 44);
        row(Layouts::serieSoferi(), "Test1", 8, 58);
        row(Layouts::serieSoferi(), "Test50", 57, 58);
        row(Layouts::codPsiholog(), "Cod_Psiholog", 7, 8);
        row(Layouts::classTable("B2"), "T5", 6, 52);
        // The position comes from Layouts::ClassProfileValueField rather than a literal, so this
        // row ties T32 to that constant, whatever its value.
        row(Layouts::classTable("B2"), "T32", Layouts::ClassProfileValueField, 52);
        row(Layouts::coefTable("C6"), "T50", 51, 52);
        row(Layouts::normTable("B2"), "T5", 4, 50);
        row(Layouts::ploverDetail(), "DATAEX", 5, 19);
        row(Layouts::ploverDetail(), "B5", 18, 19);
        row(Layouts::kestrelDetail(), "OMLUMTOT", 15, 58);
        row(Layouts::kestrelDetail(), "MASSUB3", 36, 58);
        row(Layouts::kestrelDetail(), "ABATEREA", 49, 58);
        row(Layouts::kestrelDetail(), "A3", 57, 58);
        row(Layouts::ospreyDetail(), "V1RAPORT", 14, 43);
        row(Layouts::ospreyDetail(), "A3", 33, 43);
        row(Layouts::ospreyDetail(), "B6", 42, 43);
        row(Layouts::merlinDetail(), "DISPERSIE", 19, 26);
        row(Layouts::merlinDetail(), "B5", 25, 26);
        row(Layouts::serieTesteCH(), "Beneficiar", 10, 11);
        row(Layouts::reportTable("L7", 3), "Nivelstudii", 14, 53);
        row(Layouts::reportTable("L7", 3), "6PFH_CH", 37, 53);
        row(Layouts::reportTable("L7", 3), "Man15", 52, 53);
    }
    void positions() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(int, position);
        QFETCH(int, fieldCount);
        // All layouts are rebuilt for each row and matched by fileName. If two listed layouts
        // shared a file name, only the first would ever be checked.
        for (const TableLayout& t :
             {Layouts::pilotSoferi(), Layouts::testEfSoferi(), Layouts::serieSoferi(), Layouts::codPsiholog(),
              Layouts::classTable("B2"), Layouts::coefTable("C6"), Layouts::normTable("B2"), Layouts::ploverDetail(),
              Layouts::kestrelDetail(), Layouts::ospreyDetail(), Layouts::merlinDetail(), Layouts::serieTesteCH(),
              Layouts::reportTable("L7", 3)}) {
            if (t.fileName != table)
                continue;
            QCOMPARE(t.indexOf(field), position);
            QCOMPARE(int(t.fields.size()), fieldCount);
            return;
        }
        QFAIL("table not listed");
    }

    void namesAndProtection() {
        QCOMPARE(Layouts::reportTable("L7", 3).fileName, QStringLiteral("RaportL73.db"));
        QVERIFY(Layouts::reportTable("L7", 3).isProtected);
        QVERIFY(!Layouts::raportDecriptat().isProtected);
        QCOMPARE(Layouts::raportDecriptat().fields, Layouts::reportTable("L7", 3).fields);
        QCOMPARE(Layouts::testEfDisplayNames().size(), 27);
        // Index 19 - 2, that is 17, is two below position 19, where STRES sits in testEfSoferi
        // above.
        QCOMPARE(Layouts::testEfDisplayNames().at(19 - 2), QStringLiteral("TOLERANTA LA STRES"));
        // 12 archive and dictionary tables, 63 category tables, 4 details and the report copy.
        QCOMPARE(int(Layouts::installationTables().size()), 12 + 63 + 4 + 1);
    }
};

// A QCoreApplication is enough, since only layout values are compared.
QTEST_GUILESS_MAIN(TestLayouts)
#include "tst_layouts.moc"
