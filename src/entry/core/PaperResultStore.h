#pragma once

#include "core/EntrySubject.h"
#include "core/PaperTest.h"
#include "domain/ClassScale.h"

#include <QString>

#include <functional>

// Classes and stores the coefficients of one validated paper-pencil test for the subject, then marks the
// examination and the test in the archive.
class PaperResultStore {
public:
    struct Outcome {
        PaperCoefficients coefficients;
        int operativityClass = 0;
        int exactitudeClass = 0;
        bool classesStored = false; // all four class and coefficient writes succeeded
        bool archived = false;      // PilotSoferi.db and TestEfSoferi.db written
    };

    PaperResultStore(QString dataDir, EntrySubject subject);

    // Tests 1 to 6. The archive rows are written only when all four class and coefficient writes succeeded, so a
    // test is never marked done without its classes. `beforeArchive` sees the classes and coefficients before the
    // archive rows are written (the window shows them there, ahead of any archive message). Every failure has been
    // shown when this returns.
    Outcome store(const PaperTest& test, const PaperCounts& counts,
                  const std::function<void(const Outcome&)>& beforeArchive = {});

    // The thresholds the last successful read of each norm table gave (zero before any); a failed read keeps them.
    const ClassScale::Thresholds& operativityThresholds() const { return operativity_; }
    const ClassScale::Thresholds& exactitudeThresholds() const { return exactitude_; }

    static inline const QString ArchiveFailedText =
        QStringLiteral("Arhiva cu datele personale  pentru testele creion-hartie este alterata");

private:
    bool writeArchiveRows(const PaperTest& test);

    QString dataDir_;
    EntrySubject subject_;
    ClassScale::Thresholds operativity_{};
    ClassScale::Thresholds exactitude_{};
};
