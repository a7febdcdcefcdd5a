#pragma once

#include "tables/DatabaseError.h"

#include <QString>

// The results of a finished test are never thrown away because another program holds a table file: once the
// engine has waited its time, the psychologist is asked whether to try again.
namespace BusyRetry {

// Asks "Tabelul <name> este folosit de alt program. Reincercati?"; true for "Da".
bool askAgain(const QString& tableName);

// Runs fn; while it fails on a busy file and the answer is "Da", runs it again. Any other error, or "Nu", is
// thrown on to the caller, whose own message follows. The question names the file the error names.
template <typename Fn> auto run(Fn&& fn) {
    for (;;) {
        try {
            return fn();
        } catch (const DatabaseError& e) {
            if (!e.isBusy() || !askAgain(e.file()))
                throw;
        }
    }
}

} // namespace BusyRetry
