#include "ui/DialogPrintService.h"
#include "ui/RomanianLocale.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

namespace {

// Words of the English captions Qt's print dialog, print preview, page setup, printer properties and file dialog
// showed before the programs carried their translation. "Color", "Standard", "Secret", "Set" (de pagini) and "local"
// (Fisier local) are Romanian too, and "in" is the unit of inches, so they are not listed.
const QStringList EnglishWords{
    "print",        "printer",     "printing", "page",        "pages",     "cancel",    "options",     "properties",
    "preview",      "copies",      "collate",  "reverse",     "grayscale", "double",    "sided",       "binding",
    "side",         "long",        "short",    "off",         "range",     "all",       "from",        "to",
    "current",      "selection",   "odd",      "even",        "output",    "settings",  "file",        "files",
    "name",         "location",    "type",     "write",       "paper",     "size",      "width",       "height",
    "source",       "orientation", "portrait", "landscape",   "margins",   "layout",    "order",       "per",
    "sheet",        "custom",      "zoom",     "fit",         "first",     "last",      "next",        "previous",
    "show",         "single",      "facing",   "overview",    "setup",     "job",       "control",     "scheduled",
    "billing",      "information", "priority", "banner",      "start",     "end",       "immediately", "hold",
    "indefinitely", "day",         "night",    "shift",       "specific",  "time",      "weekend",     "advanced",
    "conflicts",    "look",        "back",     "forward",     "parent",    "directory", "folder",      "create",
    "new",          "view",        "list",     "detail",      "save",      "open",      "delete",      "rename",
    "hidden",       "of",          "the",      "millimeters", "inches",    "points",    "none",        "unclassified",
    "confidential", "classified",  "top"};

// Combo boxes whose items are not Qt's words: the machine's printers, the paper names (A4, Letter, Executive...), the
// folders of the file system.
const QStringList ForeignCombos{"printers", "pageSizeCombo", "lookInCombo"};

QString plain(QString caption) {
    caption = caption.section(QLatin1Char('\t'), 0, 0); // "&Copiaza\tCtrl+C"
    return caption.remove(QLatin1Char('&'));
}

// Every caption a dialog shows: its title, its buttons' texts and tooltips, labels, actions, group boxes, tabs and
// the items of its own combo boxes.
QStringList captions(QWidget* dialog) {
    QStringList out{dialog->windowTitle()};
    const auto add = [&out](const QString& text) {
        if (!text.trimmed().isEmpty())
            out << plain(text);
    };
    for (auto* b : dialog->findChildren<QAbstractButton*>()) {
        add(b->text());
        add(b->toolTip());
    }
    for (auto* l : dialog->findChildren<QLabel*>())
        add(l->text());
    for (auto* a : dialog->findChildren<QAction*>()) {
        add(a->text());
        add(a->toolTip());
    }
    for (auto* g : dialog->findChildren<QGroupBox*>())
        add(g->title());
    for (auto* t : dialog->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            add(t->tabText(i));
    for (auto* c : dialog->findChildren<QComboBox*>())
        if (!ForeignCombos.contains(c->objectName()))
            for (int i = 0; i < c->count(); ++i)
                add(c->itemText(i));
    return out;
}

// The captions that still hold an English word, each with the word.
QStringList english(const QStringList& shown) {
    static const QRegularExpression word(QStringLiteral("\\p{L}+")); // "Listă" is one word, not "List"
    QStringList found;
    for (const QString& caption : shown)
        for (const QRegularExpressionMatch& m : word.globalMatch(caption))
            if (EnglishWords.contains(m.captured().toLower()))
                found << QStringLiteral("%1 (%2)").arg(caption, m.captured());
    return found;
}

// Under Xvfb a look at the dialogs: VARDEN_SCREENSHOTS=<folder> keeps a picture of each.
void keepPicture(QWidget* dialog, const QString& name) {
    const QString folder = qEnvironmentVariable("VARDEN_SCREENSHOTS");
    if (!folder.isEmpty())
        dialog->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Acts on the modal dialog `T` once the next exec() has shown it; whatever else is modal then is closed, so a wrong
// dialog fails the test instead of hanging it.
template <typename T> void whenShown(const std::function<void(T*)>& act) {
    QTimer::singleShot(0, qApp, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal)) {
            act(dialog);
            return;
        }
        qWarning("expected a %s, found %s", T::staticMetaObject.className(),
                 modal ? modal->metaObject()->className() : "nothing");
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    });
}

template <typename T> T* child(QWidget* parent, const QString& name) {
    return parent->findChild<T*>(name);
}

QAbstractButton* buttonCalled(QWidget* parent, const QString& text) {
    for (auto* b : parent->findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QAction* actionCalled(QWidget* parent, const QString& text) {
    for (auto* a : parent->findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

PrintRenderer onePage() {
    return [](QPainter& painter, QPrinter&) { painter.drawText(QPointF(100, 100), QStringLiteral("FISA PERSONALA")); };
}

} // namespace

// The programs' start function on a machine that speaks English: Romanian dates and names, the decimal comma
// without a thousands separator, and Qt's print dialog, print preview, page setup, printer properties and file
// dialog in Romanian.
class TestRomanianLocale : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("LC_ALL", "en_US.UTF-8"); }

private slots:
    void initTestCase() {
        QCOMPARE(QLocale::system().name(), QStringLiteral("en_US"));
        QVERIFY(RomanianLocale::install(*qApp));
        // Called again, it installs nothing twice.
        QVERIFY(RomanianLocale::install(*qApp));
        QCOMPARE(qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    }

    void datesAreRomanian() {
        const QLocale locale;
        QCOMPARE(locale.name(), QStringLiteral("ro_RO"));
        // The system's short date: day and month with two digits, dots between.
        QCOMPARE(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(locale.toString(QDate(2025, 2, 3), QLocale::ShortFormat), QStringLiteral("03.02.2025"));
        QCOMPARE(locale.standaloneMonthName(12), QStringLiteral("decembrie"));
    }

    // The date dialog's calendar: weeks from Sunday, no week numbers.
    void calendarNamesAreRomanian() {
        QCalendarWidget calendar;
        calendar.setFirstDayOfWeek(Qt::Sunday);
        calendar.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar.setSelectedDate(QDate(2026, 12, 13));
        QCOMPARE(child<QAbstractButton>(&calendar, "qt_calendar_monthbutton")->text(), QStringLiteral("decembrie"));
        auto* grid = child<QTableView>(&calendar, "qt_calendar_calendarview");
        QVERIFY(grid);
        QCOMPARE(grid->model()->data(grid->model()->index(0, 0)).toString(), QStringLiteral("dum."));
        QCOMPARE(grid->model()->data(grid->model()->index(0, 6)).toString(), QStringLiteral("sâm."));
    }

    // Numbers the programs show or print get the decimal comma and no thousands separator; what goes into the
    // tables is written and read back by QString::number and toDouble, which no locale touches.
    void numbersShowACommaAndStoreAPoint() {
        const QLocale locale;
        QCOMPARE(locale.decimalPoint(), QStringLiteral(","));
        QCOMPARE(locale.toString(1234.5), QStringLiteral("1234,5"));
        QCOMPARE(locale.toString(12345), QStringLiteral("12345"));
        QCOMPARE(QString::number(1234.5, 'f', 4), QStringLiteral("1234.5000"));
        QCOMPARE(QStringLiteral("1234.5").toDouble(), 1234.5);
        QCOMPARE(QVariant(1.25).toString(), QStringLiteral("1.25"));
    }

    // The print dialog as the print service shows it, with its options, the printer's properties and the file
    // dialog of "Tiparire in fisier".
    void printDialogIsRomanian() {
        QStringList shown, properties, files;
        QString title, propertiesTitle;
        QStringList buttons;
        whenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            title = dialog->windowTitle();
            // The file printer (always there) enables the file chooser.
            auto* printers = child<QComboBox>(dialog, "printers");
            const int file = printers ? printers->findText(QStringLiteral("Tipărire în fișier (PDF)")) : -1;
            if (file >= 0)
                printers->setCurrentIndex(file);
            if (QAbstractButton* more = buttonCalled(dialog, QStringLiteral("&Opțiuni >>")))
                more->click();
            shown = captions(dialog);
            for (auto* b : dialog->findChildren<QAbstractButton*>())
                buttons << b->text();
            keepPicture(dialog, QStringLiteral("print-dialog"));

            if (auto* b = child<QAbstractButton>(dialog, "properties"); b && b->isEnabled()) {
                whenShown<QDialog>([&](QDialog* props) {
                    if (props == dialog)
                        return;
                    propertiesTitle = props->windowTitle();
                    properties = captions(props);
                    keepPicture(props, QStringLiteral("printer-properties"));
                    props->reject();
                });
                b->click();
            }
            if (auto* b = child<QAbstractButton>(dialog, "fileBrowser"); b && b->isEnabled()) {
                whenShown<QFileDialog>([&](QFileDialog* chooser) {
                    files = captions(chooser);
                    keepPicture(chooser, QStringLiteral("print-to-file"));
                    chooser->reject();
                });
                b->click();
            }
            dialog->reject();
        });
        PrintJob job;
        job.title = QStringLiteral("FISA PERSONALA");
        QVERIFY(!DialogPrintService().print(job, onePage()));

        QCOMPARE(title, QStringLiteral("Tipărire"));
        for (const char* expected : {"&Tipărește", "Anulează", "&Opțiuni <<", "P&roprietăți", "Previzualizare"})
            QVERIFY2(buttons.contains(QString::fromUtf8(expected)), expected);
        for (const char* expected : {"Imprimantă", "Copii", "Opțiuni", "Pagini de tipărit", "Tipărire față-verso"})
            QVERIFY2(shown.contains(QString::fromUtf8(expected)), expected);
        QVERIFY2(english(shown).isEmpty(), qPrintable(english(shown).join(QStringLiteral(" | "))));

        QCOMPARE(propertiesTitle, QStringLiteral("Proprietăți imprimantă"));
        for (const char* expected : {"Pagină", "Hârtie", "Orientare", "Portret", "Peisaj", "Margini"})
            QVERIFY2(properties.contains(QString::fromUtf8(expected)), expected);
        QVERIFY2(english(properties).isEmpty(), qPrintable(english(properties).join(QStringLiteral(" | "))));

        QVERIFY(!files.isEmpty());
        QCOMPARE(files.front(), QStringLiteral("Tipărire în fișier..."));
        for (const char* expected : {"Caută în:", "Nume fișier:", "Salvează", "Anulează"})
            QVERIFY2(files.contains(QString::fromUtf8(expected)), expected);
        QVERIFY2(english(files).isEmpty(), qPrintable(english(files).join(QStringLiteral(" | "))));
    }

    // The print preview as the print service shows it (titled after the job), its toolbar, and the page setup it
    // opens.
    void previewAndPageSetupAreRomanian() {
        QStringList shown, setup;
        QString title, setupTitle;
        QStringList tips;
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            title = dialog->windowTitle();
            shown = captions(dialog);
            for (auto* a : dialog->findChildren<QAction*>())
                if (!a->text().isEmpty())
                    tips << a->toolTip();
            keepPicture(dialog, QStringLiteral("print-preview"));
            whenShown<QPageSetupDialog>([&](QPageSetupDialog* pageSetup) {
                setupTitle = pageSetup->windowTitle();
                setup = captions(pageSetup);
                keepPicture(pageSetup, QStringLiteral("page-setup"));
                pageSetup->reject();
            });
            if (QAction* a = actionCalled(dialog, QStringLiteral("Configurare pagină")))
                a->trigger();
            dialog->reject();
        });
        PrintJob job;
        job.title = QStringLiteral("LISTARE REZULTATE");
        QVERIFY(!DialogPrintService().preview(job, onePage()));

        QCOMPARE(title, job.title);
        for (const char* expected : {"Pagina următoare", "Pagina anterioară", "Prima pagină", "Ultima pagină",
                                     "Mărește", "Micșorează", "Pagina întreagă", "Lățimea paginii", "Portret", "Peisaj",
                                     "Afișează o singură pagină", "Tipărește", "Configurare pagină"}) {
            QVERIFY2(shown.contains(QString::fromUtf8(expected)), expected);
            QVERIFY2(tips.contains(QString::fromUtf8(expected)), expected);
        }
        QVERIFY2(english(shown).isEmpty(), qPrintable(english(shown).join(QStringLiteral(" | "))));

        QCOMPARE(setupTitle, QStringLiteral("Configurare pagină"));
        for (const char* expected : {"Hârtie", "Dimensiunea paginii:", "Orientare", "Margini", "OK", "Anulează"})
            QVERIFY2(setup.contains(QString::fromUtf8(expected)), expected);
        QVERIFY2(english(setup).isEmpty(), qPrintable(english(setup).join(QStringLiteral(" | "))));
    }

    // The check itself finds English: Qt's own words without the translation.
    void englishIsFound() {
        QCOMPARE(
            english({"Print Preview", "Pagina următoare", "Fit width", "Listă"}),
            QStringList({"Print Preview (Print)", "Print Preview (Preview)", "Fit width (Fit)", "Fit width (width)"}));
    }
};

QTEST_MAIN(TestRomanianLocale)
#include "tst_RomanianLocale.moc"
