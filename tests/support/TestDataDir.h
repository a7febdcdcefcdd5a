#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh data directory made by the initializer, removed at the end of the test. The table password is
// registered, as the console does.
class TestDataDir {
public:
    enum class Content { Empty, Installation, Demo };

    explicit TestDataDir(Content content = Content::Installation);
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const;
    bool isValid() const { return valid_; }

private:
    QTemporaryDir temp_;
    QString path_;
    bool valid_ = false;
};
