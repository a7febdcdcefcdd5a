#include "ui/NameList.h"
#include "ui/RomanianLocale.h"

#include <QCollator>
#include <QtTest>

#include <algorithm>

// The archive's name order is the language's, whichever way the list gets there: plain capitals take a shortcut
// past the collator's sort keys, and must come out exactly as the collator orders them.
class TestNameList : public QObject {
    Q_OBJECT

    // The collator's own order, each name once regardless of letter case: what every list must show.
    static QStringList byCollator(QStringList names) {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
            return c.compare(a.toCaseFolded(), b.toCaseFolded()) < 0;
        });
        QStringList once;
        for (const QString& n : names)
            if (once.isEmpty() || c.compare(once.last().toCaseFolded(), n.toCaseFolded()) != 0)
                once << n;
        return once;
    }

private slots:
    void initTestCase() { QVERIFY(RomanianLocale::install(*qApp)); }

    void sortedAsTheLanguageSortsThem_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain capitals, blanks, hyphens, stops, digits")
            << QStringList{"IONESCU MARIA", "ION ANA", "IONA B",  "POP-ION", "POP ION",  "POP.ION", "POP2",
                           "POPA",          "A",       "ION ANA", "B",       "POP ION ", "Z Z",     "ION-ANA"};
        QTest::newRow("Romanian letters and small letters take the collator's order")
            << QStringList{"TUDOR", "ȚUCA",  "TZARA", "SZABO", "ȘERBAN", "SERBAN", "Serban",
                           "ĂLEXE", "ALEXE", "ÂRCU",  "INA",   "ÎNCU",   "IONA",   "ion ana"};
    }
    void sortedAsTheLanguageSortsThem() {
        QFETCH(QStringList, names);
        QCOMPARE(NameList::sortedUnique(names), byCollator(names));
    }
};

QTEST_MAIN(TestNameList)
#include "tst_NameList.moc"
