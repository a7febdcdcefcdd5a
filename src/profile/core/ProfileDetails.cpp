/*
 * Turns a chart row into a click index, then builds the detail box text for that index from a
 * Profile. The text is either the personality tendencies or one category's test list with its
 * weight.
 */
#include "core/ProfileDetails.h"

namespace ProfileDetails {

// Rows 1 to 18 map to themselves, row 19 maps to 0 and row 20 maps to 19; any other row gives -1.
int clickIndexForRow(int row) {
    if (row == TendenciesRow)
        return TendenciesIndex;
    if (row == LowMarksRow)
        return LowMarksIndex;
    if (row >= 1 && row <= 18)
        return row;
    return -1;
}

// No detail entry carries index 19, so that index, like any unknown one, ends in an empty list.
QStringList lines(const Profile& profile, int clickIndex) {
    if (clickIndex == TendenciesIndex)
        return QStringList{TendenciesHeading, QString()} + Tendencies::lines(profile.scores);
    for (const ProfileCategories::Detail& d : ProfileCategories::details()) {
        if (d.clickIndex != clickIndex)
            continue;
        const CategoryResult& r = profile.category(d.code);
        if (r.testList.isEmpty())
            return {d.header, QStringLiteral("Nici-un test")};
        return {d.header, r.testList, QStringLiteral("Ponderea: ") + r.weightText};
    }
    return {};
}

} // namespace ProfileDetails
