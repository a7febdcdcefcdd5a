/*
 * Converts between activity positions and codes through one fixed 30-character sequence.
 */
#include "ActivityCodes.h"

namespace ActivityCodes {

const QString& sequence() {
    static const QString s = QStringLiteral("0123456789ABCDEFGHIJKLMNOPRSTU");
    return s;
}

QString codeAt(int position) {
    if (position < 1 || position > Count)
        return {};
    return sequence().mid(position - 1, 1);
}

int positionOf(const QString& code) {
    if (code.size() != 1)
        return 0;
    // indexOf gives -1 for an unknown code, which becomes 0; "A" is at index 10, so it gives
    // position 11.
    return int(sequence().indexOf(code)) + 1;
}

} // namespace ActivityCodes
