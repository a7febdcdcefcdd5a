#include "ui/TerminationHandler.h"

#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <csignal>

// A signal from the session ends the program as TERMINARE does: the windows closed, the event loop left.
class TestTerminationHandler : public QObject {
    Q_OBJECT

    static void (*disposition(int signal))(int) {
        struct sigaction current = {};
        ::sigaction(signal, nullptr, &current);
        return current.sa_handler;
    }

    // The signal set to `handler` for one case, given back afterwards.
    class Disposition {
    public:
        Disposition(int signal, void (*handler)(int)) : signal_(signal) {
            struct sigaction action = {};
            action.sa_handler = handler;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, &saved_);
        }
        ~Disposition() { ::sigaction(signal_, &saved_, nullptr); }

    private:
        int signal_;
        struct sigaction saved_ = {};
    };

    class Window : public QWidget {
    public:
        int closes = 0;

    protected:
        void closeEvent(QCloseEvent* event) override {
            ++closes;
            QWidget::closeEvent(event);
        }
    };

private slots:
    void closesTheWindowsAndLeavesTheEventLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("logout") << int(SIGTERM);
        QTest::newRow("terminal") << int(SIGINT);
    }
    void closesTheWindowsAndLeavesTheEventLoop() {
        QFETCH(int, signal);
        const Disposition byDefault(signal, SIG_DFL);
        {
            TerminationHandler handler;
            QVERIFY(disposition(signal) != SIG_DFL);
            Window window;
            window.show();
            // The program's own event loop, the one main() returns from.
            QTimer::singleShot(0, [signal] { ::raise(signal); });
            QTimer giveUp;
            giveUp.setSingleShot(true);
            connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
            giveUp.start(10000);
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(window.closes, 1);
            QVERIFY(!window.isVisible());
            // A second one would end the process outright.
            QVERIFY(disposition(signal) == SIG_DFL);
        }
        QVERIFY(disposition(signal) == SIG_DFL);
        // The handler gives its signals back: a new one takes them again.
        TerminationHandler again;
        QVERIFY(disposition(signal) != SIG_DFL);
    }

    void anIgnoredSignalStaysIgnored() {
        const Disposition ignored(SIGINT, SIG_IGN);
        const Disposition byDefault(SIGTERM, SIG_DFL);
        {
            TerminationHandler handler;
            QVERIFY(disposition(SIGINT) == SIG_IGN);
            QVERIFY(disposition(SIGTERM) != SIG_DFL);
        }
        QVERIFY(disposition(SIGINT) == SIG_IGN);
        QVERIFY(disposition(SIGTERM) == SIG_DFL);
    }
};

QTEST_MAIN(TestTerminationHandler)
#include "tst_TerminationHandler.moc"
