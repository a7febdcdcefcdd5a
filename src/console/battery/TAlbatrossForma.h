#pragma once

#include "ExamenCurent.h"
#include "ReasonSelection.h"
#include "domain/ExamKey.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class ColorButton;
class PanelCodPsiholog;
class PanelIntroducereCodPsiholog;
class PanelArhiva;
class PanelCNP;
class PanelMotiv;
class PanelTestare;
class PanelProbe;

// The battery screen: one examination at a time, panel after panel, from the psychologist's identification to the
// archive row.
class TAlbatrossForma : public QWidget {
    Q_OBJECT

public:
    explicit TAlbatrossForma(QWidget* parent = nullptr);

    // Every showing asks for identification anew.
    void showScreen();
    const ExamenCurent& examenCurent() const { return exam_; }
    const QStringList& denumiriManuale() const { return manualNames_; }
    // The key the last examination was written under: the code and the hand-off date, not the day of the write.
    const ExamKey& writtenExamination() const { return written_; }
    ReasonSelection& reasonSelection() { return selection_; }
    QStringList& coduriActivitati() { return activityCodes_; }
    // The dictionary dialogs the screen opens, made once by the program.
    void setReasonsDialog(std::function<void()> open);
    void setSelectionsDialog(std::function<std::optional<QString>(int mode, ExamenCurent& exam)> open);

signals:
    void closed();
    // The examination's archive rows were written.
    void examinationWritten();
    // "LISTARE": the listing of the examination just written is wanted.
    void listingRequested();
    // "OPERATII ARHIVA": the archive screen is wanted.
    void archiveRequested();

private:
    void loadCreationTables();
    void hidePanels();
    void disableMenu();
    void releaseMenu();
    void startExamination();
    void showSubjectList();
    void startRegistration();
    void finish();
    void openReasons();
    void handOff();
    void startTesting();
    void finishTesting();

    ExamenCurent exam_;
    ExamKey written_;
    QStringList manualNames_;   // DenumiriManuale [1..15]
    QStringList activityCodes_; // CoduriActivitati [1..30]
    ColorButton* buttonExamination_;
    ColorButton* buttonPsychologist_;
    ColorButton* buttonListing_;
    ColorButton* buttonArchive_;
    ColorButton* buttonFinish_;
    ColorButton* buttonFinishTesting_;
    PanelCodPsiholog* panelCodPsiholog_;
    PanelIntroducereCodPsiholog* panelRegistration_;
    PanelArhiva* panelArhiva_;
    PanelCNP* panelCnp_;
    PanelMotiv* panelMotiv_;
    PanelTestare* panelTestare_;
    PanelProbe* panelProbe_;
    ReasonSelection selection_;
    QList<QWidget*> panels_;
};
