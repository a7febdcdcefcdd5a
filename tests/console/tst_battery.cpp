/*
 * Drives the battery form TAlbatrossForma through its buttons and edit boxes, on a fresh copy of
 * the demonstration data for each test. Messages are recorded, and usually the last one is
 * checked. Helpers find widgets by object name, type into line edits key by key, and add
 * psychologists or examinations straight into the tables. The tests follow the screen's order:
 * identifying the psychologist by number and password, registering a new one, choosing a subject
 * from the list or by code, then validating personal data, which leads on to the reasons panel.
 */
#include "battery/PanelArhiva.h"
#include "battery/TAlbatrossForma.h"
#include "domain/PasswordHash.h"
#include "layouts/Layouts.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "ui/DoubleClickButton.h"
#include "ui/RecordingMessages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

// The battery screen driven as the psychologist drives it: identification, registration, choosing the subject.
class TestBattery : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    std::unique_ptr<RecordingMessages> messages_;
    std::unique_ptr<ScopedMessages> scoped_;
    std::unique_ptr<TAlbatrossForma> form_;
    QString previousDir_;

    // Looks a widget up by object name; a missing name aborts the run through qFatal, since every
    // later step would act on null.
    template <typename T = QWidget> T* w(const char* name) {
        T* found = form_->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    void click(const char* name) { QTest::mouseClick(w<QPushButton>(name), Qt::LeftButton); }
    // Clears the box, then sends real key clicks, so the handlers that react to typing run, such
    // as the upper-casing and the letter check seen below.
    void type(const char* name, const QString& text) {
        auto* e = w<QLineEdit>(name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    bool shown(const char* name) { return w(name)->isVisible(); }

    // Goes through the identification panels in order: the number first, then the password, each
    // confirmed by its own button.
    void identify(const QString& number, const QString& password) {
        click("ButonExaminare");
        type("EditNrCrtP", number);
        click("ButonValideazaNrCrt");
        type("EditParolaPsiholog", password);
        click("ButonValideazaParola");
    }

    // storedPassword goes into Parola as given, so a test can store clear text and see it replaced
    // by a hash on login.
    void addPsychologist(qint64 nrCrt, const QString& name, const QString& storedPassword) {
        Table t(dir_->path(), "CodPsiholog.db");
        t.open();
        t.append();
        t.setInteger("NrCrt", nrCrt);
        t.setString("Nume", name);
        t.setString("Prenume", "DAN");
        t.setString("Parola", storedPassword);
        t.setString("Cod_Psiholog", "PS" + QString::number(nrCrt));
        t.post();
    }

    // Writes a PilotSoferi row with registry number 77 and education "liceale". It then writes a
    // TestEfSoferi row with the code and date in fields 0 and 1 and "D" in each named flag.
    void addExam(const QString& cnp, const QString& name, const QDate& date, const QStringList& doneFlags) {
        Table p(dir_->path(), "PilotSoferi.db");
        p.open();
        p.append();
        p.setInteger("NrRegistru", 77);
        p.setString("CNP", cnp);
        p.setString("NumePrenume", name);
        p.setString("Beneficiar", "SC ALFA SRL");
        p.setDate("Data_examinarii", date);
        p.setString("DomiciliuActual", "Rural");
        p.setString("Functia", "SOFER");
        p.setString("NivelStudii", "liceale");
        p.setInteger("NrCrtSocietate", 4);
        p.setInteger("NrCrtMotiv", -1);
        p.setInteger("NrCrtFunctie", 2);
        p.post();
        Table t(dir_->path(), "TestEfSoferi.db");
        t.open();
        t.append();
        t.setString(0, cnp);
        t.setDate(1, date);
        for (const QString& f : doneFlags)
            t.setString(f, "D");
        t.post();
    }

private slots:
    void init() {
        // The working directory becomes the data copy, and messages are scoped, before the form is
        // made, so anything it says or reads happens there.
        dir_ = std::make_unique<TestDataDir>(TestDataDir::Content::Demo);
        QVERIFY(dir_->isValid());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_->path());
        messages_ = std::make_unique<RecordingMessages>();
        scoped_ = std::make_unique<ScopedMessages>(*messages_);
        form_ = std::make_unique<TAlbatrossForma>();
        form_->showScreen();
    }
    void cleanup() {
        // The form is destroyed first, while the message scope and data directory it was made with
        // are still in place.
        form_.reset();
        scoped_.reset();
        QDir::setCurrent(previousDir_);
    }

    void identificationWithOnePsychologistIsAskedOncePerShowing() {
        QVERIFY(!w<QPushButton>("ButonListare")->isEnabled());
        click("ButonExaminare");
        QVERIFY(shown("PanelCodPsiholog"));
        QVERIFY(!w<QPushButton>("ButonExaminare")->isEnabled());
        type("EditNrCrtP", "1a"); // a letter empties the box
        QCOMPARE(w<QLineEdit>("EditNrCrtP")->text(), QString());
        // Typing a letter empties the box, and an empty box keeps the validate button disabled.
        QVERIFY(!w<QPushButton>("ButonValideazaNrCrt")->isEnabled());
        type("EditNrCrtP", "9");
        click("ButonValideazaNrCrt");
        // Number 9 is not in the demonstration table, so the data panel stays hidden.
        QCOMPARE(messages_->last().text, QStringLiteral("Nu aveti acest numar de ordine"));
        QVERIFY(!shown("PanelDateP"));
        type("EditNrCrtP", "1");
        click("ButonValideazaNrCrt");
        QVERIFY(shown("PanelDateP"));
        QCOMPARE(w<QLineEdit>("EditNumePsiholog")->text(), QStringLiteral("MARINESCU  ANA"));
        QVERIFY(!w<QPushButton>("ButonValideazaParola")->isEnabled());
        type("EditParolaPsiholog", "DEMO");
        click("ButonValideazaParola");
        // Case matters: "DEMO" is refused and the number panel comes back, while "demo" is
        // accepted.
        QCOMPARE(messages_->last().text, QStringLiteral("Nu aceasta este parola dvs."));
        QVERIFY(shown("PanelCodPsiholog"));
        type("EditParolaPsiholog", "demo");
        click("ButonValideazaParola");
        QVERIFY(!shown("PanelCodPsiholog"));
        QVERIFY(shown("PanelArhiva"));
        QCOMPARE(form_->examenCurent().CodPsiholog, QStringLiteral("PS0101"));

        click("ButonAbandonArhiva");
        QVERIFY(w<QPushButton>("ButonExaminare")->isEnabled());
        click("ButonExaminare"); // the only psychologist is still identified
        QVERIFY(shown("PanelArhiva"));
        QVERIFY(!shown("PanelCodPsiholog"));

        form_->showScreen(); // a new showing asks again
        click("ButonExaminare");
        QVERIFY(shown("PanelCodPsiholog"));
    }

    void twoPsychologistsAreAskedEveryTimeAndClearTextIsUpgraded() {
        // A second psychologist turns off the shortcut for a single psychologist, and this one's
        // password is stored in clear text.
        addPsychologist(2, "VASILE", "Clar7");
        identify("2", "Clar7");
        QVERIFY(shown("PanelArhiva"));
        Table t(dir_->path(), "CodPsiholog.db");
        t.open();
        QVERIFY(t.locate("NrCrt", {2}));
        // After the first successful login, the clear text has been replaced by a hash.
        QVERIFY(PasswordHash::isHash(t.asString("Parola")));
        click("ButonAbandonArhiva");
        click("ButonExaminare");
        QVERIFY(shown("PanelCodPsiholog"));
        type("EditNrCrtP", "2");
        click("ButonValideazaNrCrt");
        type("EditParolaPsiholog", "Clar7"); // now checked against the hash
        click("ButonValideazaParola");
        QVERIFY(shown("PanelArhiva"));
    }

    void noPsychologistOnlySaysSo() {
        Table t(dir_->path(), "CodPsiholog.db");
        t.open();
        t.emptyTable();
        click("ButonExaminare");
        QCOMPARE(messages_->last().text,
                 QStringLiteral("Nu aveti psihologi acreditati pentru examinarea psihologica"));
        QVERIFY(w<QPushButton>("ButonExaminare")->isEnabled());
        QVERIFY(w<QPushButton>("ButonCodPsiholog")->isEnabled());
        QVERIFY(!shown("PanelCodPsiholog"));
    }

    void registrationNeedsDoubleClicksAndGivesUniqueNumbers() {
        click("ButonExaminare");
        click("ButonAbandonPsiholog");
        click("ButonCodPsiholog");
        QVERIFY(shown("PanelIntroducereCodPsiholog"));
        QVERIFY(!w<QPushButton>("ButonExaminare")->isEnabled());
        type("EditNumeNou", "ionescu");
        QCOMPARE(w<QLineEdit>("EditNumeNou")->text(), QStringLiteral("IONESCU"));
        type("EditPrenumeNou", "radu");
        type("EditParolaNoua", "Parola9");
        // There is no second box to confirm a new password: the psychologist checks it on screen, as typed.
        QCOMPARE(w<QLineEdit>("EditParolaNoua")->echoMode(), QLineEdit::Normal);
        QCOMPARE(w<QLineEdit>("EditParolaNoua")->displayText(), QStringLiteral("Parola9"));
        auto* continua = w<DoubleClickButton>("ButonContinuaCodPsiholog");
        // A single click on the continue button does nothing, not even a message; only a double
        // click acts.
        QTest::mouseClick(continua, Qt::LeftButton);
        QVERIFY(messages_->isEmpty());
        QTest::mouseDClick(continua, Qt::LeftButton);
        QCOMPARE(messages_->last().text, QStringLiteral("Completati toate datele")); // no code yet
        type("EditCodPsiholog", "PS77");
        QTest::mouseDClick(continua, Qt::LeftButton);
        QVERIFY(!shown("PanelIntroducereCodPsiholog"));

        // The demo psychologist is number 1; deleting it must not let the next one repeat a number in use.
        Table t(dir_->path(), "CodPsiholog.db");
        t.open();
        QVERIFY(t.locate("Cod_Psiholog", {"PS77"}));
        // The new psychologist gets number 2, after the demonstration one, and the password is
        // stored as a hash.
        QCOMPARE(t.asInteger("NrCrt"), 2);
        QCOMPARE(PasswordHash::verify(t.asString("Parola"), "Parola9"), PasswordHash::Result::Match);
        QVERIFY(t.locate("NrCrt", {1}));
        t.remove();
        t.close();
        click("ButonCodPsiholog");
        type("EditNumeNou", "POP");
        type("EditPrenumeNou", "IOANA");
        type("EditParolaNoua", "x");
        QTest::mouseDClick(continua, Qt::LeftButton);
        t.open();
        // With only number 2 left, counting rows would give 2 again; the new entry gets 3, not a
        // number already taken.
        QVERIFY(t.locate("NrCrt", {3}));
        QCOMPARE(t.asString("Nume"), QStringLiteral("POP"));

        // After registering, even the only-psychologist shortcut asks again.
        identify("3", "x");
        QVERIFY(shown("PanelArhiva"));
        click("ButonAbandonArhiva");
        click("ButonCodPsiholog");
        // Abandoning registration also takes a double click.
        QTest::mouseDClick(w<DoubleClickButton>("ButonAbandonCodPsiholog"), Qt::LeftButton);
        click("ButonExaminare");
        QVERIFY(shown("PanelCodPsiholog"));
    }

    void subjectListPadsNamesAndSearches() {
        const QString longName = "CONSTANTINESCU-POPOVICI MARIA-MAGDALENA";
        // A 39-character name, longer than the 35 the list pads to, and a lower-case name for a
        // person already present in another case, who must appear only once.
        addExam("2900101123456", longName, QDate(2025, 5, 5), {});
        addExam("1750612400011", "popescu ion", QDate(2025, 6, 1), {}); // same person in other case: listed once
        identify("1", "demo");
        auto* list = w<QListWidget>("ListaSelectieNume");
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        // Shorter names are padded with dashes to 35 characters before the code, here 13 letters
        // plus 22 dashes.
        QVERIFY(entries.contains(PanelArhiva::entryText("IONESCU MARIA", "2820304123456")));
        QCOMPARE(PanelArhiva::entryText("IONESCU MARIA", "2820304123456"),
                 QStringLiteral("IONESCU MARIA----------------------2820304123456"));
        QVERIFY(entries.contains(longName + "2900101123456"));
        QCOMPARE(entries.filter("1750612400011").size(), 1);
        // Entries are sorted ignoring case.
        QVERIFY(std::is_sorted(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        }));

        type("EditCautare", "ionescu m"); // upper-cased as typed
        // Return selects the entry matching the typed text; text that matches nothing selects the
        // last row.
        QTest::keyClick(w<QLineEdit>("EditCautare"), Qt::Key_Return);
        QVERIFY(list->currentItem()->text().startsWith("IONESCU MARIA"));
        type("EditCautare", "ZZZ");
        QTest::keyClick(w<QLineEdit>("EditCautare"), Qt::Key_Return);
        QCOMPARE(list->currentRow(), list->count() - 1);

        // A name longer than 35 characters leaves more than 13 characters for the code: no validation.
        list->setCurrentRow(int(entries.indexOf(longName + "2900101123456")));
        click("ButonContinuaArhiva");
        QVERIFY(shown("PanelCNP"));
        // The code box takes everything after character 35: 39 + 13 - 35 = 17 characters, too many
        // to be a code, so the validate button stays disabled.
        QCOMPARE(w<QLineEdit>("EditCNP")->text().size(), longName.size() + 13 - 35);
        QVERIFY(!w<QPushButton>("ButonValideazaCNP")->isEnabled());
        click("ButonAbandonCNP");
        click("ButonExaminare");
        // Cancelling the selection leaves the code box empty on continuing.
        click("ButonAnuleazaSelectia");
        click("ButonContinuaArhiva");
        QCOMPARE(w<QLineEdit>("EditCNP")->text(), QString());
        QVERIFY(!w<QPushButton>("ButonValideazaCNP")->isEnabled());
    }

    void codeCheck_data() {
        // An empty message means the code is accepted; born is the birth date the form must
        // derive, and it is invalid wherever the code is refused.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QDate>("born");
        // 1980 is a leap year and 1983 is not, so 29 February is a real date only in the first.
        QTest::newRow("29 February 1980") << "1800229123456" << "" << QDate(1980, 2, 29);
        QTest::newRow("29 February 1983") << "1830229123456" << "Codul numeric personal nu este corect" << QDate();
        // Codes starting with 5 and 6 give years from 2000: 501... gives 2001, and 604... gives
        // 2004.
        QTest::newRow("born 2001") << "5010915460023" << "" << QDate(2001, 9, 15);
        QTest::newRow("born 2004") << "6040229123456" << "" << QDate(2004, 2, 29);
        // A leading blank has its own message, while a blank or letters inside fall under the
        // 13-digit rule.
        QTest::newRow("leading blank") << " 180022912345" << "Nu tastati blancuri" << QDate();
        QTest::newRow("blank inside") << "1800 29123456"
                                      << "Codul numeric personal este un numar de 13 cifre!" << QDate();
        QTest::newRow("letters") << "18002291234AB" << "Codul numeric personal este un numar de 13 cifre!" << QDate();
    }
    void codeCheck() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QDate, born);
        identify("1", "demo");
        click("ButonContinuaArhiva");
        type("EditCNP", code);
        // Any 13 characters enable the validate button; the checks run only on the click.
        QVERIFY(w<QPushButton>("ButonValideazaCNP")->isEnabled());
        click("ButonValideazaCNP");
        QCOMPARE(messages_->last().text, message);
        // The personal data panel opens exactly when there is no message.
        QCOMPARE(shown("PanelDatePersonale"), message.isEmpty());
        if (born.isValid())
            QCOMPARE(form_->examenCurent().DataNasterii, born);
        type("EditCNP", "123"); // any change hides the personal data again
        QVERIFY(!shown("PanelDatePersonale"));
        QVERIFY(!w<QPushButton>("ButonValideazaCNP")->isEnabled());
    }

    void knownSubjectShowsExaminationsAndTheirTests() {
        const QString cnp = "1900101123456";
        // Three examinations of one subject: the first has four flags, the second one flag, and
        // the third none.
        addExam(cnp, "VASILESCU DAN", QDate(2024, 3, 5), {"TR", "RNE", "REZ7", "Man2"});
        addExam(cnp, "VASILESCU DAN", QDate(2025, 4, 6), {"CIRC"});
        addExam(cnp, "VASILESCU DAN", QDate(2026, 1, 7), {});
        Table names(dir_->path(), "DenumireManual.db");
        names.open();
        // Field 1 of the current row gets a manual test name, which the Man2 flag is later listed
        // under.
        names.edit();
        names.setString(1, "PROBA MANUALA B");
        names.post();
        form_ = std::make_unique<TAlbatrossForma>(); // the manual names are read when the screen is made
        form_->showScreen();

        identify("1", "demo");
        click("ButonContinuaArhiva");
        type("EditCNP", cnp);
        click("ButonValideazaCNP");
        QVERIFY(shown("PanelDatePersonale"));
        QCOMPARE(w<QLineEdit>("EditNumePrenumeSubiect")->text(), QStringLiteral("VASILESCU DAN"));
        QCOMPARE(w<QLineEdit>("EditNrRegistru")->text(), QStringLiteral("77"));
        QVERIFY(form_->findChild<QRadioButton*>("Studii3")->isChecked()); // liceale
        QCOMPARE(form_->examenCurent().NrCrtSocietate, 4);

        auto* grid = w<QTableWidget>("Examinari");
        QVERIFY(grid->isVisible());
        // Grid dates read day/month/year, so 5/3/2024 is 5 March 2024; the rows stop at index 2,
        // so row 3 has no item.
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("5/3/2024"));
        QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("7/1/2026"));
        QVERIFY(!grid->item(3, 0));

        auto* memo = w<QPlainTextEdit>("MemoTeste");
        // Flags are shown by their test names: TR as it is, RNE as RNE1, and Man2 as the name just
        // stored, while REZ7 is left out.
        emit grid->cellDoubleClicked(0, 0);
        QVERIFY(memo->isVisible());
        QCOMPARE(memo->toPlainText(), QStringLiteral("TR\nRNE1\nPROBA MANUALA B")); // REZ7 has no name
        // A double click on a row past the last one hides the list.
        emit grid->cellDoubleClicked(5, 0);
        QVERIFY(!memo->isVisible());
        emit grid->cellDoubleClicked(2, 0); // no test done: nothing shown
        QVERIFY(!memo->isVisible());
        emit grid->cellDoubleClicked(1, 0);
        QCOMPARE(memo->toPlainText(), QStringLiteral("CIRCULATIE"));
        // A click inside the list hides it.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        QVERIFY(!memo->isVisible());
    }

    void personalDataValidationLeadsToTheReasons() {
        identify("1", "demo");
        click("ButonContinuaArhiva");
        type("EditCNP", "5010915460023"); // the demo subject born in 2001
        click("ButonValideazaCNP");
        QCOMPARE(w<QLineEdit>("EditNumePrenumeSubiect")->text(), QStringLiteral("GEORGESCU ANDREI"));
        // An unknown code clears the name and hides the examinations grid.
        type("EditCNP", "1991231000000"); // a new subject
        click("ButonValideazaCNP");
        QCOMPARE(w<QLineEdit>("EditNumePrenumeSubiect")->text(), QString());
        QVERIFY(!w<QTableWidget>("Examinari")->isVisible());

        click("ValideazaDatePersonale");
        QCOMPARE(messages_->last().text, QStringLiteral("Completati datele obligatorii"));
        type("EditNumePrenumeSubiect", "nou subiect");
        type("EditBeneficiar", "sc beta srl");
        // The registry number is typed with a letter in it, to see which check comes first.
        type("EditNrRegistru", "12a");
        type("EditFunctia", "sofer");
        form_->findChild<QRadioButton*>("Studii4")->click();
        click("ValideazaDatePersonale");
        QCOMPARE(messages_->last().text, QStringLiteral("Completati datele obligatorii")); // no domicile yet
        w<QComboBox>("EditDomiciliu")->setCurrentText("Urban");
        click("ValideazaDatePersonale");
        // Once the mandatory fields are filled, the registry number check is reached, and the
        // reasons panel stays hidden until it passes.
        QCOMPARE(messages_->last().text, QStringLiteral("Nr registru este un numar intreg!"));
        QVERIFY(!shown("PanelMotiv"));
        type("EditNrRegistru", "12");
        click("ValideazaDatePersonale");
        QVERIFY(shown("PanelMotiv")); // the reasons come next
        QVERIFY(!shown("PanelCNP"));
        const ExamenCurent& e = form_->examenCurent();
        // Text fields are stored in upper case, education as the word for the chosen radio button,
        // and the birth date is taken from the code: 1991231... gives 31 December 1999.
        QCOMPARE(e.NumePrenume, QStringLiteral("NOU SUBIECT"));
        QCOMPARE(e.Beneficiar, QStringLiteral("SC BETA SRL"));
        QCOMPARE(e.NrRegistru, 12);
        QCOMPARE(e.CNP, QStringLiteral("1991231000000"));
        QCOMPARE(e.Studii, QStringLiteral("superioare"));
        QCOMPARE(e.Domiciliu, QStringLiteral("Urban"));
        QCOMPARE(e.DataNasterii, QDate(1999, 12, 31));
    }
};

QTEST_MAIN(TestBattery)
#include "tst_battery.moc"
