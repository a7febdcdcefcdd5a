/*
 * Asks the psychologist, through the shared messages service, whether to retry a busy table.
 */
#include "BusyRetry.h"

#include "Messages.h"

namespace BusyRetry {

bool askAgain(const QString& tableName) {
    return messages().question(QStringLiteral("Tabelul %1 este folosit de alt program. Reincercati?").arg(tableName));
}

} // namespace BusyRetry
