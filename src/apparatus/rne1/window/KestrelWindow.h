#pragma once

#include "Rne1TrialLog.h"
#include "core/Rne1Logic.h"
#include "window/TestWindow.h"

#include <array>

class QPushButton;
class ResultChart;
class Rne1Scene;

// Kestrel: the RNE1 test on the test kit. The static adaptation stepped with Enter, the dynamic adaptation and FOND
// driven by the test clock and the three buttons of the panel (a left press on the window or the road is one press
// of the main button), the store step, and the four result charts with their two print buttons.
class KestrelWindow : public TestWindow {
    Q_OBJECT

public:
    enum View { LightTimes = 1, CarTimes, LightBeyondLimits, CarBeyondLimits };

    KestrelWindow(std::unique_ptr<PanelPort> panel, Options options = {}, QWidget* parent = nullptr);

    const Rne1Logic& logic() const { return logic_; }
    Rne1Scene* scene() const { return scene_; }
    ResultChart* view(int number) const { return views_.at(std::size_t(number - 1)); }
    int viewShown() const { return viewShown_; }
    // Steps of the static adaptation taken so far (0 to 4).
    int staticStep() const { return staticStep_; }
    std::vector<TrialFile::Row> trialRows() const { return trialLog_.rows(); }

protected:
    void entryChosen(const QString& id) override;
    bool keyPressed(QKeyEvent* event) override;
    void shown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Phase { Idle, Static, Dynamic, Fond, Done };

    void startStatic();
    void stepStatic();
    void endStatic();
    void startDynamic();
    void startFond();
    void onTick();
    void showLogic();
    void finishFond();
    void showView(int number);
    QStringList titleLines(int number) const;
    QString subjectName() const;

    Rne1Logic logic_;
    Rne1TrialLog trialLog_;
    std::optional<double> clickMs_; // the last click, as a press of the main button
    Phase phase_ = Phase::Idle;
    bool fondChosen_ = false;
    int staticStep_ = 0;
    Rne1Scene* scene_ = nullptr;
    std::array<ResultChart*, 4> views_{};
    QPushButton* printLight_ = nullptr; // views 1 and 3
    QPushButton* printCar_ = nullptr;   // views 2 and 4
    int viewShown_ = 0;
};
