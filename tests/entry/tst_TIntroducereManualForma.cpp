#include "EntryFixtures.h"

#include "screens/TIntroducereManualForma.h"
#include "support/TestDataDir.h"
#include "ui/ColorButton.h"
#include "ui/RecordingMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace EntryFixtures;

class TestTIntroducereManualForma : public QObject {
    Q_OBJECT

    RecordingMessages said;
    std::unique_ptr<ScopedMessages> scope;
    std::unique_ptr<TestDataDir> dir;
    std::unique_ptr<TIntroducereManualForma> window;

    QString path() const { return dir->path(); }
    template <typename T> T* find(const QString& name) {
        T* w = window->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    ColorButton* button(int k) { return find<ColorButton>(QStringLiteral("ButonTest%1").arg(k)); }
    QString info() { return find<QLabel>("EtichetaInformatii")->text(); }
    void showWindow() {
        window = std::make_unique<TIntroducereManualForma>(path());
        window->show();
    }
    // Types into each cell of the grid as a user does: select the cell, type, press Enter.
    void typeRow(const QStringList& cells) {
        auto* grid = find<QTableView>("GrilaDate");
        for (int c = 0; c < cells.size(); ++c) {
            grid->setCurrentIndex(grid->model()->index(0, c));
            grid->edit(grid->currentIndex());
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, cells[c]);
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    void validate() { QTest::mouseClick(window->findChild<QToolButton*>("navPost"), Qt::LeftButton); }

private slots:
    void init() {
        said.clear();
        scope = std::make_unique<ScopedMessages>(said);
        dir = std::make_unique<TestDataDir>(TestDataDir::Content::Installation);
        writeHandOff(path(), subject());
        writeTestsPerformed(path(), subject());
    }
    void cleanup() {
        window.reset();
        dir.reset();
        scope.reset();
    }

    void buttonsAndTheirColours() {
        writeManualNames(path(), {{0, "REACTII"}, {2, "GOL"}, {3, "LIPSA"}, {4, "CORUPT"}, {5, "x/Plover"}});
        writeManualResults(path(), "REACTII.dbf");
        writeManualResults(path(), "GOL.dbf", false);
        spoil(path(), "CORUPT.dbf");
        const QByteArray plover = fileBytes(TableFiles::resolve(path(), "Plover.dbf"));
        showWindow();
        QVERIFY(said.isEmpty());
        const QStringList names{"REACTII", "GOL", "LIPSA", "CORUPT", "x/Plover"};
        const QList<QColor> colours{TIntroducereManualForma::Grey, TIntroducereManualForma::Lavender,
                                    TIntroducereManualForma::Peach, TIntroducereManualForma::Cyan,
                                    TIntroducereManualForma::Peach};
        for (int k = 1; k <= 5; ++k) {
            QVERIFY(button(k)->isVisible());
            QCOMPARE(button(k)->text(), names[k - 1]);
            QCOMPARE(button(k)->color(), colours[k - 1]);
            QCOMPARE(button(k)->isEnabled(), colours[k - 1] != TIntroducereManualForma::Peach);
        }
        for (int k = 6; k <= 16; ++k)
            QVERIFY(!button(k)->isVisible());
        QCOMPARE(fileBytes(TableFiles::resolve(path(), "Plover.dbf")), plover);
        QVERIFY(!find<QTableView>("GrilaDate")->isVisible());
    }

    void postingFromTheGrid() {
        writeManualNames(path(), {{0, "REACTII"}, {2, "ATENTIE"}});
        writeManualResults(path(), "REACTII.dbf");
        writeManualResults(path(), "ATENTIE.dbf");
        showWindow();
        QTest::mouseClick(button(2), Qt::LeftButton);
        QVERIFY(find<QTableView>("GrilaDate")->isVisible());
        QCOMPARE(info(), "Configuratia  de date din grila nu este salvata");

        typeRow({"12", "3,5"});
        validate();
        QCOMPARE(said.texts(), QStringList{"Completati  toate rubricile  pentru testul  ATENTIE"});
        QCOMPARE(info(), "Configuratia de date din grila  pentru testul  ATENTIE  nu au fost salvata");
        QCOMPARE(keyedRows(path(), "ATENTIE.dbf", Layouts::ClassKey, subject()), 0);

        typeRow({"12", "3,5", "bine"});
        validate();
        QCOMPARE(said.count(), 1);
        QCOMPARE(info(), "Configuratia de date din grila prntru testul  ATENTIE a fost salvata");
        QVERIFY(!find<QTableView>("GrilaDate")->isVisible());
        Table r(path(), "ATENTIE.dbf");
        r.open();
        QCOMPARE(r.recordCount(), 1);
        r.first();
        QCOMPARE(r.asInteger(5), 12);
        QCOMPARE(r.asFloat(6), 3.5);
        QCOMPARE(r.asString(7), "bine");
        Table done(path(), "TestEfSoferi.db");
        done.open();
        done.first();
        QCOMPARE(done.asString(31), "D");
        QCOMPARE(done.asString(29), QString());
    }

    void failedResultsWriteSetsNoFlag() {
        writeManualNames(path(), {{0, "REACTII"}});
        writeManualResults(path(), "REACTII.dbf");
        showWindow();
        QTest::mouseClick(button(1), Qt::LeftButton);
        typeRow({"1", "2", "x"});
        spoil(path(), "REACTII.dbf");
        validate();
        QCOMPARE(said.texts(),
                 QStringList{"Nu se poate deschide tabelul cu rezultatele testarii pentru testul  REACTII"});
        QCOMPARE(info(), "Nu s-au putut stoca datele prntru testul  REACTII");
        Table done(path(), "TestEfSoferi.db");
        done.open();
        done.first();
        QCOMPARE(done.asString(29), QString());
    }

    void showingMessages_data() {
        QTest::addColumn<int>("fault"); // 0 no subject, 1 names unreadable, 2 no names
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        QTest::newRow("no subject") << 0
                                    << "Nu se poate deschide baza de date personale deci nu veti putea stoca datele"
                                    << "";
        QTest::newRow("names unreadable") << 1 << "Nu se poate deschide tabelul cu informatia despre testele manuale!"
                                          << "";
        QTest::newRow("no names") << 2 << ""
                                  << "Nu aveti nici-un test disponibil";
    }
    void showingMessages() {
        QFETCH(int, fault);
        QFETCH(QString, message);
        QFETCH(QString, label);
        if (fault == 0)
            writeHandOff(path(), subject(), 0);
        if (fault == 1)
            spoil(path(), "DenumireManual.db");
        if (fault == 2)
            writeManualNames(path(), {});
        showWindow();
        QCOMPARE(said.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(find<QLabel>("EtichetaInformatii")->isVisible(), !label.isEmpty());
        if (!label.isEmpty())
            QCOMPARE(info(), label);
        QVERIFY(!button(1)->isVisible());
    }
};

QTEST_MAIN(TestTIntroducereManualForma)
#include "tst_TIntroducereManualForma.moc"
