#include "ConsoleHandOff.h"
#include "clock/VirtualTime.h"
#include "core/Rmc1Stimulus.h"
#include "domain/Clock.h"
#include "panel/PanelScript.h"
#include "panel/ScriptedPanel.h"
#include "support/ApparatusTesting.h"
#include "support/TestDataDir.h"
#include "trials/TrialFile.h"
#include "ui/RecordingMessages.h"
#include "window/KestrelWindow.h"
#include "window/PloverWindow.h"

#include <QFile>
#include <QTest>

#include <optional>

namespace {

// A trial file read back by its column names.
struct TrialRows {
    QStringList header;
    QList<QStringList> rows;

    QString at(int row, const QString& column) const { return rows.value(row).value(header.indexOf(column)); }
    double number(int row, const QString& column) const { return at(row, column).toDouble(); }
};

TrialRows readTrials(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    TrialRows t;
    t.header = lines.takeFirst().split(',');
    for (const QString& line : lines)
        t.rows << line.split(',');
    return t;
}

// A script whose key events after an anchor read are placed in milliseconds of the phase: the anchor is the
// phase's first status read, on its first tick (10 ms), and each event counts from the one before.
class PhaseScript {
public:
    explicit PhaseScript(QString before = {}, qint64 anchorRead = 1) : text_(std::move(before)) {
        text_ += QStringLiteral("@%1r up 2 0x08\n").arg(anchorRead); // nothing: the anchor
    }
    // Key `bit` of row 1 down at phase ms `down`, up at `up`.
    void press(qint64 down, qint64 up, const char* bit) {
        add(down, QStringLiteral("down 1 %1").arg(QLatin1String(bit)));
        add(up, QStringLiteral("up 1 %1").arg(QLatin1String(bit)));
    }
    const QString& text() const { return text_; }

private:
    void add(qint64 at, const QString& action) {
        Q_ASSERT(at >= last_);
        text_ += QStringLiteral("+%1ms %2\n").arg(at - last_).arg(action);
        last_ = at;
    }
    QString text_;
    qint64 last_ = 10;
};

qint64 ceilTicks(qint64 ms) {
    return (ms + 9) / 10;
}

} // namespace

// The trial files' millisecond columns in simulated time, where the clock looks at every millisecond: each stimulus
// dated at the tick that showed it, each press at the moment the script put it down, the reaction time their
// difference; a trial without a press leaves both empty. The tick columns stay what the test counts.
class TestTrialMs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    RecordingMessages said_;
    std::unique_ptr<ScopedMessages> scope_;
    ScriptedRandom random_;
    const QString cnp_ = "1750612400011";
    const QDate examDate_ = QDate(2026, 3, 10);

    template <typename Window> std::unique_ptr<Window> makeWindow(const QString& script) {
        auto parsed = PanelScript::parse(script);
        if (!parsed)
            qFatal("bad script");
        auto w =
            std::make_unique<Window>(std::make_unique<ScriptedPanel>(*parsed), TestWindow::Options{dir_->path(), {}});
        if (!w->startUp())
            qFatal("panel not found");
        w->show();
        return w;
    }
    bool finished() const { return said_.texts().contains(QStringLiteral("Ati terminat proba")); }

private slots:
    void initTestCase() { VirtualTime::enable(); }
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        said_.clear();
        scope_ = std::make_unique<ScopedMessages>(said_);
        setCurrentRandom(&random_);
        ApparatusTesting::handOver(dir_->path(), cnp_, examDate_);
    }
    void cleanup() {
        setCurrentRandom(nullptr);
        scope_.reset();
        dir_.reset();
    }

    // Plover: each light answered d ms after it came on (d from 150 to 452, rarely a whole number of ticks), the
    // fifth not at all.
    void ploverTimesEachLightAndPress() {
        struct Trial {
            qint64 lightsTick = 0;
            std::optional<qint64> pressMs;
            qint64 ticks = 0;
        };
        std::vector<Trial> plan;
        PhaseScript script;
        qint64 start = 1; // the tick of the phase on which the trial's first tick falls
        for (int i = 0; i < TrLogic::Stimuli; ++i) {
            const int draw = i % 8;
            random_.enqueue(draw);
            Trial t;
            t.lightsTick = start + (1000 + 500 * draw) / 10;
            if (i == 4) {
                start = t.lightsTick + TrLogic::ResponseTicks + 1;
            } else {
                const qint64 d = 150 + (i * 53) % 300 + i % 4;
                t.pressMs = 10 * t.lightsTick + d;
                const qint64 seenTick = ceilTicks(*t.pressMs);
                t.ticks = seenTick - t.lightsTick + 1;
                script.press(*t.pressMs, 10 * seenTick + 3, "0x08");
                start = seenTick + 1;
            }
            plan.push_back(t);
        }
        random_.enqueue(0); // the 51st trial only decides the 50th stimulus

        auto w = makeWindow<PloverWindow>(script.text());
        QVERIFY(w->chooseEntry("ADAPTARE  STATICA"));
        QTest::keyClick(w.get(), Qt::Key_Return);
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(w->chooseEntry("FOND"));
        QTRY_VERIFY_WITH_TIMEOUT(finished(), 120000);
        QCOMPARE(w->logic().results().correct, 49);
        QCOMPARE(w->logic().results().omitted, 1);

        const TrialRows file = readTrials(TrialFile::path(dir_->path(), cnp_, examDate_, "Plover"));
        QCOMPARE(file.header.join(','), TrialFile::timedHeader());
        QCOMPARE(file.rows.size(), TrLogic::Stimuli);
        for (int i = 0; i < TrLogic::Stimuli; ++i) {
            const Trial& t = plan[size_t(i)];
            const QString row = QString::number(i + 1);
            QCOMPARE(file.at(i, "tact_stimul").toLongLong(), t.lightsTick);
            QCOMPARE(file.number(i, "ms_stimulus"), 10.0 * double(t.lightsTick));
            if (!t.pressMs) {
                QCOMPARE(file.at(i, "clasificare"), QStringLiteral("omisa"));
                QVERIFY2(file.at(i, "ms_response").isEmpty() && file.at(i, "rt_ms").isEmpty(), qPrintable(row));
                continue;
            }
            QCOMPARE(file.number(i, "ms_response"), double(*t.pressMs));
            QCOMPARE(file.number(i, "rt_ms"), double(*t.pressMs - 10 * t.lightsTick));
            // The tick columns as the test counts them, 10 to 19 ms above the truth.
            QCOMPARE(file.at(i, "tr_tacte").toLongLong(), t.ticks);
            const double late = file.number(i, "tr_ms") - file.number(i, "rt_ms");
            QVERIFY2(late >= 10 && late < 20, qPrintable(row));
        }
    }

    // Kestrel: the dynamic adaptation answered by status reads as its own test does, then a FOND whose presses are
    // placed in milliseconds: each light answered d ms after it went out (trial 5 not at all), each car 4 ms before
    // its 40th tick with its own button.
    void kestrelTimesLightsAndCars() {
        QString adaptation;
        qint64 read = 1;
        const auto pressAtRead = [&adaptation](qint64 r, const char* bit) {
            adaptation += QStringLiteral("@%1r down 1 %2\n@%3r up 1 %2\n").arg(r).arg(QLatin1String(bit)).arg(r + 1);
        };
        for (int t = 1; t <= 16; ++t) {
            random_.enqueue(0);
            if (t == 3 || t == 11)
                pressAtRead(read + 39, "0x20");
            if (t == 7 || t == 15)
                pressAtRead(read + 39, "0x40");
            pressAtRead(read + 100 + 1, "0x08");
            read += 100 + 2 + 30;
        }
        const qint64 firstRead = read; // FOND's first tick
        PhaseScript script(adaptation, firstRead);
        struct Light {
            qint64 outTick = 0;
            std::optional<qint64> pressMs;
        };
        std::map<int, Light> lights;
        std::map<int, qint64> carPresses; // by trial
        qint64 start = 1;                 // FOND's tick of the trial's first tick
        for (int t = 1; t <= Rne1Logic::FondTrials; ++t) {
            const bool car = t % 10 == 0;
            const bool right = car && t / 10 % 2;
            if (car) {
                random_.enqueue(right ? 1 : 0);
                const qint64 at = 10 * (start + 39) - 4;
                script.press(at, at + 7, right ? "0x40" : "0x20");
                carPresses[t] = at;
            }
            random_.enqueue(0);
            Light l;
            l.outTick = start + 100;
            if (t == 5) {
                start += 100 + 130;
            } else {
                const qint64 d = 150 + (t * 37) % 400 + t % 3;
                l.pressMs = 10 * l.outTick + d;
                const qint64 seenTick = ceilTicks(*l.pressMs);
                script.press(*l.pressMs, 10 * seenTick + 3, "0x08");
                start += 100 + (seenTick - l.outTick + 1) + 30;
            }
            lights[t] = l;
        }

        auto w = makeWindow<KestrelWindow>(script.text());
        QVERIFY(w->chooseEntry("ADAPTARE > STATICA"));
        QTest::keyClick(w.get(), Qt::Key_Return);
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(w->chooseEntry("ADAPTARE > DINAMICA"));
        QTRY_VERIFY_WITH_TIMEOUT(w->entry("menuFond")->isEnabled(), 60000);
        QCOMPARE(w->logic().adaptationCoefficient(), 20 / 21.12); // answered throughout, as planned
        QVERIFY(w->chooseEntry("FOND"));
        QTRY_VERIFY_WITH_TIMEOUT(finished(), 300000);
        QVERIFY(random_.exhausted());
        QCOMPARE(w->logic().results().counts.omitted, 1);
        QCOMPARE(w->logic().results().counts.carCorrect, 20);

        const TrialRows file = readTrials(TrialFile::path(dir_->path(), cnp_, examDate_, "Kestrel"));
        QCOMPARE(file.header.join(','), TrialFile::timedHeader());
        QCOMPARE(file.rows.size(), 220);
        int carsSeen = 0;
        for (int i = 0; i < file.rows.size(); ++i) {
            const int t = file.at(i, "proba").toInt();
            const QString where = QStringLiteral("row %1, trial %2").arg(i + 1).arg(t);
            // Every stimulus on the screen at its own tick.
            QVERIFY2(file.number(i, "ms_stimulus") == 10 * file.number(i, "tact_stimul"), qPrintable(where));
            if (file.at(i, "stimul").startsWith("masina")) {
                ++carsSeen;
                QVERIFY2(file.number(i, "ms_response") == double(carPresses.at(t)), qPrintable(where));
                QVERIFY2(file.number(i, "rt_ms") == double(carPresses.at(t)) - file.number(i, "ms_stimulus"),
                         qPrintable(where));
                continue;
            }
            const Light& l = lights.at(t);
            QVERIFY2(file.at(i, "tact_stimul").toLongLong() == l.outTick, qPrintable(where));
            if (!l.pressMs) {
                QCOMPARE(file.at(i, "clasificare"), QStringLiteral("omisa"));
                QVERIFY2(file.at(i, "ms_response").isEmpty() && file.at(i, "rt_ms").isEmpty(), qPrintable(where));
                continue;
            }
            QVERIFY2(file.number(i, "ms_response") == double(*l.pressMs), qPrintable(where));
            QVERIFY2(file.number(i, "rt_ms") == double(*l.pressMs - 10 * l.outTick), qPrintable(where));
        }
        QCOMPARE(carsSeen, 20);
    }

    // Osprey as a whole program in simulated time: the exercise left without a press, every FOND stimulus answered
    // right by status reads, at speeds 1 and 2 on its second tick and in autotempo on the tick after it shows. A
    // press placed on a read is down from that read's moment, so each answer is first seen 10 ms after its stimulus
    // was painted; the exercise's rows have no press.
    void ospreyTimesEachAnswer() {
        TestDataDir dir(TestDataDir::Content::Demo);
        ExamenCurent exam = ConsoleHandOff::subject(902);
        const QDate today = QDate::currentDate();
        QVERIFY(ConsoleHandOff::handOff(dir.path(), exam, today));
        const auto press = [](int after, quint8 controls, bool release) {
            static const char* bits[4] = {"0x08", "0x20", "0x40", "0x10"};
            QString down, up;
            for (int i = 0; i < 4; ++i)
                if ((controls >> i) & 1) {
                    down += QStringLiteral("+%1r down 1 %2\n").arg(down.isEmpty() ? after : 0).arg(bits[i]);
                    up += QStringLiteral("+%1r up 1 %2\n").arg(up.isEmpty() ? 1 : 0).arg(bits[i]);
                }
            return release ? down + up : down;
        };
        QString script = "@2000ms menu ADAPTARE > DINAMIC\n+300ms key Escape\n+300ms menu EXERCITIU\n"
                         "+75000ms key Enter\n+300ms menu FOND\n";
        const auto fond = Rmc1Stimulus::fond();
        for (int stride : {551, 401}) {
            for (int k = 0; k < Rmc1Stimulus::FondStimuli; ++k)
                script += press(k == 0 ? 2 : stride - 1, fond[size_t(k)].expected(), true);
            script += "+6000ms key Enter\n";
        }
        for (int k = 0; k < Rmc1Stimulus::FondStimuli; ++k)
            script += press(k == 0 ? 42 : 41, fond[size_t(k)].expected(), k + 1 < Rmc1Stimulus::FondStimuli);
        script += "+1000ms key Enter\n+500ms menu TERMINARE\n";
        const ApparatusTesting::Run run = ApparatusTesting::runProgram("Osprey", dir.path(), script);
        QVERIFY2(run.clean(), qPrintable(run.errors));

        const TrialRows file = readTrials(TrialFile::path(dir.path(), exam.CNP, today, "Osprey"));
        QCOMPARE(file.header.join(','), TrialFile::timedHeader());
        QCOMPARE(file.rows.size(), 13 + 3 * Rmc1Stimulus::FondStimuli);
        for (int i = 0; i < file.rows.size(); ++i) {
            const QString where = file.rows[i].join(',');
            QVERIFY2(file.number(i, "ms_stimulus") == 10 * file.number(i, "tact_stimul"), qPrintable(where));
            if (file.at(i, "faza") == "EXERCITIU") {
                QVERIFY2(file.at(i, "ms_response").isEmpty() && file.at(i, "rt_ms").isEmpty(), qPrintable(where));
                continue;
            }
            QVERIFY2(file.number(i, "ms_response") == file.number(i, "ms_stimulus") + 10, qPrintable(where));
            QVERIFY2(file.number(i, "rt_ms") == 10, qPrintable(where));
            // In autotempo a stimulus comes on after the blank that follows the answer before it: 42 ticks apart.
            if (file.at(i, "faza") == "AUTOTEMPO" && file.at(i, "proba") != "1")
                QVERIFY2(file.number(i, "tact_stimul") - file.number(i - 1, "tact_stimul") == 42, qPrintable(where));
        }
    }
};

QTEST_MAIN(TestTrialMs)
#include "tst_trial_ms.moc"
