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
};
