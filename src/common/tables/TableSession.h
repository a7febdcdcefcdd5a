#pragma once

#include <QString>

// The passwords this process has given the table engine. A protected table opens only when the password it was
// created with has been registered here.
class TableSession {
public:
    static void addPassword(const QString& password);
    static void removeAllPasswords();
    static bool hasPasswordDigest(const QString& digest);
    static QString digest(const QString& password);

    // Every write waits for the disk unless a bulk writer that can redo its work (the initializer) says otherwise.
    static void setDurableWrites(bool durable);
    static bool durableWrites();

    // How long a write waits for a file another program holds before it fails as busy (a few seconds, so the
    // console and a running test program share tables; tests make it short).
    static void setBusyTimeoutMs(int ms);
    static int busyTimeoutMs();
};
