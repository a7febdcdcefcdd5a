/*
 * Wraps the default SQLite VFS in a counting layer when the kill variable is set. The copied VFS
 * replaces xOpen and xDelete. Each opened file gets a File whose methods forward to the real file,
 * and the real file's state sits right after it. Every write, truncate, sync and delete first
 * calls reached(), which counts the call and raises SIGKILL on the chosen one before the real call
 * can run.
 */
#include "WriteFaults.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace WriteFaults {

namespace {

bool rehearsing = false;
long long killAt = 0; // 0: only counting
// Atomic, so calls from several threads each get their own number.
std::atomic<long long> writes{0};
sqlite3_vfs* real = nullptr;
sqlite3_vfs counting;

// A file of the counting layer: our methods, then the real file's own state.
struct File {
    sqlite3_file base;
    // Points into the same allocation, just past this struct; xOpen sets it.
    sqlite3_file* real;
};

// The cast holds because the block SQLite passes in was sized for File, and base is its first
// member.
sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 offset) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xRead(r, buf, n, offset);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 offset) {
    reached();
    sqlite3_file* r = realOf(f);
    return r->pMethods->xWrite(r, buf, n, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    reached();
    sqlite3_file* r = realOf(f);
    return r->pMethods->xTruncate(r, size);
}
int xSync(sqlite3_file* f, int flags) {
    reached();
    sqlite3_file* r = realOf(f);
    return r->pMethods->xSync(r, flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xFileSize(r, size);
}
int xLock(sqlite3_file* f, int level) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xLock(r, level);
}
int xUnlock(sqlite3_file* f, int level) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xUnlock(r, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xCheckReservedLock(r, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xFileControl(r, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xSectorSize(r);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xDeviceCharacteristics(r);
}

// Version 1: rollback journals only, no shared memory or memory mapping, which the tables never use.
const sqlite3_io_methods methods = {1,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // counting.szOsFile is sizeof(File) plus the real size, so the real file's bytes start right
    // after this struct.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Zeroed, so the real file's pMethods stays null unless its open sets it.
    std::memset(file->real, 0, size_t(real->szOsFile));
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    reached(); // deleting the journal is what commits a transaction
    return real->xDelete(real, name, syncDir);
}

} // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* value = std::getenv("VARDEN_KILL_AT_WRITE");
        if (!value)
            return;
        rehearsing = true;
        // Text that is not a number reads as 0, which only counts. Example: with 3, the third
        // write call raises SIGKILL before it reaches the file.
        killAt = std::atoll(value);
        // A run that was not killed tells how many write calls it made, so a rehearsal knows where to stop.
        std::atexit([] { std::fprintf(stderr, "write calls: %lld\n", writes.load()); });
        real = sqlite3_vfs_find(nullptr);
        // A copy of the real VFS, so every method other than xOpen and xDelete goes straight to
        // the real one.
        counting = *real;
        counting.zName = "varden-write-faults";
        counting.szOsFile = int(sizeof(File)) + real->szOsFile;
        counting.xOpen = xOpen;
        counting.xDelete = xDelete;
        // Registered as the default VFS, so connections opened after this use the counting layer.
        sqlite3_vfs_register(&counting, 1);
    });
}

void reached() {
    // Ensures setup has run even if no file was opened yet; call_once makes later calls cheap.
    install();
    // writes is at least 1 after the increment, so a killAt of 0 or below never matches and the
    // calls are only counted.
    if (rehearsing && ++writes == killAt)
        std::raise(SIGKILL);
}

} // namespace WriteFaults
