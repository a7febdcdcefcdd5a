/*
 * Checks ArchiveHandOffs as the archive screen drives it. It writes one-row tables
 * (SerieTesteCH.db, TemporarSoferi.db) from the chosen examination, starts external programs in
 * the data directory, shows the stress profile window and opens the notice types. Every test
 * follows the same path: it adds examinations through the fixture, shows the screen, chooses a
 * name and an examination row and clicks a button. It then checks the tables, the recorded
 * messages and lastProcessId. Each program is a small shell script written into the data
 * directory.
 */
#include "ArchiveFixture.h"
#include "archive/ArchiveHandOffs.h"
#include "dictionaries/TAvizForma.h"
#include "domain/Cnp.h"
#include "listings/ProfilStresForma.h"
#include "listings/TestResultsListing.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QTimer>

// The archive's hand-offs driven from the screen: the one-row tables Heron and Egret read, the programs started, the
// stress profile and the notice types.
class TestHandOffs : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    // The two windows passed to ArchiveHandOffs by reference; tests compare the active modal
    // widget with them.
    std::unique_ptr<ProfilStresForma> profil_;
    std::unique_ptr<TAvizForma> aviz_;
    ArchiveHandOffs* handOffs_ = nullptr;
    // choose adds older first, so row 1 of Examinari is chosen.
    const QDate older{2023, 3, 5}, chosen{2024, 6, 17};
    // Longer than both limits checked below: 30 characters in SerieTesteCH.db and 40 in
    // TemporarSoferi.db.
    const QString longName = QStringLiteral("POPESCU-IONESCU VASILE ALEXANDRU CONSTANTINXY"); // 45 characters

    bool enabled(const QString& name) { return f_->button(name)->isEnabled(); }

    // A person with two examinations; the second row of the list (the one chosen) is the newer one.
    void choose(const QString& cnp, const QString& name) {
        f_->addExam(cnp, name, older, {"none"});
        f_->addExam(cnp, name, chosen, {"none"});
        f_->form.showScreen();
        f_->chooseName(name);
        f_->chooseRow("Examinari", 1);
        // Confirms the row choice took effect before any button is clicked.
        QVERIFY(f_->form.selection().hasExamination());
    }
    // Sets both reasons on every row of PilotSoferi.db.
    void setReasons(const QString& m1, const QString& m2) {
        Table p(f_->dir.path(), "PilotSoferi.db");
        p.open();
        for (p.first(); !p.eof(); p.next()) {
            p.edit();
            p.setString("Motivul1", m1);
            p.setString("Motivul2", m2);
            p.post();
        }
    }
    // Every field of every row; startingAgainReplacesTheRow compares two such lists whole.
    QList<QVariantList> rows(const QString& file) {
        QList<QVariantList> all;
        Table t(f_->dir.path(), file);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            QVariantList r;
            for (int i = 0; i < t.fieldCount(); ++i)
                r << t.value(i);
            all << r;
        }
        return all;
    }
    QVariant field(const QString& file, int pos) {
        const auto all = rows(file);
        // An invalid QVariant unless there is exactly one row, so a second row makes any
        // comparison fail.
        return all.size() == 1 ? all.front().value(pos) : QVariant();
    }
    // An executable stand-in for a program: records the directory it was started in.
    void standIn(const QString& program, const QString& script) {
        QFile f(f_->dir.filePath(program));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
        f.close();
        // The owner execute bit is added so the script can be started.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // Runs `check` on the modal window the next click opens, then closes it.
    void whenModal(std::function<void(QWidget*)> check) {
        // The click blocks in the modal window's own event loop, and the zero timer fires inside
        // it. If no modal window opened, check gets nullptr and nothing is closed.
        QTimer::singleShot(0, this, [check] {
            QWidget* w = QApplication::activeModalWidget();
            check(w);
            if (w)
                w->close();
        });
    }

private slots:
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        QVERIFY(f_->dir.isValid());
        profil_ = std::make_unique<ProfilStresForma>();
        aviz_ = std::make_unique<TAvizForma>();
        // Built after the fixture so it can take the fixture's form; the two windows it gets are
        // owned by this test.
        handOffs_ = new ArchiveHandOffs(f_->form, *profil_, *aviz_);
        // Gives ButonListareTeste an action on the data directory.
        f_->form.setAction("ButonListareTeste", [this] { TestResultsListing::show(f_->form, f_->dir.path()); });
    }
    // The fixture goes before the two windows.
    void cleanup() {
        f_.reset();
        profil_.reset();
        aviz_.reset();
    }

    // The first CNP digit picks the expected sex: 1 and 5 give M, 2 and 6 give F, and 9 gives an
    // empty string.
    void handOffRows_data() {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("sex");
        QTest::newRow("1: man, 19xx") << "1850312123456"
                                      << "M";
        QTest::newRow("2: woman, 19xx") << "2900101123456"
                                        << "F";
        QTest::newRow("5: man, 20xx") << "5030704123456"
                                      << "M";
        QTest::newRow("6: woman, 20xx") << "6010203123456"
                                        << "F";
        QTest::newRow("9: foreigner") << "9850312123456"
                                      << "";
    }
    void handOffRows() {
        QFETCH(QString, cnp);
        QFETCH(QString, sex);
        f_->addExam(cnp, longName, older, {"none"});
        f_->addExam(cnp, longName, chosen, {"none"});
        setReasons("REEXAMINARE PERIODICA", "SCHIMBARE LOCULUI DE MUNCA"); // both as wide as their fields
        f_->form.showScreen();
        f_->chooseName(longName);
        f_->chooseRow("Examinari", 1);
        const QString motiv = f_->w<QLabel>("LabelMotiv")->text();
        // Field 6 of SerieTesteCH.db keeps only the first 40 characters of it.
        QCOMPARE(motiv.size(), 48); // two reasons, longer than the field
        const QString tip = f_->w<QLabel>("LabelTipActivitate")->text();
        QVERIFY(!tip.isEmpty());
        // Shown so the check after ButonProfilPsihologic can see that the click hides it.
        f_->form.findChild<QWidget*>("PanelParola")->show();

        f_->click("ButonIntroducereCH");
        // The name is cut to 30 characters here, and field 2 holds the sex from the data row.
        QCOMPARE(field("SerieTesteCH.db", 0).toString(), longName.left(30));
        QCOMPARE(field("SerieTesteCH.db", 2).toString(), sex);
        Table t(f_->dir.path(), "SerieTesteCH.db");
        t.open();
        // The birth date is the one Cnp::birthDate derives from the same CNP.
        QCOMPARE(t.asDate(1), Cnp::birthDate(cnp));
        QCOMPARE(t.asString(3), tip);
        // The register number is stored as a float.
        QCOMPARE(t.asFloat(4), double(f_->form.selection().NrRegistru));
        QCOMPARE(t.asDate(5), chosen);
        QCOMPARE(t.asString(6), motiv.left(40));
        QCOMPARE(t.asString(7), cnp);
        QCOMPARE(t.asString(8), QString("LAB7"));
        QCOMPARE(t.asString(9), QString("PS0101"));
        QCOMPARE(t.asString(10), QString("SC ALFA SRL"));
        t.close();

        f_->click("ButonProfilPsihologic");
        QVERIFY(!f_->form.findChild<QWidget*>("PanelParola")->isVisible());
        // One row only, even though the person has two examinations.
        QCOMPARE(rows("TemporarSoferi.db").size(), 1);
        Table p(f_->dir.path(), "TemporarSoferi.db");
        p.open();
        QCOMPARE(p.asString(0), cnp);
        QCOMPARE(p.asDate(1), chosen);
        // The same name is cut to 40 characters here.
        QCOMPARE(p.asString(2), longName.left(40));
    }

    void startingAgainReplacesTheRow() {
        choose("1850312123456", "POPESCU ION");
        for (const char* button : {"ButonIntroducereCH", "ButonProfilPsihologic"}) {
            f_->click(button);
            // The rows are compared whole, so a second click on the same examination must rewrite
            // the row, not append one.
            const auto first = rows(button == QString("ButonIntroducereCH") ? "SerieTesteCH.db" : "TemporarSoferi.db");
            // The examination is chosen again, so both clicks start from the same selection.
            f_->chooseRow("Examinari", 1);
            f_->click(button);
            QCOMPARE(rows(button == QString("ButonIntroducereCH") ? "SerieTesteCH.db" : "TemporarSoferi.db"), first);
            QCOMPARE(first.size(), 1);
        }
        // A one-examination person; row 0 is her only examination. Her rows must replace the
        // previous person's in both tables.
        f_->addExam("2900101123456", "ANDREI MARIA", older, {"none"});
        f_->form.showScreen();
        f_->chooseName("ANDREI MARIA");
        f_->chooseRow("Examinari", 0);
        f_->click("ButonIntroducereCH");
        f_->click("ButonProfilPsihologic");
        QCOMPARE(rows("SerieTesteCH.db").size(), 1);
        // Field 0 holds the name in SerieTesteCH.db but the CNP in TemporarSoferi.db.
        QCOMPARE(field("SerieTesteCH.db", 0).toString(), QString("ANDREI MARIA"));
        QCOMPARE(rows("TemporarSoferi.db").size(), 1);
        QCOMPARE(field("TemporarSoferi.db", 0).toString(), QString("2900101123456"));
    }

    void programs_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("handOff");
        // Programs with no hand-off table have an empty handOff. The expected missing-program
        // texts are kept exactly, trailing space included.
        QTest::newRow("Heron") << "ButonIntroducereCH"
                               << "Heron"
                               << "Nu aveti programul de introducere rezultate teste creion-hartie "
                               << "SerieTesteCH.db";
        QTest::newRow("Egret") << "ButonProfilPsihologic"
                               << "Egret"
                               << "Nu aveti programul de realizare a profilului "
                               << "TemporarSoferi.db";
        QTest::newRow("Nightjar") << "ButonEtalonare"
                                  << "Nightjar"
                                  << "Nu aveti programul de etalonare "
                                  << "";
        QTest::newRow("Oriole") << "ButonSalveazaTabele"
                                << "Oriole"
                                << "Nu aveti programul de salvare tabele "
                                << "";
        QTest::newRow("Petrel") << "ButonGenerareTeste"
                                << "Petrel"
                                << "Nu aveti programul de generare a testelor pe aparate"
                                << "";
    }
    void programs() {
        QFETCH(QString, button);
        QFETCH(QString, program);
        QFETCH(QString, missing);
        QFETCH(QString, handOff);
        choose("1850312123456", "POPESCU ION");

        // No script exists yet: the missing-program message appears and no process is recorded.
        // The hand-off table is still written.
        f_->click(button);
        QCOMPARE(f_->messages.texts(), QStringList{missing});
        QCOMPARE(handOffs_->lastProcessId(), 0);
        if (!handOff.isEmpty())
            QCOMPARE(rows(handOff).size(), 1);

        // Started in the data directory, not waited for.
        f_->messages.clear();
        // The script writes its working directory to started.txt.
        standIn(program, "#!/bin/sh\npwd > started.txt\n");
        f_->chooseRow("Examinari", 1);
        f_->click(button);
        QVERIFY(f_->messages.isEmpty());
        // A positive id right after the click shows it was started without waiting. QTRY polls
        // until the file appears.
        QVERIFY(handOffs_->lastProcessId() > 0);
        QTRY_VERIFY(QFile::exists(f_->dir.filePath("started.txt")));
        // Both sides are made canonical, so symlinked temporary paths compare equal.
        const auto startedIn = [this] {
            QFile started(f_->dir.filePath("started.txt"));
            return started.open(QIODevice::ReadOnly)
                       ? QDir(QString::fromUtf8(started.readAll()).trimmed()).canonicalPath()
                       : QString();
        };
        QTRY_COMPARE(startedIn(), QDir(f_->dir.path()).canonicalPath());

        f_->messages.clear();
        // The interpreter path does not exist, so the start fails and the screen reports a problem
        // with the program.
        standIn(program, "#!/nonexistent/interpreter\n");
        f_->chooseRow("Examinari", 1);
        f_->click(button);
        QCOMPARE(f_->messages.texts(),
                 QStringList{"Aveti probleme cu programul si nu-l veti putea lansa; eventual copiati din nou programul "
                             "de pe discheta"});
    }

    void aTableErrorStartsNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("handOff");
        QTest::addColumn<QString>("text");
        QTest::newRow("Heron") << "ButonIntroducereCH"
                               << "Heron"
                               << "SerieTesteCH.db"
                               << "Tabelul nou generat pentru teste creion-hartie nu poate fi deschis";
        QTest::newRow("Egret") << "ButonProfilPsihologic"
                               << "Egret"
                               << "TemporarSoferi.db"
                               << "Tabelul temporar nou generat pentru profil nu poate fi deschis";
    }
    void aTableErrorStartsNothing() {
        QFETCH(QString, button);
        QFETCH(QString, program);
        QFETCH(QString, handOff);
        QFETCH(QString, text);
        choose("1850312123456", "POPESCU ION");
        // A directory with content takes the table file's name. The kept subdirectory shows it was
        // left in place.
        QVERIFY(QDir(f_->dir.path()).mkpath(handOff + "/kept"));
        standIn(program, "#!/bin/sh\npwd > started.txt\n");
        f_->click(button);
        QCOMPARE(f_->messages.texts(), QStringList{text});
        QCOMPARE(handOffs_->lastProcessId(), 0);
        // Gives a program started by mistake time to write started.txt.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(f_->dir.filePath("started.txt")));
        QVERIFY(QDir(f_->dir.filePath(handOff + "/kept")).exists());
        // A failed write leaves the examination's buttons as they were.
        QVERIFY(enabled("ButonVizualizareTeste") && enabled("ButonListareTeste"));
    }

    void paperPencilDisablesTheTestViewsUntilChosenAgain() {
        choose("1850312123456", "POPESCU ION");
        QVERIFY(enabled("ButonVizualizareTeste") && enabled("ButonListareTeste"));
        // The views stay disabled until the examination row is chosen again.
        f_->click("ButonIntroducereCH"); // Heron missing: the row is written all the same
        QVERIFY(!enabled("ButonVizualizareTeste") && !enabled("ButonListareTeste"));
        QVERIFY(enabled("ButonIntroducereCH") && enabled("ButonProfilPsihologic"));
        f_->chooseRow("Examinari", 1);
        QVERIFY(enabled("ButonVizualizareTeste") && enabled("ButonListareTeste"));
    }

    void stressProfile() {
        const QString cnp = "1850312123456";
        // The test column at StresPosition is marked for both examinations, which enables
        // ButonProfilStres.
        f_->addExam(cnp, "POPESCU ION", older, {Layouts::testEfSoferi().fields[ArchiveSelection::StresPosition].name});
        f_->addExam(cnp, "POPESCU ION", chosen, {Layouts::testEfSoferi().fields[ArchiveSelection::StresPosition].name});
        f_->form.showScreen();
        f_->chooseName("POPESCU ION");
        f_->chooseRow("Examinari", 1);
        QVERIFY(enabled("ButonProfilStres"));

        // Not a table.
        {
            // A file of plain text where the stress table is expected: StressFailedText is shown
            // and no window opens.
            QFile bad(f_->dir.filePath("Harrier.dbf"));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("not a table");
        }
        bool opened = false;
        whenModal([&opened](QWidget* w) { opened = w != nullptr; });
        f_->click("ButonProfilStres");
        // No modal loop ran, so processEvents lets the timer fire and run the check with a null
        // widget.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(f_->messages.texts(), QStringList{ArchiveHandOffs::StressFailedText});

        // Not found: only the other examination has a row.
        const TableLayout layout = Layouts::harrierDetail();
        TableFiles::create(f_->dir.path(), layout.fileName, layout.fields);
        const auto addRow = [&](const QDate& date, const QVariantList& values) {
            Table t(f_->dir.path(), layout.fileName);
            t.open();
            t.append();
            t.setString("CNP", cnp);
            t.setDate("DATAEX", date);
            for (int i = 0; i < values.size(); ++i)
                t.setValue(7 + i, values[i]);
            t.post();
        };
        // Only the older examination has a row, so the chosen one is not found.
        addRow(older, {1.0, 1.0, 1.0, 1.0, 1.0, 1});
        f_->messages.clear();
        whenModal([&opened](QWidget* w) { opened = w != nullptr; });
        f_->click("ButonProfilStres");
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(f_->messages.texts(), QStringList{ArchiveHandOffs::StressNotFoundText});

        // Found: the six values of the chosen examination and the name reach the window.
        addRow(chosen, {2.5, 9.0, 4.0, 30.0, 7.5, 77});
        f_->messages.clear();
        QString title;
        whenModal([&](QWidget* w) {
            opened = w == profil_.get();
            title = profil_->harta()->chart()->title();
        });
        f_->click("ButonProfilStres");
        QVERIFY(opened);
        QVERIFY(f_->messages.isEmpty());
        using S = ProfilStresForma;
        // The expected classes come from classOf itself, so the test does not fix its limits.
        QCOMPARE(profil_->classes(), (std::array<int, 5>{S::classOf(S::Activism, 2.5), S::classOf(S::Reactivitate, 9.0),
                                                         S::classOf(S::Adaptare, 4.0), S::classOf(S::Relaxare, 30.0),
                                                         S::classOf(S::Global, 7.5)}));
        QVERIFY2(title.contains("POPESCU ION") && title.contains("77"), qPrintable(title));
    }

    // The button is enabled with only the screen shown and nobody chosen, and it opens the notice
    // window modally.
    void noticeTypesOpenModally() {
        f_->form.showScreen();
        QVERIFY(enabled("ButonListaAvize"));
        QWidget* shown = nullptr;
        whenModal([&shown](QWidget* w) { shown = w; });
        f_->click("ButonListaAvize");
        QCOMPARE(shown, static_cast<QWidget*>(aviz_.get()));
    }
};

QTEST_MAIN(TestHandOffs)
#include "tst_handoffs.moc"
