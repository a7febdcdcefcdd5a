/*
 * Writes the RMC1 test's data files and builds a random demonstration result. The files are a road
 * bitmap from DefaultPictures, the instructions as RTF and the help page. demoResults sets the
 * counts for the exercise, the two speeds and autotempo so that each part adds up to its stimulus
 * totals. It then leaves means, deviation and coefficients to Rmc1Results's own compute methods,
 * called in order. demoValue reads one stored coefficient by its code.
 */
#include "OspreyData.h"

#include "DataFiles.h"

#include "DefaultPictures.h"
#include "core/Rmc1Stimulus.h"
#include "rtf/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QRandomGenerator>
#include <QTextDocument>

#include <cmath>

namespace OspreyData {

namespace {

// Sizes, colours and bullets are spelled out: the initializer has no screen to take heading sizes from, and the
// instructions view shows what the file says.
const char* const Instructions = R"(
<p align="center" style="font-size:18pt; font-weight:bold; color:#000080">REACȚII MOTORII COMPLEXE (RCB AUTO)</p>
<p style="font-size:14pt; font-weight:bold; color:#800000">Ce vedeți pe ecran</p>
<p>Pe imaginea unui drum se află patru lămpi pătrate: două sus, de o parte și de alta a mijlocului, și două jos, una
în stânga și una în dreapta. Fiecare lampă are comanda ei pe panoul de răspuns:</p>
<p style="margin-left:30px">•  lampa de sus din stânga (MS): comanda 1;</p>
<p style="margin-left:30px">•  lampa de jos din stânga (PS): comanda 2;</p>
<p style="margin-left:30px">•  lampa de jos din dreapta (PD): comanda 3;</p>
<p style="margin-left:30px">•  lampa de sus din dreapta (MD): comanda 4.</p>
<p>Lămpile stinse sunt argintii; o lampă aprinsă este roșie. Se aprind una, două sau trei lămpi deodată.
<b>Acționați exact comenzile lămpilor aprinse, toate, și nimic altceva.</b> Când răspunsul este complet, lămpile se
sting.</p>
<p style="font-size:14pt; font-weight:bold; color:#800000">Vigilența</p>
<p>Sus, în dreapta, este o lampă rotundă, verde. Când ea se face roșie, nu mai contează celelalte lămpi, chiar dacă
sunt aprinse: <b>acționați numai comanda 4</b>, singură.</p>
<p>Dacă greșiți, apare scris cu roșu „Eroare”.</p>
<p style="font-size:14pt; font-weight:bold; color:#800000">Cum se desfășoară proba</p>
<p style="margin-left:30px">1.  <b>Adaptarea</b>: vi se arată lămpile și vigilența, apoi exersați câteva combinații
în ritmul dumneavoastră.</p>
<p style="margin-left:30px">2.  <b>Exercițiul</b>: combinațiile vin într-un ritm fix; el se încheie după trei
răspunsuri corecte la rând și o vigilență corectă, sau după 13 stimuli.</p>
<p style="margin-left:30px">3.  <b>Proba propriu-zisă</b> are trei părți: <b>viteza 1</b> (fiecare combinație stă
aprinsă 3 secunde), <b>viteza 2</b> (2 secunde) și <b>autotempo</b>, în care combinația rămâne aprinsă până
răspundeți corect și lucrați în ritmul dumneavoastră, cât puteți de repede și fără greșeli. Între părți vi se spune
când puteți continua.</p>
<p>Răspundeți cât puteți de repede, dar corect. Nu țineți comenzile apăsate între stimuli.</p>
)";

// Written to RCM1Help.html byte for byte; the anchor named 10 is the help topic.
const char* const Help = R"(<!DOCTYPE html>
<html lang="ro"><head><meta charset="utf-8"><title>Osprey - ajutor</title></head>
<body style="font-family: Arial, sans-serif;">
<h2>RCB AUTO: reacții motorii complexe (RMC1)</h2>
<p>Patru lămpi (MS, PS, PD, MD) se aprind în combinații fixe; subiectul acționează exact comenzile lămpilor
aprinse. Când lampa rotundă de vigilență (Vig) se face roșie, răspunsul corect este numai comanda 4. Un clic de
mouse pe o lampă ține loc de comanda ei, numai cât timp merge ceasul probei.</p>
<h3><a name="10"></a>Desfășurarea probei</h3>
<ol>
<li><b>HELP</b> afișează instructajul subiectului; un clic pe el îl ascunde.</li>
<li><b>ADAPTARE &gt; STATIC</b>: cu Enter arătați pe rând lămpile aprinse, vigilența și mesajul „Eroare”; al
patrulea Enter încheie adaptarea statică. Esc o oprește.</li>
<li><b>ADAPTARE &gt; DINAMIC</b>: opt stimuli în ritmul subiectului; o greșeală aduce „Eroare” și o nouă pauză.
La sfârșit (sau cu Esc) se deschide EXERCITIU.</li>
<li><b>EXERCITIU</b>: 13 stimuli în ritm fix (3 s afișare, 2,5 s pauză); se încheie mai devreme după trei
răspunsuri corecte la rând și o vigilență corectă. Poate fi repetat; după el se deschide FOND. Esc îl oprește fără
rezultat.</li>
<li><b>FOND</b>: viteza 1 (3 s / 2,5 s), viteza 2 (2 s / 2 s) și autotempo, câte 38 de stimuli, cu vigilența la
stimulii 7, 14, 21, 28 și 35. Esc nu are efect. Zece omisiuni la rând în viteza 1 opresc proba cu un mesaj despre
echipament, fără stocare. Un minut fără nicio comandă în autotempo încheie proba forțat; rezultatele se stochează
cu valorile autotempo la 0, iar tempo-ul, ritmul și memoria operativă rămân neclasate.</li>
<li>La sfârșit rezultatele se păstrează (coeficienții A3, A4, B1, B5, B4, C1, C2, C4, C6, B6 cu clasele lor și
rândul din Osprey.dbf), iar <b>AFISARE</b> arată tabelele STIMULI, VIGILENTA și COEFICIENTII PROBEI.</li>
<li><b>TERMINARE</b> închide programul.</li>
</ol>
</body></html>
)";

} // namespace

// Stops at the first file that fails and returns false; the instructions pass through
// QTextDocument to become RTF.
bool writeFiles(const QString& dir) {
    const QDir d(dir);
    QTextDocument instructions;
    instructions.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    instructions.setHtml(QString::fromUtf8(Instructions));
    return DataFiles::savePicture(DefaultPictures::dayRoad(1024, 640), d.filePath(QStringLiteral("Osprey_sosea.bmp")),
                                  "BMP") &&
           RtfWriter().writeFile(&instructions, d.filePath(QStringLiteral("Osprey.rtf"))) &&
           DataFiles::saveText(d.filePath(QStringLiteral("RCM1Help.html")), QByteArray(Help));
}

Rmc1Results demoResults(QRandomGenerator& rng) {
    Rmc1Results r;
    // A time drawn uniformly from lo up to hi, since generateDouble stays below 1, and rounded to
    // milliseconds. A draw of 0.5 between 0.55 and 1.1 gives 0.825.
    const auto seconds = [&rng](double lo, double hi) {
        return std::round((lo + (hi - lo) * rng.generateDouble()) * 1000) / 1000;
    };
    Rmc1Results::Exercise& e = r.exercise;
    // Between 5 and 13 exercise stimuli, the upper bound being exclusive; wrong and omitted are
    // set before finishExercise uses them.
    const int n = rng.bounded(5, 14);
    e.wrong = rng.bounded(0, 3);
    e.omitted = rng.bounded(0, 2);
    r.finishExercise(n, 5510);

    // Both speeds are filled by one loop through pointers; speed 2 gets wider error ranges and
    // shorter answer times.
    for (Rmc1Results::Speed* s : {&r.speed1, &r.speed2}) {
        const bool fast = s == &r.speed2;
        s->wrong = rng.bounded(0, fast ? 5 : 3);
        s->omitted = rng.bounded(0, fast ? 4 : 3);
        // Right answers are what the wrong and omitted leave, so the three always sum to
        // FondLampStimuli; the vigilance counts below sum to FondVigilanceStimuli the same way.
        s->rightLamp = Rmc1Stimulus::FondLampStimuli - s->wrong - s->omitted;
        s->substitution = rng.bounded(0, 2);
        s->identification = rng.bounded(0, 2);
        s->vigilanceOmitted = rng.bounded(0, 2);
        s->rightVigilance =
            Rmc1Stimulus::FondVigilanceStimuli - s->substitution - s->identification - s->vigilanceOmitted;
        // The min keeps errorsAfter and omittedAfter from exceeding the counts they belong to.
        s->errorsAfter = std::min(s->wrong, rng.bounded(0, 2));
        s->omittedAfter = std::min(s->omitted, rng.bounded(0, 2));
        // The times of the answers that make the mean, one to a stimulus.
        for (int i = 0; i < s->timedAnswers(); ++i)
            s->trials[size_t(i)].seconds = seconds(fast ? 0.45 : 0.55, fast ? 0.9 : 1.1);
        // Each speed is computed from its own counts and times before computeDeviation runs, which
        // comes only after both loops.
        s->compute();
    }
    r.computeDeviation();

    Rmc1Results::Autotempo& a = r.autotempo;
    a.wrong = rng.bounded(0, 4);
    a.substitution = rng.bounded(0, 2);
    a.errorsAfter = std::min(a.wrong, rng.bounded(0, 2));
    // Autotempo counts every lamp and vigilance stimulus as right; its total is the sum of all its
    // trial times.
    a.rightLamp = Rmc1Stimulus::FondLampStimuli;
    a.rightVigilance = Rmc1Stimulus::FondVigilanceStimuli;
    for (Rmc1Results::Trial& t : a.trials) {
        t.seconds = seconds(0.5, 1.2);
        a.total += t.seconds;
    }
    // computeFond runs last, once the exercise, both speeds, the deviation and autotempo are all
    // filled.
    r.computeFond();
    return r;
}

// Finds the slot whose code matches and rounds its value to four decimals: 0.123456 gives 0.1235.
// An unknown code gives 0.
double demoValue(const Rmc1Results& results, const QString& code) {
    for (int s = 0; s < Rmc1Results::Slots; ++s)
        if (Rmc1Results::slotCode(Rmc1Results::Slot(s)) == code)
            return std::round(results.coefficients[size_t(s)].value * 1e4) / 1e4;
    return 0;
}

} // namespace OspreyData
