// EVOLUTIE of the archive screen on the benchmark archive (bench/ArchiveFixture.h: 100,000 examinations): the
// subject with 60 examinations chosen, the button pressed until the panel is shown and painted, its tests read through
// the code's index (the tests done, then one query per class and coefficient table), the chart and the table filled;
// then a change of test, the read alone, and the same for a subject of three or four examinations. Each step runs
// --runs times (10 by default); the medians are printed. Target: opening for the 60 examinations under 200 ms.
//
//     build-rel/bin/bench_evolution [--runs N]
//
// Release build, the shared 2-core machine, medians wall / cpu in ms (slowest run in brackets); the second column at a
// load of 4 from other builds:
//                                                       10 runs              20 runs, load 4
//   EVOLUTIE, 60 examinations: shown and painted     91.5 / 57.5 (126)    111.2 / 70.6 (151)
//   EVOLUTIE, 60 examinations: another test chosen   42.7 / 36.7 (66)      66.7 / 55.2 (115)
//     of which the read (tests done, 42 tables)      52.0 / 35.7 (92)      52.8 / 35.6 (115)
//   EVOLUTIE, 3-4 examinations: shown and painted   128.7 / 67.4 (154)    153.5 / 90.4 (217)
// A subject seen for the first time costs more than the busy one opened again, likely because its rows' pages are
// not yet in the caches.

#include "ArchiveFixture.h"
#include "BenchScreen.h"
#include "BenchSupport.h"

#include "archive/Evolution.h"
#include "archive/Form2.h"
#include "archive/PanelEvolutie.h"
#include "archive/PasswordDlg.h"
#include "archive/TArhivaSoferiForma.h"
#include "ui/RecordingMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <functional>

namespace {


using BenchScreen::child;
using BenchScreen::fail;
using BenchScreen::settle;
using BenchScreen::Step;
using BenchScreen::timed;

void print(const Step& s) {
    std::printf("%-52s %9.1f %9.1f %9.1f\n", s.name, BenchSupport::percentile(s.ms, 50),
                *std::max_element(s.ms.begin(), s.ms.end()), BenchSupport::percentile(s.cpuMs, 50));
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = BenchSupport::runsArgument(argc, argv, 10);
    const ArchiveFixture::Archive archive = ArchiveFixture::ready();
    // Nothing here writes: the ready archive itself is read.
    QDir::setCurrent(archive.dir);

    RecordingMessages messages;
    ScopedMessages scoped(messages);
    PasswordDlg passwordDlg;
    Form2 form2;
    TArhivaSoferiForma form;
    form.setDialogs(&passwordDlg, &form2);
    form.resize(1024, 768);
    form.showScreen();
    auto* names = child<QAbstractItemView>(&form, QStringLiteral("ListaNumePsiho"));
    auto* button = child<QPushButton>(&form, QStringLiteral("ButonEvolutie"));
    auto* panel = child<PanelEvolutie>(&form, QStringLiteral("PanelEvolutie"));
    auto* choice = child<QComboBox>(panel, QStringLiteral("ComboTestEvolutie"));
    auto* table = child<QTableWidget>(panel, QStringLiteral("TabelEvolutie"));

    // The person chosen as the psychologist chooses one: a double click on the name.
    const auto chooseName = [&](const QString& name) {
        const QModelIndexList found =
            names->model()->match(names->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        if (found.isEmpty())
            fail(QStringLiteral("no name %1 in the list").arg(name));
        names->scrollTo(found.front());
        const QPointF at = names->visualRect(found.front()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, names->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(names->viewport(), &e);
        }
        if (form.selection().CNPCurent.isEmpty() || !button->isEnabled())
            fail(QStringLiteral("%1 not chosen").arg(name));
    };
    const auto open = [&](Step& step, int expectedDates) {
        timed(step, [&] {
            button->click();
            panel->repaint();
        });
        const EvolutionTest* test = panel->currentTest();
        if (!panel->isVisible() || !test || int(test->dates.size()) != expectedDates || table->rowCount() == 0)
            fail(QStringLiteral("%1: the panel shows no test of %2 examinations (said: %3)")
                     .arg(QLatin1String(step.name))
                     .arg(expectedDates)
                     .arg(messages.last().text));
        panel->finish();
    };

    Step busyOpen{"EVOLUTIE, 60 examinations: shown and painted"};
    Step busySwitch{"EVOLUTIE, 60 examinations: another test chosen"};
    Step busyRead{"  of which the read (tests done, 42 tables)"};
    Step smallOpen{"EVOLUTIE, 3-4 examinations: shown and painted"};

    chooseName(archive.busyName);
    const QString busyCnp = form.selection().CNPCurent;
    QList<QDate> busyDates;
    for (const ExaminationRow& r : form.selection().Examinari)
        busyDates << r.date;
    for (int r = 0; r < runs; ++r)
        open(busyOpen, ArchiveFixture::BusyExaminations);
    for (int r = 0; r < runs; ++r) {
        button->click();
        if (choice->count() < 2)
            fail(QStringLiteral("the busy subject has fewer than two tests to choose"));
        timed(busySwitch, [&] {
            choice->setCurrentIndex(1);
            panel->repaint();
        });
        panel->finish();
    }
    for (int r = 0; r < runs; ++r)
        timed(busyRead, [&] {
            if (Evolution::read(QDir::currentPath(), busyCnp, busyDates).empty())
                fail(QStringLiteral("the busy subject's tests not read"));
        });

    // Subjects of one code each, with their three or four examinations.
    int s = 1000;
    for (int r = 0; r < runs; ++r) {
        for (;; ++s)
            if (ArchiveFixture::nameOwner(s) == s && ArchiveFixture::nameOwner(s + 1) != s &&
                ArchiveFixture::nameOwner(s + 2) != s && s != ArchiveFixture::BusySubject)
                break;
        chooseName(ArchiveFixture::subjectName(s));
        open(smallOpen, int(form.selection().Examinari.size()));
        s += 37;
    }
    if (!messages.isEmpty())
        fail(QStringLiteral("the screen said \"%1\"").arg(messages.last().text));

    std::printf("EVOLUTIE on %d examinations of %d subjects, %d runs per step, times in ms\n",
                ArchiveFixture::Examinations, ArchiveFixture::Subjects, runs);
    std::printf("%-52s %9s %9s %9s\n", "step", "median", "slowest", "cpu med.");
    for (const Step* step : {&busyOpen, &busySwitch, &busyRead, &smallOpen})
        print(*step);
    return 0;
}
