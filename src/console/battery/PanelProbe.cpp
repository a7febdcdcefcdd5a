/*
 * Builds the test-launch panel from one static table that pairs each button name with its caption,
 * program file and missing-program message. The constructor lays the buttons out in titled columns
 * and wires each click to launch(). launch() disables the pressed button, checks that the
 * personal-data table exists, then starts the program and remembers the started process under the
 * test's caption. runningTest() looks through those remembered processes, and enableAll()
 * re-enables every button and forgets them, ready for the next examination.
 */
#include "PanelProbe.h"

#include "BatteryStyle.h"
#include "layouts/Layouts.h"
#include "tables/TableFiles.h"
#include "ui/ColorButton.h"
#include "ui/Messages.h"
#include "ui/ProgramLauncher.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

const QList<PanelProbe::TestButton>& PanelProbe::launchTable() {
    // Built once on first call and shared by the constructor, enableAll() and launch(). The order
    // here is not the display order, because the layout below picks entries by name.
    static const QList<TestButton> table{
        {"R2", "RMC1", "Osprey.exe", "Nu aveti testul RMC1 "},
        {"R3", "RMC2", "Osprey2.exe", "Nu aveti testul RMC 2 "},
        {"R4", "TAC-RU", "Avocet.exe", "Nu aveti testul TAC-RU "},
        {"R7", "TIM", "Bittern.exe", "Nu aveti testul TIM "},
        {"R8", "TR", "Plover.exe", "Nu aveti testul TR  "},
        {"R9", "VIGILENTA", "Curlew.exe", "Nu aveti testul Vigilenta "},
        {"R10", "CIRCULATIE", "Merlin.exe", "Nu aveti testul  Circulatie "},
        {"R11", "DM", "Dunlin.exe", "Nu aveti testul DM "},
        {"R5", "RNE1", "Kestrel.exe", "Nu aveti testul RNE1 "},
        {"R1", "RCAD", "Eider.exe", "Nu aveti testul RCAD "},
        {"R12", "TRSC", "Fulmar.exe", "Nu aveti testul TRSC "},
        {"R13", "RMAV", "Jacana.exe", "Nu aveti testul RMAV "},
        {"R6", "BARAJ", "Gannet.exe", "Nu aveti testul TOULOUSE-PIERON "},
        {"I1", "ANALOGIE", "Lapwing.exe", "Nu aveti testul de ANALOGIE "},
        {"P1", "ADAPTARE LA STRES", "Harrier.exe", "Nu aveti testul de toleranta la stres "},
        {"P2", "PERSONALITATE", "Mallard.exe", "Nu aveti testul de PERSONALITATE "},
    };
    return table;
}

PanelProbe::PanelProbe(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelProbe"));
    BatteryStyle::panel(this);
    auto* layout = new QHBoxLayout(this);

    // Groups and their columns, top to bottom, by button name.
    const QList<QPair<QString, QStringList>> groups{
        {QStringLiteral("TESTE DE REACTIVITATE"), {"R2", "R3", "R4", "R7", "R8", "R9"}},
        {QStringLiteral("TESTE DE REACTIVITATE"), {"R10", "R11", "R5", "R1", "R12", "R13", "R6"}},
        {QStringLiteral("TESTE DE INTELIGENTA"), {"I1"}},
        {QStringLiteral("TESTE DE PERSONALITATE"), {"P1", "P2"}},
    };
    // The two reactivity groups share a title and form two side-by-side columns of one set. A name
    // with no table entry gets no button, and a name listed twice in the table would get two.
    for (const auto& [title, names] : groups) {
        auto* box = new QGroupBox(title, this);
        box->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        auto* column = new QVBoxLayout(box);
        for (const QString& name : names) {
            for (const TestButton& test : launchTable()) {
                if (name != QLatin1String(test.name))
                    continue;
                // The button is given the test's name, which is the name enableAll() later looks
                // it up by with findChild.
                auto* b = BatteryStyle::button(QString::fromLatin1(test.caption), name, box);
                b->setMinimumWidth(170);
                // The TestButton is captured by value. Its pointers refer to the string literals
                // of the static table, so they stay valid for the panel's life.
                connect(b, &QPushButton::clicked, this, [this, b, test] { launch(b, test); });
                column->addWidget(b);
            }
        }
        column->addStretch();
        layout->addWidget(box);
    }
}

// Forgetting started_ also means runningTest() will no longer report a program from the previous
// examination, even if that program still runs.
void PanelProbe::enableAll() {
    for (const TestButton& test : launchTable())
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(test.name)))
            b->setEnabled(true);
    started_.clear();
}

// Returns the first remembered test, in launch order, whose process still runs.
QString PanelProbe::runningTest() const {
    for (const StartedTest& test : started_)
        if (test.process.isRunning())
            return test.caption;
    return {};
}

void PanelProbe::launch(QPushButton* button, const TestButton& test) {
    // One press per examination, whatever comes of it.
    button->setEnabled(false);
    // When the personal-data table is missing, nothing is started and the button stays disabled
    // until enableAll().
    if (!TableFiles::exists(QDir::currentPath(), QStringLiteral("SerieSoferi.DB"))) {
        messages().information(
            QStringLiteral("Nu aveti tabelul cu datele personale; reveniti si introduceti datele personale "));
        return;
    }
    qint64 processId = 0;
    // Only a successful start is remembered. A failed start has already been reported through
    // messages() with the test's own missing-program text.
    if (ProgramLauncher::start(QString::fromLatin1(test.program), QString::fromLatin1(test.missingMessage), messages(),
                               &processId))
        started_.append({QString::fromLatin1(test.caption), StartedProcess(processId)});
}
