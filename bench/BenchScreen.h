#pragma once

// What the benchmarks of a screen share: finding its controls, timing a user's action up to the screen painted.

#include "BenchSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace BenchScreen {

// Says what went wrong, named by the benchmark, and ends it: a step that failed must not look fast.
[[noreturn]] inline void fail(const QString& what) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                 qPrintable(what));
    std::exit(1);
}

template <typename T> T* child(QWidget* in, const QString& name) {
    T* w = in->findChild<T*>(name);
    if (!w)
        fail(QStringLiteral("no widget %1").arg(name));
    return w;
}

// What the event loop has left after an action, painting included.
inline void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

struct Step {
    const char* name;
    std::vector<double> ms = {};
    std::vector<double> cpuMs = {}; // the process's own processor time: what the step costs, whatever else runs
};

// Times the action up to the screen settled: wall and processor time.
inline void timed(Step& step, const std::function<void()>& action) {
    const auto t0 = BenchSupport::Steady::now();
    const double c0 = BenchSupport::cpuMs();
    action();
    settle();
    step.ms.push_back(BenchSupport::msBetween(t0, BenchSupport::Steady::now()));
    step.cpuMs.push_back(BenchSupport::cpuMs() - c0);
}

} // namespace BenchScreen
