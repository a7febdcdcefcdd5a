#pragma once

#include "CirculatieResultView.h"
#include "core/CirculatieLogic.h"
#include "panel/MatrixScan.h"
#include "window/TestWindow.h"

#include <optional>
#include <vector>

class CirculatieScene;

// Merlin: the CIRCULATIE test on the test kit. Clock 0 scans the key matrix one phase per tick on its own thread;
// clock 1 runs the simulation on the rows of the last scan tick. ADAPTARE CU IMAGINI shows the still picture until
// Enter; EXERCITIU and FOND start after a 1000 ms pause in which the start positions show and keys do nothing.
class MerlinWindow : public TestWindow {
    Q_OBJECT

public:
    static constexpr auto AdaptationMenu = "menuAdaptare";
    static constexpr auto Pictures = "menuAdaptareImagini";
    static constexpr auto Exercise = "menuExercitiu";
    static constexpr auto Fond = "menuFond";
    static constexpr auto Display = "menuAfisare";

    MerlinWindow(std::unique_ptr<PanelPort> panel, Options options = {}, QWidget* parent = nullptr);

    const CirculatieLogic& logic() const { return logic_; }
    CirculatieScene* scene() const { return scene_; }
    CirculatieResultView* resultView() const { return resultView_; }
    // The rows the last scan tick left, as the simulation reads them.
    const CirculatieLogic::Rows& scannedRows() const { return rows_; }

protected:
    void entryChosen(const QString& id) override;
    bool keyPressed(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Lighting {
        CirculatieLogic::Circle circle;
        qint64 onsetTick;
        qint64 responseTick = 0;
        double seconds = -1; // not answered
        // The millisecond timing (the trial file's ms_ columns): when the lit circle was painted, and when the key
        // that answered it was first seen down (before the lighting for a key already held).
        std::optional<double> stimulusMs{};
        std::optional<double> responseMs{};
    };

    void showAdaptation();
    void startRun(CirculatieLogic::Phase phase);
    void onScanTick();
    void onTestTick();
    void noteCircles();
    void finishExercise();
    void finishFond();
    void showResults();
    void restoreAdaptationMenu();
    std::vector<TrialFile::Row> trialRows() const;

    CirculatieLogic logic_;
    MatrixScan scan_; // stepped on clock 0's thread while it runs; reset only with the clocks stopped
    CirculatieLogic::Rows rows_ = CirculatieLogic::NoKeys;
    CirculatieScene* scene_ = nullptr;
    CirculatieResultView* resultView_ = nullptr;
    bool picturesShown_ = false; // the still picture is up: Enter takes it down
    bool picturesUsed_ = false;
    qint64 shownStep_ = -1;
    std::vector<Lighting> lightings_;
    std::array<int, 2> seenLightings_{};
    std::array<int, 2> seenAnswers_{};
    std::array<double, 2> seenSums_{};
    // The moment the key of each circle's latest answer was first seen, taken on the tick that counted it.
    std::array<std::optional<double>, 2> answerMs_{};
};
