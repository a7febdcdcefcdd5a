#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The trial-level record of a stored test: one CSV file per examination and test under trials/ in the data
// directory, "<CNP>_<yyyy-MM-dd>_<test>.csv", UTF-8 with a header line and one row per trial, so a psychologist or a
// researcher can audit a result or analyse it in a spreadsheet. The stored result rows stay the record of the
// examination; this file only explains them, and deleting a person removes it with them.
class TrialFile {
public:
    static constexpr const char* Folder = "trials";

    struct Row {
        int trial = 0;
        QString phase;                      // "FOND"
        QString stimulus;                   // what was shown, in the test's own words
        qint64 onsetTick = 0;               // tick of the phase on which the stimulus came on
        QString response;                   // what the subject pressed, empty for nothing
        std::optional<qint64> responseTick; // tick of the phase on which that response was counted
        std::optional<int> reactionTicks;
        std::optional<double> reactionMs;
        QString classification; // as the test counts the trial ("corecta", "omisa", ...)
        // The millisecond timing, on the monotonic clock of the phase (ms since it started): when the stimulus was
        // put on the panel or the screen, and when its press was first seen. Only a program whose clock times in
        // milliseconds fills them; the reaction time in milliseconds is their difference.
        std::optional<double> stimulusMs{};
        std::optional<double> responseMs{};
    };

    // The file's path. The CNP keeps only ASCII letters and digits there; one that loses any (or is empty) is
    // followed by a short hash of itself, so two codes never share a file.
    static QString path(const QString& dataDir, const QString& cnp, const QDate& examDate, const QString& test);

    // Writes the file whole, with the millisecond columns when any row has a stimulus moment (a new file replaces the
    // old one only once it is complete). False with the reason in `error` when it cannot.
    static bool write(const QString& dataDir, const QString& cnp, const QDate& examDate, const QString& test,
                      const std::vector<Row>& rows, QString* error = nullptr);

    // Removes every trial file of a person (with `madeBefore`, only those last written before it); returns how many
    // went. Files of other people are left alone.
    static int removeFor(const QString& dataDir, const QString& cnp, const QDateTime& madeBefore = {});
    // The codes the trial files of the folder are named by (the plain ones: every real CNP), each once.
    static QStringList codes(const QString& dataDir);

    // The columns of every file; a file whose rows carry the millisecond timing has timedHeader(): the same columns
    // and ms_stimulus, ms_response, rt_ms after them, so a reader of the first ones reads either.
    static QString header();
    static QString timedHeader();
};
