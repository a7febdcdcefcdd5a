#include "BatteryTesting.h"
#include "battery/PanelMotiv.h"
#include "battery/ReasonSelection.h"
#include "battery/TAlbatrossForma.h"
#include "support/TestDataDir.h"
#include "ui/RecordingMessages.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// The battery's panels as the psychologist sees them: controls that keep their place, and every input control
// named for screen readers by the caption beside it.
using BatteryTesting::child;

class TestBatteryLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    RecordingMessages messages_;
    std::unique_ptr<ScopedMessages> scoped_;
    QString previousDir_;

    static QString accessibleName(QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    }
    // The battery with the personal data of a subject not seen before on screen.
    static void openNewSubject(TAlbatrossForma& form) {
        form.showScreen();
        BatteryTesting::openSubject(&form, "1991231000000");
    }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>(TestDataDir::Content::Demo);
        QVERIFY(dir_->isValid());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_->path());
        messages_.clear();
        scoped_ = std::make_unique<ScopedMessages>(messages_);
    }
    void cleanup() {
        scoped_.reset();
        QDir::setCurrent(previousDir_);
    }

    // Showing the activity types of either reason leaves "CONTINUA" and "ABANDONEAZA" exactly where they were.
    void reasonButtonsKeepTheirGeometry() {
        ReasonSelection selection;
        PanelMotiv panel(selection);
        panel.resize(760, 560);
        panel.setReasonsDialog([&selection] {
            selection.reasons = {"ANGAJARE", "CONTROL PERIODIC SI SUPLIMENTAR"};
            selection.activityNames[0] = {"CATEGORIA B", "CONDUCATOR AUTO TRANSPORT MARFA PERICULOASA ADR"};
            selection.activityCodes[0] = {"1", "D"};
            selection.activityNames[1] = {"TAXIMETRIST"};
            selection.activityCodes[1] = {"C"};
        });
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.start();
        QTest::mouseClick(child<QPushButton>(&panel, "ButonMotivEx"), Qt::LeftButton);
        auto* continua = child<QPushButton>(&panel, "ButonContinuaMotiv");
        auto* abandon = child<QPushButton>(&panel, "ButonAbandonMotiv");
        const QRect continuaBefore = continua->geometry();
        const QRect abandonBefore = abandon->geometry();
        QVERIFY(continuaBefore.width() >= continua->sizeHint().width());
        QVERIFY(abandonBefore.width() >= abandon->sizeHint().width());

        auto* reasons = child<QListWidget>(&panel, "ListaMotive");
        for (int row = 0; row < 2; ++row) {
            const QPoint at = reasons->visualItemRect(reasons->item(row)).center();
            QTest::mouseClick(reasons->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(reasons->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(child(&panel, row == 0 ? "ListaActivit1" : "ListaActivit2")->isVisible());
            QCOMPARE(continua->geometry(), continuaBefore);
            QCOMPARE(abandon->geometry(), abandonBefore);
        }
    }

    // A new subject's form: captions clear of their boxes, the code in the same font as the other boxes, the
    // studies group no taller than its choices, the boxes across the width the missing history leaves free.
    void personalDataFormReadsAsOneForm() {
        TAlbatrossForma form;
        openNewSubject(form);
        QWidget* panel = child(&form, "PanelCNP");
        QVERIFY(child(panel, "PanelDatePersonale")->isVisible());
        QVERIFY(!child(panel, "Examinari")->isVisible());

        auto* name = child<QLineEdit>(panel, "EditNumePrenumeSubiect");
        QLabel* caption = nullptr;
        for (QLabel* l : panel->findChildren<QLabel*>())
            if (l->buddy() == name)
                caption = l;
        QVERIFY(caption);
        QVERIFY(caption->geometry().right() + 6 <= name->geometry().left());
        QCOMPARE(child(panel, "EditCNP")->font(), name->font());
        auto* studies = child<QGroupBox>(panel, "GrupStudii");
        QVERIFY(studies->height() <= studies->sizeHint().height());
        QVERIFY2(name->geometry().right() > child(panel, "PanelDatePersonale")->width() * 3 / 4,
                 qPrintable(QString("the boxes leave the right of the form empty: box ends at %1 of %2")
                                .arg(name->geometry().right())
                                .arg(child(panel, "PanelDatePersonale")->width())));
    }

    // Every box and list of the personal data form is found by the caption the screen shows beside it.
    void personalDataControlsAreNamedByTheirCaptions_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("code") << "EditCNP"
                              << "Introduceti codul numeric personal";
        QTest::newRow("name") << "EditNumePrenumeSubiect"
                              << "NUME PRENUME";
        QTest::newRow("beneficiary") << "EditBeneficiar"
                                     << "BENEFICIAR";
        QTest::newRow("register") << "EditNrRegistru"
                                  << "NR. REGISTRU";
        QTest::newRow("function") << "EditFunctia"
                                  << "FUNCTIA";
        QTest::newRow("domicile") << "EditDomiciliu"
                                  << "DOMICILIUL";
    }
    void personalDataControlsAreNamedByTheirCaptions() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        TAlbatrossForma form;
        openNewSubject(form);
        QCOMPARE(accessibleName(child(&form, control.toLatin1().constData())), name);
    }

    // No edit box, combo box or list anywhere on the battery screen is left without a name.
    void everyInputControlHasAName() {
        TAlbatrossForma form;
        openNewSubject(form);
        QStringList unnamed;
        const auto check = [&unnamed](QWidget* w) {
            if (accessibleName(w).trimmed().isEmpty())
                unnamed << w->objectName() + "/" + w->metaObject()->className() + " in " +
                               w->parentWidget()->objectName();
        };
        for (QLineEdit* e : form.findChildren<QLineEdit*>())
            check(e);
        for (QComboBox* c : form.findChildren<QComboBox*>())
            check(c);
        for (QAbstractItemView* v : form.findChildren<QAbstractItemView*>())
            // A combo box's popup list speaks as the combo box, a table's headers as the table.
            if (!qobject_cast<QComboBox*>(v->parentWidget()->parentWidget()) && !qobject_cast<QHeaderView*>(v))
                check(v);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }
};

QTEST_MAIN(TestBatteryLayout)
#include "tst_batterylayout.moc"
