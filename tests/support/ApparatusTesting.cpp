/*
 * Gives the apparatus programs' tests a subject row to start from, a way to read back what a
 * program stored, and a launcher that runs a built program on a panel script. A test writes the
 * hand-over with handOver and runs the program with runProgram, often on ploverFondScript's keys.
 * It then checks the results with stored, which turns read errors into an invalid value so it can
 * be polled while the program still writes.
 */
#include "ApparatusTesting.h"

#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace ApparatusTesting {

void handOver(const QString& dir, const QString& cnp, const QDate& examDate, const QString& name) {
    const TableLayout layout = Layouts::serieSoferi();
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table t(dir, layout.fileName);
    t.open();
    t.append();
    t.setString(0, name);
    t.setString(1, cnp);
    t.setDate(4, examDate);
    t.setFloat(5, 117);
    t.setDate(6, QDate(1975, 6, 12));
    // Fields 8 through 57 all start as "N", the value every untaken test holds in the hand-over.
    for (int i = 8; i < 58; ++i)
        t.setString(i, "N");
    t.post();
}

QVariant stored(const QString& dir, const QString& table, const QString& key, const QString& cnp, const QDate& examDate,
                const QVariant& field) {
    try {
        Table t(dir, table);
        t.open();
        if (!t.locate(key, {cnp, examDate}))
            return QVariant();
        // A string selects the field by name; any other type is converted to a field number.
        return field.typeId() == QMetaType::QString ? t.value(field.toString()) : t.value(field.toInt());
    } catch (const DatabaseError&) {
        return QVariant();
    }
}

Run runProgram(const QString& program, const QString& dir, const QString& script, int timeoutMs,
               const QStringList& environment) {
    Run run;
    QFile file(QDir(dir).filePath(program + ".panel"));
    // An unwritable script returns the default Run: not finished, not crashed, exit code -1.
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0)
        return run;
    file.close();
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARDEN_PANEL", "script:" + file.fileName());
    env.insert("VARDEN_CLOCK", "virtual"); // minutes of a test in the seconds its ticks take
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Each entry splits at its first '=', so "A=b=c" sets A to "b=c". Inserted after the fixed
    // variables, an entry can override them.
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VARDEN_BIN_DIR "/") + program, {});
    if (!process.waitForStarted())
        return run;
    const bool ended = process.waitForFinished(timeoutMs);
    run.finished = ended && process.exitStatus() == QProcess::NormalExit;
    run.crashed = ended && process.exitStatus() == QProcess::CrashExit;
    // After a timeout the program is killed, and finished and crashed both stay false; exitCode
    // stays -1 unless it finished.
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = run.finished ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString ploverFondScript() {
    QString script = "@2000ms menu ADAPTARE  STATICA\n+400ms key Enter\n+400ms key Enter\n+600ms key Enter\n"
                     "+400ms menu FOND\n+1r down 1 0x08\n+100000ms key Enter\n";
    // Eighty Enter presses two seconds apart give 160 seconds of script time before TERMINARE.
    for (int i = 0; i < 80; ++i)
        script += "+2000ms key Enter\n";
    return script + "+1000ms menu TERMINARE\n";
}

} // namespace ApparatusTesting
