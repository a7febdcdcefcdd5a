#include "ResultOutbox.h"

#include "HandOff.h"
#include "Layouts.h"
#include "domain/DateValue.h"
#include "domain/TestFlag.h"
#include "tables/DataFileMode.h"
#include "tables/DatabaseError.h"
#include "tables/PgConnection.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableGroup.h"
#include "tables/TableSession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char StoreFile[] = "rezultate.json";
constexpr char UnsealedMark[] = ".neterminat-";
constexpr char SentMark[] = "trimis-";

// A rename is only kept over a power cut once its folder is written out.
void syncFolder(const QString& dir) {
    if (!TableSession::durableWrites())
        return;
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString storeLine(const QJsonObject& store) {
    const QDate date = DateValue::toDate(store.value(QStringLiteral("examDate")).toDouble());
    return QStringLiteral("%1 - %2, examinat la %3")
        .arg(store.value(QStringLiteral("program")).toString(), store.value(QStringLiteral("subjectName")).toString(),
             QLocale().toString(date, QLocale::ShortFormat));
}

// A folder not sealed (a store cut short, its test not marked done, so given again) or one delivered but not yet
// removed: left alone while the program that made it may still be at work, removed once it has ended.
bool ownerGone(const QString& name) {
    if (name.contains(QLatin1String(SentMark)))
        return true;
    const qint64 pid = name.section(QLatin1Char('-'), -1).toLongLong();
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

struct Kept {
    QString folder;
    QJsonObject store;
};

bool readStore(Kept& kept, QString* error) {
    QFile f(QDir(kept.folder).filePath(QLatin1String(StoreFile)));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    kept.store = QJsonDocument::fromJson(f.readAll()).object();
    return true;
}

// Delivers one sealed store in one server transaction; throws DatabaseError when the server does not take it.
void deliverStore(const QString& dataDir, const Kept& kept) {
    const QJsonArray tables = kept.store.value(QStringLiteral("tables")).toArray();
    QStringList names;
    for (const QJsonValue& t : tables)
        names << t.toObject().value(QStringLiteral("file")).toString();
    if (names.isEmpty())
        return;
    TableGroup server(dataDir, names);
    server.inTransaction([&] {
        for (int i = 0; i < names.size(); ++i) {
            const QString keyFields = tables[i].toObject().value(QStringLiteral("key")).toString();
            Table local(kept.folder, names[i]);
            local.open();
            Table& to = server.table(i);
            if (local.fieldCount() != to.fieldCount())
                throw DatabaseError(names[i], QStringLiteral("the archive's table no longer has the fields of the "
                                                             "results kept for it"));
            QList<int> key;
            for (const QString& f : keyFields.split(QLatin1Char(';')))
                key << local.fieldIndex(f);
            for (local.first(); !local.eof(); local.next()) {
                QVariantList keyValues;
                for (int k : key)
                    keyValues << local.value(k);
                to.editOrAppend(keyFields, keyValues);
                for (int c = 0; c < local.fieldCount(); ++c)
                    if (!key.contains(c) && !local.value(c).isNull())
                        to.setValue(c, local.value(c));
                to.post();
            }
            local.close();
        }
    });
}

} // namespace

ResultOutbox::ResultOutbox(QString dataDir) : dataDir_(std::move(dataDir)) {}

bool ResultOutbox::isServerLost(const DatabaseError& error) {
    return error.message().startsWith(QLatin1String(PgConnection::UnreachableText));
}

QString ResultOutbox::take(const QString& tableName, const QString& keyFields) {
    if (folder_.isEmpty()) {
        if (!DataFileMode::makeFolder(dataDir_, QLatin1String(FolderName)))
            throw DatabaseError(QLatin1String(FolderName), QStringLiteral("the folder cannot be made"));
        // Named by the moment (delivery goes by name, oldest first), a count for stores of one moment, and the
        // program's process last (an unsealed folder goes once its process has ended).
        static std::atomic<int> stores{0};
        const QString name =
            QLatin1String(UnsealedMark) +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")) +
            QStringLiteral("-%1-%2").arg(stores++, 4, 10, QLatin1Char('0')).arg(QCoreApplication::applicationPid());
        const QString outbox = QDir(dataDir_).filePath(QLatin1String(FolderName));
        if (!DataFileMode::makeFolder(outbox, name))
            throw DatabaseError(name, QStringLiteral("the folder cannot be made"));
        folder_ = QDir(outbox).filePath(name);
    }
    if (!tables_.contains(tableName)) {
        const std::vector<TableLayout> layouts = Layouts::installationTables();
        const auto layout =
            std::find_if(layouts.begin(), layouts.end(), [&](const TableLayout& l) { return l.fileName == tableName; });
        if (layout == layouts.end())
            throw DatabaseError(tableName, QStringLiteral("no layout to keep the table's results by"));
        TableFiles::create(folder_, tableName, layout->fields);
        tables_ << tableName;
        keys_ << keyFields;
    }
    return folder_;
}

bool ResultOutbox::seal(const Store& store, QString* error) {
    QJsonArray tables;
    for (int i = 0; i < tables_.size(); ++i)
        tables.append(QJsonObject{{QStringLiteral("file"), tables_[i]}, {QStringLiteral("key"), keys_[i]}});
    const QJsonObject o{{QStringLiteral("program"), store.program},
                        {QStringLiteral("subjectName"), store.subjectName},
                        {QStringLiteral("cnp"), store.cnp},
                        {QStringLiteral("examDate"), store.examDate},
                        {QStringLiteral("doneField"), store.doneField},
                        {QStringLiteral("tables"), tables}};
    if (!DataFileMode::writeWhole(QDir(folder_).filePath(QLatin1String(StoreFile)),
                                  QJsonDocument(o).toJson(QJsonDocument::Indented), error))
        return false;
    QDir outbox(QDir(dataDir_).filePath(QLatin1String(FolderName)));
    const QString sealed = QDir(folder_).dirName().mid(int(qstrlen(UnsealedMark)));
    if (!outbox.rename(QDir(folder_).dirName(), sealed)) {
        if (error)
            *error = QStringLiteral("the folder %1 cannot be renamed").arg(folder_);
        return false;
    }
    syncFolder(outbox.path());
    folder_.clear();
    tables_.clear();
    keys_.clear();
    return true;
}

ResultOutbox::Delivery ResultOutbox::deliver(const QString& dataDir) {
    Delivery d;
    QDir outbox(QDir(dataDir).filePath(QLatin1String(FolderName)));
    if (!outbox.exists())
        return d;
    // Sealed folders are named by the moment of their store: by name is oldest first.
    const QStringList folders = outbox.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : folders) {
        if (name.startsWith(QLatin1String(UnsealedMark))) {
            if (ownerGone(name))
                QDir(outbox.filePath(name)).removeRecursively(); // never delivered: its name says it is not whole
            continue;
        }
        Kept kept{outbox.filePath(name), {}};
        QString error;
        if (!readStore(kept, &error)) {
            d.failed << name + QStringLiteral(": ") + error;
            continue;
        }
        const QString line = storeLine(kept.store);
        try {
            deliverStore(dataDir, kept);
        } catch (const DatabaseError& e) {
            if (isServerLost(e)) {
                d.failed << line + QStringLiteral(": serverul arhivei nu raspunde");
                break; // the rest would only wait for the same server
            }
            d.failed << line + QStringLiteral(": ") + e.text();
            continue;
        }
        // The rows are the archive's now; the mark tells the console the test is done, if it still waits for it.
        try {
            HandOff::setDone(dataDir, kept.store.value(QStringLiteral("cnp")).toString(),
                             kept.store.value(QStringLiteral("examDate")).toDouble(),
                             kept.store.value(QStringLiteral("doneField")).toInt(), TestFlag::Done);
        } catch (const DatabaseError&) {
            // Another subject has been handed over since: the results are in the archive all the same.
        }
        d.delivered << line;
        // Renamed out of the way first, so a folder half removed is never delivered again.
        const QString gone = QLatin1String(UnsealedMark) + QLatin1String(SentMark) + name;
        if (outbox.rename(name, gone)) {
            syncFolder(outbox.path());
            QDir(outbox.filePath(gone)).removeRecursively();
        }
    }
    return d;
}

int ResultOutbox::removeFor(const QString& dataDir, const QString& cnp, const QDateTime& madeBefore) {
    QDir outbox(QDir(dataDir).filePath(QLatin1String(FolderName)));
    int removed = 0;
    for (const QString& name : outbox.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Kept kept{outbox.filePath(name), {}};
        QString error;
        // A store's folder was last written when it was sealed.
        if (readStore(kept, &error) && kept.store.value(QStringLiteral("cnp")).toString() == cnp &&
            (!madeBefore.isValid() || QFileInfo(kept.folder).lastModified() < madeBefore) &&
            QDir(kept.folder).removeRecursively())
            ++removed;
    }
    return removed;
}

QStringList ResultOutbox::codes(const QString& dataDir) {
    QDir outbox(QDir(dataDir).filePath(QLatin1String(FolderName)));
    QStringList codes;
    for (const QString& name : outbox.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Kept kept{outbox.filePath(name), {}};
        QString error;
        if (!readStore(kept, &error))
            continue;
        const QString cnp = kept.store.value(QStringLiteral("cnp")).toString();
        if (!cnp.isEmpty() && !codes.contains(cnp))
            codes << cnp;
    }
    return codes;
}

QString ResultOutbox::Delivery::text() const {
    QStringList parts;
    if (!delivered.isEmpty())
        parts << QStringLiteral("Rezultatele pastrate pe acest calculator cand serverul arhivei nu a raspuns au fost "
                                "trimise arhivei:\n") +
                     delivered.join(QLatin1Char('\n'));
    if (!failed.isEmpty())
        parts << QStringLiteral("Rezultatele pastrate pe acest calculator nu au putut fi trimise arhivei si asteapta "
                                "urmatoarea pornire:\n") +
                     failed.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}
