#include "../WindowTesting.h"
#include "chart/ResultChart.h"
#include "clock/ManualTestClock.h"
#include "domain/Clock.h"
#include "layouts/Layouts.h"
#include "panel/PanelScript.h"
#include "panel/ScriptedPanel.h"
#include "support/ApparatusTesting.h"
#include "support/PdfCapture.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "trials/TrialFile.h"
#include "ui/PrintService.h"
#include "ui/RecordingMessages.h"
#include "window/KestrelWindow.h"
#include "window/Rne1Scene.h"

#include <QAction>
#include <QBarSet>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using Side = Rne1Logic::CarSide;

namespace {

// A panel that answers the signature and remembers what was written to its data port.
class RecordingPort final : public PanelPort {
public:
    QList<quint8> written;
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void write(int port, quint8 value) override {
        if (port == DataPort)
            written << value;
    }
    quint8 read(int) override { return written.value(written.size() - 1) == 16 ? 0x58 : 0x78; }
    QString description() const override { return "recording"; }
    QString errorString() const override { return {}; }

private:
    bool open_ = false;
};

// What the subject does in one trial, by the trial tick b of each press (0: nothing).
struct TrialPlan {
    int foreperiodDraw = 0; // 0: 1000 ms, 1: 1500 ms
    int reaction = 0;       // main button on tick f + reaction
    int anticipation = 0;   // main button on tick b, light still on
    int carButton = 0;      // 1 the car's own button, 2 the other one
    int carTick = 40;
};

} // namespace

// Kestrel's window driven as the psychologist and the subject would: the menus and their gating through every phase,
// the static steps and the car's places, the dynamic adaptation and FOND on a scripted panel with the draws of the
// test given, the stored rows, the trial file, the four views with their pages and their two print buttons.
class TestKestrel : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    RecordingMessages said_;
    std::unique_ptr<ScopedMessages> scope_;
    ManualClock ms_;
    std::unique_ptr<ScriptedRandom> random_;
    ManualTestClock* clock_ = nullptr;
    const QString cnp_ = "1750612400011";
    const QDate examDate_ = QDate(2026, 3, 10);
    // The script being built: trials placed one after another by status read.
    QString script_;
    qint64 read_ = 1; // the read on which the next trial's first tick falls

    TestWindow::Options options() { return WindowTesting::manualClocks(dir_->path(), ms_, clock_); }
    std::unique_ptr<KestrelWindow> makeWindow(const QString& script) {
        auto parsed = PanelScript::parse(script.isEmpty() ? QStringLiteral("# nobody presses\n") : script);
        if (!parsed)
            qFatal("bad script");
        auto w = std::make_unique<KestrelWindow>(std::make_unique<ScriptedPanel>(*parsed), options());
        if (!w->startUp())
            qFatal("panel not found");
        w->resize(800, 560);
        w->show();
        return w;
    }
    void handOver() { ApparatusTesting::handOver(dir_->path(), cnp_, examDate_); }
    QVariant stored(const QString& table, const QString& key, int field) {
        return ApparatusTesting::stored(dir_->path(), table, key, cnp_, examDate_, field);
    }
    QString testDone() {
        Table serie(dir_->path(), "SerieSoferi.db");
        serie.open();
        return serie.asString("Test8");
    }
    bool enabled(KestrelWindow& w, const char* id) { return w.entry(QString::fromLatin1(id))->isEnabled(); }

    void press(qint64 read, const char* bit) {
        script_ += QStringLiteral("@%1r down 1 %2\n@%3r up 1 %2\n").arg(read).arg(bit).arg(read + 1);
    }
    // Adds one trial to the script and its draws to the random source; `car` is the trial's car, `fond` whether
    // its side is drawn.
    void plan(const TrialPlan& p, Side car, bool fond) {
        if (car != Side::None && fond)
            random_->enqueue(car == Side::Left ? 0 : 1);
        random_->enqueue(p.foreperiodDraw);
        const int f = p.foreperiodDraw == 0 ? 100 : 150;
        // Scripts play in order: the presses go in by their reads.
        if (car != Side::None && p.carButton > 0)
            press(read_ + p.carTick - 1, (car == Side::Left) == (p.carButton == 1) ? "0x20" : "0x40");
        if (p.anticipation > 0)
            press(read_ + p.anticipation - 1, "0x08");
        if (p.reaction > 0)
            press(read_ + f + p.reaction - 1, "0x08");
        // A correct reaction leaves only the pause.
        read_ += p.reaction > 0 && p.anticipation == 0 ? f + p.reaction + 30 : f + 130;
    }
    // A dynamic adaptation answered throughout: each light at f + 2, each car at tick 40 with its own button.
    void planAnsweredAdaptation() {
        for (int t = 1; t <= 16; ++t)
            plan({0, 2, 0, 1}, t == 3 || t == 11 ? Side::Left : t == 7 || t == 15 ? Side::Right : Side::None, false);
    }
    void runUntilStopped() {
        clock_->advanceUntil([&] { return !clock_->isActive(); });
    }
    void runAdaptation(KestrelWindow& w) {
        QVERIFY(w.chooseEntry("ADAPTARE > DINAMICA"));
        runUntilStopped();
        QCOMPARE(said_.texts().value(said_.count() - 1),
                 QStringLiteral("Adaptarea s-a terminat. Reluati adaptarea daca mai aveti nelamuriri"));
    }
    // The FOND of the stored-results test: every light answered (times 2 to 61) but trial 5 (omitted) and trial 7
    // (anticipated); the cars answered at tick 40 but car 3 (the wrong button) and car 5 (none).
    static int reactionOf(int t) { return 2 + (t * 37) % 60; }
    void planFond() {
        for (int t = 1; t <= Rne1Logic::FondTrials; ++t) {
            TrialPlan p{t % 2, reactionOf(t), 0, 1};
            if (t == 5)
                p.reaction = 0;
            if (t == 7)
                p = {t % 2, 0, 50, 1};
            if (t == 30)
                p.carButton = 2;
            if (t == 50)
                p.carButton = 0;
            plan(p, t % 10 == 0 ? (t / 10 % 2 ? Side::Right : Side::Left) : Side::None, true);
        }
    }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        said_.clear();
        scope_ = std::make_unique<ScopedMessages>(said_);
        setCurrentClock(&ms_);
        random_ = std::make_unique<ScriptedRandom>(); // draws left over by a test must not shift the next one's
        setCurrentRandom(random_.get());
        script_.clear();
        read_ = 1;
    }
    void cleanup() {
        setCurrentRandom(nullptr);
        setCurrentClock(nullptr);
        scope_.reset();
        dir_.reset();
    }

    void shownMaximisedWithRowOneSelected() {
        auto port = std::make_unique<RecordingPort>();
        RecordingPort* p = port.get();
        KestrelWindow w(std::move(port), options());
        QVERIFY(w.startUp());
        QCOMPARE(p->written, QList<quint8>{16});
        w.show();
        QCOMPARE(p->written, (QList<quint8>{16, 1}));
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    }

    // The static adaptation, Enter by Enter, and where the car stands on the scaled scene.
    void staticAdaptationSteps() {
        auto w = makeWindow({});
        QVERIFY(enabled(*w, "menuAdaptare") && enabled(*w, "menuStatica") && enabled(*w, "menuDinamica"));
        QVERIFY(!enabled(*w, "menuFond") && !enabled(*w, "menuAfisare"));
        QVERIFY(w->chooseEntry("ADAPTARE > STATICA"));
        QVERIFY(!enabled(*w, "menuStatica") && !enabled(*w, "menuFond") && enabled(*w, "menuDinamica"));
        Rne1Scene* scene = w->scene();
        QVERIFY(scene->isVisible());
        QVERIFY(scene->lightOn());
        QCOMPARE(scene->car(), Side::None);
        QVERIFY(!scene->errorShown());
        QVERIFY(!clock_->isActive());

        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(!scene->lightOn());
        QCOMPARE(scene->car(), Side::None);
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(scene->lightOn());
        QCOMPARE(scene->car(), Side::Left);
        const double sx = scene->width() / 800.0, sy = scene->height() / 500.0;
        QCOMPARE(scene->carRect(), QRectF(312 * sx, 66 * sy, 41 * sx, 41 * sy).toAlignedRect());
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(scene->lightOn());
        QCOMPARE(scene->car(), Side::Right);
        QCOMPARE(scene->carRect(), QRectF(432 * sx, 82 * sy, 41 * sx, 41 * sy).toAlignedRect());
        QVERIFY(said_.isEmpty());
        QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(said_.texts(), QStringList{"Ati terminat adaptarea statica"});
        QVERIFY(!scene->isVisible());
        QVERIFY(!scene->lightOn());
        QCOMPARE(scene->car(), Side::None);
        QTest::keyClick(w.get(), Qt::Key_Return); // later Enters do nothing
        QCOMPARE(said_.count(), 1);
        // Once per run, and FOND still waits for the dynamic adaptation.
        QVERIFY(!enabled(*w, "menuStatica") && !enabled(*w, "menuFond") && enabled(*w, "menuDinamica"));
        QVERIFY(!w->chooseEntry("ADAPTARE > STATICA"));
    }

    // The car shows whatever its file is called in letter case, and is drawn plainly when the file is missing.
    void carIsAlwaysSeen_data() {
        QTest::addColumn<QString>("fileName"); // what the car's picture is called, empty: none
        QTest::newRow("as installed") << "Car4.bmp";
        QTest::newRow("another letter case") << "CAR4.BMP";
        QTest::newRow("missing") << "";
    }
    void carIsAlwaysSeen() {
        QFETCH(QString, fileName);
        QFile::remove(dir_->filePath("Car4.bmp"));
        if (!fileName.isEmpty()) {
            QImage picture(41, 41, QImage::Format_RGB32);
            picture.fill(Qt::magenta); // the corner's colour is left out
            for (int y = 5; y < 36; ++y)
                for (int x = 5; x < 36; ++x)
                    picture.setPixelColor(x, y, Qt::blue);
            QVERIFY(picture.save(dir_->filePath(fileName), "BMP"));
        }
        auto w = makeWindow({});
        QVERIFY(w->chooseEntry("ADAPTARE > STATICA"));
        QTest::keyClick(w.get(), Qt::Key_Return);
        const QImage before = w->scene()->grab().toImage();
        QTest::keyClick(w.get(), Qt::Key_Return);
        const QRect car = w->scene()->carRect();
        const QImage after = w->scene()->grab().toImage();
        QVERIFY(!car.isEmpty());
        QVERIFY(before.copy(car) != after.copy(car));
        QCOMPARE(after.pixelColor(car.center()), fileName.isEmpty() ? QColor(0xC0, 0x10, 0x10) : QColor(Qt::blue));
    }

    // Every phase's gating, with DINAMICA ending a static adaptation left half done: its Enters no longer step it,
    // so the panel stays in sight while the clock runs.
    void gatingThroughEveryPhase() {
        handOver();
        planAnsweredAdaptation();
        auto w = makeWindow(script_);
        QVERIFY(w->chooseEntry("ADAPTARE > STATICA"));
        QTest::keyClick(w.get(), Qt::Key_Return);
        QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(w->staticStep(), 2);
        QVERIFY(w->chooseEntry("ADAPTARE > DINAMICA"));
        QVERIFY(!enabled(*w, "menuAdaptare") && !enabled(*w, "menuFond") && !enabled(*w, "menuAfisare"));
        QVERIFY(!w->chooseEntry("ADAPTARE > DINAMICA"));
        QVERIFY(clock_->isActive());
        QCOMPARE(w->scene()->car(), Side::None);
        QVERIFY(!w->scene()->lightOn());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(w->staticStep(), 2);
        QVERIFY(said_.isEmpty());
        QVERIFY(w->scene()->isVisible());
        clock_->advance(1);
        QVERIFY(w->scene()->lightOn());

        runUntilStopped();
        QCOMPARE(said_.texts(), QStringList{"Adaptarea s-a terminat. Reluati adaptarea daca mai aveti nelamuriri"});
        QVERIFY(!w->scene()->isVisible());
        QVERIFY(enabled(*w, "menuAdaptare") && enabled(*w, "menuDinamica") && enabled(*w, "menuFond"));
        QVERIFY(!enabled(*w, "menuStatica") && !enabled(*w, "menuAfisare"));
        QCOMPARE(w->logic().adaptationCoefficient(), 20 / 21.12); // 16 trials of 132 ticks, nothing missed

        // The adaptation again, nothing pressed this time: its A3 is the one kept.
        runAdaptation(*w);
        QCOMPARE(w->logic().adaptationCoefficient(), 0.0);

        QVERIFY(w->chooseEntry("FOND"));
        QVERIFY(!enabled(*w, "menuAdaptare") && !enabled(*w, "menuFond") && !enabled(*w, "menuAfisare"));
        QVERIFY(clock_->isActive());
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->hasEnded());
        QVERIFY(!clock_->isActive());
        QCOMPARE(testDone(), QStringLiteral("N")); // nothing stored
    }

    void equipmentStop() {
        handOver();
        auto w = makeWindow({});
        runAdaptation(*w);
        said_.clear();
        QVERIFY(w->chooseEntry("FOND"));
        runUntilStopped();
        QCOMPARE(said_.texts(), QStringList{"Aveti probleme cu echipamentul, deci nu veti putea face testul"});
        QCOMPARE(w->logic().trial(), 10);
        QVERIFY(!enabled(*w, "menuAfisare") && !enabled(*w, "menuFond") && !enabled(*w, "menuAdaptare"));
        QCOMPARE(testDone(), QStringLiteral("N"));
        QVERIFY(!QFile::exists(TrialFile::path(dir_->path(), cnp_, examDate_, "Kestrel")));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->hasEnded());
    }

    // A left press on the window or the road is a main-button press; a right press is not.
    void mousePresses_data() {
        QTest::addColumn<bool>("onRoad");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("correct");
        QTest::newRow("left on the road") << true << int(Qt::LeftButton) << 1;
        QTest::newRow("left on the window") << false << int(Qt::LeftButton) << 1;
        QTest::newRow("right on the road") << true << int(Qt::RightButton) << 0;
    }
    void mousePresses() {
        QFETCH(bool, onRoad);
        QFETCH(int, button);
        QFETCH(int, correct);
        for (int i = 0; i < 17; ++i)
            random_->enqueue(0);
        auto w = makeWindow({});
        QVERIFY(w->chooseEntry("ADAPTARE > DINAMICA"));
        clock_->advanceUntil([&] { return !w->scene()->lightOn() && w->logic().trial() == 1; });
        QCOMPARE(w->logic().trialTick(), 101);
        QWidget* target = onRoad ? static_cast<QWidget*>(w->scene()) : w.get();
        // The window's own strip at its bottom, beside the hint.
        const QPoint at = onRoad ? QPoint(5, 5) : QPoint(w->width() / 2, w->height() - 3);
        QVERIFY(onRoad || w->childAt(at) == nullptr || w->childAt(at) == w->centralWidget());
        QTest::mousePress(target, Qt::MouseButton(button), {}, at);
        QCOMPARE(w->logic().mainPresses(), correct); // one press, counted once
        clock_->advance(1);
        QCOMPARE(w->logic().adaptationCounts().correct, correct);
    }

    // A whole FOND with known presses and draws: the stored classes, coefficients and detail row, the trial file, the
    // four views with their titles and pages, and a PDF from each print button.
    void fondStoredAndShown() {
        handOver();
        planAnsweredAdaptation();
        planFond();
        auto w = makeWindow(script_);
        runAdaptation(*w);
        said_.clear();
        QVERIFY(w->chooseEntry("FOND"));
        runUntilStopped();
        QVERIFY(random_->exhausted());
        QCOMPARE(said_.texts(), QStringList{"Ati terminat proba"});
        QVERIFY(!w->scene()->isVisible());
        QVERIFY(enabled(*w, "menuAfisare") && !enabled(*w, "menuFond") && !enabled(*w, "menuAdaptare"));

        const Rne1Results& r = w->logic().results();
        QCOMPARE(r.counts.correct, 198);
        QCOMPARE(r.counts.anticipated, 1);
        QCOMPARE(r.counts.omitted, 1);
        QCOMPARE(r.counts.carCorrect, 18);
        QCOMPARE(r.counts.carErrors, 1);
        QCOMPARE(r.counts.carOmitted, 1);
        QCOMPARE(r.light.times[0], reactionOf(1));
        QCOMPARE(r.car.times[0], 40);
        QCOMPARE(r.a3, 20 / 21.12);

        QCOMPARE(testDone(), QStringLiteral("D"));
        // Column 8 of the class and coefficient tables, in slot order; C1 takes the override (one car omission, one
        // car error: class 5 whatever the norms say).
        const QStringList codes{"B1", "B2", "B5", "C1", "C3", "C5", "C6", "A3"};
        const auto values = r.slotValues();
        for (int i = 0; i < codes.size(); ++i) {
            QCOMPARE(
                stored("Coef" + codes[i] + ".db", Layouts::ClassKey, 8).toDouble(),
                QString::number(QString::number(values[std::size_t(i)].value, 'g', 8).toDouble(), 'f', 5).toDouble());
            QCOMPARE(stored(codes[i] + ".db", Layouts::ClassKey, 8).toInt(), w->classOf(i + 1));
            QVERIFY(w->classOf(i + 1) >= 1);
        }
        QCOMPARE(w->classOf(4), 5);

        Table d(dir_->path(), "Kestrel.dbf");
        d.open();
        QVERIFY(d.locate(Layouts::DetailKey, {cnp_, examDate_}));
        QCOMPARE(d.asString(0), QStringLiteral("POPESCU ION"));
        QCOMPARE(d.value(2).toInt(), 51);
        QCOMPARE(d.value(6).toInt(), 117);
        const auto integers = r.detailIntegers();
        for (int f = 7; f <= 36; ++f)
            QCOMPARE(d.value(f).toInt(), integers[std::size_t(f - 7)]);
        QCOMPARE(d.value(7).toInt(), 200);
        QCOMPARE(d.value(12).toInt(), 1); // trial 5 in the first interval
        QCOMPARE(d.value(15).toInt(), 1);
        QCOMPARE(d.value(16).toInt(), 20);
        QCOMPARE(d.value(17).toInt(), 40);
        QCOMPARE(d.value(21).toInt(), 1); // car 5 closes the first car interval, cars 1 to 5
        QCOMPARE(d.value(24).toInt(), 1);
        for (int f = 37; f <= 48; ++f)
            QVERIFY2(d.value(f).isNull(), qPrintable(QString::number(f)));
        QCOMPARE(d.value(49).toDouble(), r.light.deviation);
        QCOMPARE(d.value(50).toDouble(), r.b1);
        QCOMPARE(d.value(57).toDouble(), r.a3);

        // The trial file: the 200 lights and the 20 cars, one row each, classed as counted.
        QFile file(TrialFile::path(dir_->path(), cnp_, examDate_, "Kestrel"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 220);
        QMap<QString, int> kinds;
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList f = lines[i].split(',');
            kinds[f[2] + ' ' + f[8]] += 1;
            if (f[2] == "semafor stins" && f[8] == "corecta")
                QCOMPARE(f[6].toInt(), reactionOf(f[0].toInt()));
            if (f[8] == "corecta")
                QCOMPARE(f[5].toInt() - f[3].toInt() + 1, f[6].toInt()); // counted from the tick before the onset
        }
        QCOMPARE(kinds.value("semafor stins corecta"), 198);
        QCOMPARE(kinds.value("semafor stins anticipata"), 1);
        QCOMPARE(kinds.value("semafor stins omisa"), 1);
        QCOMPARE(kinds.value("masina stanga corecta") + kinds.value("masina dreapta corecta"), 18);
        QCOMPARE(kinds.value("masina stanga gresita") + kinds.value("masina dreapta gresita"), 1);
        QCOMPARE(kinds.value("masina stanga omisa") + kinds.value("masina dreapta omisa"), 1);
        // Car 1 right after the light of its trial.
        QCOMPARE(lines[11].split(',').mid(0, 3), (QStringList{"10", "FOND", "masina dreapta"}));

        // View 1: the titles, four pages of 50 trials, a click on the last page back to the first.
        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR DE REACTIE  SEMAFOR"));
        ResultChart* v1 = w->view(1);
        QVERIFY(v1->isVisible());
        auto* printLight = w->findChild<QPushButton*>("ButonTiparesteSemafor");
        auto* printCar = w->findChild<QPushButton*>("ButonTiparesteMasina");
        QVERIFY(printLight->isVisible() && !printCar->isVisible());
        QCOMPARE(printLight->pos(), printCar->pos());
        const QStringList t1 = v1->titleLines();
        QCOMPARE(t1.size(), 17);
        QCOMPARE(t1[0], QStringLiteral("POPESCU ION"));
        QCOMPARE(t1[1], QStringLiteral(" REZISTENTA NERVOASA- Histograma timpilor de reactie semafor"));
        QCOMPARE(t1[2], QStringLiteral("media totala a timpilor de reactie (msec): %1.000 in clasa: %2")
                            .arg(r.light.integerMean)
                            .arg(w->classOf(2)));
        QCOMPARE(
            t1[3],
            QStringLiteral("coef. efic. perceptiv motorie: %1 in clasa: %2").arg(r.b1, 0, 'f', 2).arg(w->classOf(1)));
        QCOMPARE(t1[4], QStringLiteral("coef. adaptare: %1 in clasa: %2").arg(r.a3, 0, 'f', 2).arg(w->classOf(8)));
        QCOMPARE(t1[6], QStringLiteral("coef. rezist. la factor perturbator: %1 in clasa: 5").arg(r.c1, 0, 'f', 2));
        QCOMPARE(t1[10], QStringLiteral("abaterea medie patratica: %1").arg(r.light.deviation, 0, 'f', 2));
        QCOMPARE(
            t1[11],
            QStringLiteral("media  timpilor de reactie primul interval: %1").arg(r.light.intervals[0].integerMean));
        QCOMPARE(t1[14], QStringLiteral("omisiuni primul interval: 1"));
        QCOMPARE(t1[16], QStringLiteral("omisiuni al treilea interval: 0"));
        QCOMPARE(v1->bottomTitle(), QStringLiteral("REACTII CORECTE SEMAFOR"));
        QCOMPARE(v1->data().values.size(), std::size_t(200));
        QCOMPARE(v1->data().mean, double(r.light.integerMean));
        QCOMPARE(v1->pageCount(), 4);
        QCOMPARE(v1->categories().value(0), QStringLiteral("1"));
        for (int page : {1, 2, 3, 0}) {
            QTest::mouseClick(v1->viewport(), Qt::LeftButton);
            QCOMPARE(v1->page(), page);
        }
        QCOMPARE(w->logic().results().counts.correct, 198); // the clicks press nothing

        PdfCapture pdf;
        const auto printed = [&](QPushButton* button) {
            QTest::qWait(50); // the chart lays its title out on the next rounds of events
            QTest::mouseClick(button, Qt::LeftButton);
            QProcess text;
            text.start("pdftotext", {"-layout", pdf.lastFile(), "-"});
            text.waitForFinished(30000);
            return QString::fromUtf8(text.readAllStandardOutput());
        };
        QString page = printed(printLight);
        QVERIFY2(page.contains("REZISTENTA NERVOASA- Histograma timpilor de reactie semafor") &&
                     page.contains("POPESCU ION") && page.contains("REACTII CORECTE SEMAFOR"),
                 qPrintable(page));

        // View 2: one bar per car, on one page, with the other print button.
        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR DE REACTIE MASINA"));
        ResultChart* v2 = w->view(2);
        QVERIFY(v2->isVisible() && !v1->isVisible());
        QVERIFY(printCar->isVisible() && !printLight->isVisible());
        QCOMPARE(v2->data().values.size(), std::size_t(20));
        QCOMPARE(v2->pageCount(), 1);
        QCOMPARE(v2->titleLines().mid(1, 3),
                 (QStringList{" REZISTENTA NERVOASA- Histograma timpilor de reactie masina",
                              QStringLiteral("media totala a timpilor de reactie: %1").arg(r.car.integerMean),
                              QStringLiteral("abaterea medie patratica: %1").arg(r.car.deviation, 0, 'f', 2)}));
        QCOMPARE(v2->titleLines().value(7), QStringLiteral("omisiuni primul interval: 1")); // car 5
        QCOMPARE(v2->bottomTitle(), QStringLiteral("REACTII CORECTE MASINA"));
        page = printed(printCar);
        QVERIFY2(page.contains("Histograma timpilor de reactie masina") && page.contains("REACTII CORECTE MASINA"),
                 qPrintable(page));

        // Views 3 and 4: the series beyond the limits and their counts and sums.
        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR INAFARA LIMITELOR SEMAFOR"));
        ResultChart* v3 = w->view(3);
        QVERIFY(printLight->isVisible() && !printCar->isVisible());
        QCOMPARE(v3->data().values, std::vector<double>(r.light.beyondLimits.begin(), r.light.beyondLimits.end()));
        QCOMPARE(v3->titleLines().size(), 16);
        QCOMPARE(v3->titleLines()[1],
                 QStringLiteral(" REZISTENTA NERVOASA- Histograma timpilor de reactie inafara limitelor semafor"));
        QCOMPARE(v3->titleLines()[4],
                 QStringLiteral("primul interval:nr depasiri peste : %1").arg(r.light.intervals[0].aboveCount));
        QCOMPARE(v3->titleLines()[8],
                 QStringLiteral("al doilea interval :nr depasiri sub : %1").arg(r.light.intervals[1].belowCount));
        QCOMPARE(v3->titleLines()[12],
                 QStringLiteral("al treilea interval:suma depasiri peste : %1").arg(r.light.intervals[2].aboveSum));
        QCOMPARE(v3->titleLines()[14],
                 QStringLiteral("al doilea interval :suma depasiri sub : %1").arg(r.light.intervals[1].belowSum));
        QVERIFY(r.light.intervals[0].aboveCount > 0 && r.light.intervals[1].belowCount > 0);
        QCOMPARE(v3->bottomTitle(), QStringLiteral("REACTII INAFARA LIMITELOR SEMAFOR"));
        page = printed(printLight);
        QVERIFY2(page.contains("inafara limitelor semafor") && page.contains("primul interval:nr depasiri peste"),
                 qPrintable(page));

        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR INAFARA LIMITELOR MASINA"));
        ResultChart* v4 = w->view(4);
        QVERIFY(printCar->isVisible() && !printLight->isVisible());
        QCOMPARE(v4->data().values.size(), std::size_t(20));
        QCOMPARE(v4->data().mean, double(r.car.integerMean));
        QCOMPARE(v4->titleLines()[1],
                 QStringLiteral(" REZISTENTA NERVOASA- Histograma timpilor de reactie inafara limitelor masina"));
        QCOMPARE(v4->bottomTitle(), QStringLiteral("REACTII INAFARA LIMITELOR  MASINA"));
        page = printed(printCar);
        QVERIFY2(page.contains("inafara limitelor masina"), qPrintable(page));
        QCOMPARE(QDir(pdf.path()).entryList({"*.pdf"}).size(), 4);
    }

    // Not a single correct reaction: B2 (0 s, the best value of a descending slot) is stored unclassed.
    void noCorrectReactionLeavesB2Unclassed() {
        handOver();
        for (int t = 1; t <= 16; ++t)
            plan({0, 0, 50}, Side::None, false);
        for (int t = 1; t <= Rne1Logic::FondTrials; ++t)
            plan({0, 0, 50}, t % 10 == 0 ? Side::Left : Side::None, true);
        auto w = makeWindow(script_);
        runAdaptation(*w);
        said_.clear();
        QVERIFY(w->chooseEntry("FOND"));
        runUntilStopped();
        QCOMPARE(said_.texts(), QStringList{"Ati terminat proba"});
        QCOMPARE(w->logic().results().counts.anticipated, 200);
        QCOMPARE(stored("CoefB2.db", Layouts::ClassKey, 8).toDouble(), 0.0);
        QCOMPARE(stored("B2.db", Layouts::ClassKey, 8).toInt(), 0);
        QCOMPARE(w->classOf(2), 0);
        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR DE REACTIE  SEMAFOR"));
        QCOMPARE(w->view(1)->titleLines().value(2),
                 QStringLiteral("media totala a timpilor de reactie (msec): 0.000 in clasa: 0"));
    }
};

QTEST_MAIN(TestKestrel)
#include "tst_kestrel.moc"
