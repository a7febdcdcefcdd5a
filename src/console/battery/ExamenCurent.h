#pragma once

#include <QDate>
#include <QString>

// The examination in progress, filled panel by panel on the battery screen.
struct ExamenCurent {
    QString CodPsiholog;
    QString ParolaIntrodusa; // not empty once the psychologist is identified in this showing
    QString CodLaborator;
    QString NumePrenume;
    QString CNP;
    QString Beneficiar;
    qint64 NrRegistru = 0;
    QDate DataNasterii;
    QString LocalitNastere;
    QString Domiciliu;
    QString Functie;
    QString Studii;
    QString Sex;
    int IndexMotiv1 = -1;
    int IndexMotiv2 = -1;
    int NrCrtSocietate = -1;
    int NrCrtMotiv = -1;
    int NrCrtFunctie = -1;
    int ModTestare = 0;

    // What a new examination forgets of the previous subject (the identification stays).
    void resetSubject() {
        NumePrenume.clear();
        CNP.clear();
        Beneficiar.clear();
        LocalitNastere.clear();
        Domiciliu.clear();
        Functie.clear();
        Studii.clear();
        Sex.clear();
        NrRegistru = 0;
        DataNasterii = QDate();
        IndexMotiv1 = IndexMotiv2 = -1;
    }
};
