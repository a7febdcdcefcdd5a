#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

// One coefficient of a test at one examination.
struct EvolutionPoint {
    QDate date;
    double value = 0;
    int classValue = 0; // 1 to 5; 0 when not classed
};

// A coefficient of a test across the examinations that took the test, oldest first.
struct EvolutionCoefficient {
    QString category; // "B5"
    QString label;    // "coef. performanta proba"
    std::vector<EvolutionPoint> points;
};

// A test taken at two examinations or more.
struct EvolutionTest {
    QString name; // as the results listing names it ("TIMP REACTIE")
    int testNumber = 0;
    std::vector<QDate> dates; // the examinations that took it, oldest first
    std::vector<EvolutionCoefficient> coefficients;
};

// A subject's results across examinations, read as the results listing reads one examination: the tests taken are
// the flags of the examinations' rows of tests done, the values and classes the coefficient and class rows.
namespace Evolution {

// The tests with coefficients that the subject took at two or more of `examinations` (other dates of the code are
// left out), in the listing's order, with each coefficient the listing prints for them. Every table is read by the
// code, once. Throws DatabaseError when the tests done cannot be read; a class or coefficient table that cannot be
// read is said in a plain message and reads as 0.
std::vector<EvolutionTest> read(const QString& dir, const QString& cnp, const QList<QDate>& examinations);

// The distinct dates among `examinations`.
int distinctDates(const QList<QDate>& examinations);

} // namespace Evolution
