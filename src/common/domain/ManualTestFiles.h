#pragma once

#include <QString>

#include <optional>

// The two tables of a manually entered test: its results (name + ".dbf") and the entry table behind its grid
// ("Temp" + name + ".dbf"). The name is used byte for byte, so every program finds the same files.
struct ManualTestFiles {
    QString results;
    QString entry;

    // Nothing for a name that cannot be a plain file name of the data directory: empty, or holding "/" or a
    // control character.
    static std::optional<ManualTestFiles> forName(const QString& name);
};
