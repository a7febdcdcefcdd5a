/*
 * Makes a temporary data directory for a test, registering the table password first so tables made
 * or opened later can be read. Empty makes only the folder; Installation and Demo run the
 * initializer, Demo with its demonstration examinations.
 */
#include "TestDataDir.h"

#include "init/DataDirInitializer.h"
#include "layouts/Layouts.h"
#include "tables/TableSession.h"

#include <QDir>

TestDataDir::TestDataDir(Content content) {
    TableSession::addPassword(Layouts::TablePassword);
    // The data folder lies inside the temporary directory, so it goes when temp_ is removed.
    path_ = temp_.filePath(QStringLiteral("data"));
    if (content == Content::Empty) {
        valid_ = QDir().mkpath(path_);
        return;
    }
    DataDirInitializer::Options o;
    o.dir = path_;
    o.demo = content == Content::Demo;
    o.password = QStringLiteral("test");
    valid_ = DataDirInitializer::run(o).ok;
}

QString TestDataDir::filePath(const QString& name) const { return QDir(path_).filePath(name); }
