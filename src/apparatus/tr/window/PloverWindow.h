#pragma once

#include "core/TrLogic.h"
#include "window/TestWindow.h"

#include <QPixmap>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class ResultChart;
class TrIntervalView;

// Plover: the TR test on the test kit. Static adaptation with Enter, FOND driven by the test clock and the response
// button (a mouse click on the window or the road is one press), the store step, and the two result views.
class PloverWindow : public TestWindow {
    Q_OBJECT

public:
    static constexpr quint8 ResponseBit = 0x08; // row 1

    PloverWindow(std::unique_ptr<PanelPort> panel, Options options = {}, QWidget* parent = nullptr);

    const TrLogic& logic() const { return logic_; }
    bool lightsShownOn() const { return lightsOn_; }
    ResultChart* histogram() const { return histogram_; }
    TrIntervalView* intervalView() const { return intervalView_; }

protected:
    void entryChosen(const QString& id) override;
    bool keyPressed(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Phase { Idle, Adaptation, Fond, Done };

    void buildTestPanel();
    void setLights(bool on);
    void onTick();
    void finishFond();
    std::vector<TrialFile::Row> trialRows() const;
    void showHistogram();
    void showIntervals();
    QString subjectName() const;

    TrLogic logic_;
    // The millisecond timing of each stimulus of FOND (see TestWindow::stimulusShown).
    std::array<std::optional<double>, TrLogic::Stimuli> stimulusMs_{};
    std::array<std::optional<double>, TrLogic::Stimuli> responseMs_{};
    std::optional<double> clickMs_; // the last click on the picture, as a press
    Phase phase_ = Phase::Idle;
    bool fondChosen_ = false;
    int adaptationEnters_ = 0;
    bool lightsOn_ = false;
    QWidget* road_ = nullptr;
    QLabel* lamps_[2] = {nullptr, nullptr};
    QPixmap off_[2], on_[2];
    ResultChart* histogram_ = nullptr;
    TrIntervalView* intervalView_ = nullptr;
    QPushButton* print_ = nullptr;
    int viewShown_ = 0; // 1 histogram, 2 intervals, for the print button
};
