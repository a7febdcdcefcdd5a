#pragma once

#include "NoticeLogic.h"

class ArchiveControls;
class PanelTiparire;
struct ArchiveSelection;

// "TIPARESTE AVIZ COLEGIU": the single-page notice of a licence candidate, under the laboratory's letterhead, with
// one conclusion for all the activities. It needs one reason, the same notice for every activity and the
// letterhead file; without them nothing is printed and no notice date is set.
class CollegeNotice {
public:
    static const QString LetterheadFile;
    static const QString NoLetterhead;

    CollegeNotice(const ArchiveSelection& sel, ArchiveControls& controls, PanelTiparire& panel,
                  NoticeLogic::ActivityNames names);

    void print();

private:
    const ArchiveSelection& sel_;
    ArchiveControls& controls_;
    PanelTiparire& panel_;
    NoticeLogic::ActivityNames names_;
};
