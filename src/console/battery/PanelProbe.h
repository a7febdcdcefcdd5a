#pragma once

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
    void enableAll();

private:
    void launch(QPushButton* button, const TestButton& test);
};
