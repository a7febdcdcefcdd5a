#pragma once

#include "NoticeLogic.h"
#include "NoticeRound.h"

#include <QFrame>

class ArchiveControls;
class PanelParola;
class QGroupBox;
class QTableWidget;
struct ArchiveSelection;

// Giving the notices of the chosen examination ("ELIBERARE AVIZ"): the examining psychologist's password, then
// one notice type per activity, each stored in the archive row as soon as it is validated.
class PanelAviz : public QFrame {
    Q_OBJECT

public:
    static const QString WrongPassword;
    static const QString TypeTooLarge;

    PanelAviz(const ArchiveSelection& sel, ArchiveControls& controls, PanelParola& parola,
              NoticeLogic::ActivityNames names, QWidget* parent = nullptr);

    // "ELIBERARE AVIZ": a new round, from an empty code, once the password is confirmed.
    void start();
    const NoticeRound& round() const { return round_; }

private:
    void confirm(const QString& typed);
    bool fillGrid();
    void validate();
    void closeRound(bool withCardAndView);
    void showCurrent();

    const ArchiveSelection& sel_;
    ArchiveControls& controls_;
    PanelParola& parola_;
    NoticeLogic::ActivityNames names_;
    NoticeRound round_;
    QGroupBox* group_;
    QTableWidget* grid_;
};
