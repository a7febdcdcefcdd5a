#pragma once

#include "core/Profile.h"

#include <QString>

#include <functional>
#include <optional>

class Table;

// Builds the profile of the examination handed over in TemporarSoferi.db: reads which tests were taken and the
// personality scores, computes the 21 category values from the stored classes and writes each into the
// examination's row of its category table (value and weight sum). The 21 writes are stored together or not at all.
class ProfileBuilder {
public:
    // Receives each message to show, in order.
    using Report = std::function<void(const QString& text)>;

    ProfileBuilder(QString dataDir, Report report);

    // The profile; nothing when a table the profile cannot do without failed (said through the report): the
    // program then ends.
    std::optional<Profile> build();

    static inline const QString HandOffFailedText =
        QStringLiteral("Nu se poate deschide tabelul cu datele de identificare, deci nu veti putea localiza datele de "
                       "profil");
    static inline const QString ArchiveFailedText =
        QStringLiteral("Nu se poate deschide baza de date soferi, deci nu se pot afla testele care concura la "
                       "alcatuirea profilului");
    static inline const QString AutomaticPersonalityFailedText =
        QStringLiteral("Nu se poate deschide baza de date pentru testul de personalitate automat");
    static inline const QString ManualPersonalityFailedText =
        QStringLiteral("Nu se poate deschide baza de date pentru testul de personalitate manual");
    static QString categoryFailedText(const QString& table);

    // The weight sum as the detail box shows it.
    static QString weightText(double weightSum);

private:
    bool readSubject(Profile& p);
    bool readTakenTests(Profile& p);
    void readScores(Profile& p, const QString& fileName, const QString& failedText);
    bool writeCategories(Profile& p);

    QString dataDir_;
    Report report_;
};
