#pragma once

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// A workbook as openpyxl reads it: a reader that shares nothing with the writer (read_workbook.py says what it
// gives). The Debian interpreter is preferred, as Debian's python3-openpyxl serves that one.
namespace WorkbookReadBack {

inline void read(const QString& path, QJsonObject& out) {
    // Named from the tests' source folder: a compiler cache may leave this file's own path relative to the build.
    const QString script = QFINDTESTDATA("console/archive/read_workbook.py");
    QVERIFY2(!script.isEmpty(), "read_workbook.py not found");
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(), "python3 is missing (scripts/install-deps installs it with python3-openpyxl)");
    QProcess p;
    p.start(python, {script, path});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    out = doc.object();
}

inline QJsonObject cell(const QJsonObject& book, const QString& ref) {
    return book["cells"].toObject()[ref].toObject();
}

// A text cell's text; anything else is named so that a comparison shows it.
inline QString text(const QJsonObject& c) {
    const QJsonObject v = c["value"].toObject();
    return v["type"].toString() == "text" ? v["value"].toString()
                                          : QStringLiteral("<not text: %1>").arg(v["type"].toString());
}

} // namespace WorkbookReadBack
