#pragma once

#include "NoticeLogic.h"

#include <QString>

// One round of giving notices: the activities of the examination's code string taken in turn, one notice type
// each. The code so far is what is stored after every validation.
class NoticeRound {
public:
    enum class Result { Given, Refused, Finished };

    explicit NoticeRound(const QString& codeString = {});

    int count() const { return int(activities_.size()); }
    int decided() const { return int(code_.size()); }
    bool finished() const { return decided() >= count(); }
    // The activity being decided; a null character once finished.
    QChar current() const { return finished() ? QChar() : activities_[decided()]; }
    const QString& code() const { return code_; }

    // Gives the current activity the notice type nrCrt. A type numbered outside 0-9 does not fit the one
    // character an activity has in the code, and is refused; so is anything after the last activity.
    Result give(int nrCrt);
    static bool fitsTheCode(int nrCrt) { return nrCrt >= 0 && nrCrt <= 9; }

private:
    QString activities_;
    QString code_;
};
