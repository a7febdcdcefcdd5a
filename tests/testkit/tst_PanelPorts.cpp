/*
 * Tests the panel port layer from detection to row scanning. It covers PanelProtocol::detect on a
 * port with a chosen status byte and KeyboardPanel turning held keys into the status byte of the
 * row selected through the data port. It also covers ScriptedPanel replaying a script timed by
 * status reads or by milliseconds on a ManualClock, the parser's errors, choosing a backend from
 * an environment variable, ParportPanel's failures and MatrixScan. A script's window actions reach
 * the action handler from the event loop, not inside a read. Tests that install a ManualClock with
 * setCurrentClock put the previous clock back at their end.
 */
#include "domain/Clock.h"
#include "panel/KeyboardPanel.h"
#include "panel/MatrixScan.h"
#include "panel/PanelPorts.h"
#include "panel/PanelProtocol.h"
#include "panel/ParportPanel.h"
#include "panel/ScriptedPanel.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using Detection = PanelProtocol::Detection;
Q_DECLARE_METATYPE(PanelProtocol::Detection)

namespace {

// A port whose status byte is whatever the test says.
class FixedStatusPort final : public PanelPort {
public:
    explicit FixedStatusPort(quint8 status, bool opens = true) : status_(status), opens_(opens) {}
    // open stores the constructor's answer, so isOpen follows a failed open as well as a
    // successful one.
    bool open() override { return open_ = opens_; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void write(int port, quint8 value) override { written.append({port, value}); }
    quint8 read(int) override { return status_; }
    QString description() const override { return QStringLiteral("fixed"); }
    QList<QPair<int, quint8>> written;

private:
    quint8 status_;
    bool opens_;
    bool open_ = false;
};

// The status byte answers for the value last written to the data port, so the write comes first.
// Writing 16 selects the signature, as the keyboard rows show.
quint8 statusOf(PanelPort& port, quint8 data) {
    port.write(PanelPort::DataPort, data);
    return port.read(PanelPort::StatusPort);
}

// A fixture that does not parse stops the whole run with qFatal and the parser's message, rather
// than failing a later check.
PanelScript script(const QString& text) {
    QString error;
    auto s = PanelScript::parse(text, &error);
    if (!s)
        qFatal("bad script in test: %s", qPrintable(error));
    return *s;
}

} // namespace

class TestPanelPorts : public QObject {
    Q_OBJECT

private slots:
    void detection_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<Detection>("expected");
        // Only the bits under 0x78 are compared, and they must read 0x58. 0x5F and 0xD8 differ
        // only outside that mask, while 0x50 clears 0x08 and 0x78 sets 0x20 inside it.
        QTest::newRow("exact signature") << 0x58 << true << Detection::Found;
        QTest::newRow("bits outside the mask ignored") << 0x5F << true << Detection::Found;
        QTest::newRow("high bit ignored") << 0xD8 << true << Detection::Found;
        QTest::newRow("bit 0x08 low") << 0x50 << true << Detection::NoInterface;
        QTest::newRow("nothing answers") << 0x78 << true << Detection::NoInterface;
        QTest::newRow("driver does not open") << 0x58 << false << Detection::PortNotOpened;
    }
    void detection() {
        QFETCH(int, status);
        QFETCH(bool, opens);
        QFETCH(Detection, expected);
        FixedStatusPort port(quint8(status), opens);
        QCOMPARE(PanelProtocol::detect(port), expected);
        // An opened port must have received exactly one write, 16 to port 888. A port that fails
        // to open is not checked for writes.
        if (opens)
            QCOMPARE(port.written, (QList<QPair<int, quint8>>{{888, 16}}));
    }

    void keyboardPanelGivesTheHardwareByte_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("select");
        QTest::addColumn<int>("expected");
        using L = QList<int>;
        // One row per mapped key, read on its own row: its bit low, the unused bits high.
        for (const KeyboardPanel::Mapping& m : KeyboardPanel::keyMap())
            QTest::addRow("key %s on row %d", qPrintable(QKeySequence(m.qtKey).toString()), m.row)
                << L{m.qtKey} << int(m.row) << int((0x78 & ~m.bit) | 0x07);
        QTest::newRow("row 1 key not seen on row 2") << L{Qt::Key_Space} << 2 << 0x7F;
        QTest::newRow("colour key not seen on row 1") << L{Qt::Key_3} << 1 << 0x7F;
        // Space clears 0x08 and Left clears 0x20 on row 1, and 0x7F without both is 0x57. Space
        // with V gives 0x67, so V is bit 0x10.
        QTest::newRow("two keys of row 1") << L{Qt::Key_Space, Qt::Key_Left} << 1 << 0x57;
        QTest::newRow("main button and vigilance") << L{Qt::Key_Space, Qt::Key_V} << 1 << 0x67;
        QTest::newRow("keys of rows 2 and 4, row 2") << L{Qt::Key_1, Qt::Key_3} << 2 << 0x6F;
        QTest::newRow("keys of rows 2 and 4, row 4") << L{Qt::Key_1, Qt::Key_3} << 4 << 0x77;
        // Select 6 names rows 2 and 4 at once, and the byte clears the bits of held keys on either
        // row: 0x7F without 0x10 and 0x08 is 0x67.
        QTest::newRow("rows 2 and 4 selected together") << L{Qt::Key_1, Qt::Key_3} << 6 << 0x67;
        QTest::newRow("signature whatever is held") << L{Qt::Key_Space} << 16 << 0x5F;
    }
    void keyboardPanelGivesTheHardwareByte() {
        QFETCH(QList<int>, keys);
        QFETCH(int, select);
        QFETCH(int, expected);
        QLineEdit target;
        KeyboardPanel panel;
        QVERIFY(panel.open());
        // With nothing held, a row reads 0x7F and select 16 reads 0x5F.
        QCOMPARE(statusOf(panel, quint8(select)), quint8(select == 16 ? 0x5F : 0x7F));
        for (int k : keys)
            QTest::keyPress(&target, Qt::Key(k));
        QCOMPARE(statusOf(panel, quint8(select)), quint8(expected));
        // The panel keeps its keys from the widget they were sent to, so the line edit must stay
        // empty.
        QVERIFY2(target.text().isEmpty(), "a panel key reached the control");
        for (int k : keys)
            QTest::keyRelease(&target, Qt::Key(k));
        QCOMPARE(statusOf(panel, quint8(select)), quint8(select == 16 ? 0x5F : 0x7F));
    }

    void keyboardPanelLeavesOtherKeysAlone() {
        QLineEdit target;
        KeyboardPanel panel;
        QVERIFY(panel.open());
        QSignalSpy entered(&target, &QLineEdit::returnPressed);
        QTest::keyClick(&target, Qt::Key_Return);
        QTest::keyClick(&target, Qt::Key_X);
        // Return and X pass through to the line edit, giving one returnPressed and the text "x",
        // while row 1 stays idle.
        QCOMPARE(entered.count(), 1);
        QCOMPARE(target.text(), QString("x"));
        QCOMPARE(statusOf(panel, 1), quint8(0x7F));

        // A key held while the program loses the keyboard never sends its release.
        QTest::keyPress(&target, Qt::Key_Space);
        QCOMPARE(statusOf(panel, 1), quint8(0x77));
        // Sending ApplicationDeactivate to the application must drop the held Space, taking row 1
        // from 0x77 back to 0x7F.
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &deactivate);
        QCOMPARE(statusOf(panel, 1), quint8(0x7F));

        // After close the panel no longer takes keys, and a status read gives 0.
        panel.close();
        QTest::keyClick(&target, Qt::Key_A);
        QCOMPARE(target.text(), QString("xa"));
        QCOMPARE(panel.read(PanelPort::StatusPort), quint8(0));
    }

    void scriptedPressHeldIsSeenOnEveryTick() {
        // The key goes down at read 3 and up four reads later at read 7, so reads 3 to 6 see it,
        // and after the last event the script is finished.
        ScriptedPanel panel(script("@3r down 1 0x08\n+4r up 1 0x08\n"));
        QVERIFY(panel.open());
        QList<bool> down;
        for (int tick = 1; tick <= 9; ++tick)
            down << PanelProtocol::isDown(PanelProtocol::readRow(panel, 1), 0x08);
        QCOMPARE(down, (QList<bool>{false, false, true, true, true, true, false, false, false}));
        QVERIFY(panel.finished());
    }

    void scriptedMillisecondEventsAreSeenByTheFirstReadAtOrAfterThem() {
        ManualClock clock;
        const Clock* previous = setCurrentClock(&clock);
        ScriptedPanel panel(script("@100ms down 1 0x20\n+15ms up 1 0x20\n+1r down 2 0x40\n"));
        QVERIFY(panel.open());
        // At 99 ms the press due at 100 ms is not yet seen. The first read at or after 100 ms
        // shows row 1 as 0x58, that is, 0x20 cleared from the idle 0x78.
        clock.advance(99);
        QCOMPARE(PanelProtocol::readRow(panel, 1), quint8(0x78));
        clock.advance(1);
        QCOMPARE(PanelProtocol::readRow(panel, 1), quint8(0x58));
        QCOMPARE(PanelProtocol::readRow(panel, 2), quint8(0x78)); // a row-1 key on row 2
        clock.advance(14);
        QCOMPARE(PanelProtocol::readRow(panel, 1), quint8(0x58));
        // Read late: the release still counts from its own moment, and the next event from the release.
        clock.advance(50);
        // At 164 ms this row-1 read applies the release dated 115 ms. The row-2 read, one read
        // after the release, then shows 0x40 down: 0x78 without 0x40 is 0x38.
        QCOMPARE(PanelProtocol::readRow(panel, 1), quint8(0x78));
        QCOMPARE(PanelProtocol::readRow(panel, 2), quint8(0x38));
        // Restores the clock that was current before, so later tests do not run on this
        // ManualClock.
        setCurrentClock(const_cast<Clock*>(previous));
    }

    void scriptedWindowActionsWaitForTheEventLoop() {
        ManualClock clock;
        const Clock* previous = setCurrentClock(&clock);
        // The menu choice is due at read 2, with the press 0 reads after it. The lowercase "key
        // enter" reaches the handler as "Enter".
        ScriptedPanel panel(script("@2r menu ADAPTARE  STATICA\n+0r down 1 0x08\n+10ms key enter\n"));
        QStringList seen;
        panel.setActionHandler([&](const PanelScript::Event& e) { seen << e.text; });
        QVERIFY(panel.open());
        PanelProtocol::readRow(panel, 1);
        PanelProtocol::readRow(panel, 1); // the menu choice is due, but not inside a tick
        QVERIFY(seen.isEmpty());
        // QTRY_COMPARE spins the event loop, which is where the due menu choice is handed to the
        // handler.
        QTRY_COMPARE(seen, QStringList{"ADAPTARE  STATICA"});
        // The press due with the menu choice clears 0x08 from row 1, so 0x78 becomes 0x70.
        QCOMPARE(PanelProtocol::readRow(panel, 1), quint8(0x70));
        clock.advance(10);
        // poll hands over the Enter that became due 10 ms later, without any status read.
        panel.poll();
        QCOMPARE(seen, (QStringList{"ADAPTARE  STATICA", "Enter"}));
        setCurrentClock(const_cast<Clock*>(previous));
    }

    void aWindowActionMayWaitForTheNextOne() {
        // A menu choice that opens a message box waits in it for the script's Enter.
        ScriptedPanel panel(script("+0ms menu FOND\n+20ms key Enter\n"));
        QStringList seen;
        QEventLoop* box = nullptr;
        bool answeredInBox = false;
        // The FOND handler runs a nested event loop for up to 2 s. The Enter due 20 ms later must
        // arrive inside that loop and quit it, which answeredInBox records.
        panel.setActionHandler([&](const PanelScript::Event& e) {
            seen << e.text;
            if (e.text == "Enter" && box) {
                answeredInBox = true;
                box->quit();
            } else if (e.text == "FOND") {
                QEventLoop loop;
                box = &loop;
                QTimer::singleShot(2000, &loop, &QEventLoop::quit);
                loop.exec();
                box = nullptr;
            }
        });
        QVERIFY(panel.open());
        QTRY_COMPARE(seen, (QStringList{"FOND", "Enter"}));
        QVERIFY(answeredInBox);
    }

    void scriptFromFile() {
        ManualClock clock;
        const Clock* previous = setCurrentClock(&clock);
        ScriptedPanel panel(QStringLiteral(VARDEN_FIXTURES "/testkit/held-press.panel"));
        QVERIFY2(panel.open(), qPrintable(panel.errorString()));
        QCOMPARE(statusOf(panel, 16), quint8(0x5F)); // the signature read is not counted
        QString seen;
        // Nine row-1 reads see 0x08 down on reads 5 to 7. The reads at 200 and 230 ms then show
        // the file's timed events: 0x08 down, then idle.
        for (int read = 1; read <= 9; ++read)
            seen += PanelProtocol::isDown(PanelProtocol::readRow(panel, 1), 0x08) ? 'X' : '.';
        QCOMPARE(seen, QString("....XXX.."));
        clock.advance(200);
        QCOMPARE(PanelProtocol::readRow(panel, 1), quint8(0x70));
        clock.advance(30);
        QCOMPARE(PanelProtocol::readRow(panel, 1), quint8(0x78));
        setCurrentClock(const_cast<Clock*>(previous));
    }

    void scriptErrors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // Each message starts with "line N: ", where N counts blank and comment lines too, as the
        // leading newline and the "# c" line show. Only that prefix and the start of the message
        // are checked.
        QTest::newRow("no time") << "down 1 0x08"
                                 << "line 1: expected";
        QTest::newRow("no unit") << "\n@10 down 1 0x08"
                                 << "line 2: expected";
        QTest::newRow("row 3") << "@10ms down 3 0x08"
                               << "line 1: row 3 is not 1, 2 or 4";
        QTest::newRow("bit 0x04") << "# c\n@10ms up 1 0x04"
                                  << "line 2: bit 0x04 is not";
        QTest::newRow("missing bit") << "@10ms down 1"
                                     << "line 1: 'down' needs a row and a bit";
        QTest::newRow("read zero") << "@0r down 1 8"
                                   << "line 1: status reads count from 1";
        QTest::newRow("unknown key") << "+1ms key Space"
                                     << "line 1: 'key' takes Enter, Escape or F1";
        QTest::newRow("unknown action") << "+1ms press 1 8"
                                        << "line 1: unknown action 'press'";
        QTest::newRow("menu without caption") << "+1ms menu"
                                              << "line 1: 'menu' needs";
        QTest::newRow("wait without caption") << "+1ms wait"
                                              << "line 1: 'wait' needs";
    }
    void scriptErrors() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QString got;
        QVERIFY(!PanelScript::parse(text, &got));
        QVERIFY2(got.startsWith(error), qPrintable(got));
    }

    void scriptedPanelWithoutInterfaceFailsDetection() {
        // An "interface absent" line makes detection report NoInterface. A script file that cannot
        // be opened makes it PortNotOpened, with an errorString that starts with the path.
        ScriptedPanel panel(script("interface absent\n@1r down 1 8\n"));
        QCOMPARE(PanelProtocol::detect(panel), Detection::NoInterface);
        ScriptedPanel missing(QStringLiteral("/nonexistent/run.panel"));
        QCOMPARE(PanelProtocol::detect(missing), Detection::PortNotOpened);
        QVERIFY(missing.errorString().startsWith("/nonexistent/run.panel: "));
    }

    void backendFromSetting_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("description");
        // An empty setting gives the parport backend on /dev/parport0. An unknown setting still
        // yields a port described by that setting, but its open fails with a message naming
        // VARDEN_PANEL=serial.
        QTest::newRow("unset") << ""
                               << "parport:/dev/parport0";
        QTest::newRow("parport") << "parport:/dev/parport2"
                                 << "parport:/dev/parport2";
        QTest::newRow("keyboard") << "keyboard"
                                  << "keyboard";
        QTest::newRow("script") << "script:run.panel"
                                << "script:run.panel";
        QTest::newRow("unknown") << "serial"
                                 << "serial";
    }
    void backendFromSetting() {
        QFETCH(QString, setting);
        QFETCH(QString, description);
        qputenv(PanelPorts::EnvironmentVariable, setting.toUtf8());
        const std::unique_ptr<PanelPort> port = PanelPorts::fromEnvironment();
        QCOMPARE(port->description(), description);
        if (setting == "serial") {
            QVERIFY(!port->open());
            QVERIFY(port->errorString().contains("VARDEN_PANEL=serial"));
        }
    }

    void parportFailsCleanlyWithoutTheDevice() {
        // A missing device fails at open, and /dev/null opens but fails at claim; each message
        // starts with the path and the failed step. A port that did not open reads 0.
        ParportPanel missing(QStringLiteral("/dev/nonexistent-parport"));
        QVERIFY(!missing.open());
        QVERIFY(missing.errorString().startsWith("/dev/nonexistent-parport: open: "));
        QCOMPARE(missing.read(PanelPort::StatusPort), quint8(0));
        ParportPanel notAPort(QStringLiteral("/dev/null"));
        QVERIFY(!notAPort.open());
        QVERIFY(notAPort.errorString().startsWith("/dev/null: claim: "));
        QVERIFY(!notAPort.isOpen());
    }

    void matrixScanReadsOneRowPerTick() {
        // Colour key 4 (row 4, bit 0x10) alone, then with the left circle key (row 1, bit 0x20).
        ScriptedPanel panel(script("@1r down 4 0x10\n@4r down 1 0x20\n"));
        QVERIFY(panel.open());
        MatrixScan scan;
        QList<int> phases;
        // Five steps give phases 0 to 4 but only three status reads, so some steps read nothing.
        // Afterwards row(3) holds the row-4 key: 0x78 without 0x10 is 0x68.
        for (int tick = 0; tick < 5; ++tick) {
            phases << scan.phase();
            scan.step(panel);
        }
        QCOMPARE(phases, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(scan.row(1), quint8(0x78));
        QCOMPARE(scan.row(2), quint8(0x78));
        QCOMPARE(scan.row(3), quint8(0x68));
        QCOMPARE(scan.singleKey(), (std::optional<MatrixScan::Key>{{3, 0x10}}));
        QCOMPARE(panel.statusReads(), 3);
        for (int tick = 0; tick < 5; ++tick)
            scan.step(panel);
        // By the second round the row-1 key due at read 4 is down too, and 0x78 without 0x20 is
        // 0x58.
        QCOMPARE(scan.row(1), quint8(0x58));
        QCOMPARE(scan.singleKey(), std::nullopt); // two keys down: neither counts
        scan.reset();
        QCOMPARE(scan.row(1), quint8(0x78));
    }
};

QTEST_MAIN(TestPanelPorts)
#include "tst_PanelPorts.moc"
