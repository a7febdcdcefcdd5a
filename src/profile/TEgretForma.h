#pragma once

#include "core/Profile.h"

#include <QMainWindow>

#include <optional>

class ColorButton;
class ProfileChartView;
class QAction;
class QPlainTextEdit;
class QPushButton;

// Egret's one window: the detail box across the top, the profile chart below it, the two print buttons and the
// menu with "TERMINARE ". The profile is built when the window is first shown, and never again.
class TEgretForma : public QMainWindow {
    Q_OBJECT

public:
    explicit TEgretForma(QString dataDir, QWidget* parent = nullptr);
    ~TEgretForma() override;

    // Whether the build stopped on a table it cannot do without; the window then closes and the program ends.
    bool failed() const { return failed_; }
    const std::optional<Profile>& profile() const { return profile_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void showDetails(int clickIndex);
    void printChart();

    QString dataDir_;
    bool built_ = false;
    bool failed_ = false;
    std::optional<Profile> profile_;

    QPlainTextEdit* detalii_ = nullptr;
    ColorButton* tiparesteSus_ = nullptr;
    QPushButton* tiparesteGrafic_ = nullptr;
    ProfileChartView* grafic_ = nullptr;
    QAction* terminare_ = nullptr;
};
