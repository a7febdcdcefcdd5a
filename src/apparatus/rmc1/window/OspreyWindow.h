#pragma once

#include "core/Rmc1Logic.h"
#include "panel/PanelProtocol.h"
#include "window/TestWindow.h"

#include <array>
#include <optional>
#include <vector>

class Rmc1ResultView;
class Rmc1TestPanel;

// Osprey: the RMC1 test on the test kit. The static adaptation stepped with Enter, the dynamic adaptation, the
// exercise and FOND driven by the test clock and the four controls (a mouse press on a lamp sets its control while
// the clock runs), the store step, and the result grids of AFISARE.
class OspreyWindow : public TestWindow {
    Q_OBJECT

public:
    static inline const QString Static = QStringLiteral("menuStatic");
    static inline const QString Dynamic = QStringLiteral("menuDinamic");
    static inline const QString Exercise = QStringLiteral("menuExercitiu");
    static inline const QString Fond = QStringLiteral("menuFond");
    static inline const QString Display = QStringLiteral("menuAfisare");

    OspreyWindow(std::unique_ptr<PanelPort> panel, Options options = {}, QWidget* parent = nullptr);

    const Rmc1Logic& logic() const { return logic_; }
    Rmc1TestPanel* testPanelView() const { return panel_; }
    Rmc1ResultView* resultView() const { return resultView_; }
    // 1 to 3 while the static adaptation waits for its next Enter, 0 otherwise.
    int staticStep() const { return staticStep_; }
    // The trial file's rows for the phases run so far.
    std::vector<TrialFile::Row> trialRows() const;

protected:
    void entryChosen(const QString& id) override;
    bool keyPressed(QKeyEvent* event) override;

private:
    void startStatic();
    void stepStatic();
    void startTimedPhase(const QString& id);
    // After the dynamic adaptation or the exercise: what the test enables next, and the adaptations not yet run.
    void reopenEntries(bool fond);
    void refreshLamps();
    void onTick();
    void finishFond(Rmc1Logic::Event event);
    void showResults();

    Rmc1Logic logic_;
    Rmc1TestPanel* panel_ = nullptr;
    Rmc1ResultView* resultView_ = nullptr;
    int staticStep_ = 0;
    bool staticRun_ = false;
    bool dynamicRun_ = false;
    bool exerciseDone_ = false;
    // The tick of its phase on which each stimulus came on, by phase (exercise, speed 1, speed 2, autotempo).
    std::array<std::array<qint64, Rmc1Stimulus::FondStimuli>, 4> onsets_{};
    // The millisecond timing, by the same phases and stimuli: when the stimulus was painted, and when each control
    // (by its answer bit) was last pressed for it, from the clock's looks or a click on its lamp.
    struct Moments {
        std::optional<double> shown;
        std::array<std::optional<double>, 4> controls;
    };
    std::array<std::array<Moments, Rmc1Stimulus::FondStimuli>, 4> moments_{};
    quint8 lastStatus_ = PanelProtocol::NoKeyDown; // the reading of the tick before
    // The control moments of the answer `answer`: when its last control came in; nothing without an answer or a
    // moment for each of its controls.
    static std::optional<double> answerMoment(const Moments& m, quint8 answer);
};
