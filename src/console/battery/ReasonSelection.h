#pragma once

#include <QStringList>

// The reasons of the examination in progress and the activity types chosen for each, as the reasons panel shows
// them. The dictionary dialogs fill it; the battery reads it at the hand-off.
struct ReasonSelection {
    QStringList reasons;          // ListaMotive: at most two, in the order chosen
    QStringList activityNames[2]; // ListaActivit1, ListaActivit2
    // ListaIndex1, ListaIndex2: the chosen activity types' own codes (one character each), so that a list
    // narrowed by a search cannot pick another activity's code.
    QStringList activityCodes[2];

    void clear() {
        reasons.clear();
        for (int i = 0; i < 2; ++i) {
            activityNames[i].clear();
            activityCodes[i].clear();
        }
    }
    void clearActivities() {
        for (int i = 0; i < 2; ++i) {
            activityNames[i].clear();
            activityCodes[i].clear();
        }
    }
    // How many of the two activity lists are not empty.
    int reasonsWithActivities() const { return int(!activityNames[0].isEmpty()) + int(!activityNames[1].isEmpty()); }
};
