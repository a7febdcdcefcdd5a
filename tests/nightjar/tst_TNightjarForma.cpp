/*
 * Drives the norming window through its child widgets, found by object name. The clock is fixed at
 * 23:30 on one day, and RecordingMessages records every message box and answers the questions.
 * initTestCase writes the archive once into a data directory that all tests share, while init
 * makes a fresh window for each test. Whatever reaches the norm tables therefore carries over:
 * showsAppliesAndReverts ends with EtB2.db as installed, and namesANormTableOfAnotherShape leaves
 * EtB5.db a row short. Qt Test runs slots in declaration order, so takesTheWholePeriodWhenAsked
 * still sees EtB5.db whole. The expected figures come from installed_ and proposed.
 */
#include "NightjarFixtures.h"
#include "TNightjarForma.h"
#include "core/NormTable.h"
#include "domain/Clock.h"
#include "support/PdfCapture.h"
#include "support/TestDataDir.h"
#include "ui/RecordingMessages.h"

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using NightjarFixtures::Exam;

// The window as the psychologist uses it: Plover's simple reaction time chosen, AFISEAZA, APLICA answered Nu and
// then Da, REVENIRE, a group too small for a proposal, and the printed report. The archive holds 300 classed values
// 0.5, 1.0 ... 150.0 in 2026, one in ten of them examinations for "TRANSPORT PERICULOS", and two values that must
// be left out (one not classed, one from 2024).
class TestTNightjarForma : public QObject {
    Q_OBJECT

    RecordingMessages said_;
    // The clock fixes the default period, which runs from a year before this day to this day, and
    // the minute in the copy's name.
    ManualClock clock_{QDateTime(QDate(2026, 12, 13), QTime(23, 30))};
    // This is the clock that was in use before the tests; cleanupTestCase puts it back.
    Clock* previousClock_ = nullptr;
    std::unique_ptr<TestDataDir> dir_;
    std::unique_ptr<TNightjarForma> w_;
    // Column 4 of EtB2.db as installed, read before anything is written; it is the reference for
    // the thresholds in force.
    ClassScale::Thresholds installed_{};

    // A missing control ends the whole run with qFatal, because QVERIFY cannot be used in a
    // function that returns a pointer.
    template <typename T> T* find(const char* name) {
        T* found = w_->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // A failed check here returns only from this helper, so the calling test goes on to its next
    // line.
    void click(const char* name) {
        QPushButton* b = find<QPushButton>(name);
        QVERIFY2(b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Selects the first item whose text starts with the given prefix.
    void choose(const char* combo, const QString& startOfText) {
        QComboBox* c = find<QComboBox>(combo);
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(startOfText)) {
                c->setCurrentIndex(i);
                return;
            }
        QFAIL(qPrintable("no item " + startOfText));
    }
    // Returns empty text when the table has no item in that cell.
    QString cell(const char* table, int row, int column) {
        const QTableWidgetItem* item = find<QTableWidget>(table)->item(row, column);
        return item ? item->text() : QString();
    }
    // Four decimals in the current locale: the form in which cells and the report are compared.
    static QString shown(double v) { return QLocale().toString(v, 'f', 4); }
    // Q(p) of 0.5, 1.0 ... 150.0.
    static double proposed(int k) { return 0.5 * (1 + 299 * 0.2 * (k + 1)); }
    ClassScale::Thresholds normsNow() { return NormTable::read(dir_->path(), "EtB2.db", 4); }

private slots:
    void initTestCase() {
        previousClock_ = setCurrentClock(&clock_);
        dir_ = std::make_unique<TestDataDir>(TestDataDir::Content::Installation);
        QVERIFY(dir_->isValid());
        installed_ = normsNow();
        std::vector<Exam> exams;
        // The archive gets 300 classed values, 0.5 to 150.0. All fall within 199 days after the
        // first of March, inside the default period, and their classes 1 + i % 5 run from 1 to 5.
        // Every tenth value, 30 in all, carries the reason TRANSPORT PERICULOS.
        for (int i = 1; i <= 300; ++i)
            exams.push_back({NightjarFixtures::cnp(i), QDate(2026, 3, 1).addDays(i % 200), 0.5 * i, 1 + i % 5,
                             i % 10 == 0 ? "TRANSPORT PERICULOS" : "ANGAJARE", "", "1"});
        // Class 0 marks a value that is not classed; it is left out whatever the period.
        exams.push_back({NightjarFixtures::cnp(900), QDate(2026, 5, 5), 9000, 0, "ANGAJARE", "", "1"});
        // This value is classed but dated two years back, so only the whole-period choice takes it
        // in.
        exams.push_back({NightjarFixtures::cnp(901), QDate(2024, 5, 5), 9001, 2, "ANGAJARE", "", "1"});
        // The values are written as results of test 5 of B2, the coefficient that the tests
        // choose.
        NightjarFixtures::writeExams(dir_->path(), "B2", 5, exams);
    }
    void cleanupTestCase() {
        w_.reset();
        setCurrentClock(previousClock_);
    }
    void init() {
        // Each test gets fresh recordings and a fresh window, so no queued answer and no selection
        // passes from one test to the next.
        said_ = RecordingMessages();
        w_ = std::make_unique<TNightjarForma>(dir_->path());
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }

    void everyControlHasItsLabel() {
        // Qt's own inner widgets, named qt_…, are skipped; every other combo box, button, date
        // edit, check box and table must carry an accessible name.
        for (QWidget* control : w_->findChildren<QWidget*>())
            if (!control->objectName().startsWith("qt_") &&
                (qobject_cast<QComboBox*>(control) || qobject_cast<QPushButton*>(control) ||
                 qobject_cast<QDateEdit*>(control) || qobject_cast<QCheckBox*>(control) ||
                 qobject_cast<QTableWidget*>(control)))
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        // The last year by default.
        QCOMPARE(find<QDateEdit>("EditDeLa")->date(), QDate(2025, 12, 13));
        QCOMPARE(find<QDateEdit>("EditPanaLa")->date(), QDate(2026, 12, 13));
        // There is nothing to apply before AFISEAZA.
        QVERIFY(!find<QPushButton>("ButonAplica")->isEnabled());
    }

    void showsAppliesAndReverts() {
        ScopedMessages scoped(said_);
        choose("ComboCoeficient", "TR (Plover) - B2");
        click("ButonAfiseaza");
        // Showing must raise no message at all.
        QVERIFY2(said_.isEmpty(), qPrintable(said_.texts().join('\n')));
        // The count is 300: the older value is outside the default period, and the unclassed one
        // is never counted.
        QVERIFY2(find<QLabel>("LabelEsantion")->text().startsWith("300 valori"),
                 qPrintable(find<QLabel>("LabelEsantion")->text()));
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(cell("TabelPraguri", k, 0), shown(installed_[size_t(k)]));
            QCOMPARE(cell("TabelPraguri", k, 1), shown(proposed(k)));
        }
        // Times: the fastest fifth in class 5 with the proposal, sixty values in every class.
        int before = 0;
        // Column 0 counts classes under the thresholds in force. Column 1 counts them under the
        // proposal and holds 60 in every class, as 300 values split into exact fifths.
        for (int c = 0; c < 5; ++c) {
            before += cell("TabelClase", c, 0).toInt();
            QCOMPARE(cell("TabelClase", c, 1), QString("60"));
        }
        QCOMPARE(before, 300);
        // The histogram, then four dashed lines for the thresholds in force and four for the proposed ones.
        QCOMPARE(find<QChartView>("GraficDistributie")->chart()->series().size(), 9);

        // Nu: nothing written.
        said_.answerNext(false);
        // A single question is asked, a warning that names the table. Answered Nu, it leaves both
        // the table and its list of copies unchanged.
        click("ButonAplica");
        QCOMPARE(said_.questions().size(), 1);
        QVERIFY(said_.last().text.contains("EtB2.db"));
        QCOMPARE(said_.last().kind, Messages::Kind::Warning);
        QCOMPARE(normsNow(), installed_);
        QVERIFY(NormTable::copies(dir_->path(), "EtB2.db").isEmpty());

        // Da: written, the old table kept under the moment's name.
        said_.clear();
        said_.answerNext(true);
        click("ButonAplica");
        // Two messages: the question, and then the information that names the copy.
        QCOMPARE(said_.count(), 2);
        QCOMPARE(said_.last().kind, Messages::Kind::Information);
        QVERIFY2(said_.last().text.contains("EtB2-20261213-2330.db"), qPrintable(said_.last().text));
        for (int k = 0; k < 4; ++k) {
            QVERIFY(qAbs(normsNow()[size_t(k)] - proposed(k)) < 1e-9);
            QCOMPARE(cell("TabelPraguri", k, 0), shown(proposed(k)));
        }
        QCOMPARE(NormTable::copies(dir_->path(), "EtB2.db"), QStringList{"EtB2-20261213-2330.db"});
        // The copy holds the thresholds that were in force before the write.
        QCOMPARE(NormTable::read(dir_->path(), "EtB2-20261213-2330.db", 4), installed_);
        // Once applied, APLICA stays off until the next AFISEAZA.
        QVERIFY(!find<QPushButton>("ButonAplica")->isEnabled());

        // REVENIRE: Nu leaves the new thresholds, Da puts the copy back.
        said_.clear();
        said_.answerNext(false);
        click("ButonRevenire");
        QCOMPARE(said_.questions().size(), 1);
        QVERIFY(said_.last().text.contains("EtB2-20261213-2330.db"));
        // After Nu, the proposal is still in force.
        QVERIFY(qAbs(normsNow()[0] - proposed(0)) < 1e-9);
        said_.answerNext(true);
        click("ButonRevenire");
        // Da restores the copy, so the installed thresholds are in force again, both in the file
        // and in the window's table.
        QCOMPARE(normsNow(), installed_);
        QCOMPARE(said_.last().kind, Messages::Kind::Information);
        QCOMPARE(cell("TabelPraguri", 0, 0), shown(installed_[0]));
        // Nothing further back.
        said_.clear();
        // With the only copy restored, REVENIRE asks nothing and reports that no copy is left.
        click("ButonRevenire");
        QCOMPARE(said_.questions().size(), 0);
        QVERIFY2(said_.last().text.startsWith("Nu exista nicio copie"), qPrintable(said_.last().text));
        QCOMPARE(normsNow(), installed_);
    }

    void refusesToProposeFromASmallGroup() {
        ScopedMessages scoped(said_);
        choose("ComboCoeficient", "TR (Plover) - B2");
        // The group holds only the 30 examinations with this reason, below the 100 values a
        // proposal needs.
        choose("ComboGrup", "Motivul: TRANSPORT PERICULOS");
        click("ButonAfiseaza");
        QCOMPARE(said_.count(), 1);
        QCOMPARE(said_.last().kind, Messages::Kind::Warning);
        QVERIFY2(said_.last().text.contains("doar 30 valori") && said_.last().text.contains("cel putin 100"),
                 qPrintable(said_.last().text));
        QVERIFY(!find<QPushButton>("ButonAplica")->isEnabled());
        // No proposal is shown, while the thresholds in force still are.
        QCOMPARE(cell("TabelPraguri", 0, 1), QString("-"));
        QCOMPARE(cell("TabelPraguri", 0, 0), shown(installed_[0]));
    }

    // The whole archive: the value of 2024 comes in, the one not classed does not.
    void takesTheWholePeriodWhenAsked() {
        ScopedMessages scoped(said_);
        choose("ComboCoeficient", "TR (Plover) - B2");
        // Choosing the whole period disables the start date.
        find<QCheckBox>("CheckToataPerioada")->click();
        QVERIFY(!find<QDateEdit>("EditDeLa")->isEnabled());
        click("ButonAfiseaza");
        // The count is 301: the older value joins, while the unclassed one still does not.
        QVERIFY2(find<QLabel>("LabelEsantion")->text().startsWith("301 valori"),
                 qPrintable(find<QLabel>("LabelEsantion")->text()));
        // A new choice leaves nothing to apply until it is shown.
        QVERIFY(find<QPushButton>("ButonAplica")->isEnabled());
        // B5 is chosen here only to change the selection; its table is shortened by the next test.
        choose("ComboCoeficient", "TR (Plover) - B5");
        QVERIFY(!find<QPushButton>("ButonAplica")->isEnabled());
        QVERIFY(!find<QPushButton>("ButonTiparire")->isEnabled());
    }

    // A norm table that is not four rows is named, and nothing can be applied to it.
    void namesANormTableOfAnotherShape() {
        ScopedMessages scoped(said_);
        {
            // Drops the last row of EtB5.db for good, leaving three rows; the later tests choose
            // only B2.
            Table t(dir_->path(), "EtB5.db");
            t.open();
            t.last();
            t.remove();
        }
        choose("ComboCoeficient", "TR (Plover) - B5");
        click("ButonAfiseaza");
        QCOMPARE(said_.count(), 1);
        QCOMPARE(said_.last().kind, Messages::Kind::Error);
        // The error names the table and its three rows, and the row count checked below shows that
        // nothing was written.
        QVERIFY2(said_.last().text.contains("EtB5.db") && said_.last().text.contains("3 randuri"),
                 qPrintable(said_.last().text));
        QVERIFY(!find<QPushButton>("ButonAplica")->isEnabled());
        QCOMPARE(NightjarFixtures::normRows(dir_->path(), "EtB5.db").size(), size_t(3));
    }

    void refusesAPeriodEndingBeforeItBegins() {
        ScopedMessages scoped(said_);
        find<QDateEdit>("EditDeLa")->setDate(QDate(2026, 12, 1));
        find<QDateEdit>("EditPanaLa")->setDate(QDate(2026, 11, 1));
        click("ButonAfiseaza");
        QCOMPARE(said_.count(), 1);
        // The period is refused before anything is read or shown.
        QVERIFY(said_.last().text.contains("dupa data de sfarsit"));
        QVERIFY(!find<QPushButton>("ButonAplica")->isEnabled());
    }

    void printsTheReport() {
        ScopedMessages scoped(said_);
        // Catches the printed output as PDF files.
        PdfCapture pdf;
        QVERIFY(pdf.isValid());
        choose("ComboCoeficient", "TR (Plover) - B2");
        click("ButonAfiseaza");
        // A picture of the window is left in the temporary directory; nothing checks it.
        w_->grab().save(QDir::temp().filePath("nightjar-window.png"));
        click("ButonTiparire");
        QCOMPARE(pdf.files().size(), 1);
        // pdftotext with -layout keeps each table row on one line, so a row can be split into its
        // cells.
        const QString text = toolOutput("pdftotext", {"-layout", pdf.lastFile(), "-"});
        QVERIFY2(text.contains("ETALONARE - TR (Plover) - B2"), qPrintable(text));
        QVERIFY(text.contains("Numarul de valori: 300"));
        for (int k = 0; k < 4; ++k)
            QVERIFY2(text.contains(shown(installed_[size_t(k)])) && text.contains(shown(proposed(k))),
                     qPrintable(text));
        // The classes with the installed thresholds against the fifths, worked out here value by value.
        const ClassScale::Thresholds fifths{proposed(0), proposed(1), proposed(2), proposed(3)};
        std::array<int, 5> leaving{};
        int changed = 0;
        for (int i = 1; i <= 300; ++i) {
            // a is the class under the thresholds in force and b the class under the fifths;
            // leaving counts each moved value by the class it leaves.
            const int a = ClassScale::classify(0.5 * i, installed_, ClassScale::Direction::Descending);
            const int b = ClassScale::classify(0.5 * i, fifths, ClassScale::Direction::Descending);
            if (a != b) {
                ++leaving[size_t(a - 1)];
                ++changed;
            }
        }
        const QStringList lines = text.split('\n');
        for (int c = 1; c <= 5; ++c) {
            bool found = false;
            for (const QString& line : lines) {
                const QStringList cells = line.simplified().split(' ');
                // A class row has four cells, with the class first and the count leaving it last;
                // the two middle cells are not checked.
                if (cells.size() == 4 && cells[0] == QString::number(c) &&
                    cells[3] == QString::number(leaving[size_t(c - 1)]))
                    found = true;
            }
            QVERIFY2(found,
                     qPrintable(QString("class %1 leaving %2\n%3").arg(c).arg(leaving[size_t(c - 1)]).arg(text)));
        }
        // The total number of values that move is printed out of 300.
        QVERIFY2(text.contains(QString("Valori care isi schimba clasa: %1 din 300").arg(changed)), qPrintable(text));
    }
};

QTEST_MAIN(TestTNightjarForma)
#include "tst_TNightjarForma.moc"
