/*
 * Checks that a station whose archive is on a server reads that server's data, both on the archive
 * screen and through Evolution::read. init makes a new server database and a station directory
 * that points at its address. Each test then writes rows through Table into that station and reads
 * them back through the code under test. RecordingMessages catches every message, so each test can
 * require that none was shown. cleanup removes the station directory before it releases the
 * server.
 */
#include "archive/Evolution.h"
#include "archive/Form2.h"
#include "archive/PasswordDlg.h"
#include "archive/TArhivaSoferiForma.h"
#include "domain/TestColumns.h"
#include "init/DataDirInitializer.h"
#include "layouts/Layouts.h"
#include "support/ServerTesting.h"
#include "tables/Table.h"
#include "ui/RecordingMessages.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The archive screen of a station whose archive is on the server: the names it lists are the server's.
class TestArchiveServer : public QObject {
    Q_OBJECT

    // Each test's station of a new archive server.
    std::unique_ptr<ServerTesting::Database> server_;
    // Owns the temporary directory; dir_ is its "birou" subdirectory, which makeStation creates in
    // init.
    std::unique_ptr<QTemporaryDir> root_;
    QString dir_;

private slots:
    // The server has to be valid before makeStation uses its address; QVERIFY2 stops the test with
    // the server's own error text.
    void init() {
        server_ = std::make_unique<ServerTesting::Database>();
        QVERIFY2(server_->isValid(), qPrintable(server_->error()));
        root_ = std::make_unique<QTemporaryDir>();
        dir_ = root_->filePath("birou");
        const DataDirInitializer::Result made = ServerTesting::makeStation(dir_, server_->address());
        QVERIFY2(made.ok, qPrintable(made.message));
    }
    // The station directory goes first, and the server database second.
    void cleanup() {
        root_.reset();
        server_.reset();
    }

    void theServersNamesAreListed() {
        const QString dir = dir_;
        {
            // The block ends p's lifetime before the screen reads the table.
            Table p(dir, "PilotSoferi.db");
            p.open();
            // POPESCU ION has two examinations, on 3 and 4 March 2025, and ANDREI MARIA has one.
            // The list at the end must still hold each name once, ANDREI MARIA first.
            for (const auto& [cnp, name, day] :
                 {std::tuple{"1850312123456", "POPESCU ION", 3}, std::tuple{"1850312123456", "POPESCU ION", 4},
                  std::tuple{"2900101123456", "ANDREI MARIA", 3}}) {
                p.append();
                p.setString("CNP", QString::fromLatin1(cnp));
                p.setString("NumePrenume", QString::fromLatin1(name));
                p.setDate("Data_examinarii", QDate(2025, 3, day));
                p.post();
            }
        }
        // showScreen runs with the station as the current directory. The previous directory comes
        // back before any check can stop the test.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir);
        RecordingMessages messages;
        ScopedMessages scoped(messages);
        PasswordDlg passwordDlg;
        Form2 form2;
        TArhivaSoferiForma form;
        form.setDialogs(&passwordDlg, &form2);
        form.showScreen();
        QDir::setCurrent(previous);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        // Only column 0 of the list's model is read, one name per row.
        const QAbstractItemModel* model = form.findChild<QAbstractItemView*>("ListaNumePsiho")->model();
        QStringList names;
        for (int i = 0; i < model->rowCount(); ++i)
            names << model->index(i, 0).data().toString();
        QCOMPARE(names, (QStringList{"ANDREI MARIA", "POPESCU ION"}));
    }

    // EVOLUTIE's reading by the code, on the server: the tests done of each examination, then the class and
    // coefficient rows of every examination at once.
    void theEvolutionIsReadFromTheServer() {
        const QString dir = dir_;
        const QString cnp = QStringLiteral("1850312123456");
        const QDate d1(2023, 3, 5), d2(2024, 6, 17), d3(2025, 1, 9);
        {
            // Four rows, out of date order: this person at d2 with TR and CIRC, then d1 and d3
            // with TR only, plus another person at d3.
            Table done(dir, Layouts::testEfSoferi().fileName);
            done.open();
            for (const auto& [code, date, flags] :
                 {std::tuple{cnp, d2, QStringList{"TR", "CIRC"}}, std::tuple{cnp, d1, QStringList{"TR"}},
                  std::tuple{QStringLiteral("2900101123456"), d3, QStringList{"TR"}},
                  std::tuple{cnp, d3, QStringList{"TR"}}}) {
                done.append();
                // Columns 0 and 1 are set by position, to the code and the examination date.
                done.setString(0, code);
                done.setDate(1, date);
                for (const QString& f : flags)
                    done.setString(f, "D");
                done.post();
            }
            for (const auto& [code, date, classValue] :
                 {std::tuple{cnp, d1, 2}, std::tuple{cnp, d2, 3}, std::tuple{QStringLiteral("2900101123456"), d3, 1},
                  std::tuple{cnp, d3, 5}}) {
                // One B2 class row per person and date, found or added by its (code, date) key.
                // This person's TR classes are 2, 3 and 5; the other person's is 1.
                Table classes(dir, Layouts::classTable("B2").fileName);
                classes.open();
                classes.editOrAppend(Layouts::ClassKey, {code, date});
                classes.setFloat(TestColumns::classColumn(TestColumns::Tr), classValue);
                classes.post();
            }
        }
        RecordingMessages messages;
        ScopedMessages scoped(messages);
        // The dates go in as d3, d1, d2. The result must come back as d1, d2, d3, with no row from
        // the other person.
        const std::vector<EvolutionTest> tests = Evolution::read(dir, cnp, {d3, d1, d2});
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(tests.size(), size_t(1)); // CIRCULATIE once only
        QCOMPARE(tests[0].name, QStringLiteral("TIMP REACTIE"));
        QCOMPARE(tests[0].dates, (std::vector<QDate>{d1, d2, d3}));
        const EvolutionCoefficient& b2 = tests[0].coefficients.at(0);
        QCOMPARE(b2.category, QStringLiteral("B2"));
        QList<int> classes;
        for (const EvolutionPoint& p : b2.points)
            classes << p.classValue;
        QCOMPARE(classes, (QList<int>{2, 3, 5}));
    }
};

QTEST_MAIN(TestArchiveServer)
#include "tst_archive_server.moc"
