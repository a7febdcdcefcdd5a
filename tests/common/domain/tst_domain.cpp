/*
 * Table-driven checks of the domain helpers: personal-code parsing, activity codes, the five-class
 * scale, day-number dates, the text cipher, the password file and the password hash. Each _data
 * function feeds rows to the test of the same name, which compares every result the helper gives
 * for that row.
 */
#include "domain/ActivityCodes.h"
#include "domain/ClassScale.h"
#include "domain/Cnp.h"
#include "domain/DateValue.h"
#include "domain/PasswordFile.h"
#include "domain/PasswordHash.h"
#include "domain/TextCipher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Cnp::Check)
Q_DECLARE_METATYPE(ClassScale::Direction)

class TestDomain : public QObject {
    Q_OBJECT

private slots:
    void cnp_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Cnp::Check>("check");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("sex");
        const auto V = Cnp::Check::Valid;
        // The first digit gives sex and century in these rows: odd is M and even is F; 1 and 2 are
        // the 1900s, 3 and 4 the 1800s, 5 and 6 the 2000s, 7 and 8 are read as the 1900s, and 9 or
        // 0 give no sex.
        QTest::newRow("29 February 1980") << "1800229123456" << V << QDate(1980, 2, 29) << "M";
        QTest::newRow("29 February 1983 does not exist") << "1830229123456" << Cnp::Check::BadDate << QDate() << "M";
        QTest::newRow("woman of the 1900s") << "2820304123456" << V << QDate(1982, 3, 4) << "F";
        QTest::newRow("man born 2001") << "5010915460023" << V << QDate(2001, 9, 15) << "M";
        QTest::newRow("woman born 2005") << "6050101123456" << V << QDate(2005, 1, 1) << "F";
        QTest::newRow("1800s man") << "3991231123456" << V << QDate(1899, 12, 31) << "M";
        QTest::newRow("1800s woman") << "4991231123456" << V << QDate(1899, 12, 31) << "F";
        QTest::newRow("resident man") << "7750101123456" << V << QDate(1975, 1, 1) << "M";
        QTest::newRow("resident woman") << "8750101123456" << V << QDate(1975, 1, 1) << "F";
        QTest::newRow("foreigner: no sex") << "9750101123456" << V << QDate(1975, 1, 1) << "";
        QTest::newRow("zero: no sex") << "0750101123456" << V << QDate(1975, 1, 1) << "";
        QTest::newRow("month 13") << "1751301123456" << Cnp::Check::BadDate << QDate() << "M";
        // birthDate and sex are read apart from check: a trailing blank or trailing letters still
        // give a date, while a leading blank shifts every digit.
        QTest::newRow("leading blank") << " 180022912345" << Cnp::Check::HasBlanks << QDate() << "";
        QTest::newRow("trailing blank") << "180022912345 " << Cnp::Check::HasBlanks << QDate(1980, 2, 29) << "M";
        QTest::newRow("blank inside") << "18002 9123456" << Cnp::Check::NotANumber << QDate() << "M";
        QTest::newRow("letters") << "18002291234AB" << Cnp::Check::NotANumber << QDate(1980, 2, 29) << "M";
        // All blanks count as not a number rather than as blanks.
        QTest::newRow("all blanks") << "             " << Cnp::Check::NotANumber << QDate() << "";
    }
    void cnp() {
        QFETCH(QString, code);
        QFETCH(Cnp::Check, check);
        QFETCH(QDate, born);
        QFETCH(QString, sex);
        QCOMPARE(Cnp::check(code), check);
        QCOMPARE(Cnp::birthDate(code), born);
        QCOMPARE(Cnp::sex(code), sex);
    }

    void activityCodes() {
        // Position 1 holds 0 and 11 holds A, with A to P running through 26; Q is skipped, so R is
        // 27 and U is 30, and positions 0 and 31 give an empty code.
        QCOMPARE(ActivityCodes::codeAt(1), QStringLiteral("0"));
        QCOMPARE(ActivityCodes::codeAt(11), QStringLiteral("A"));
        QCOMPARE(ActivityCodes::codeAt(26), QStringLiteral("P"));
        QCOMPARE(ActivityCodes::codeAt(27), QStringLiteral("R"));
        QCOMPARE(ActivityCodes::codeAt(30), QStringLiteral("U"));
        QCOMPARE(ActivityCodes::codeAt(31), QString());
        QCOMPARE(ActivityCodes::codeAt(0), QString());
        QCOMPARE(ActivityCodes::positionOf("R"), 27);
        // positionOf returns 0 for a code not in the list, such as the skipped Q.
        QCOMPARE(ActivityCodes::positionOf("Q"), 0);
    }

    void classScale_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QList<double>>("thresholds");
        QTest::addColumn<ClassScale::Direction>("direction");
        QTest::addColumn<int>("expected");
        const QList<double> t{1, 2, 3, 4}, zero{0, 0, 0, 0}, equal{2, 2, 2, 2};
        const auto Up = ClassScale::Direction::Ascending, Down = ClassScale::Direction::Descending;
        // Every row fits this rule: count the thresholds at or below the value; ascending, the
        // class is 1 plus that count, and descending it is 5 minus it. For 3.5 descending, three
        // thresholds are passed, so the class is 2.
        QTest::newRow("below the first, ascending") << 0.5 << t << Up << 1;
        QTest::newRow("below the first, descending") << 0.5 << t << Down << 5;
        QTest::newRow("equal to threshold 2, ascending") << 2.0 << t << Up << 3;
        QTest::newRow("equal to threshold 2, descending") << 2.0 << t << Down << 3;
        QTest::newRow("equal to threshold 4, ascending") << 4.0 << t << Up << 5;
        QTest::newRow("equal to threshold 4, descending") << 4.0 << t << Down << 1;
        QTest::newRow("between 3 and 4, descending") << 3.5 << t << Down << 2;
        // With every threshold at zero, a value of zero reaches them all, so the sign alone
        // decides between classes 1 and 5.
        QTest::newRow("all zero, non-negative, ascending") << 0.0 << zero << Up << 5;
        QTest::newRow("all zero, non-negative, descending") << 0.7 << zero << Down << 1;
        QTest::newRow("all zero, negative, ascending") << -0.1 << zero << Up << 1;
        QTest::newRow("all zero, negative, descending") << -0.1 << zero << Down << 5;
        QTest::newRow("equal thresholds, below") << 1.9 << equal << Up << 1;
        QTest::newRow("equal thresholds, on them") << 2.0 << equal << Up << 5;
    }
    void classScale() {
        QFETCH(double, value);
        QFETCH(QList<double>, thresholds);
        QFETCH(ClassScale::Direction, direction);
        QFETCH(int, expected);
        const ClassScale::Thresholds th{thresholds[0], thresholds[1], thresholds[2], thresholds[3]};
        QCOMPARE(ClassScale::classify(value, th, direction), expected);
    }

    void dates() {
        // Dates are day numbers counted from 30/12/1899, so 38051 is 5 March 2004 and -1 is the
        // day before; the text form has no leading zeros.
        QCOMPARE(DateValue::text(0.0), QStringLiteral("30/12/1899"));
        QCOMPARE(DateValue::fromDate(QDate(2004, 3, 5)), 38051.0);
        QCOMPARE(DateValue::text(38051.75), QStringLiteral("5/3/2004")); // the time of day does not show
        QCOMPARE(DateValue::toDate(-1), QDate(1899, 12, 29));
    }

    void cipherRoundTripsEveryByte() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QByteArray c = EncryptText(all, 726, 30517, 48263);
        QCOMPARE(c.size(), all.size());
        QVERIFY(c != all);
        QCOMPARE(DecryptText(c, 726, 30517, 48263), all);
        // The first byte is XORed with the key's high byte (726 >> 8 = 2); the next depends on the cipher so far.
        QCOMPARE(EncryptText("a", 726, 30517, 48263), QByteArray("c"));
        // The second byte's key comes from the first cipher byte: (99 + 726) × 30517 + 48263 =
        // 25224788, which masks to 58964; its high byte 230 XORed with b gives 0x84.
        const quint32 k = ((quint32('c') + 726u) * 30517u + 48263u) & 0xFFFFu;
        QCOMPARE(quint8(EncryptText("ab", 726, 30517, 48263)[1]), quint8('b' ^ ((k >> 8) & 0xFF)));
    }

    void passwordFileKeepsCipherWithLineEnds() {
        // Find a password whose cipher text holds a line end: the old raw line would lose it.
        QByteArray tricky;
        // The search stops at the first two-letter suffix whose cipher holds CR or LF; the QVERIFY
        // below fails if none does.
        for (int a = 'a'; a <= 'z' && tricky.isEmpty(); ++a)
            for (int b = 'a'; b <= 'z' && tricky.isEmpty(); ++b) {
                const QByteArray p = QByteArray("pw") + char(a) + char(b);
                const QByteArray c = EncryptText(p, 726, 30517, 48263);
                if (c.contains('\n') || c.contains('\r'))
                    tricky = p;
            }
        QVERIFY(!tricky.isEmpty());
        QTemporaryDir dir;
        // With no password file, read gives no value rather than an empty one.
        QVERIFY(!PasswordFile::read(dir.path()).has_value());
        QVERIFY(PasswordFile::write(dir.path(), tricky));
        QCOMPARE(PasswordFile::read(dir.path()).value_or("?"), tricky);

        // A file written the old way: raw cipher bytes and a line end.
        QFile legacy(PasswordFile::path(dir.path()));
        QVERIFY(legacy.open(QIODevice::WriteOnly));
        // The legacy form is read only up to the first line end, so the text after it is not part
        // of the password.
        legacy.write(EncryptText("Parola1", 726, 30517, 48263) + "\r\nignored\r\n");
        legacy.close();
        QCOMPARE(PasswordFile::read(dir.path()).value_or("?"), QByteArray("Parola1"));
    }

    void passwordHash() {
        const QString stored = PasswordHash::hash("Secret9");
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(!stored.contains("Secret9"));
        QCOMPARE(PasswordHash::verify(stored, "Secret9"), PasswordHash::Result::Match);
        QCOMPARE(PasswordHash::verify(stored, "secret9"), PasswordHash::Result::NoMatch);
        // A stored value that is not a hash is compared as clear text, case-sensitively, and
        // reported separately as MatchClearText; two empty strings do not match.
        QCOMPARE(PasswordHash::verify("Secret9", "Secret9"), PasswordHash::Result::MatchClearText);
        QCOMPARE(PasswordHash::verify("Secret9", "SECRET9"), PasswordHash::Result::NoMatch);
        QCOMPARE(PasswordHash::verify("", ""), PasswordHash::Result::NoMatch);
    }
};

QTEST_GUILESS_MAIN(TestDomain)
#include "tst_domain.moc"
