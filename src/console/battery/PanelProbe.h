#pragma once

#include "launch/StartedProcess.h"

#include <QFrame>
#include <QList>

class QPushButton;

// The test buttons: each starts its test program once per examination.
class PanelProbe : public QFrame {
    Q_OBJECT

public:
    struct TestButton {
        const char* name;
        const char* caption;
        const char* program;
        const char* missingMessage;
    };
    static const QList<TestButton>& launchTable();

    explicit PanelProbe(QWidget* parent = nullptr);
    // Ready for the next examination: every button enabled, no started program remembered.
    void enableAll();
    // The caption of a test whose program this panel started and that still runs; empty when none does.
    QString runningTest() const;

private:
    void launch(QPushButton* button, const TestButton& test);

    struct StartedTest {
        QString caption;
        StartedProcess process;
    };
    QList<StartedTest> started_;
};
