#include "ArchiveFixture.h"
#include "archive/ArchiveReport.h"
#include "archive/PanelVizualizare.h"
#include "battery/PsychologistRegistry.h"
#include "domain/TestColumns.h"
#include "support/PdfCapture.h"
#include "ui/PanelCloser.h"
#include "ui/RomanianLocale.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace {

// 60 characters, the whole width of NumePrenume.
const QString LongName = QStringLiteral("CONSTANTINESCU-POPOVICIU ALEXANDRU-VASILE MARIA-MAGDALENA IO");
const QString Cnp = QStringLiteral("1850312123456");

QRect onForm(const QWidget* w, const QWidget* form) {
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

// The controls a person reads or presses, as the screen shows them: not the parts inside a list or a grid.
QList<QWidget*> visibleControls(QWidget* form) {
    QList<QWidget*> found;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                                 qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w)))
            continue;
        bool inside = false;
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
            inside = inside || qobject_cast<QAbstractScrollArea*>(p);
        if (!inside)
            found << w;
    }
    return found;
}

// Where the screens are saved when VARDEN_SCREENSHOTS names a folder, to be looked at.
void saveScreen(QWidget* form, const QString& name) {
    const QString dir = qEnvironmentVariable("VARDEN_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    form->grab().save(
        QDir(dir).filePath(QStringLiteral("%1x%2-%3.png").arg(form->width()).arg(form->height()).arg(name)));
}

} // namespace

// The archive screen at the sizes a laboratory's screens have: nothing drawn over anything, a whole name and a
// page of dates in view, a way out of every panel (its own control and Esc), and a keyboard that walks the screen.
class TestArchiveLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    std::unique_ptr<PdfCapture> pdf_;
    std::unique_ptr<ArchiveReport> report_;
    QList<QDate> picks_;

    QWidget* focus() { return QApplication::focusWidget(); }

    void showAt(const QSize& size) {
        f_->form.showScreen();
        // The screen fills the desktop: here the desktop has the size tried.
        f_->form.showNormal();
        f_->form.setGeometry(QRect(QPoint(0, 0), size));
        QApplication::setActiveWindow(&f_->form);
        QVERIFY(QTest::qWaitForWindowActive(&f_->form));
    }
    void chooseExamination() {
        f_->chooseName(LongName);
        f_->chooseRow("Examinari", 0);
        QVERIFY(f_->button("ButonAviz")->isEnabled());
    }

    void addData() {
        // Ten examinations, the last with a notice given and a manual test done; TR at each, for EVOLUTIE.
        for (int i = 0; i < 10; ++i) {
            f_->addExam(Cnp, LongName, QDate(2016 + i, 3, 5), {"Man1", "TR"});
            f_->storeResult(Cnp, QDate(2016 + i, 3, 5), "B2", TestColumns::Tr, 0.3 + i * 0.01, 1 + i % 5);
            f_->storeResult(Cnp, QDate(2016 + i, 3, 5), "B5", TestColumns::Tr, 60 + i, 5 - i % 4);
        }
        {
            Table p(f_->dir.path(), "PilotSoferi.db");
            p.open();
            p.first();
            p.edit();
            p.setString("Aviz", "1");
            p.post();
        }
        f_->addExam("2850312123457", "IONESCU MARIA", QDate(2024, 1, 9));
        f_->setManualNames({"COORDONARE"});
        f_->createManualTable("COORDONARE", {floatField("ERORI"), floatField("TIMP")});
        f_->addManualRow("COORDONARE", Cnp, QDate(2016, 3, 5), {3, 12.5});
        PsychologistRegistry(f_->dir.path()).add("PS0101", "MARINESCU", "ANA", "parola");
        Table lab(f_->dir.path(), "CodLaborator.db");
        lab.open();
        lab.first();
        lab.edit();
        lab.setString(0, "LAB7");
        lab.post();
    }

    // Opening each panel from the examination chosen, as the psychologist does.
    void open(const QString& panel) {
        if (panel == "PanelAlteDate") {
            f_->click("ButonAlteDate");
        } else if (panel == "PanelDetalii") {
            f_->click("ButonVizualizareTeste");
        } else if (panel == "Buletinas") {
            f_->click("ButonVizualizareTeste");
            f_->click("l1");
        } else if (panel == "BuletinCod") {
            f_->click("ButonCoduri");
        } else if (panel == "PanelEvolutie") {
            f_->click("ButonEvolutie");
        } else if (panel == "PanelSiglaAntet") {
            f_->click("ButonSiglaAntet");
        } else if (panel == "PanelParola") {
            f_->click("ButonAviz");
        } else if (panel == "PanelAviz") {
            f_->click("ButonAviz");
            f_->type(&f_->form, "EditParola", "parola");
            f_->click("ButonConfirmaParola");
        } else if (panel == "PanelTiparire") {
            f_->click("ButonTiparesteAviz");
        } else if (panel == "PanelRaportareDate") {
            f_->click("ButonRaportareDate");
        } else if (panel == "PanelVizualizare" || panel == "ListaAviz") {
            f_->click("ButonRaportareDate");
            picks_ = {QDate(2016, 1, 1), QDate(2016, 12, 31)};
            f_->click("PopupCalBtnFrom");
            f_->click("PopupCalToBtn");
            f_->click("ButonValidareDataRaportare");
            f_->click("ButonRaporteaza");
            f_->click("ButonVizualizareDate");
            if (panel == "ListaAviz") {
                auto* grid = f_->w<QTableView>("GrilaVizualizare");
                const int column = PanelVizualizare::columns().indexOf("Aviz");
                f_->doubleClick(grid, grid->model()->index(0, column));
            }
        }
    }

private slots:
    // The screen as its program shows it: Romanian dates and Qt's Romanian captions.
    void initTestCase() { QVERIFY(RomanianLocale::install(*qApp)); }
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        QVERIFY(f_->dir.isValid());
        pdf_ = std::make_unique<PdfCapture>();
        addData();
        for (const char* n :
             {"ButonListareTeste", "ButonSalveazaTabele", "ButonEtalonare", "ButonGenerareTeste", "ButonIntroducereCH",
              "ButonProfilPsihologic", "ButonTiparireRaport", "ButonListare", "ButonListaAvize"})
            f_->form.setAction(n, [] {});
        report_ = std::make_unique<ArchiveReport>(f_->form, [this]() -> std::optional<QDate> {
            if (picks_.isEmpty())
                return std::nullopt;
            return picks_.takeFirst();
        });
    }
    void cleanup() {
        report_.reset();
        pdf_.reset();
        f_.reset();
    }

    void sizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
    }

    // Nothing overlaps, no caption is cut, a 60-character name and at least eight dates are in view.
    void theScreenFits_data() { sizes_data(); }
    void theScreenFits() {
        QFETCH(QSize, size);
        showAt(size);
        saveScreen(&f_->form, "arhiva");
        chooseExamination();
        saveScreen(&f_->form, "arhiva-examinare");

        const QList<QWidget*> controls = visibleControls(&f_->form);
        QVERIFY(controls.size() > 30);
        for (int i = 0; i < controls.size(); ++i) {
            const QRect a = onForm(controls[i], &f_->form);
            QVERIFY2(f_->form.rect().contains(a), qPrintable(controls[i]->objectName()));
            for (int j = i + 1; j < controls.size(); ++j) {
                if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i]))
                    continue;
                QVERIFY2(!a.intersects(onForm(controls[j], &f_->form)),
                         qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName() + " " +
                                    controls[i]->metaObject()->className() + " / " +
                                    controls[j]->metaObject()->className()));
            }
            if (auto* b = qobject_cast<QAbstractButton*>(controls[i]); b && !b->text().isEmpty()) {
                const int needed = b->fontMetrics().horizontalAdvance(b->text()) +
                                   (qobject_cast<QCheckBox*>(b) ? b->iconSize().width() + 8 : 8);
                QVERIFY2(b->width() >= needed, qPrintable(b->text()));
            }
            if (auto* l = qobject_cast<QLabel*>(controls[i]); l && l->wordWrap())
                QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->text()));
        }

        auto* names = f_->w<QAbstractItemView>("ListaNumePsiho");
        QVERIFY2(names->fontMetrics().horizontalAdvance(LongName) + 8 <= names->viewport()->width(),
                 qPrintable(QString::number(names->viewport()->width())));
        QVERIFY(!names->horizontalScrollBar()->isVisible());
        auto* dates = f_->w<QTableWidget>("Examinari");
        QVERIFY2(dates->viewport()->height() >= 8 * dates->rowHeight(0),
                 qPrintable(QString::number(dates->viewport()->height())));
        // The strip names who is chosen.
        const QString chosen = f_->w<QLabel>("LabelSelectie")->text();
        QVERIFY2(chosen.contains(LongName) && chosen.contains(Cnp) && chosen.contains("2016"), qPrintable(chosen));
    }

    // Every panel opens with the keyboard in it, closes with Esc and with a control of its own, and sits where it
    // covers neither the top strip nor, for a small one, the name list and its search.
    void everyPanelHasAWayOut_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("closer");
        QTest::addColumn<bool>("small");
        const QList<std::tuple<QString, QString, bool>> panels{
            {"PanelAlteDate", "ButonInchide", true},
            {"PanelDetalii", "ButonInchide", true},
            {"Buletinas", "ButonInchide", false},
            {"BuletinCod", "ButonInchide", false},
            {"PanelSiglaAntet", "ButonInchide", false},
            {"PanelParola", "ButonInchide", true},
            {"PanelAviz", "ButonAbandonAviz", true},
            {"PanelTiparire", "ButonAmTiparit", false},
            {"PanelRaportareDate", "ButonAbandonRaportare", true},
            {"PanelVizualizare", "ButonTerminareVizualizare", false},
            {"ListaAviz", "", false},
            {"PanelEvolutie", "ButonInchide", false},
        };
        for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)})
            for (const auto& [panel, closer, small] : panels)
                QTest::addRow("%dx%d %s", size.width(), size.height(), qPrintable(panel))
                    << size << panel << closer << small;
    }
    void everyPanelHasAWayOut() {
        QFETCH(QSize, size);
        QFETCH(QString, panel);
        QFETCH(QString, closer);
        QFETCH(bool, small);
        showAt(size);
        chooseExamination();
        open(panel);
        QWidget* p = f_->w(panel);
        QVERIFY2(p->isVisible(), qPrintable(f_->messages.texts().join('\n')));
        saveScreen(&f_->form, panel);
        QVERIFY2(focus() && (focus() == p || p->isAncestorOf(focus())),
                 qPrintable(focus() ? focus()->objectName() : QStringLiteral("no focus")));
        if (panel == "PanelParola")
            QCOMPARE(focus()->objectName(), QStringLiteral("EditParola")); // typing goes straight to the password

        const QRect at = onForm(p, &f_->form);
        const QRect strip = onForm(f_->w("BandaArhiva"), &f_->form);
        QVERIFY2(f_->form.rect().contains(at), qPrintable(panel));
        QVERIFY(!at.intersects(strip));
        if (small)
            for (const char* name : {"ListaNumePsiho", "LabelCautare", "EditCautare"})
                QVERIFY2(!at.intersects(onForm(f_->w(name), &f_->form)), name);

        QTest::keyClick(focus(), Qt::Key_Escape);
        QVERIFY(!p->isVisible());
        if (closer.isEmpty())
            return;
        // Opened again, its own control closes it; the cross is where a person looks for it, top right.
        f_->chooseRow("Examinari", 0); // a notice round and a report take the examination's buttons until then
        open(panel);
        QVERIFY(p->isVisible());
        auto* control = f_->w<QAbstractButton>(p, closer);
        QVERIFY(control->isVisible());
        if (closer == "ButonInchide") {
            QCOMPARE(control->accessibleName(), QStringLiteral("Inchide"));
            const QRect c = onForm(control, &f_->form);
            // A scrolled page's scroll bar runs the panel's height: the cross keeps to its left, whole.
            int right = at.right();
            if (auto* view = qobject_cast<QAbstractScrollArea*>(p); view && view->verticalScrollBar()->isVisible()) {
                const QRect bar = onForm(view->verticalScrollBar(), &f_->form);
                QVERIFY(!c.intersects(bar));
                right = bar.left() - 1;
            }
            QVERIFY(c.right() <= right && c.right() >= right - 10 && c.top() <= at.top() + 10);
            // The cross covers nothing of the panel's own.
            for (QWidget* w : visibleControls(p))
                if (w != control && !w->isAncestorOf(control) && w->objectName() != "TitluPanel")
                    QVERIFY2(!c.intersects(onForm(w, &f_->form)), qPrintable(w->objectName()));
        }
        QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY(!p->isVisible());
    }

    // Tab walks the screen as it reads, a grid is one stop, and Enter chooses what a double click chooses.
    void theKeyboardWalksTheScreen() {
        showAt(QSize(1024, 768));
        auto* names = f_->nameList();
        auto* search = f_->w<QLineEdit>("EditCautare");
        auto* dates = f_->w<QTableWidget>("Examinari");
        search->setFocus();
        QTest::keyClicks(search, "POPOVICIU");
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(f_->currentName(), LongName);
        QTest::keyClick(search, Qt::Key_Backtab);
        QCOMPARE(focus(), names);
        QTest::keyClick(names, Qt::Key_Return);
        QVERIFY(dates->isVisible());
        QCOMPARE(f_->form.selection().CNPCurent, Cnp);
        QCOMPARE(focus(), dates); // the next step is a date
        QCOMPARE(dates->currentIndex(), dates->model()->index(0, 0));
        QTest::keyClick(dates, Qt::Key_Backtab);
        QCOMPARE(focus(), search);
        QTest::keyClick(search, Qt::Key_Backtab);
        QCOMPARE(focus(), names);
        QTest::keyClick(names, Qt::Key_Tab); // walking through the list keeps the person chosen
        QTest::keyClick(search, Qt::Key_Tab);
        QCOMPARE(focus(), dates);
        QVERIFY(dates->isVisible());
        QTest::keyClick(dates, Qt::Key_Down);
        QTest::keyClick(dates, Qt::Key_Right); // the data behind the dates are no stops
        QCOMPARE(dates->currentIndex().column(), 0);
        QTest::keyClick(dates, Qt::Key_Return);
        QCOMPARE(f_->form.selection().DataExCurenta, QDate(2017, 3, 5));

        // From the dates, Tab goes on down the screen and comes round without being held anywhere.
        QStringList walked;
        for (int i = 0; i < 40 && (walked.isEmpty() || focus() != dates); ++i) {
            QTest::keyClick(focus(), Qt::Key_Tab);
            walked << focus()->objectName();
        }
        const QStringList expected{"ButonVizualizareTeste",
                                   "ButonIntroducereCH",
                                   "ButonListareTeste",
                                   "ButonProfilPsihologic",
                                   "ButonTerminare",
                                   "ColorButton2",
                                   "ButonStergeFisa",
                                   "ButonEvolutie",
                                   "ButonAviz",
                                   "ButonTiparesteAviz",
                                   "ButonPolitie",
                                   "ButonAlteDate",
                                   "ButonRaportareDate",
                                   "ButonTiparireRaport",
                                   "ButonListare",
                                   "ButonCoduri",
                                   "ButonSiglaAntet",
                                   "ButonListaAvize",
                                   "ButonSalveazaTabele",
                                   "ButonEtalonare",
                                   "ButonGenerareTeste",
                                   "Led",
                                   "ListaNumePsiho",
                                   "EditCautare",
                                   "Examinari"};
        QCOMPARE(walked, expected);
    }

    // A name under two codes: the codes' grid takes Enter too.
    void enterChoosesACode() {
        f_->addExam("1900101123458", LongName, QDate(2020, 6, 1));
        showAt(QSize(1024, 768));
        f_->chooseName(LongName);
        auto* codes = f_->w<QTableWidget>("DuplicatCNP");
        QVERIFY(codes->isVisible());
        codes->setFocus();
        codes->setCurrentCell(1, 0);
        QTest::keyClick(codes, Qt::Key_Return);
        QCOMPARE(f_->form.selection().CNPCurent, QStringLiteral("1900101123458"));
        QVERIFY(f_->w("Examinari")->isVisible());
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestArchiveLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_archive_layout.moc"
