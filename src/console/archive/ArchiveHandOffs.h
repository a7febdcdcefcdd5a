#pragma once

#include "listings/ProfilStresForma.h"

#include <QObject>
#include <QString>

#include <optional>

class QDialog;
class TArhivaSoferiForma;
struct ArchiveSelection;

// What the archive screen hands to other programs and screens from the chosen examination: the one-row tables
// Heron and Egret read at their start, the stress-tolerance profile, the notice types and the maintenance programs.
class ArchiveHandOffs : public QObject {
    Q_OBJECT

public:
    enum class Written { Written, TableFailed, FileMissing };

    ArchiveHandOffs(TArhivaSoferiForma& form, ProfilStresForma& profilStres, QDialog& avizForma);

    // SerieTesteCH.db made anew with the examination's one row; the two texts are those the screen shows.
    static Written writeSerieTesteCH(const QString& dir, const ArchiveSelection& sel, const QString& tipActivitate,
                                     const QString& motiv);
    // TemporarSoferi.db made anew with the examination's key and name.
    static Written writeTemporarSoferi(const QString& dir, const ArchiveSelection& sel);

    // The process id of the program the last button started; 0 when none was.
    qint64 lastProcessId() const { return processId_; }

    static inline const QString PaperTableFailedText =
        QStringLiteral("Tabelul nou generat pentru teste creion-hartie nu poate fi deschis");
    static inline const QString PaperTableMissingText =
        QStringLiteral("Nu s-a creat tabelul  pentru introducerea rezultatelor testelor creion-hartie");
    static inline const QString ProfileTableFailedText =
        QStringLiteral("Tabelul temporar nou generat pentru profil nu poate fi deschis");
    static inline const QString ProfileTableMissingText =
        QStringLiteral("Nu s-a creat tabelul temporar pentru realizarea profilului");
    static inline const QString StressNotFoundText =
        QStringLiteral("Nu exista in baza de date TOLERANTA LA STRES persoana cautata;probabil nu ati facut stocarea");
    static inline const QString StressFailedText =
        QStringLiteral("Nu se poate deschide baza de date pentru testul TOLERANTA LA STRES, deci nu veti putea "
                       "vizualiza profilul tolerantei la stres");

private:
    void paperPencil();
    void profile();
    void stressProfile();
    void start(const QString& programFile, const QString& missingText);
    QString labelText(const QString& name) const;

    TArhivaSoferiForma& form_;
    ProfilStresForma& profilStres_;
    qint64 processId_ = 0;
};
