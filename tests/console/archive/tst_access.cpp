#include "ArchiveFixture.h"
#include "domain/PasswordFile.h"
#include "domain/PasswordHash.h"
#include "tables/Query.h"
#include "trials/TrialFile.h"

#include <QFile>
#include <QLineEdit>

// What the access password guards: changing it, and deleting a person from every table.
class TestAccess : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    const QString cnp = QStringLiteral("2800101123456");
    const QDate d1{2023, 3, 5}, d2{2024, 6, 17}, d3{2025, 1, 9}, married{2025, 8, 1};

    QByteArray storedLine() { return PasswordFile::firstLine(f_->dir.path()).value_or("?"); }
    void writeLine(const QByteArray& line) {
        QFile file(PasswordFile::path(f_->dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(line + "\r\n");
    }
    QWidget* dlg() { return &f_->passwordDlg; }
    void typeOld(const QString& text) { f_->type(dlg(), "VecheaParola", text); }

    // Rows of this code in a table file.
    int rows(const QString& file, const QString& where, const QVariantList& params) {
        Query q(f_->dir.path(),
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(TableFiles::baseName(file), where));
        for (int i = 0; i < params.size(); ++i)
            q.setParam(i, params[i]);
        q.open();
        return int(q.asInteger(0));
    }
    int rowsOf(const QString& file, const QString& code) { return rows(file, "CNP = :c", {code}); }

    void addResultRows(const QString& code, const QString& name, const QDate& date) {
        for (const QString& file : {QStringLiteral("B2.db"), QStringLiteral("CoefB2.db")}) {
            Table t(f_->dir.path(), file);
            t.open();
            t.append();
            t.setString("CNP", code);
            t.setDate("Data_ex", date);
            t.setFloat("T1", 2);
            t.post();
        }
        Table d(f_->dir.path(), "Plover.dbf");
        d.open();
        d.append();
        d.setString("NUMEPRENUM", name);
        d.setString("CNP", code);
        d.setDate("DATAEX", date);
        d.post();
        f_->addManualRow("PROBA", code, date, {1.5});
        // The personality test keeps the name and the date, no code.
        Table pers(f_->dir.path(), "PERS.dbf");
        pers.open();
        pers.append();
        pers.setString("NUMEPRENUM", name);
        pers.setDate("DATAEX", date);
        pers.post();
        Table p(f_->dir.path(), "PERSProfil.db");
        p.open();
        p.append();
        p.setString("CNP", code);
        p.setDate("Data_ex", date);
        p.post();
    }

    // ENE ANA examined three times; the same code later under her married name; another person beside them.
    void fillArchive() {
        f_->setManualNames({"PROBA"});
        f_->createManualTable("PROBA", {floatField("SCOR")});
        TableFiles::create(f_->dir.path(), "PERSProfil.db",
                           {textField("CNP", 13), dateField("Data_ex"), floatField("S1")});
        TableFiles::create(f_->dir.path(), "PERS.dbf",
                           {textField("NUMEPRENUM", 60), dateField("DATANASTER"), dateField("DATAEX")});
        for (const QDate& d : {d1, d2, d3}) {
            f_->addExam(cnp, "ENE ANA", d, {"Man1"});
            addResultRows(cnp, "ENE ANA", d);
        }
        f_->addExam(cnp, "POP ANA", married, {"Man1"});
        addResultRows(cnp, "POP ANA", married);
        f_->addExam("1700101123456", "IONESCU DAN", d1, {"Man1"});
        addResultRows("1700101123456", "IONESCU DAN", d1);
        TableFiles::create(f_->dir.path(), "SerieSoferi.db", Layouts::serieSoferi().fields);
        Table s(f_->dir.path(), "SerieSoferi.db");
        s.open();
        s.append();
        s.setString("CNP", cnp);
        s.setString("NumePrenume", "ENE ANA");
        s.post();
    }

    void openDeletion() {
        f_->form.showScreen();
        f_->chooseName("ENE ANA");
        f_->click("ButonStergeFisa");
    }
    void confirmDeletion(const QString& password, const QString& name, const QString& code) {
        f_->type(&f_->form2, "Parola", password);
        f_->click(&f_->form2, "ButonConfirma");
        f_->type(&f_->form2, "NumePrenume", name);
        f_->type(&f_->form2, "EditCNP", code);
        f_->click(&f_->form2, "ButonConfirma");
    }
    // Everything of the code as it stood after fillArchive: 4 examinations of the code, 1 of the other person.
    void expectNothingDeleted() {
        QCOMPARE(rowsOf("PilotSoferi.db", cnp), 4);
        for (const char* file : {"TestEfSoferi.db", "B2.db", "CoefB2.db", "Plover.dbf", "PROBA.dbf", "PERSProfil.db"})
            QCOMPARE(rowsOf(file, cnp), 4);
        QCOMPARE(rowsOf("SerieSoferi.db", cnp), 1);
    }

private slots:
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        QVERIFY(f_->dir.isValid());
    }
    void cleanup() { f_.reset(); }

    void changingThePassword() {
        f_->form.showScreen();
        f_->click("ColorButton2");
        QVERIFY(dlg()->isVisible());
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti vechea parola"));
        QVERIFY(!f_->button("ColorButton2")->isHidden());
        QVERIFY(!f_->w<QPushButton>(dlg(), "ButonSchimba")->isEnabled());
        QCOMPARE(f_->w<QLineEdit>(dlg(), "VecheaParola")->echoMode(), QLineEdit::Password);

        typeOld("TEST"); // another letter case
        f_->click(dlg(), "ButonConfirma");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu ati introdus parola corecta!"));
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti vechea parola"));
        QVERIFY(f_->w<QLineEdit>(dlg(), "VecheaParola")->text().isEmpty());

        typeOld("test");
        f_->click(dlg(), "ButonConfirma");
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti noua parola"));
        QVERIFY(!f_->w<QPushButton>(dlg(), "ButonConfirma")->isEnabled());
        typeOld("");
        f_->click(dlg(), "ButonSchimba"); // an empty password is not taken
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti noua parola"));
        typeOld("Nou1");
        f_->click(dlg(), "ButonSchimba");
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Confirmati parola noua"));
        typeOld("nou1");
        f_->click(dlg(), "ButonSchimba");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu ati confirmat parola nou introdusa"));
        QVERIFY(!dlg()->isVisible());
        QVERIFY(PasswordFile::matches(storedLine(), "test"));

        f_->click("ColorButton2");
        typeOld("test");
        f_->click(dlg(), "ButonConfirma");
        typeOld("Nou1");
        f_->click(dlg(), "ButonSchimba");
        typeOld("Nou1");
        f_->click(dlg(), "ButonSchimba");
        QVERIFY(!dlg()->isVisible());
        QVERIFY(PasswordHash::isHash(QString::fromLatin1(storedLine())));
        QVERIFY(PasswordFile::matches(storedLine(), "Nou1"));
        QVERIFY(!PasswordFile::matches(storedLine(), "test"));

        // Cancelling keeps the file as it is.
        const QByteArray before = storedLine();
        f_->click("ColorButton2");
        f_->click(dlg(), "ButonRenunta");
        QVERIFY(!dlg()->isVisible());
        QCOMPARE(storedLine(), before);
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu ati confirmat parola nou introdusa"));
    }

    void aLegacyLineWorksUntilReplaced() {
        writeLine(PasswordFile::encodeLine("Vechi"));
        f_->form.showScreen();
        f_->click("ColorButton2");
        typeOld("Vechi");
        f_->click(dlg(), "ButonConfirma");
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti noua parola"));
        typeOld("Alta");
        f_->click(dlg(), "ButonSchimba");
        typeOld("Alta");
        f_->click(dlg(), "ButonSchimba");
        QVERIFY(PasswordHash::isHash(QString::fromLatin1(storedLine())));
        QVERIFY(PasswordFile::matches(storedLine(), "Alta"));
    }

    void aFailedWriteKeepsTheOldPassword() {
        f_->form.showScreen();
        f_->click("ColorButton2");
        typeOld("test");
        f_->click(dlg(), "ButonConfirma");
        typeOld("Nou1");
        f_->click(dlg(), "ButonSchimba");
        typeOld("Nou1");
        // A directory in the file's place cannot be replaced, whoever runs the program.
        const QString path = PasswordFile::path(f_->dir.path());
        QVERIFY(QFile::rename(path, path + ".keep"));
        QVERIFY(QDir().mkpath(path + "/x"));
        f_->click(dlg(), "ButonSchimba");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Parola noua nu a putut fi scrisa in fisierul cu parola!"));
        QVERIFY(QDir(path).removeRecursively());
        QVERIFY(QFile::rename(path + ".keep", path));
        QVERIFY(PasswordFile::matches(storedLine(), "test"));
    }

    void withoutAPasswordFile() {
        QVERIFY(QFile::remove(PasswordFile::path(f_->dir.path())));
        f_->addExam(cnp, "ENE ANA", d1);
        f_->form.showScreen();
        f_->chooseName("ENE ANA");
        f_->click("ButonStergeFisa");
        QCOMPARE(
            f_->messages.last().text,
            QStringLiteral("Nu aveti fisierul cu  parola si fara aceasta nu veti putea face operatia de stergere"));
        QVERIFY(!f_->form2.isVisible());

        f_->click("ColorButton2");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu aveti parola; introduceti o parola"));
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti  parola"));
        QVERIFY(!f_->w<QPushButton>(dlg(), "ButonConfirma")->isEnabled());
        typeOld("noua");
        f_->click(dlg(), "ButonSchimba"); // nothing under this caption
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti  parola"));
        f_->click(dlg(), "ButonRenunta");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu aveti fiserul cu parola!!!"));
        QVERIFY(!PasswordFile::exists(f_->dir.path())); // the console never makes the file
    }

    void anEmptyFirstLineIsAltered() {
        writeLine("");
        f_->addExam(cnp, "ENE ANA", d1);
        f_->form.showScreen();
        f_->chooseName("ENE ANA");
        for (const char* b : {"ButonStergeFisa", "ColorButton2"}) {
            f_->messages.clear();
            f_->click(b);
            QCOMPARE(f_->messages.last().text, QStringLiteral("Fisierul cu parola este alterat"));
        }
        QVERIFY(!f_->form2.isVisible() && !dlg()->isVisible());
    }

    void deletingAPersonFromEveryTable() {
        fillArchive();
        const QString trial = TrialFile::path(f_->dir.path(), "1700101123456", d1, "TR");
        QVERIFY(TrialFile::write(f_->dir.path(), "1700101123456", d1, "TR", {}));
        openDeletion();
        QVERIFY(f_->form2.isVisible());
        QCOMPARE(f_->form2.windowTitle(), QStringLiteral("Introduceti  parola"));
        QVERIFY(f_->form2.timerActive());
        QVERIFY(!f_->w(&f_->form2, "NumePrenume")->isVisible());

        f_->type(&f_->form2, "Parola", "Test");
        f_->click(&f_->form2, "ButonConfirma");
        QCOMPARE(f_->messages.last().text,
                 QStringLiteral("Nu aceasta este parola, deci nu veti putea sterge nici-o fisa!"));
        QVERIFY(!f_->form2.isVisible() && !f_->form2.timerActive());
        expectNothingDeleted();

        f_->click("ButonStergeFisa");
        f_->type(&f_->form2, "Parola", "test");
        f_->click(&f_->form2, "ButonConfirma");
        QCOMPARE(f_->form2.windowTitle(), QStringLiteral("Introduceti numele, prenumele si codul numeric personal"));
        QVERIFY(f_->w(&f_->form2, "Label2")->isVisible());
        f_->type(&f_->form2, "NumePrenume", "ene ana"); // upper-cased as typed
        f_->type(&f_->form2, "EditCNP", "2800101123457");
        f_->click(&f_->form2, "ButonConfirma");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Verificati numele, prenumele si codul numeric personal"));
        QVERIFY(f_->form2.isVisible());
        expectNothingDeleted();

        f_->type(&f_->form2, "EditCNP", cnp);
        f_->click(&f_->form2, "ButonConfirma");
        QVERIFY(!f_->form2.isVisible() && !f_->form2.timerActive());

        // ENE ANA's three examinations are gone; POP ANA keeps hers, the other person keeps everything.
        QCOMPARE(rows("PilotSoferi.db", "CNP = :c AND NumePrenume = :n", {cnp, "ENE ANA"}), 0);
        QCOMPARE(rowsOf("PilotSoferi.db", cnp), 1);
        for (const char* file : {"TestEfSoferi.db", "B2.db", "CoefB2.db", "Plover.dbf", "PROBA.dbf", "PERSProfil.db"}) {
            QCOMPARE(rowsOf(file, cnp), 1);
            QCOMPARE(rowsOf(file, "1700101123456"), 1);
        }
        QCOMPARE(rows("Plover.dbf", "NUMEPRENUM = :n", {"POP ANA"}), 1);
        QCOMPARE(rows("PERS.dbf", "NUMEPRENUM = :n", {"ENE ANA"}), 0);
        QCOMPARE(rows("PERS.dbf", "NUMEPRENUM <> :n", {"ENE ANA"}), 2);
        QCOMPARE(rows("SerieSoferi.db", "1 = 1", {}), 0);
        QCOMPARE(f_->names(), (QStringList{"IONESCU DAN", "POP ANA"}));
        QVERIFY(!f_->button("ButonStergeFisa")->isEnabled());
        QVERIFY(QFile::exists(trial));

        // The other person: no other name holds the code, so the trial files go too.
        f_->chooseName("IONESCU DAN");
        f_->click("ButonStergeFisa");
        confirmDeletion("test", "IONESCU DAN", "1700101123456");
        for (const char* file :
             {"PilotSoferi.db", "TestEfSoferi.db", "B2.db", "CoefB2.db", "Plover.dbf", "PROBA.dbf", "PERSProfil.db"})
            QCOMPARE(rowsOf(file, "1700101123456"), 0);
        QVERIFY(!QFile::exists(trial));
        QCOMPARE(f_->names(), QStringList{"POP ANA"});
    }

    void aDamagedTableDeletesNothing() {
        fillArchive();
        openDeletion();
        QFile damaged(f_->dir.filePath("CoefC6.db"));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        confirmDeletion("test", "ENE ANA", cnp);
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu se poate deschide Arhiva cu testele "));
        expectNothingDeleted();
        QVERIFY(f_->names().contains("ENE ANA"));
    }
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
