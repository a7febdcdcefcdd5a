// The archive screen on a large archive (ArchiveFixture.h: 100,000 examinations of 30,000 subjects), offscreen: the
// time from a user's action to its visible result, each step run N times on a copy of the archive. Prints the
// median and the slowest run of each step and the process's peak memory; every run checks that the screen shows
// what the action should show, so a step that silently fails cannot look fast.
//
//     bench_archive [--runs N]      N runs of each step (10 without it)
//     bench_archive --server [URL]  the same steps on the files and on an archive server (ArchiveServerFixture.h:
//                                   the same rows copied to the server at URL once; without a URL a throwaway
//                                   server of its own, scripts/pg-test-server), taking turns, and the server's ratio
//
// On the shared 2-core machine, 10 runs, medians in ms ("cpu" is the process's own time, the fair comparison:
// the "before" run had a load of 10 from other builds, the "after" one of 3), before and after the table engine
// stopped reading every rowid at opening and the screen stopped asking SQLite for DISTINCT names:
//
//     step                                   before wall / cpu     after wall / cpu
//     showing the screen with its name list      721 / 262             109 / 109
//     quick search for a name prefix               3 / 4                 3 / 3
//     choosing a name (3-4 examinations)          66 / 29               16 / 16
//     choosing a name (60 examinations)           75 / 40               14 / 14
//     choosing a CNP in DuplicatCNP               24 / 15               11 / 11
//     choosing an examination                     64 / 18                4 / 4
//     showing a card (manual test)                11 / 9                 5 / 5
//     deleting a person                         1216 / 364             213 / 207
//
// Since the fixture's version 3 (all 21 category class tables filled, 100,000 rows each, for bench_profile; the
// busy subject's examinations also hold Kestrel's and Merlin's tests), with the listing of issue 15 as a step of its
// own, 10 runs at a load of 2.5, medians wall / cpu in ms:
//
//     showing the screen 122 / 116, choosing a name 15 / 15, choosing an examination 5 / 5, a card 10 / 8,
//     LISTARE TESTE (a manual test's block and the sections of Plover, Kestrel and Merlin) 106 / 73, slowest 126;
//     deleting a person 628 / 362: it deletes from 19 more full tables than before; peak memory 127 MB.

// With the data directory's schema version 2 (its look-up indexes; bringing the 100,000-examination fixture up to it
// took 1.6 s), the names streamed from the name's index into a list view over one list of strings, keys located
// through their index and the deletion's check on two threads, release build, medians wall / cpu in ms, and beside
// them SQLite alone doing the same work on the same files in the same run (its own plan, the indexes included):
//
//   100,000 examinations, 10 runs, load 4.1     before          after         SQLite alone   ratio
//     showing the screen with its name list      109 / 109       41 / 41         27            1.5
//     choosing a name (3-4 examinations)        14.5 / 14.4      4.0 / 4.0       8.3           0.48
//     choosing a name (60 examinations)         14.2 / 14.2      3.6 / 3.6       7.9           0.46
//     choosing a CNP in DuplicatCNP             14.7 / 14.5      4.3 / 4.2       0.2           (screen)
//     choosing an examination                    5.3 / 5.3       1.4 / 1.4
//     LISTARE TESTE                             74.2 / 74.0     14.0 / 14.0
//     deleting a person                        522.6 / 505.6     189 / 236        75            2.5
//     peak memory                              131 MB           123 MB
//
//   1,000,000 examinations of 300,000 subjects (292,000 names; the fixture took 27 minutes to make on the shared
//   machine, 2.8 GB), 5 runs, load 1.7          schema 1 build*  after         SQLite alone   ratio
//     showing the screen with its name list      515             456             325            1.4
//     choosing a name (3-4 examinations)        14.0            10.6              79            0.13
//     choosing a name (60 examinations)         14.0            14.2              73            0.20
//     choosing a CNP in DuplicatCNP              5.9             8.2             0.4           (screen)
//     choosing an examination                    1.5             1.5
//     LISTARE TESTE                             16.2            16.6
//     deleting a person                         2276            2095             421            5.0
//     peak memory                              217 MB           207 MB
//   (* the indexes, but the former name list and a deletion checked on one thread)
//
// The name list's remaining cost over SQLite alone is the Romanian collation (sort keys of every name), which
// SQLite's byte order does not give; the code's step is the screen's own work (grid, labels, buttons) around a
// 0.3 ms query. The deletion is the re-reading of every table without its index after the delete (a damaged index
// must not let a row of the person survive a deletion reported as done), 0.9 to 1.2 s of the 2 s at 1,000,000,
// the archive's days of the code read the same way (70 ms), and the name list.

// On the archive server (PostgreSQL 15 on the same machine, Unix socket), release build, 20 runs a step, the files
// and the server taking turns a round at a time, medians wall in ms; "server cpu" is this process's own time on the
// server's runs (the server's processes not counted). At first the name list asked for DISTINCT names in a case-blind
// order, which the server refuses (the screen said "Arhiva de date nu poate fi deschisa" and listed nothing). The
// first column is with that fixed, a pooled connection no longer set up anew for each table, and a table's first
// row read with its description (10 runs, load 4.2); the others also with a locate reading its row with its place
// and the server keeping the names in an index of its exact order (schema 3):
//
//   100,000 examinations               round 1        own server, load 2.2-3.7      a server already up, load 3.0
//                                       ratio     SQLite   server  ratio  s.cpu       SQLite   server  ratio
//     showing the screen (name list)     1.38       58.0     60.4   1.04   31.0         44.6     46.6   1.04
//     quick search for a name prefix     1.65        2.5      2.6   1.03    2.4          2.3      2.2   0.94
//     choosing a name (3-4 exams)        1.12        8.6      8.3   0.96    6.4          6.3      7.3   1.16
//     choosing a name (60 exams)         0.92        6.8      7.7   1.13    5.8          6.1      6.1   1.00
//     choosing a CNP in DuplicatCNP      1.04        6.3      7.5   1.19    5.9          5.9      6.4   1.08
//     choosing an examination            1.29        2.6      4.7   1.77    2.7          2.5      3.5   1.41
//     showing a card (manual test)       0.94        3.1      4.7   1.50    3.5          3.1      3.3   1.08
//     LISTARE TESTE                      1.51       25.6     54.7   2.14   21.1         19.0     38.1   2.01
//     deleting a person                  0.24      719.7    151.9   0.21   54.2        197.7    107.2   0.54
//
// The machine is shared (another developer's builds): single runs of a step swing by 2x, the medians of the same
// build by a third between runs. The name list's DISTINCT took the server 50 ms over the whole table and takes 10 ms
// from the new index. LISTARE TESTE stays above 1.5: it opens 47 tables (the 42 category class and coefficient
// tables among them) for one examination, two statements each on the server (description with first row, then the
// located row; five at first: session settings, description, first row, locate, row), about 15 ms of the server's
// own parsing and planning and the rest the two processes waking each other on two busy cores. What would take it under: the tables' descriptions kept per
// connection (told of changes by the server's notifications) with the first row read only when asked for, and
// statements prepared once per connection. A deletion is faster on the server: SQLite's re-reads every file after it.
//
// Then each pooled connection kept the tables' descriptions it had read (cleared by the catalogue's notification), a
// server table's first row was looked up only when needed, and statements run again were prepared: opening a known
// table and locating a row became one round trip. 20 runs, a server already up, load 2-2.5, medians in ms:
//
//     step                                SQLite   server  ratio
//     showing the screen (name list)        26.2     20.8   0.79
//     quick search for a name prefix         2.0      2.0   1.00
//     choosing a name (3-4 exams)            5.0      5.1   1.03
//     choosing a name (60 exams)             5.3      5.1   0.97
//     choosing a CNP in DuplicatCNP          4.9      4.8   0.98
//     choosing an examination                2.2      2.1   1.00
//     showing a card (manual test)           2.1      2.1   1.01
//     LISTARE TESTE                         17.2     14.5   0.84
//     deleting a person                    230.2     38.8   0.17
//
// The console's deletion reads every table through again before its commit (a damaged index must not let a row of
// the person survive a deletion said to be done); SQLite alone doing that same work is printed beside the plain
// delete. 10 runs, load 3.7 (other builds): console 777, SQLite's plain delete 579 (1.34), with the same re-read 723
// (1.07). Quieter (load 1.9): console 225, plain 93 (2.43), the same re-read 246 (0.92).
//
// 1,000,000 examinations (the fixture made before, brought from schema 2 to 3 in 0.2 s), 5 runs, load 0.9-1.5,
// medians in ms, console / SQLite alone / ratio:
//
//     showing the screen with its name list      240     520 (distinct, sorted)        0.46
//     choosing a name (3-4 examinations)         9.4      85                           0.11
//     choosing a name (60 examinations)         10.5      80                           0.13
//     choosing a CNP in DuplicatCNP              6.1     0.4 (the query alone)        (screen)
//     choosing an examination 1.6, a card 2.6, LISTARE TESTE 16.8, quick search 11.1
//     deleting a person                         1208     560 plain (2.16); 2090 with the same re-read (0.58)
//     peak memory 158 MB (33 MB before the screen was made)

#include "ArchiveFixture.h"
#include "ArchiveServerFixture.h"
#include "BenchServer.h"
#include "BenchScreen.h"
#include "BenchSupport.h"
#include "archive/Form2.h"
#include "archive/PasswordDlg.h"
#include "archive/TArhivaSoferiForma.h"
#include "listings/TestResultsListing.h"
#include "ui/RecordingMessages.h"
#include "ui/RichTextView.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>

#include <sqlite3.h>

namespace {

using BenchSupport::peakKb;

using BenchScreen::child;
using BenchScreen::fail;
using BenchScreen::settle;
using BenchScreen::Step;
using BenchScreen::timed;

// A user's double-click at the centre of a cell of a view: press, release, double-click, release.
void doubleClick(QAbstractItemView* view, const QModelIndex& index) {
    view->scrollTo(index);
    const QPointF at = view->visualRect(index).center();
    const QPointF global = view->viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
}

void pressReturn(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The first subject from s on whose name no other code carries.
int singleCode(int s) {
    while (ArchiveFixture::nameOwner(s) != s || ArchiveFixture::nameOwner(s + 1) == s ||
           ArchiveFixture::nameOwner(s + 2) == s)
        ++s;
    return s;
}

// The same work done by SQLite alone on the same files, the yardstick of each step: no table engine, no screen.
namespace Bare {

struct Db {
    sqlite3* db = nullptr;
    explicit Db(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("bare engine: cannot open %1").arg(path));
    }
    ~Db() { sqlite3_close_v2(db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    void exec(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QStringLiteral("bare engine: %1: %2").arg(QLatin1String(sql), QLatin1String(sqlite3_errmsg(db))));
    }
};

// Runs sql with text parameters and reads every column of every row as text; returns the rows read.
int rows(const Db& d, const char* sql, const std::vector<std::string>& params = {}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(QStringLiteral("bare engine: %1: %2").arg(QLatin1String(sql), QLatin1String(sqlite3_errmsg(d.db))));
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, int(i) + 1, params[i].c_str(), int(params[i].size()), SQLITE_TRANSIENT);
    int n = 0;
    std::string keep;
    for (int rc = sqlite3_step(st); rc == SQLITE_ROW; rc = sqlite3_step(st), ++n)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (const unsigned char* t = sqlite3_column_text(st, c))
                keep.assign(reinterpret_cast<const char*>(t));
    sqlite3_finalize(st);
    return n;
}

// The sorted distinct names, as the screen lists them.
int names(const QString& dir) {
    const Db d(QDir(dir).filePath(QStringLiteral("PilotSoferi.db")));
    return rows(d, "SELECT DISTINCT NumePrenume FROM PilotSoferi ORDER BY NumePrenume");
}

int examinations(const QString& dir, const QString& name, const QString& cnp = {}) {
    const Db d(QDir(dir).filePath(QStringLiteral("PilotSoferi.db")));
    if (cnp.isEmpty())
        return rows(d, "SELECT * FROM PilotSoferi WHERE NumePrenume = ?1", {name.toStdString()});
    return rows(d, "SELECT * FROM PilotSoferi WHERE NumePrenume = ?1 AND CNP = ?2",
                {name.toStdString(), cnp.toStdString()});
}

// Every row of the code out of every table that has one, a transaction per file, deleted pages overwritten. With
// `check`, each table is read through once more without its index before its commit, as the console does so that a
// damaged index cannot hide a row from the deletion.
void deletePerson(const QString& dir, const QString& cnp, bool check = false) {
    QDirIterator it(dir, {QStringLiteral("*.db"), QStringLiteral("*.dbf")}, QDir::Files);
    while (it.hasNext()) {
        const Db d(it.next());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE '%\"CNP\"%'", -1,
                           &st, nullptr);
        std::string table;
        if (st && sqlite3_step(st) == SQLITE_ROW)
            table = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (table.empty())
            continue;
        d.exec("PRAGMA secure_delete=ON");
        d.exec("BEGIN IMMEDIATE");
        rows(d, ("DELETE FROM \"" + table + "\" WHERE CNP = ?1").c_str(), {cnp.toStdString()});
        if (check && rows(d, ("SELECT 1 FROM \"" + table + "\" NOT INDEXED WHERE CNP = ?1 LIMIT 1").c_str(),
                          {cnp.toStdString()}) != 0)
            fail(QStringLiteral("bare engine: rows left in %1").arg(QString::fromStdString(table)));
        d.exec("COMMIT");
    }
}

} // namespace Bare

struct Screen {
    std::vector<Step> steps; // in the order they run
    int nameCount = 0;       // names listed before the first deletion
};

// Every step of the archive screen, `runs` times each, on the data directory that is the current directory (its
// tables files or its server's): a screen of its own, made and shown as the console does. The runs are numbered from
// `first`: each number chooses its own subjects (a later call goes on with other people, the earlier ones' deleted).
Screen screenSteps(const ArchiveFixture::Archive& archive, int runs, int first = 0) {
    RecordingMessages messages;
    ScopedMessages scoped(messages);
    PasswordDlg passwordDlg;
    Form2 form2;
    TArhivaSoferiForma form;
    form.setDialogs(&passwordDlg, &form2);
    form.setAction(QStringLiteral("ButonTerminare"), [&form] { form.hide(); });
    // As the console wires it (src/console/shell/Console.cpp).
    form.setAction(QStringLiteral("ButonListareTeste"),
                   [&form] { TestResultsListing::show(form, QDir::currentPath()); });

    auto* names = child<QAbstractItemView>(&form, QStringLiteral("ListaNumePsiho"));
    // The row of a name in the list's model (sorted by the language's collation, so searched through); -1 if absent.
    const auto rowOf = [names](const QString& name) {
        const QModelIndexList found =
            names->model()->match(names->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        return found.isEmpty() ? -1 : found.front().row();
    };
    auto* search = child<QLineEdit>(&form, QStringLiteral("EditCautare"));
    auto* examinari = child<QTableWidget>(&form, QStringLiteral("Examinari"));
    auto* duplicat = child<QTableWidget>(&form, QStringLiteral("DuplicatCNP"));
    auto* card = child<QWidget>(&form, QStringLiteral("Buletinas"));
    const auto requireQuiet = [&messages](const char* step) {
        if (!messages.isEmpty())
            fail(QStringLiteral("%1: the screen said \"%2\"").arg(QLatin1String(step), messages.last().text));
    };
    const auto chooseName = [&](const QString& name) {
        const int row = rowOf(name);
        if (row < 0)
            fail(QStringLiteral("no name %1 in the list").arg(name));
        doubleClick(names, names->model()->index(row, 0));
    };

    Step show{"showing the screen with its name list", {}};
    Step quick{"quick search for a name prefix", {}};
    Step name{"choosing a name (3-4 examinations)", {}};
    Step busy{"choosing a name (60 examinations)", {}};
    Step cnp{"choosing a CNP in DuplicatCNP (3 codes)", {}};
    Step exam{"choosing an examination", {}};
    Step showCard{"showing a card (manual test)", {}};
    Step listing{"LISTARE TESTE (manual test, 3 apparatus)", {}};
    Step deletion{"deleting a person (name list refreshed)", {}};

    int nameCount = 0;
    for (int r = first; r < first + runs; ++r) {
        form.hide();
        settle();
        timed(show, [&] { form.showScreen(); });
        requireQuiet(show.name);
        nameCount = names->model()->rowCount();
        if (nameCount < ArchiveFixture::Subjects * 9 / 10)
            fail(QStringLiteral("only %1 names listed").arg(nameCount));
    }

    for (int r = first; r < first + runs; ++r) {
        const QString prefix = ArchiveFixture::subjectName(20000 + 97 * r).left(4 + r % 3);
        search->setText(prefix);
        timed(quick, [&] { pressReturn(search); });
        if (!names->currentIndex().data().toString().contains(prefix))
            fail(QStringLiteral("quick search for %1 found nothing").arg(prefix));
    }

    for (int r = first; r < first + runs; ++r) {
        const int s = singleCode(1000 + 211 * r);
        timed(name, [&] { chooseName(ArchiveFixture::subjectName(s)); });
        requireQuiet(name.name);
        if (examinari->isHidden() || form.selection().Examinari.size() < 3)
            fail(QStringLiteral("the examinations of subject %1 are not shown").arg(s));
    }

    for (int r = first; r < first + runs; ++r) {
        timed(busy, [&] { chooseName(archive.busyName); });
        requireQuiet(busy.name);
        if (form.selection().Examinari.size() != ArchiveFixture::BusyExaminations)
            fail(QStringLiteral("the busy subject shows %1 examinations").arg(form.selection().Examinari.size()));
    }

    for (int r = first; r < first + runs; ++r) {
        const int owner = 300 + 150 * r; // with s + 1 and s + 2: three codes
        chooseName(ArchiveFixture::subjectName(owner));
        settle();
        if (duplicat->isHidden() || form.selection().ListaCNP.size() != 3)
            fail(QStringLiteral("the name of subject %1 does not ask for a code").arg(owner));
        timed(cnp, [&] { doubleClick(duplicat, duplicat->model()->index(r % 3, 0)); });
        requireQuiet(cnp.name);
        if (examinari->isHidden() || form.selection().Examinari.isEmpty())
            fail(QStringLiteral("no examinations after choosing a code of subject %1").arg(owner));
    }

    chooseName(archive.busyName);
    settle();
    std::vector<int> withManual; // rows of the busy subject's examinations with a manual test
    for (int r = first; r < first + runs; ++r) {
        const int row = (r * 7) % ArchiveFixture::BusyExaminations;
        timed(exam, [&] { doubleClick(examinari, examinari->model()->index(row, 0)); });
        requireQuiet(exam.name);
        if (form.selection().DataExCurenta != form.selection().Examinari[row].date)
            fail(QStringLiteral("examination %1 was not chosen").arg(row));
    }
    for (int row = 0; row < ArchiveFixture::BusyExaminations; ++row) {
        doubleClick(examinari, examinari->model()->index(row, 0));
        settle();
        if (!form.selection().TesteEfectuate.isEmpty())
            withManual.push_back(row);
    }
    if (withManual.empty())
        fail(QStringLiteral("the busy subject has no manual test"));

    for (int r = first; r < first + runs; ++r) {
        doubleClick(examinari, examinari->model()->index(withManual[size_t(r) % withManual.size()], 0));
        settle();
        child<QPushButton>(&form, QStringLiteral("ButonVizualizareTeste"))->click();
        settle();
        auto* label = child<QPushButton>(&form, QStringLiteral("l1"));
        timed(showCard, [&] { label->click(); });
        requireQuiet(showCard.name);
        if (card->isHidden() || !form.card()->document()->toPlainText().contains(QStringLiteral("REZULTATE")))
            fail(QStringLiteral("the card shows no results"));
        card->hide();
    }

    // Issue 15's figure: listing one examination among 100,000: its manual test's block and the sections of Plover,
    // Kestrel and Merlin.
    for (int r = first; r < first + runs; ++r) {
        const int row = withManual[size_t(r + 1) % withManual.size()];
        doubleClick(examinari, examinari->model()->index(row, 0));
        settle();
        card->hide();
        auto* button = child<QPushButton>(&form, QStringLiteral("ButonListareTeste"));
        if (!button->isEnabled())
            fail(QStringLiteral("LISTARE TESTE is not enabled"));
        timed(listing, [&] { button->click(); });
        requireQuiet(listing.name);
        const QString text = form.card()->document()->toPlainText();
        const bool manualBlock =
            std::any_of(ArchiveFixture::ManualTests.begin(), ArchiveFixture::ManualTests.end(),
                        [&text](const QString& m) { return text.contains(QStringLiteral("REZULTATE  ") + m); });
        if (card->isHidden() || !text.contains(archive.busyName) || !manualBlock ||
            !text.contains(QStringLiteral("REZULTATE TEST TIMP REACTIE")) ||
            !text.contains(QStringLiteral("coef timp reactie simplu")) ||
            !text.contains(QStringLiteral("REZULTATE TEST RNE1")) ||
            !text.contains(QStringLiteral("REZULTATE TEST CIRCULATIE")))
            fail(QStringLiteral("the listing of examination %1 lacks a section:\n%2").arg(row).arg(text));
        card->hide();
    }

    for (int r = first; r < first + runs; ++r) {
        const int s = singleCode(5000 + 173 * r);
        const QString who = ArchiveFixture::subjectName(s);
        chooseName(who);
        settle();
        child<QPushButton>(&form, QStringLiteral("ButonStergeFisa"))->click();
        settle();
        child<QLineEdit>(&form2, QStringLiteral("Parola"))->setText(archive.accessPassword);
        child<QPushButton>(&form2, QStringLiteral("ButonConfirma"))->click();
        child<QLineEdit>(&form2, QStringLiteral("NumePrenume"))->setText(who);
        child<QLineEdit>(&form2, QStringLiteral("EditCNP"))->setText(ArchiveFixture::subjectCnp(s));
        auto* confirm = child<QPushButton>(&form2, QStringLiteral("ButonConfirma"));
        timed(deletion, [&] { confirm->click(); });
        // The one message a deletion gives: it tells the psychologist the person is gone.
        if (messages.count() != 1 || messages.last().text != Form2::DeletedText)
            fail(QStringLiteral("deleting %1 said \"%2\"").arg(who, messages.texts().join(QLatin1Char('\n'))));
        messages.clear();
        form2.hide();
        if (rowOf(who) >= 0 || names->model()->rowCount() != nameCount - 1 - (r - first))
            fail(QStringLiteral("%1 is still listed").arg(who));
    }

    return {{show, quick, name, busy, cnp, exam, showCard, listing, deletion}, nameCount};
}

// The same steps on the archive's files and on the server (a working copy of each) in this run, a round of one run of
// every step on each in turn, so that what else the machine does weighs on both alike: the medians of both and the
// server's over the files'.
int compareWithServer(const ArchiveFixture::Archive& archive, int runs, const QString& url) {
    const ArchiveFixture::WorkingCopy work(archive.dir);
    if (!work.error().isEmpty())
        fail(work.error());
    const BenchServer::Server pg(url);
    const ArchiveFixture::ServerCopy copy(pg.address(), archive);
    Screen files, server;
    const auto add = [](Screen& to, const Screen& round) {
        if (to.steps.empty()) {
            to = round;
            return;
        }
        for (size_t i = 0; i < to.steps.size(); ++i) {
            to.steps[i].ms.insert(to.steps[i].ms.end(), round.steps[i].ms.begin(), round.steps[i].ms.end());
            to.steps[i].cpuMs.insert(to.steps[i].cpuMs.end(), round.steps[i].cpuMs.begin(),
                                     round.steps[i].cpuMs.end());
        }
    };
    for (int r = 0; r < runs; ++r) {
        QDir::setCurrent(work.path());
        const Screen onFiles = screenSteps(archive, 1, r);
        QDir::setCurrent(copy.path());
        const Screen onServer = screenSteps(archive, 1, r);
        // Both have deleted the same people so far.
        if (onServer.nameCount != onFiles.nameCount)
            fail(QStringLiteral("the server lists %1 names, the files %2").arg(onServer.nameCount).arg(onFiles.nameCount));
        add(files, onFiles);
        add(server, onServer);
    }
    std::printf("Archive screen on %d examinations of %d subjects (%d names), files and server, %d runs per step, "
                "medians in ms\n",
                ArchiveFixture::Examinations, ArchiveFixture::Subjects, files.nameCount, runs);
    std::printf("%-44s %9s %9s %7s %11s %9s\n", "step", "SQLite", "server", "ratio", "server cpu", "slowest");
    double worst = 0;
    for (size_t i = 0; i < files.steps.size(); ++i) {
        const Step& f = files.steps[i];
        const Step& p = server.steps[i];
        const double a = BenchSupport::percentile(f.ms, 50), b = BenchSupport::percentile(p.ms, 50);
        worst = std::max(worst, b / a);
        std::printf("%-44s %9.1f %9.1f %7.2f %11.1f %9.1f\n", f.name, a, b, b / a,
                    BenchSupport::percentile(p.cpuMs, 50), *std::max_element(p.ms.begin(), p.ms.end()));
    }
    std::printf("largest ratio %.2f; peak memory %.1f MB\n", worst, double(peakKb()) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = BenchSupport::runsArgument(argc, argv, 10);
    QString url;
    const bool onServer = BenchServer::requested(argc, argv, &url);

    const ArchiveFixture::Archive archive = ArchiveFixture::ready();
    if (onServer)
        return compareWithServer(archive, runs, url);
    // Deletions change the files: the runs work on a copy.
    const ArchiveFixture::WorkingCopy work(archive.dir);
    if (!work.error().isEmpty())
        fail(work.error());
    const long peakBefore = peakKb();

    const Screen screen = screenSteps(archive, runs);
    const int nameCount = screen.nameCount;
    const Step& show = screen.steps[0];
    const Step& quick = screen.steps[1];
    const Step& name = screen.steps[2];
    const Step& busy = screen.steps[3];
    const Step& cnp = screen.steps[4];
    const Step& exam = screen.steps[5];
    const Step& showCard = screen.steps[6];
    const Step& listing = screen.steps[7];
    const Step& deletion = screen.steps[8];

    // The yardstick, in the same run on the same files: SQLite alone doing each step's work.
    Step bareShow{"names: distinct, sorted", {}};
    Step bareName{"a name's examinations", {}};
    Step bareBusy{"the busy name's examinations", {}};
    Step bareCnp{"a name and code's examinations", {}};
    Step bareDeletion{"deleting a person, then the names", {}};
    Step bareChecked{"the same, each table read through again", {}};
    const QString here = QDir::currentPath();
    for (int r = 0; r < runs; ++r) {
        timed(bareShow, [&] {
            if (Bare::names(here) < nameCount / 2)
                fail(QStringLiteral("bare engine: names missing"));
        });
        timed(bareName, [&] {
            if (Bare::examinations(here, ArchiveFixture::subjectName(singleCode(1000 + 211 * r))) < 3)
                fail(QStringLiteral("bare engine: examinations missing"));
        });
        timed(bareBusy, [&] {
            if (Bare::examinations(here, archive.busyName) != ArchiveFixture::BusyExaminations)
                fail(QStringLiteral("bare engine: the busy subject's examinations missing"));
        });
        const int owner = 300 + 150 * r;
        timed(bareCnp, [&] {
            if (Bare::examinations(here, ArchiveFixture::subjectName(owner),
                                   ArchiveFixture::subjectCnp(owner + r % 3)) < 1)
                fail(QStringLiteral("bare engine: a code's examinations missing"));
        });
        const int s = singleCode(9000 + 173 * r);
        timed(bareDeletion, [&] {
            Bare::deletePerson(here, ArchiveFixture::subjectCnp(s));
            Bare::names(here);
        });
        if (Bare::examinations(here, ArchiveFixture::subjectName(s)) != 0)
            fail(QStringLiteral("bare engine: subject %1 not deleted").arg(s));
        const int t = singleCode(13000 + 173 * r);
        timed(bareChecked, [&] {
            Bare::deletePerson(here, ArchiveFixture::subjectCnp(t), true);
            Bare::names(here);
        });
        if (Bare::examinations(here, ArchiveFixture::subjectName(t)) != 0)
            fail(QStringLiteral("bare engine: subject %1 not deleted").arg(t));
    }

    std::printf("Archive screen on %d examinations of %d subjects (%d names), %d runs per step, times in ms\n",
                ArchiveFixture::Examinations, ArchiveFixture::Subjects, nameCount, runs);
    std::printf("%-44s %9s %9s %9s\n", "step", "median", "slowest", "cpu med.");
    for (const Step* s : {&show, &quick, &name, &busy, &cnp, &exam, &showCard, &listing, &deletion})
        std::printf("%-44s %9.1f %9.1f %9.1f\n", s->name, BenchSupport::percentile(s->ms, 50),
                    *std::max_element(s->ms.begin(), s->ms.end()), BenchSupport::percentile(s->cpuMs, 50));
    std::printf("\n%-44s %9s %9s %7s\n", "against SQLite alone (same files, same run)", "console", "bare", "ratio");
    for (const auto& [console, bare] :
         {std::pair{&show, &bareShow}, std::pair{&name, &bareName}, std::pair{&busy, &bareBusy},
          std::pair{&cnp, &bareCnp}, std::pair{&deletion, &bareDeletion}, std::pair{&deletion, &bareChecked}}) {
        const double c = BenchSupport::percentile(console->ms, 50), b = BenchSupport::percentile(bare->ms, 50);
        std::printf("%-44s %9.1f %9.1f %7.2f   (bare: %s)\n", console->name, c, b, c / b, bare->name);
    }
    std::printf("peak memory: %.1f MB (%.1f MB before the screen was made)\n", double(peakKb()) / 1024.0,
                double(peakBefore) / 1024.0);
    return 0;
}
