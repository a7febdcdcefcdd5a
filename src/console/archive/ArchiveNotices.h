#pragma once

#include <QObject>
#include <memory>

class BuletinCod;
class CollegeNotice;
class NoticePrinter;
class PanelAviz;
class PanelParola;
class PanelSiglaAntet;
class PanelTiparire;
class TArhivaSoferiForma;

// The notices, the letterhead and the codes legend on the archive screen: makes their panels over the screen and
// gives the screen's buttons their actions.
class ArchiveNotices : public QObject {
    Q_OBJECT

public:
    explicit ArchiveNotices(TArhivaSoferiForma& form);
    ~ArchiveNotices() override;

    PanelParola* panelParola() const { return parola_; }
    PanelAviz* panelAviz() const { return aviz_; }
    PanelTiparire* panelTiparire() const { return tiparire_; }
    PanelSiglaAntet* panelSiglaAntet() const { return sigla_; }
    BuletinCod* buletinCod() const { return cod_; }

private:
    PanelParola* parola_;
    PanelAviz* aviz_;
    PanelTiparire* tiparire_;
    PanelSiglaAntet* sigla_;
    BuletinCod* cod_;
    std::unique_ptr<NoticePrinter> printer_;
    std::unique_ptr<CollegeNotice> college_;
};
