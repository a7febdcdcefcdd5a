/*
 * Checks bits 0x08, 0x10, 0x20 and 0x40 of each row; a clear bit is a pressed key.
 */
#include "panel/MatrixKey.h"

std::optional<MatrixKey> singleMatrixKey(const MatrixRows& rows) {
    std::optional<MatrixKey> found;
    for (int r = 0; r < 3; ++r) {
        for (quint8 bit : {quint8(0x08), quint8(0x10), quint8(0x20), quint8(0x40)}) {
            if ((rows[size_t(r)] & bit) != 0)
                continue;
            // A second pressed key anywhere makes the result empty.
            if (found)
                return std::nullopt;
            found = MatrixKey{r + 1, bit};
        }
    }
    return found;
}
