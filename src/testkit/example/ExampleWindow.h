#pragma once

#include "ReactionCore.h"
#include "window/TestWindow.h"

class QLabel;
class QPushButton;
class ResultChart;

// The smallest whole program on the test kit: a static adaptation, a timed FOND of a few reactions to a light
// from the clock and the panel, the store step, and the result chart with its print button. It stands in for
// Plover (its profile, menus and tables) until the real test is built on the same kit.
class ExampleWindow : public TestWindow {
    Q_OBJECT

public:
    ExampleWindow(std::unique_ptr<PanelPort> panel, Options options = {}, QWidget* parent = nullptr);

    const ReactionCore& core() const { return core_; }
    ResultChart* chart() const { return chart_; }

protected:
    void entryChosen(const QString& id) override;
    bool keyPressed(QKeyEvent* event) override;

private:
    void onTick();
    void setLight(bool on);
    void finishFond();
    void showHistogram();

    ReactionCore core_;
    QLabel* light_ = nullptr;
    ResultChart* chart_ = nullptr;
    QPushButton* print_ = nullptr;
    enum class Phase { Idle, Adaptation, Fond, Done } phase_ = Phase::Idle;
    int adaptationSteps_ = 0;
};
