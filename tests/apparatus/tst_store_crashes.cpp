#include "ConsoleHandOff.h"
#include "layouts/Layouts.h"
#include "support/ApparatusTesting.h"
#include "support/TestDataDir.h"
#include "tables/Connection.h"
#include "tables/Statement.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "trials/TrialFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>

// A test program killed at each write call of its store, as a power cut would stop it: the test is marked done only
// when every result is there, no table is left damaged, no other row is lost, and running the test again stores it
// whole with no row doubled.
class TestStoreCrashes : public QObject {
    Q_OBJECT

    struct Program {
        QString name;
        QString script;
        QString doneField; // in SerieSoferi.db
        QStringList keyed; // class and coefficient tables, keyed (CNP, Data_ex)
        QString detail;    // keyed (CNP, DATAEX)
    };

    // What the store left for the subject: every field of its row in each table (empty: no row), and how many rows
    // it has there.
    struct Snapshot {
        QString done;
        std::map<QString, QVariantList> rows;
        std::map<QString, int> counts;
        bool trialFile = false;
    };

    static QStringList tablesOf(const Program& p) { return p.keyed + QStringList{p.detail}; }

    static Snapshot snapshot(const QString& dir, const Program& p, const ExamenCurent& exam, const QDate& day) {
        Snapshot s;
        Table serie(dir, "SerieSoferi.db");
        serie.open();
        s.done = serie.asString(p.doneField);
        for (const QString& table : tablesOf(p)) {
            Table t(dir, table);
            t.open();
            const int cnpField = table == p.detail ? 1 : 0;
            const int dateField = table == p.detail ? 5 : 1;
            for (t.first(); !t.eof(); t.next()) {
                if (t.asString(cnpField) != exam.CNP || t.asDate(dateField) != day)
                    continue;
                ++s.counts[table];
                QVariantList row;
                for (int f = 0; f < t.fieldCount(); ++f)
                    row << t.value(f);
                s.rows[table] = row;
            }
        }
        s.trialFile = QFile::exists(TrialFile::path(dir, exam.CNP, day, p.name));
        return s;
    }

    // Every row of every table the store touches, less the subject's: none may be lost or changed by a kill.
    static QStringList othersRows(const QString& dir, const Program& p, const ExamenCurent& exam) {
        QStringList out;
        for (const QString& table : tablesOf(p)) {
            Table t(dir, table);
            t.open();
            const int cnpField = table == p.detail ? 1 : 0;
            for (t.first(); !t.eof(); t.next()) {
                if (t.asString(cnpField) == exam.CNP)
                    continue;
                QStringList row{table};
                for (int f = 0; f < t.fieldCount(); ++f)
                    row << t.value(f).toString();
                out << row.join('|');
            }
        }
        return out;
    }

    static QString integrity(const QString& dir, const QStringList& tables) {
        for (const QString& table : tables) {
            Connection db(TableFiles::resolveOrThrow(dir, table), Connection::Mode::OpenExisting);
            Statement s(db.handle(), "PRAGMA integrity_check", table);
            if (!s.step() || s.column(0).toString() != "ok")
                return table + ": " + s.column(0).toString();
        }
        return {};
    }

    static bool copyDir(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = QDir(to).filePath(f.fileName());
            if (f.isDir() ? !copyDir(f.filePath(), target) : !QFile::copy(f.filePath(), target))
                return false;
        }
        return true;
    }

private slots:
    void killedAtEveryWrite_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("Plover") << "Plover";
        QTest::newRow("Kestrel") << "Kestrel";
    }

    void killedAtEveryWrite() {
        QFETCH(QString, program);
        Program p;
        p.name = program;
        if (program == "Plover") {
            // The button held from FOND's first read: every light answered, the same results whatever the draw.
            p.script = "@2000ms menu ADAPTARE  STATICA\n+400ms key Enter\n+400ms key Enter\n+600ms key Enter\n"
                       "+400ms menu FOND\n+1r down 1 0x08\n+100000ms key Enter\n";
            for (int i = 0; i < 80; ++i)
                p.script += "+2000ms key Enter\n";
            p.doneField = "Test5";
            p.keyed = QStringList{"B2.db", "B5.db", "CoefB2.db", "CoefB5.db"};
            p.detail = "Plover.dbf";
        } else {
            p.script = "@2000ms menu ADAPTARE > DINAMICA\n+1r down 1 0x08\n+60000ms key Enter\n"
                       "+500ms menu FOND\n+600000ms key Enter\n";
            for (int i = 0; i < 5; ++i)
                p.script += "+2000ms key Enter\n";
            p.doneField = "Test8";
            for (const char* code : {"B1", "B2", "B5", "C1", "C3", "C5", "C6", "A3"})
                p.keyed << QString("%1.db").arg(code) << QString("Coef%1.db").arg(code);
            p.detail = "Kestrel.dbf";
        }
        p.script += "+1000ms menu TERMINARE\n";

        TestDataDir base(TestDataDir::Content::Demo);
        QVERIFY(base.isValid());
        ExamenCurent exam = ConsoleHandOff::subject(900);
        const QDate day = QDate::currentDate();
        QVERIFY(ConsoleHandOff::handOff(base.path(), exam, day));
        const QStringList others = othersRows(base.path(), p, exam);
        QTemporaryDir work;

        // The store as it should be, uninterrupted.
        const QString clean = work.filePath("clean");
        QVERIFY(copyDir(base.path(), clean));
        ApparatusTesting::Run run =
            ApparatusTesting::runProgram(program, clean, p.script, 120000, {"VARDEN_KILL_AT_WRITE=0"});
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.errors));
        const QRegularExpressionMatch counted = QRegularExpression("write calls: (\\d+)").match(run.errors);
        QVERIFY2(counted.hasMatch(), qPrintable(run.errors));
        const int writes = counted.captured(1).toInt();
        QVERIFY(writes > 0);
        const Snapshot whole = snapshot(clean, p, exam, day);
        QCOMPARE(whole.done, QStringLiteral("D"));
        QVERIFY(whole.trialFile);
        for (const QString& table : tablesOf(p))
            QCOMPARE(whole.counts.at(table), 1);

        // Every write call with VARDEN_CRASH_ALL=1; otherwise a spread of a dozen and every one of the last twelve,
        // where the results end and the mark goes in.
        QList<int> kills;
        const int stride = qEnvironmentVariableIsSet("VARDEN_CRASH_ALL") ? 1 : std::max(1, writes / 12);
        for (int k = 1; k <= writes; ++k)
            if (k % stride == 0 || k > writes - 12)
                kills << k;
        int clean_ = 0, marked = 0, unmarked = 0;
        for (int k : kills) {
            const QString dir = work.filePath(QString("kill%1").arg(k));
            QVERIFY(copyDir(base.path(), dir));
            run = ApparatusTesting::runProgram(program, dir, p.script, 120000,
                                               {QString("VARDEN_KILL_AT_WRITE=%1").arg(k)});
            QVERIFY2(run.crashed,
                     qPrintable(QString("kill %1 of %2 did not happen").arg(k).arg(writes)));
            const QString damaged = integrity(dir, tablesOf(p) + QStringList{"SerieSoferi.db"});
            QVERIFY2(damaged.isEmpty(), qPrintable(QString("kill %1: %2").arg(k).arg(damaged)));
            QCOMPARE(othersRows(dir, p, exam), others);
            const Snapshot after = snapshot(dir, p, exam, day);
            if (after.done == "D") {
                // The mark stands for every result.
                for (const QString& table : tablesOf(p))
                    QVERIFY2(after.rows.count(table) && after.rows.at(table) == whole.rows.at(table),
                             qPrintable(QString("kill %1: %2 marked done without its row").arg(k).arg(table)));
                QVERIFY2(after.trialFile, qPrintable(QString("kill %1: no trial file").arg(k)));
                ++marked;
            } else {
                ++unmarked;
            }
            // The test given again stores it whole, nothing doubled.
            run = ApparatusTesting::runProgram(program, dir, p.script);
            QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.errors));
            const Snapshot again = snapshot(dir, p, exam, day);
            QCOMPARE(again.done, QStringLiteral("D"));
            QVERIFY(again.trialFile);
            for (const QString& table : tablesOf(p)) {
                QCOMPARE(again.counts.at(table), 1);
                QCOMPARE(again.rows.at(table), whole.rows.at(table));
            }
            QVERIFY(QDir(dir).removeRecursively());
            ++clean_;
        }
        qInfo("%s: %d write calls, %d kills, %d clean; %d left the test marked done with all its results, %d left it "
              "not done, 0 marked done without them",
              qPrintable(program), writes, int(kills.size()), clean_, marked, unmarked);
    }
};

QTEST_GUILESS_MAIN(TestStoreCrashes)
#include "tst_store_crashes.moc"
