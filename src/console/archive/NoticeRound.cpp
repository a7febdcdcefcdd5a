/*
 * Records one digit per activity of the code string, refusing types above 9 and any digit past the
 * last activity.
 */
#include "NoticeRound.h"

NoticeRound::NoticeRound(const QString& codeString) : activities_(NoticeLogic::activities(codeString)) {}

NoticeRound::Result NoticeRound::give(int nrCrt) {
    if (finished() || !fitsTheCode(nrCrt))
        return Result::Refused;
    code_ += QString::number(nrCrt);
    return finished() ? Result::Finished : Result::Given;
}
