/*
 * Draws the Kestrel test's pictures, writes its instructions as RTF and its help as HTML, and
 * fills a demonstration detail row. The pictures are drawn on a key colour that the test leaves
 * out, so only their shapes show. writePictures saves them through DataFiles and stops at the
 * first failed write. instructionsRtf turns the Instructions table into RTF, kind by kind.
 * fillDemoDetail sets counts and times around the mean reaction time derived from B2, using the
 * caller's table and random generator.
 */
#include "KestrelData.h"

#include "DataFiles.h"

#include "DefaultPictures.h"
#include "tables/Table.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace KestrelData {

namespace {

// The test shows the mirror, the light and the car with the colour of their bottom-left pixel left out.
const QColor Transparent(0xFF, 0x00, 0xFF);

// The rear-view mirror: a dark frame around glass that shows the road behind, sky above, asphalt below.
QImage mirror() {
    // The image is filled with the key colour first, so the corners outside the rounded glass stay
    // see-through.
    const int w = 240, h = 96;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Transparent);
    QPainter p(&image);
    // Hard edges: a blend with the transparent colour would leave a fringe.
    QPainterPath glass;
    glass.addRoundedRect(QRectF(4, 4, w - 8, h - 8), 20, 20);
    p.setClipPath(glass);
    QLinearGradient sky(0, 0, 0, h * 0.45);
    sky.setColorAt(0, QColor(0xA0, 0xC4, 0xE8));
    sky.setColorAt(1, QColor(0xD8, 0xE8, 0xF4));
    // Sky fills the top 45%, rows 0 to 43.2 of 96; land fills the rest, and the road is drawn over
    // it.
    p.fillRect(QRectF(0, 0, w, h * 0.45), sky);
    p.fillRect(QRectF(0, h * 0.45, w, h), QColor(0x6A, 0x84, 0x50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x58, 0x58, 0x5E));
    // The road narrows from 90% of the width at the bottom to 6% at the glass's horizon, centred.
    p.drawPolygon(QPolygonF(
        {QPointF(w * 0.47, h * 0.45), QPointF(w * 0.53, h * 0.45), QPointF(w * 0.95, h), QPointF(w * 0.05, h)}));
    // Clipping is turned off so the frame can straddle the glass edge. The 8-pixel pen, centred on
    // a rectangle at 4 pixels, covers 0 to 8, reaching the image's border.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x18, 0x18, 0x18), 8));
    p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), 20, 20);
    p.end();
    return image;
}

// The traffic light on its post: three lamps in a housing, the top one red when lit, all dark when out.
QImage trafficLight(bool lit) {
    // The picture is 80 × 200. The post runs from row 150 to the bottom and the housing from row 4
    // to 154. The lamps sit at rows 30, 78 and 126 with radius 19.
    const int w = 80, h = 200;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Transparent);
    QPainter p(&image);
    p.fillRect(QRectF(w / 2.0 - 4, 150, 8, 50), QColor(0x50, 0x50, 0x50));
    p.setPen(QPen(QColor(0x08, 0x08, 0x08), 3));
    p.setBrush(QColor(0x24, 0x24, 0x24));
    p.drawRoundedRect(QRectF(8, 4, w - 16, 150), 10, 10);
    for (int i = 0; i < 3; ++i) {
        const QPointF centre(w / 2.0, 30 + i * 48);
        const double r = 19;
        // Only the top lamp can light; the other two are drawn dark in both pictures.
        if (i == 0 && lit) {
            QRadialGradient glow(centre, r);
            glow.setColorAt(0.0, QColor(0xFF, 0xF0, 0xD0));
            glow.setColorAt(0.4, QColor(0xFF, 0x30, 0x18));
            glow.setColorAt(1.0, QColor(0xB0, 0x00, 0x00));
            p.setBrush(glow);
        } else {
            p.setBrush(QColor(0x3A, 0x22, 0x22));
        }
        p.setPen(QPen(QColor(0x04, 0x04, 0x04), 3));
        p.drawEllipse(centre, r, r);
    }
    p.end();
    return image;
}

// The car behind, seen in the mirror: a red body, the rear window, two lamps and the wheels.
QImage car() {
    // The picture is a 41-pixel square. The wheels are drawn first, so the body, from x 3 to 38
    // and y 14 to 34, covers their tops.
    const int s = 41;
    QImage image(s, s, QImage::Format_RGB32);
    image.fill(Transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawRect(QRectF(5, 30, 7, 8));
    p.drawRect(QRectF(29, 30, 7, 8));
    p.setBrush(QColor(0xC8, 0x18, 0x18));
    p.drawRoundedRect(QRectF(3, 14, 35, 20), 4, 4);
    p.drawRoundedRect(QRectF(9, 4, 23, 14), 4, 4);
    p.setBrush(QColor(0xB0, 0xD8, 0xF0));
    p.drawRoundedRect(QRectF(11, 6, 19, 9), 2, 2);
    p.setBrush(QColor(0xFF, 0xE0, 0x60));
    p.drawEllipse(QRectF(5, 18, 7, 6));
    p.drawEllipse(QRectF(29, 18, 7, 6));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.drawRect(QRectF(15, 26, 11, 5));
    p.end();
    return image;
}

// The subject's instructions, paragraph by paragraph: 'T' the title, 'H' a heading, 'P' a paragraph, 'L' a list item.
struct Paragraph {
    // Any kind other than T, H or L is laid out as a plain paragraph by the default branch of
    // instructionsRtf.
    char kind;
    const char* text;
};
const Paragraph Instructions[] = {
    {'T', "REZISTENȚA NERVOASĂ"},
    {'H', "Ce aveți de făcut"},
    {'P', "Pe ecran vedeți un drum, un semafor în dreapta lui și, sus, oglinda retrovizoare."},
    {'P', "Semaforul se aprinde și, după o scurtă așteptare, se stinge. Apăsați butonul principal cât puteți de "
          "repede, imediat ce semaforul se stinge. Nu apăsați cât timp semaforul este aprins."},
    {'P', "Din când în când apare o mașină în oglindă, cât timp semaforul este aprins. Dacă mașina apare în stânga "
          "oglinzii, apăsați butonul A; dacă apare în dreapta, apăsați butonul B. Răspundeți înainte ca mașina să "
          "dispară."},
    {'P', "Dacă ați apăsat butonul greșit, pe ecran apare în roșu cuvântul Eroare. Nu vă opriți: urmăriți în "
          "continuare semaforul și oglinda."},
    {'H', "Cum se desfășoară proba"},
    {'L', "Întâi vi se arată imaginile, pas cu pas: semaforul aprins și stins, mașina în stânga și în dreapta "
          "oglinzii."},
    {'L', "Apoi faceți un exercițiu scurt (16 stingeri ale semaforului și 4 mașini). Îl puteți relua dacă mai aveți "
          "nelămuriri."},
    {'L', "Proba propriu-zisă are 200 de stingeri ale semaforului și 20 de mașini și durează aproximativ 7 minute. "
          "Lucrați tot timpul repede și atent."},
};

// RTF of the instructions; letters outside ASCII go out as \uN with a '?' for readers that cannot show them.
QByteArray instructionsRtf() {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                     "{\\f1\\froman\\fcharset238 Times New Roman;}}\n{\\colortbl;\\red0\\green0\\blue128;"
                     "\\red128\\green0\\blue0;}\n\\viewkind4\\uc1\n";
    for (const Paragraph& p : Instructions) {
        switch (p.kind) {
        case 'T':
            rtf += "\\pard\\qc\\sb240\\sa240\\f0\\fs36\\b\\cf1 ";
            break;
        case 'H':
            rtf += "\\pard\\ql\\sb200\\sa80\\f0\\fs28\\b\\cf2 ";
            break;
        case 'L':
            rtf += "\\pard\\ql\\fi-280\\li560\\sa60\\f1\\fs24 \\u8226?  ";
            break;
        default:
            rtf += "\\pard\\qj\\fi400\\sa120\\f1\\fs24 ";
            break;
        }
        for (const QChar c : QString::fromUtf8(p.text)) {
            if (c.unicode() < 128)
                rtf += char(c.unicode());
            else
                rtf += "\\u" + QByteArray::number(int(c.unicode())) + '?';
        }
        // The title and headings switch bold and colour off again. \pard resets only paragraph
        // layout, and list items and paragraphs set just font and size.
        rtf += p.kind == 'T' || p.kind == 'H' ? "\\b0\\cf0\\par\n" : "\\par\n";
    }
    // The final brace closes the group opened by {\rtf1.
    return rtf + "}\n";
}

// The page is saved as the bytes of this literal, with no conversion.
const char* const Help = R"(<!DOCTYPE html>
<html lang="ro"><head><meta charset="utf-8"><title>Kestrel - ajutor</title></head>
<body style="font-family: Arial, sans-serif;">
<h2>REZISTENȚA NERVOASĂ (RNE1)</h2>
<p>Programul măsoară rezistența la un factor perturbator: subiectul apasă butonul principal când semaforul se stinge și
răspunde cu butonul A (stânga) sau B (dreapta) mașinii care apare în oglinda retrovizoare. Un clic stânga de mouse pe
fereastră sau pe imaginea drumului ține loc de o apăsare a butonului principal.</p>
<h3><a name="10"></a>Desfășurarea probei</h3>
<ol>
<li><b>HELP</b> afișează instructajul subiectului; un clic pe el îl ascunde.</li>
<li><b>ADAPTARE &gt; STATICA</b> (o singură dată): semaforul aprins; fiecare Enter arată pasul următor: semaforul
stins, mașina în stânga oglinzii, mașina în dreapta, apoi mesajul „Ati terminat adaptarea statica”.</li>
<li><b>ADAPTARE &gt; DINAMICA</b>: 16 încercări cu 4 mașini (încercările 3 și 11 în stânga, 7 și 15 în dreapta). Se
încheie cu mesajul „Adaptarea s-a terminat. Reluati adaptarea daca mai aveti nelamuriri” și se poate relua; se
păstrează coeficientul de adaptare al ultimei adaptări. Alegerea ei încheie adaptarea statică neterminată. Abia după
ea se poate alege FOND.</li>
<li><b>FOND</b> (o singură dată): 200 de încercări, cu o mașină la fiecare a zecea (20 de mașini, partea trasă la
întâmplare). Semaforul stă aprins 1 sau 1,5 secunde; fereastra de răspuns după stingere este de 1 secundă, urmată de
o pauză de 0,3 secunde. Dacă primele 10 încercări sunt toate omise, proba se oprește cu mesajul
„Aveti probleme cu echipamentul, deci nu veti putea face testul” și nu se păstrează nimic: verificați panoul.</li>
<li>La sfârșitul probei („Ati terminat proba”) rezultatele se păstrează: clasele și coeficienții B1, B2, B5, C1,
C3, C5, C6 și A3, rândul din Kestrel.dbf și fișierul cu încercările. <b>AFISARE</b> are patru histograme (semafor,
mașină, și cele două ale timpilor în afara limitelor); un clic pe histogramă arată următoarele 50 de bare, iar
butonul „Tipareste” tipărește pagina arătată.</li>
<li><b>Esc</b>, după ce ați ales FOND, închide programul fără a păstra nimic dacă proba nu s-a încheiat. <b>TERMINARE</b>
închide programul.</li>
</ol>
<h3>Cum se numără</h3>
<ul>
<li>Apăsare pe butonul principal cât semaforul e aprins: <b>anticipație</b>; în secunda de după stingere:
<b>reacție corectă</b> (timpul în sutimi de secundă); nicio apăsare în toată încercarea: <b>omisiune</b>.</li>
<li>Butonul mașinii cât ea se vede: <b>răspuns corect</b>; celălalt buton, sau orice buton de mașină după ce ea a
dispărut: <b>eroare</b> („Eroare” apare pe ecran); niciun buton: <b>omisiune</b>.</li>
<li>Intervalele: încercările 1-50, 51-150, 151-200; mașinile 1-5, 6-15, 16-20. Limitele: media ± jumătate din
abaterea medie pătratică (rădăcina sumei pătratelor timpilor împărțite la n - 1).</li>
</ul>
<h3>Coeficienții</h3>
<ul>
<li><b>B1</b> eficiență perceptiv-motorie: (200 + 20 - omisiuni - omisiuni mașină - anticipații - erori mașină) / 220.</li>
<li><b>B2</b> timpul mediu de reacție, în secunde; fără nicio reacție corectă nu se clasează (clasa 0).</li>
<li><b>B5</b> performanță: vigilența / B2.</li>
<li><b>C1</b> rezistență la factorul perturbator: C6 / vigilența; cu cel mult 2 omisiuni și 2 erori la mașini clasa
devine 4, cu cel mult 1 și 1, clasa 5.</li>
<li><b>C3</b> vigilență: (200 - omisiuni - anticipații) / 200.</li>
<li><b>C5</b> rezistență la oboseală: reacțiile corecte din ultimul interval / cele din primul.</li>
<li><b>C6</b> inspecția câmpului perceptiv: (20 - omisiuni mașină - erori mașină) / 20.</li>
<li><b>A3</b> adaptare: răspunsurile bune ale adaptării dinamice (din 20) pe secundă de adaptare.</li>
</ul>
</body></html>
)";

} // namespace

// Each picture is saved as BMP, and the road reuses the day scene at 800 × 500. The chain stops at
// the first failed write and keeps the files written before it.
bool writePictures(const QString& dir) {
    const QDir d(dir);
    // The test asks for "Car4.bmp" and "car4.bmp"; pictures are looked up ignoring case, so one file serves both.
    return DataFiles::savePicture(DefaultPictures::dayRoad(800, 500), d.filePath(QStringLiteral("Rne_sosea.bmp")),
                                  "BMP") &&
           DataFiles::savePicture(mirror(), d.filePath(QStringLiteral("Oglinda.bmp")), "BMP") &&
           DataFiles::savePicture(trafficLight(true), d.filePath(QStringLiteral("Semafaprins.bmp")), "BMP") &&
           DataFiles::savePicture(trafficLight(false), d.filePath(QStringLiteral("Semafstins.bmp")), "BMP") &&
           DataFiles::savePicture(car(), d.filePath(QStringLiteral("Car4.bmp")), "BMP");
}

// The texts are written in order; if the RTF fails, the help page is not attempted.
bool writeTexts(const QString& dir) {
    return DataFiles::saveText(QDir(dir).filePath(QStringLiteral("Kestrel.rtf")), instructionsRtf()) &&
           DataFiles::saveText(QDir(dir).filePath(QStringLiteral("KestrelHelp.html")), QByteArray(Help));
}

// This only sets fields; the caller chooses the row and posts it.
void fillDemoDetail(Table& d, const QMap<QString, double>& values, QRandomGenerator& rng) {
    // B2 is in seconds and the row keeps hundredths, so B2 = 0.42 gives 42. A missing B2 reads as
    // 0 and, like any mean under 15, becomes 15.
    const int mean = std::max(15, int(std::lround(values.value(QStringLiteral("B2")) * 100)));
    d.setInteger(7, 200);
    d.setInteger(8, mean);
    // bounded(low, high) excludes high. The first interval omits 0 or 1 light and the others 0 to
    // 2; column 15 holds their sum.
    const int lightOmitted[3] = {rng.bounded(0, 2), rng.bounded(0, 3), rng.bounded(0, 3)};
    for (int i = 0; i < 3; ++i) {
        // Each interval mean stays within 3 of the overall mean.
        d.setInteger(9 + i, mean + rng.bounded(-3, 4));
        d.setInteger(12 + i, lightOmitted[i]);
    }
    d.setInteger(15, lightOmitted[0] + lightOmitted[1] + lightOmitted[2]);
    // Cars are answered 10 to 29 hundredths slower than the light. Interval means stay within 5 of
    // that, and each interval omits 0 or 1 car.
    const int carMean = mean + rng.bounded(10, 30);
    d.setInteger(16, 20);
    d.setInteger(17, carMean);
    const int carOmitted[3] = {rng.bounded(0, 2), rng.bounded(0, 2), rng.bounded(0, 2)};
    for (int i = 0; i < 3; ++i) {
        d.setInteger(18 + i, carMean + rng.bounded(-5, 6));
        d.setInteger(21 + i, carOmitted[i]);
    }
    d.setInteger(24, carOmitted[0] + carOmitted[1] + carOmitted[2]);
    // Beyond the limits: a fifth or so of the reactions in each interval (50, 100 and 50 trials; 5, 10 and 5 cars).
    const int trials[3] = {50, 100, 50}, cars[3] = {5, 10, 5};
    for (int i = 0; i < 3; ++i) {
        // Upper bounds of trials/8 + 1 and cars/4 + 1 give 0 to 6, 0 to 12 and 0 to 6 out-of-limit
        // reactions for the three trial intervals. For cars they give 0 to 1, 0 to 2 and 0 to 1.
        d.setInteger(25 + i, rng.bounded(0, trials[i] / 8 + 1));
        d.setInteger(28 + i, rng.bounded(0, trials[i] / 8 + 1));
        d.setInteger(31 + i, rng.bounded(0, cars[i] / 4 + 1));
        d.setInteger(34 + i, rng.bounded(0, cars[i] / 4 + 1));
    }
    // The deviation of raw squares sits a little above the mean.
    d.setFloat(49, std::round(mean * 1.06 * 100) / 100);
}

} // namespace KestrelData
