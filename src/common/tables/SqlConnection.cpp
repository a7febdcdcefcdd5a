#include "SqlConnection.h"

void SqlConnection::begin() {
    if (transactionDepth_ == 0)
        beginWrite();
    ++transactionDepth_;
}

void SqlConnection::commit() {
    if (transactionDepth_ == 1) {
        try {
            commitWrite();
        } catch (...) {
            // A commit that failed (a reader holding the file past the busy timeout, the server gone) writes nothing.
            transactionDepth_ = 0;
            rollbackWrite();
            throw;
        }
    }
    --transactionDepth_;
}

void SqlConnection::rollback() {
    if (transactionDepth_ == 0)
        return;
    if (--transactionDepth_ > 0)
        return;
    rollbackWrite();
}
