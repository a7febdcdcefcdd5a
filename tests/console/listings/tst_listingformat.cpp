/*
 * Checks ListingFormat::text for each ValueFormat against exact strings, one data row per case.
 * Reals are printed with the locale's decimal comma, and an empty QVariant is printed as zero. The
 * padded formats add trailing blanks whose count depends on the length of the number, and a number
 * too long for its format gets one blank.
 */
#include "listings/ListingFormat.h"

#include <QCoreApplication>
#include <QTest>

// The value formats of the result listings, under a locale whose decimal separator is a comma.
class TestListingFormat : public QObject {
    Q_OBJECT

    static QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

private slots:
    void formats_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, ValueFormat f, const QVariant& v, const QString& e) {
            QTest::newRow(name) << int(f) << v << e;
        };
        row("N whole", ValueFormat::N, QVariant(qint64(42)), "42");
        // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        row("N real rounds half to even", ValueFormat::N, QVariant(2.5), "2");
        row("N real rounds half to even up", ValueFormat::N, QVariant(3.5), "4");
        row("N negative", ValueFormat::N, QVariant(qint64(-7)), "-7");
        row("N empty", ValueFormat::N, QVariant(), "0");
        row("R1", ValueFormat::R1, QVariant(12.34), "12,3");
        row("R2", ValueFormat::R2, QVariant(1.5), "1,50");
        row("R2 empty", ValueFormat::R2, QVariant(), "0,00");
        // R3 first keeps six significant digits, then prints three decimals: 1234.5678 becomes
        // 1234.57 and then "1234,570".
        row("R3 six significant digits", ValueFormat::R3, QVariant(1234.5678), "1234,570");
        row("R3 small", ValueFormat::R3, QVariant(0.12345), "0,123");
        // -0.0001 rounds to zero and prints with no minus sign.
        row("R3 rounded to zero has no sign", ValueFormat::R3, QVariant(-0.0001), "0,000");
        // The blanks after a P3 value shrink with its length: 20 after one character, 17 after
        // two, 15 after three, and just 1 after four.
        row("P3 of 7", ValueFormat::P3, QVariant(qint64(7)), "7" + blanks(20));
        row("P3 of 2 characters", ValueFormat::P3, QVariant(qint64(-7)), "-7" + blanks(17));
        row("P3 of 3 characters", ValueFormat::P3, QVariant(qint64(123)), "123" + blanks(15));
        row("P3 too long", ValueFormat::P3, QVariant(qint64(1234)), "1234" + blanks(1));
        // A real under P3 prints as a whole number: 6.5 gives "6".
        row("P3 of a real", ValueFormat::P3, QVariant(6.5), "6" + blanks(20));
        // P5 puts 11 blanks after three characters, 8 after six, 1 after seven, and 14 after the
        // single "0" of an empty value.
        row("P5 of 123", ValueFormat::P5, QVariant(qint64(123)), "123" + blanks(11));
        row("P5 of 6 characters", ValueFormat::P5, QVariant(qint64(123456)), "123456" + blanks(8));
        row("P5 too long", ValueFormat::P5, QVariant(qint64(1234567)), "1234567" + blanks(1));
        row("P5 empty", ValueFormat::P5, QVariant(), "0" + blanks(14));
        // R4 and R6 pad a four-character value with the same 10 blanks but differ by one blank at
        // six and seven characters.
        row("R4 of 1.5", ValueFormat::R4, QVariant(1.5), "1,50" + blanks(10));
        row("R6 of 1.5", ValueFormat::R6, QVariant(1.5), "1,50" + blanks(10));
        row("R4 at 6 characters", ValueFormat::R4, QVariant(123.456), "123,46" + blanks(8));
        row("R6 at 6 characters", ValueFormat::R6, QVariant(123.456), "123,46" + blanks(7));
        row("R4 at 7 characters", ValueFormat::R4, QVariant(1234.5), "1234,50" + blanks(7));
        row("R6 at 7 characters", ValueFormat::R6, QVariant(1234.5), "1234,50" + blanks(6));
        // R4 keeps five significant digits before printing two decimals: 1234.56 becomes 1234.6
        // and then "1234,60".
        row("R4 five significant digits", ValueFormat::R4, QVariant(1234.56), "1234,60" + blanks(7));
        // 123456 keeps five significant digits as 123460 and, being too long, gets a single blank.
        row("R4 too long", ValueFormat::R4, QVariant(123456.0), "123460,00" + blanks(1));
        row("R4 negative", ValueFormat::R4, QVariant(-2.25), "-2,25" + blanks(9));
    }
    void formats() {
        QFETCH(int, format);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // The format travels through the data table as an int and is cast back to ValueFormat.
        QCOMPARE(ListingFormat::text(ValueFormat(format), value), expected);
    }
};

int main(int argc, char* argv[]) {
    // A locale with a decimal comma: the listings print the system's separator.
    qputenv("LC_ALL", "ro_RO.UTF-8");
    // Made after LC_ALL is set so the application's locale has the decimal comma.
    QCoreApplication app(argc, argv);
    TestListingFormat test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listingformat.moc"
