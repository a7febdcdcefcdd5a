#include "ArchiveFixture.h"
#include "archive/PanelEvolutie.h"
#include "domain/TestColumns.h"
#include "support/PdfCapture.h"
#include "ui/PanelCloser.h"
#include "ui/ScriptedFileChooser.h"

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QTemporaryDir>

// "EVOLUTIE" of the archive screen as the psychologist uses it: a person chosen, the tests taken more than once
// offered, their classes at each examination on the chart and in the table, printed and exported.
class TestEvolution : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    const QString cnp = QStringLiteral("1850312123456");
    const QString name = QStringLiteral("POPESCU ION");
    const QDate d1{2023, 3, 5}, d2{2024, 6, 17}, d3{2025, 1, 9};

    void store(const QString& code, const QDate& date, const QString& category, int test, double value,
               int classValue) {
        f_->storeResult(code, date, category, test, value, classValue);
    }

    // Three examinations, listed out of date order: TR at all three, RNE1 at the first and last, CIRCULATIE once.
    // Another subject has results on the same days, which must not be mixed in.
    void threeExaminations() {
        f_->addExam(cnp, name, d2, {"TR", "CIRC"});
        f_->addExam(cnp, name, d1, {"TR", "RNE"});
        f_->addExam(cnp, name, d3, {"TR", "RNE"});
        f_->addExam("2900101123456", "ANDREI MARIA", d2, {"TR"});
        f_->addExam("2900101123456", "ANDREI MARIA", d3, {"TR"});
        const int tr = TestColumns::Tr, rne = TestColumns::Rne1;
        store(cnp, d1, "B2", tr, 0.4567, 2);
        store(cnp, d2, "B2", tr, 0.3811, 3);
        store(cnp, d3, "B2", tr, 0.2902, 5);
        store(cnp, d1, "B5", tr, 61.5, 1);
        store(cnp, d2, "B5", tr, 80.25, 4);
        store(cnp, d3, "B5", tr, 0, 0); // stored but not classed
        store(cnp, d1, "B2", rne, 0.52, 4);
        store(cnp, d3, "B2", rne, 0.61, 2);
        store(cnp, d2, "B4", TestColumns::Circulatie, 0.9, 3);
        store("2900101123456", d2, "B2", tr, 0.9, 1);
        store("2900101123456", d3, "B2", tr, 0.8, 1);
    }

    PanelEvolutie* panel() { return f_->w<PanelEvolutie>("PanelEvolutie"); }
    QComboBox* choice() { return f_->w<QComboBox>(panel(), "ComboTestEvolutie"); }
    QTableWidget* table() { return f_->w<QTableWidget>(panel(), "TabelEvolutie"); }
    QStringList rows() {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table()->columnCount(); ++c)
                cells << table()->item(r, c)->text();
            out << cells.join(" | ");
        }
        return out;
    }
    // The points of a coefficient's line, named as its legend names it: (date, class); one invalid point when the
    // chart has no such line.
    QList<std::pair<QDate, int>> line(const QString& seriesName) {
        for (QAbstractSeries* s : f_->w<QChartView>(panel(), "GraficEvolutie")->chart()->series())
            if (s->name() == seriesName && s->type() == QAbstractSeries::SeriesTypeLine) {
                QList<std::pair<QDate, int>> points;
                for (const QPointF& p : static_cast<QLineSeries*>(s)->points())
                    points.append({QDate::fromJulianDay(qint64(p.x())), int(p.y())});
                return points;
            }
        return {{QDate(), -1}};
    }
    void open() {
        f_->form.showScreen();
        f_->chooseName(name);
        f_->click("ButonEvolutie");
    }

private slots:
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        QVERIFY(f_->dir.isValid());
        f_->form.resize(1024, 768);
    }
    void cleanup() { f_.reset(); }

    void showsTheClassesOfTestsTakenMoreThanOnceAtTheirDates() {
        threeExaminations();
        f_->form.showScreen();
        QVERIFY(!f_->button("ButonEvolutie")->isEnabled()); // nobody chosen yet
        f_->chooseName(name);
        QVERIFY(f_->button("ButonEvolutie")->isEnabled()); // a person is enough, no examination needed
        f_->click("ButonEvolutie");
        QVERIFY(panel()->isVisible());
        QCOMPARE(f_->messages.count(), 0);
        const QString title = f_->w<QChartView>(panel(), "GraficEvolutie")->chart()->title();
        QVERIFY2(title.contains("TIMP REACTIE") && title.contains(name) && title.contains(cnp), qPrintable(title));

        // CIRCULATIE, taken once, is not offered.
        QStringList offered;
        for (int i = 0; i < choice()->count(); ++i)
            offered << choice()->itemText(i);
        QCOMPARE(offered, (QStringList{"TIMP REACTIE", "RNE1"}));
        QCOMPARE(choice()->accessibleName(), QStringLiteral("Testul"));

        QCOMPARE(rows(), (QStringList{
                             "5/3/2023 | B2 - coef timp reactie simplu | 0.457 | 2",
                             "5/3/2023 | B5 - coef. performanta proba | 61.500 | 1",
                             "17/6/2024 | B2 - coef timp reactie simplu | 0.381 | 3",
                             "17/6/2024 | B5 - coef. performanta proba | 80.250 | 4",
                             "9/1/2025 | B2 - coef timp reactie simplu | 0.290 | 5",
                             "9/1/2025 | B5 - coef. performanta proba | 0.000 | neclasat",
                         }));
        using P = std::pair<QDate, int>;
        QCOMPARE(line("B2 - coef timp reactie simplu"), (QList<P>{{d1, 2}, {d2, 3}, {d3, 5}}));
        QCOMPARE(line("B5 - coef. performanta proba"), (QList<P>{{d1, 1}, {d2, 4}})); // no point on class 0

        // RNE1: the two examinations that took it, and its own column's classes, not TR's.
        choice()->setCurrentIndex(1);
        QCOMPARE(table()->rowCount(), 2 * 8);
        QCOMPARE(table()->item(1, 0)->text(), QStringLiteral("5/3/2023"));
        QCOMPARE(table()->item(1, 1)->text(), QStringLiteral("B2 - coef. timp reactie simplu"));
        QCOMPARE(table()->item(1, 3)->text(), QStringLiteral("4"));
        QCOMPARE(table()->item(9, 0)->text(), QStringLiteral("9/1/2025"));
        QCOMPARE(table()->item(9, 3)->text(), QStringLiteral("2"));
        // Eight lines: the legend names them by their codes, which the table spells out.
        QCOMPARE(line("B2"), (QList<P>{{d1, 4}, {d3, 2}}));
        QVERIFY(line("B1").isEmpty()); // nothing stored: nothing drawn

        // Esc closes it, as every panel of the screen; the person stays chosen.
        QTest::keyClick(choice(), Qt::Key_Escape);
        QVERIFY(!panel()->isVisible());
        QVERIFY(f_->button("ButonEvolutie")->isEnabled());
        // Its cross too; and choosing someone else takes it away.
        f_->click("ButonEvolutie");
        QVERIFY(panel()->isVisible());
        QTest::mouseClick(PanelCloser::of(panel())->closeButton(), Qt::LeftButton);
        QVERIFY(!panel()->isVisible());
        f_->click("ButonEvolutie");
        f_->chooseName("ANDREI MARIA");
        QVERIFY(!panel()->isVisible());
    }

    void nothingToCompareIsSaid_data() {
        QTest::addColumn<QList<QDate>>("dates");
        QTest::addColumn<QStringList>("firstFlags");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("testsDoneLost");
        QTest::newRow("one examination") << QList<QDate>{d1} << QStringList{"TR"} << PanelEvolutie::OneExaminationText
                                         << false;
        QTest::newRow("two rows of one day")
            << QList<QDate>{d1, d1} << QStringList{"TR"} << PanelEvolutie::OneExaminationText << false;
        QTest::newRow("no test taken twice")
            << QList<QDate>{d1, d2} << QStringList{"RNE"} << PanelEvolutie::NoTestTwiceText << false;
        QTest::newRow("the tests done unreadable")
            << QList<QDate>{d1, d2} << QStringList{"TR"} << PanelEvolutie::CannotReadText << true;
    }
    void nothingToCompareIsSaid() {
        QFETCH(QList<QDate>, dates);
        QFETCH(QStringList, firstFlags);
        QFETCH(QString, message);
        QFETCH(bool, testsDoneLost);
        for (int i = 0; i < dates.size(); ++i)
            f_->addExam(cnp, name, dates[i], i == 0 ? firstFlags : QStringList{"TR"});
        f_->form.showScreen();
        f_->chooseName(name);
        if (testsDoneLost)
            QVERIFY(QFile::remove(QDir(f_->dir.path()).filePath("TestEfSoferi.db")));
        f_->click("ButonEvolutie");
        QVERIFY(!panel()->isVisible());
        QCOMPARE(f_->messages.texts(), QStringList{message});
    }

    void printsTheChartAndTheTable() {
        threeExaminations();
        PdfCapture pdf;
        QVERIFY(pdf.isValid());
        open();
        QTest::mouseClick(f_->w<QPushButton>(panel(), "ButonTiparireEvolutie"), Qt::LeftButton);
        QVERIFY(!pdf.lastFile().isEmpty());
        const QString text = toolOutput("pdftotext", {"-layout", "-enc", "UTF-8", pdf.lastFile(), "-"}).simplified();
        for (const QString& expected :
             {QStringLiteral("EVOLUTIA REZULTATELOR - TIMP REACTIE"), name, cnp,
              QStringLiteral("5/3/2023 B2 - coef timp reactie simplu 0.457 2"),
              QStringLiteral("9/1/2025 B5 - coef. performanta proba 0.000 neclasat"), QStringLiteral("17/6/2024")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
        QCOMPARE(toolOutput("pdfinfo", {pdf.lastFile()}).contains(QRegularExpression("Pages:\\s+2")), true);
    }

    void exportsTheTableAsCsv() {
        threeExaminations();
        QTemporaryDir out;
        ScriptedFileChooser chooser;
        ScopedFileChooser scoped(chooser);
        open();
        choice()->setCurrentIndex(1);
        auto* button = f_->w<QPushButton>(panel(), "ButonExportEvolutie");

        // Cancelled: nothing written, nothing said.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(chooser.questions().size(), 1);
        QCOMPARE(chooser.questions()[0].suggested, QDir(f_->dir.path()).filePath("POPESCU ION RNE1 evolutie.csv"));
        QVERIFY(f_->messages.isEmpty());

        // A name typed without its ending gets ".csv".
        chooser.answer(out.filePath("rne"));
        QTest::mouseClick(button, Qt::LeftButton);
        QFile file(out.filePath("rne.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QCOMPARE(lines.size(), 1 + 16 + 1); // header, two dates of eight coefficients, the last line's end
        QCOMPARE(lines[0], QStringLiteral("Data,Coeficient,Valoare,Clasa"));
        QCOMPARE(lines[2], QStringLiteral("2023-03-05,B2 - coef. timp reactie simplu,0.52,4"));
        QCOMPARE(lines[1], QStringLiteral("2023-03-05,B1 - coef. eficienta perceptiv motorie,0,"));
        QCOMPARE(lines[10], QStringLiteral("2025-01-09,B2 - coef. timp reactie simplu,0.61,2"));
        QCOMPARE(lines.last(), QString());
        QCOMPARE(f_->messages.texts(), QStringList{"Fisierul " + out.filePath("rne.csv") + " a fost salvat"});

        // A folder that does not exist: said, and no file claimed.
        f_->messages.clear();
        chooser.answer(out.filePath("lipsa/rne.csv"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f_->messages.last().kind, Messages::Kind::Error);
        QVERIFY(f_->messages.last().text.contains("nu a putut fi scris"));
        QVERIFY(!QFile::exists(out.filePath("lipsa/rne.csv")));
    }
};

QTEST_MAIN(TestEvolution)
#include "tst_evolution.moc"
