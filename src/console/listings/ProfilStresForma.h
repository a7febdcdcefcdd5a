#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QChartView;
class QPlainTextEdit;
class QPushButton;
class QScatterSeries;

// The stress-tolerance profile of one examination: five scores classed into five normalised classes and drawn as a
// profile; the red dots beside the two vertical axes explain low and high scores of each factor. Made once at the
// console's start and shown modally for each examination.
class ProfilStresForma : public QDialog {
    Q_OBJECT

public:
    // The scores in the questionnaire's order.
    enum Score { Activism, Reactivitate, Adaptare, Relaxare, Global };

    struct Input {
        double activism = 0;
        double reactivitate = 0;
        double adaptare = 0;
        double relaxare = 0;
        double global = 0;
        int globalIntreg = 0; // shown in the title
        QString numeSubiect;
    };

    explicit ProfilStresForma(QWidget* parent = nullptr);

    // Builds the profile for this examination and shows it modally, maximised, until the user closes it.
    int showProfile(const Input& input);
    // The building part of showProfile: the box emptied, the scores classed, the chart drawn anew.
    void build(const Input& input);

    // Class 1 ("MAJOR") to 5 ("ECHILIBRAT"): the first class whose upper bound the score does not exceed.
    static int classOf(Score score, double value);
    static QString className(int cls);

    QChartView* harta() const { return harta_; }
    QPlainTextEdit* memo() const { return memo_; }
    // The clickable dots: low scores beside the left axis (x = 1), high scores beside the right one (x = 5).
    QScatterSeries* lowDots() const { return lowDots_; }
    QScatterSeries* highDots() const { return highDots_; }
    // The classes the profile line was drawn at, in the questionnaire's order.
    const std::array<int, 5>& classes() const { return classes_; }

    // What a click on dot `index` (0 to 5) of one side puts in the box.
    static QStringList explanation(int index, bool highSide);

private:
    void explain(int index, bool highSide);
    void print();

    QChartView* harta_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* tipareste_ = nullptr;
    QScatterSeries* lowDots_ = nullptr;
    QScatterSeries* highDots_ = nullptr;
    std::array<int, 5> classes_{};
};
