/*
 * Writes the CIRCULATIE test's data files and builds demonstration detail values for Merlin.dbf.
 * The data files are two semaphore bitmaps, the landscape bitmap, the instructions as RTF and the
 * help page. writeFiles draws the pictures in memory and parses the instructions' HTML into a
 * QTextDocument, which RtfWriter turns into RTF. fillDemoDetail derives its counts from the
 * coefficient values B1, C6 and B4. It splits the faults at random into four kinds whose sum is
 * always the fault total.
 */
#include "MerlinData.h"

#include "DataFiles.h"

#include "rtf/RtfWriter.h"
#include "tables/Table.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace MerlinData {

namespace {

// HTML that writeFiles parses into a QTextDocument and saves as RTF, so its inline sizes and
// colours are what the RTF keeps.
const char* const Instructions = R"(
<p align="center" style="font-size:18pt; font-weight:bold; color:#000080">CIRCULAȚIE</p>
<p style="font-size:14pt; font-weight:bold; color:#800000">Ce vedeți pe ecran</p>
<p>Pe ecran sunt șase linii de cale ferată, una sub alta. Pe fiecare linie circulă câte un vagonet colorat: roșu,
galben, negru, albastru, alb sau verde. Pe liniile 1, 2, 5 și 6 vagoneții merg de la stânga la dreapta, pe liniile
3 și 4 de la dreapta la stânga. Fiecare linie are un semafor, care stă pe roșu. Un semn mic pe linie, înaintea
semaforului, arată de unde începe apropierea de el.</p>
<p style="font-size:14pt; font-weight:bold; color:#800000">Ce aveți de făcut</p>
<p>Când un vagonet a trecut de semn și se apropie de semaforul lui, <b>apăsați tasta culorii lui</b>: semaforul se
face verde și vagonetul trece. Un vagonet care ajunge la semaforul roșu se oprește și așteaptă până apăsați tasta
lui. Tastele sunt:</p>
<p style="margin-left:30px">•  1: roșu;  2: galben;  3: negru;  4: albastru;  5: alb;  6: verde.</p>
<p>Nu apăsați prea devreme (când vagonetul este încă departe de semafor), nu apăsați tasta altei culori și, dacă
așteaptă mai mulți vagoneți, lăsați-i să treacă în ordinea în care au sosit. Culorile vagoneților se pot schimba
când ei sunt în afara ecranului: uitați-vă la culoare, nu la linie.</p>
<p style="font-size:14pt; font-weight:bold; color:#800000">Cercurile</p>
<p>În colțurile de sus sunt două cercuri negre. Din când în când unul dintre ele se aprinde verde: apăsați cât
puteți de repede tasta <b>cercului din stânga</b> sau a <b>cercului din dreapta</b>, după cercul aprins. Nu apăsați
tasta cercului stins și nu apăsați două taste deodată.</p>
<p style="font-size:14pt; font-weight:bold; color:#800000">Cum se desfășoară proba</p>
<p style="margin-left:30px">1.  <b>Adaptarea cu imagini</b>: vi se arată liniile, vagoneții, semafoarele și
cercurile.</p>
<p style="margin-left:30px">2.  <b>Exercițiul</b>: fiecare linie este parcursă de trei vagoneți.</p>
<p style="margin-left:30px">3.  <b>Proba propriu-zisă</b>: fiecare linie este parcursă de 15 vagoneți.</p>
<p>Lucrați atent și fără grabă inutilă: contează atât vagoneții care trec fără să se oprească, cât și cercurile la
care răspundeți.</p>
)";

// Saved byte for byte as UTF-8; the anchor named 10 is the help topic the header refers to.
const char* const Help = R"(<!DOCTYPE html>
<html lang="ro"><head><meta charset="utf-8"><title>Merlin - ajutor</title></head>
<body style="font-family: Arial, sans-serif;">
<h2>CIRCULAȚIE: vagoneții pe șase linii</h2>
<p>Șase vagoneți colorați circulă pe șase linii; fiecare linie are un semafor roșu. Subiectul apasă tasta culorii
unui vagonet când acesta se apropie de semaforul lui, ca să-l lase să treacă, și răspunde la cercurile din colțurile
de sus cu tasta cercului aprins. Pe tastatura calculatorului: 1 ... 6 sunt tastele culorilor, A (sau săgeata
stânga) cercul din stânga, B (sau săgeata dreapta) cercul din dreapta.</p>
<h3><a name="10"></a>Desfășurarea probei</h3>
<ol>
<li><b>HELP</b> afișează instructajul subiectului; un clic pe el îl ascunde.</li>
<li><b>ADAPTARE &gt; ADAPTARE CU IMAGINI</b>: imaginea probei, nemișcată; Enter o ascunde.</li>
<li><b>ADAPTARE &gt; EXERCITIU</b>: după o pauză de o secundă vagoneții pornesc; exercițiul se încheie când fiecare
linie a fost parcursă de trei vagoneți și deschide FOND. Cât timp merge, ADAPTARE CU IMAGINI este închisă.</li>
<li><b>FOND</b>: fiecare linie este parcursă de 15 vagoneți; cât timp merge, AFISARE este închisă. La sfârșit se
stochează coeficienții A3, B1, B4, B5, C4, C6 cu clasele lor și rândul din Merlin.dbf. FOND poate fi reluat:
rezultatele noi le înlocuiesc pe cele vechi. Fără niciun răspuns la cercuri, timpul de reacție util rămâne 0,
neclasat.</li>
<li><b>AFISARE</b>: tabelele pistelor, cercurilor și coeficienților; după ea FOND nu mai poate fi ales.</li>
<li><b>TERMINARE</b> închide programul. Esc nu are efect.</li>
</ol>
</body></html>
)";

// A semaphore 20 pixels wide: a dark post with two lamps, the top one lit for red, the bottom one for green.
QImage semaphore(bool green) {
    // The outline is drawn before antialiasing is turned on, so it stays pixel-sharp; with a
    // one-pixel pen a 19 by 39 rectangle reaches the image's last column and row.
    QImage image(20, 40, QImage::Format_RGB32);
    image.fill(QColor(48, 48, 48));
    QPainter p(&image);
    p.setPen(QColor(16, 16, 16));
    p.drawRect(0, 0, 19, 39);
    p.setRenderHint(QPainter::Antialiasing);
    // Exactly one lamp is bright: for red the top lamp is full red and the bottom a dim green; for
    // green the top is dim red and the bottom full green.
    p.setBrush(green ? QColor(70, 0, 0) : QColor(255, 0, 0));
    p.drawEllipse(QRectF(3, 3, 14, 14));
    p.setBrush(green ? QColor(0, 255, 0) : QColor(0, 60, 0));
    p.drawEllipse(QRectF(3, 22, 14, 14));
    return image;
}

// The landscape behind the tracks: a pale sky fading into grass, the size of the drawing area.
QImage background() {
    QImage image(769, 513, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 513);
    g.setColorAt(0, QColor(200, 224, 240));
    g.setColorAt(0.12, QColor(214, 232, 200));
    g.setColorAt(1, QColor(170, 200, 140));
    p.fillRect(image.rect(), g);
    // Sleepers under each track line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 96, 70));
    for (int k = 1; k <= 6; ++k) {
        // Sleeper rows are centred 88 pixels apart: k = 1 gives y = 55 and k = 6 gives 495; each
        // sleeper is 5 by 10, one every 16 pixels from x = 6.
        const int y = 88 * k - 33;
        for (int x = 6; x < 769; x += 16)
            p.drawRect(x, y - 5, 5, 10);
    }
    return image;
}

} // namespace

// The && chain stops at the first file that fails and returns false; files written before it stay
// on disk.
bool writeFiles(const QString& dir) {
    const QDir d(dir);
    QTextDocument instructions;
    // The default font is set before setHtml, so text without a font of its own is Times New Roman
    // 12.
    instructions.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    instructions.setHtml(QString::fromUtf8(Instructions));
    return DataFiles::savePicture(semaphore(false), d.filePath(QStringLiteral("semnal_rosu.bmp")), "BMP") &&
           DataFiles::savePicture(semaphore(true), d.filePath(QStringLiteral("semnal_verde.bmp")), "BMP") &&
           DataFiles::savePicture(background(), d.filePath(QStringLiteral("Circulatie_fond.bmp")), "BMP") &&
           RtfWriter().writeFile(&instructions, d.filePath(QStringLiteral("Merlin.rtf"))) &&
           DataFiles::saveText(d.filePath(QStringLiteral("MerlinHelp.html")), QByteArray(Help));
}

void fillDemoDetail(Table& d, const QMap<QString, double>& values, QRandomGenerator& rng) {
    constexpr int Passes = 90;
    constexpr int LeftLightings = 9; // track 1 toggles at nine of its passes, track 2 at ten
    constexpr int RightLightings = 10;
    // Faults are the share of passes not counted by B1: B1 = 0.9 gives round(90 × 0.1) = 9. A
    // missing B1 reads as 0 and gives 90; a B1 above 1 clamps to 0.
    const int faults = std::clamp(int(std::lround(Passes * (1 - values.value(QStringLiteral("B1"))))), 0, Passes);
    // bounded(0, k + 1) yields 0 to k, so each kind takes at most what is left and outOfOrder
    // takes the rest. With 9 faults, for instance, stops 4, early 3 and wrong 1 leave outOfOrder
    // 1.
    const int stops = rng.bounded(0, faults + 1);
    const int early = rng.bounded(0, faults - stops + 1);
    const int wrong = rng.bounded(0, faults - stops - early + 1);
    const int outOfOrder = faults - stops - early - wrong;
    // The 19 lightings answered in proportion to C6: C6 = 0.8 gives round(15.2) = 15, clamped to 0
    // to 19.
    const int answers =
        std::clamp(int(std::lround((LeftLightings + RightLightings) * values.value(QStringLiteral("C6")))), 0,
                   LeftLightings + RightLightings);
    // Left takes half, rounded down, and right the rest, each capped at its lightings: 15 answers
    // give 7 and 8, and 19 give 9 and 10.
    const int left = std::min(LeftLightings, answers / 2);
    const int right = std::min(RightLightings, answers - left);
    const double b4 = std::max(0.0, values.value(QStringLiteral("B4")));
    // Each side's reaction sum is B4 times its answers, rounded to thousandths; a negative B4
    // counts as 0. B4 = 0.62 with 7 answers gives 4.34.
    const double leftSum = std::round(b4 * left * 1000) / 1000;
    const double rightSum = std::round(b4 * right * 1000) / 1000;
    d.setInteger(7, Passes);
    d.setInteger(8, stops);
    // Each stop costs between 3 and 39 units of 30 ms, since the upper bound is exclusive: 4 stops
    // at 10 units give 1.2 seconds.
    d.setFloat(9, stops * rng.bounded(3, 40) * 30 / 1000.0);
    d.setInteger(10, early);
    d.setInteger(11, wrong);
    d.setInteger(12, outOfOrder);
    // Field 13 holds the left lightings and field 18 the right ones, with the answers and sums
    // between them.
    d.setInteger(13, LeftLightings);
    d.setInteger(14, left);
    d.setInteger(15, right);
    d.setFloat(16, leftSum);
    d.setFloat(17, rightSum);
    d.setInteger(18, RightLightings);
    const int n = left + right;
    // With fewer than two answers the field is 0, which avoids dividing by n − 1 = 0 when n is 1.
    d.setFloat(19, n >= 2 ? std::sqrt((leftSum * leftSum + rightSum * rightSum) / (n - 1)) : 0.0);
}

} // namespace MerlinData
