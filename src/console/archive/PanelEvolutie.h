#pragma once

#include "Evolution.h"

#include <QFrame>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextDocument;

// A subject's classes across examinations, one test at a time: a chart with a line per coefficient over the
// examination dates on the bands of the five classes, beside it the table of the values; printed with the table, or
// the table exported as CSV.
class PanelEvolutie : public QFrame {
    Q_OBJECT

public:
    explicit PanelEvolutie(QWidget* parent = nullptr);

    // Reads the subject's results at `examinations` and shows the first test; false, the panel hidden and the user
    // told why, when there is nothing to compare (one examination, no test taken twice, the tests done unreadable).
    bool showFor(const QString& dir, const QString& name, const QString& cnp, const QList<QDate>& examinations);
    void finish();

    const std::vector<EvolutionTest>& tests() const { return tests_; }
    // The test chosen; null when none is shown.
    const EvolutionTest* currentTest() const;
    // The table as a CSV file holds it: a header line, then one line per row, comma-separated, quoted where needed.
    QString csvText() const;
    // What is printed after the chart: who, which test, and the table.
    void writeDocument(QTextDocument& document) const;

    static inline const QString OneExaminationText =
        QStringLiteral("Persoana are o singura examinare; evolutia se poate vedea de la doua examinari.");
    static inline const QString NoTestTwiceText = QStringLiteral(
        "Persoana nu a dat niciun test la doua examinari sau mai multe; evolutia se poate vedea de la doua examinari.");
    static inline const QString CannotReadText =
        QStringLiteral("Nu se poate deschide arhiva cu testele efectuate deci nu veti putea vedea evolutia");

private:
    void showTest(int index);
    void fillChart(const EvolutionTest& test);
    void fillTable(const EvolutionTest& test);
    void print();
    void exportCsv();
    QString title() const;

    QString dir_;
    QString name_;
    QString cnp_;
    std::vector<EvolutionTest> tests_;
    QComboBox* choice_;
    QChartView* chart_;
    QTableWidget* table_;
    QPushButton* print_;
    QPushButton* export_;
};
