#pragma once

#include <QtGlobal>

// What a FOND leaves: the counts of the detail row and the six coefficients.
struct CirculatieResults {
    int totalPasses = 0; // the passes of the six tracks less one each
    int stops = 0;
    double stopTime = 0; // seconds
    int early = 0;
    int wrong = 0;
    int outOfOrder = 0;
    int outOfOrder12 = 0; // the part of them on tracks 1-2
    int outOfOrder56 = 0; // and on tracks 5-6
    int leftLightings = 0;
    int rightLightings = 0;
    int leftAnswers = 0;
    int rightAnswers = 0;
    double leftSum = 0; // reaction times, seconds
    double rightSum = 0;
    double spread = 0;

    double a3 = 0;
    double b1 = 0;
    double b4 = 0;
    double b5 = 0;
    double c4 = 0;
    double c6 = 0;
    // B4 with no answer is no reaction time at all: it is stored as 0 but not classed.
    bool b4Classed() const { return leftAnswers + rightAnswers > 0; }
};
