/*
 * Tests ProfilStresForma, which turns an Input of five scores, an integer global score and a
 * subject's name into a chart in harta() and a text box in memo(). build() draws a "Profil" line
 * whose x is the class from 1 to 5 and whose y is the row, from 5 for the global score down to 1
 * for relaxation. It also draws red dots at class 1 and class 5 on each row, plus one more dot at
 * y 7. A mouse click on a dot replaces the memo text with the explanation for that row and side.
 * build() can be called again on the same form and must replace everything drawn before.
 * showProfile shows the form modally until its "AmTerminatDeVizualizat" action fires. Printing is
 * caught by PdfCapture and read back as text with the external pdftotext tool.
 */
#include "listings/ProfilStresForma.h"
#include "support/PdfCapture.h"
#include "ui/PrintService.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

// Scores in the middle of class 3 everywhere, so one score moved shows in its own row only.
ProfilStresForma::Input middling(const QString& name = "POPESCU ION") {
    // Each value lies between the second and third bound of its score in classesByThreshold_data,
    // for example activism 36 between 34.05 and 38.63, so every row is drawn at class 3.
    ProfilStresForma::Input in;
    in.activism = 36;
    in.reactivitate = 9;
    in.adaptare = 15;
    in.relaxare = 8;
    in.global = 68;
    // globalIntreg, not global, is the number the chart title shows as "Scor global".
    in.globalIntreg = 68;
    in.numeSubiect = name;
    return in;
}

// Returns nullptr when build has not added a series named "Profil".
QLineSeries* profileLine(QChart* chart) {
    for (QAbstractSeries* s : chart->series())
        if (s->name() == "Profil")
            return static_cast<QLineSeries*>(s);
    return nullptr;
}

// The profile line's classes, top row first: global, activism, reactivity, adaptation, relaxation.
QList<int> drawnClasses(QChart* chart) {
    // Only x is kept; the points come in the line's own order, from the global row (y 5) down to
    // relaxation (y 1).
    QList<int> out;
    for (const QPointF& p : profileLine(chart)->points())
        out << int(p.x());
    return out;
}

QStringList axisLabels(QAbstractAxis* axis) {
    // The vertical axes of the chart are expected to be QCategoryAxis; the cast does not check
    // this.
    return static_cast<QCategoryAxis*>(axis)->categoriesLabels();
}

} // namespace

class TestProfilStresForma : public QObject {
    Q_OBJECT

private slots:
    void classesByThreshold_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // One row of four class bounds per score, in the same order as names below and as the
        // fields array in classesByThreshold.
        const double bounds[5][4] = {{29.69, 34.05, 38.63, 41.97},
                                     {3.51, 7.29, 11.34, 15.43},
                                     {11.65, 14.01, 16.34, 18.7},
                                     {6.04, 7.56, 9.08, 10.6},
                                     {61.32, 66.04, 71.15, 76.11}};
        const char* names[5] = {"activism", "reactivitate", "adaptare", "relaxare", "global"};
        // Each bound yields two rows: for activism, 29.69 is class 1 and 29.70 is class 2, and
        // 41.97 is class 4 while 41.98 is class 5.
        for (int s = 0; s < 5; ++s)
            for (int b = 0; b < 4; ++b) {
                // At its bound a score stays in the lower class; a hundredth above, it is in the next.
                QTest::addRow("%s %.2f", names[s], bounds[s][b]) << s << bounds[s][b] << b + 1;
                QTest::addRow("%s %.2f", names[s], bounds[s][b] + 0.01) << s << bounds[s][b] + 0.01 << b + 2;
            }
        // Values past the last bound (80 > 76.11) or below the first, including negatives and
        // zero, land in classes 5 and 1.
        QTest::newRow("global 80") << int(ProfilStresForma::Global) << 80.0 << 5;
        QTest::newRow("activism negative") << int(ProfilStresForma::Activism) << -3.5 << 1;
        QTest::newRow("relaxation 0") << int(ProfilStresForma::Relaxare) << 0.0 << 1;
    }

    void classesByThreshold() {
        QFETCH(int, score);
        QFETCH(double, value);
        QFETCH(int, expected);
        ProfilStresForma form;
        ProfilStresForma::Input in = middling();
        // The row's score index picks which field of the middling input is overwritten.
        double* fields[5] = {&in.activism, &in.reactivitate, &in.adaptare, &in.relaxare, &in.global};
        *fields[score] = value;
        form.build(in);
        // Drawn on the score's own row, the other rows at class 3.
        const int row[5] = {1, 2, 3, 4, 0}; // the line runs from the global row down to relaxation
        // For the global score (index 4) row[4] is 0, so the changed class is the first entry and
        // the other four stay 3.
        QList<int> classes{3, 3, 3, 3, 3};
        classes[row[score]] = expected;
        QCOMPARE(drawnClasses(form.harta()->chart()), classes);
    }

    void chartAsDrawn() {
        ProfilStresForma form;
        form.build(middling("IONESCU MARIA"));
        QChart* chart = form.harta()->chart();
        // The title is rich text and shows globalIntreg, here 68.
        QCOMPARE(chart->title(),
                 QString("<div align=\"center\">Profilul adaptarii&nbsp; la stres <br>IONESCU MARIA<br> Scor global: "
                         "68</div>"));
        // Every row of middling sits at class 3; y 5 is the global row and y 1 is relaxation.
        QCOMPARE(profileLine(chart)->points(), (QList<QPointF>{{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}}));
        // Both dot series end with an extra point at y 7, the row the axes label "NOTE JOASE" and
        // "NOTE RIDICATE".
        QCOMPARE(form.lowDots()->points(), (QList<QPointF>{{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 7}}));
        QCOMPARE(form.highDots()->points(), (QList<QPointF>{{5, 5}, {5, 4}, {5, 3}, {5, 2}, {5, 1}, {5, 7}}));
        QCOMPARE(form.lowDots()->color(), QColor(Qt::red));

        // Each dotted segment in the colour of the dot it ends on.
        QList<QColor> lowSegments, highSegments;
        // Dotted segments are sorted into low or high by the x of their first point; solid lines
        // and scatter series are skipped.
        for (QAbstractSeries* s : chart->series()) {
            auto* line = qobject_cast<QLineSeries*>(s);
            if (!line || line->pen().style() != Qt::DotLine)
                continue;
            (line->points().first().x() == 1 ? lowSegments : highSegments) << line->pen().color();
        }
        const QColor purple(0x80, 0x00, 0x80), fuchsia(0xFF, 0x00, 0xFF), black(Qt::black);
        QCOMPARE(lowSegments, (QList<QColor>{purple, purple, purple, purple, purple}));
        // The colours are compared in the order the series were added: three black segments, then
        // two fuchsia.
        QCOMPARE(highSegments, (QList<QColor>{black, black, black, fuchsia, fuchsia}));

        QStringList classNames;
        // The class names are scatter series with visible point labels at y 6, whose label format
        // is the name itself, from class 1 to class 5.
        for (QAbstractSeries* s : chart->series())
            if (auto* sc = qobject_cast<QScatterSeries*>(s); sc && sc->pointLabelsVisible()) {
                QCOMPARE(sc->points().first().y(), 6.0);
                classNames << sc->pointLabelsFormat();
            }
        QCOMPARE(classNames, (QStringList{"MAJOR", "ACCENTUAT", "MODERAT", "MINOR", "ECHILIBRAT"}));

        // The chart has two vertical axes: the first carries the row names bottom up (index 0 to
        // 4) and "NOTE JOASE" at index 6; the second carries "NOTE RIDICATE" at index 6, with
        // leading blanks.
        const auto vertical = chart->axes(Qt::Vertical);
        QCOMPARE(vertical.size(), 2);
        QCOMPARE(
            axisLabels(vertical.first()).mid(0, 5),
            (QStringList{"RELAXARE", "ADAPTARE-FLEXIBILITATE", "REACTIVITATE LA STRES", "ACTIVISM", "PROFIL GLOBAL"}));
        QCOMPARE(axisLabels(vertical.first()).at(6), QString("NOTE JOASE"));
        QCOMPARE(axisLabels(vertical.last()).at(6), QString("      NOTE RIDICATE"));
        QCOMPARE(chart->axes(Qt::Horizontal).first()->titleText(), QString("5 CLASE NORMALIZATE"));
        QCOMPARE(form.harta()->toolTip(),
                 QString("Pentru detalii, click de mouse pe pastilele rosii de langa ordonate "));
    }

    void clickOnADot_data() {
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("index");
        // The box must start with these lines joined by newlines and followed by one more newline.
        QTest::addColumn<QStringList>("head"); // the lines before the explanation proper
        QTest::addColumn<QString>("ending");   // how the box ends
        const QString joase = "Note joase", ridicate = "Note ridicate";
        // The global rows carry no "Note joase" or "Note ridicate" line, and the low and high dots
        // end with the same text.
        QTest::newRow("low global") << false << 0 << QStringList{"FACTORUL GLOBAL DE ADAPTARE LA STRES", ""}
                                    << QString::fromUtf8("intensitatea relaţiei este mai scazută. \n");
        QTest::newRow("high global") << true << 0 << QStringList{"FACTORUL GLOBAL DE ADAPTARE LA STRES", ""}
                                     << QString::fromUtf8("intensitatea relaţiei este mai scazută. \n");
        QTest::newRow("low activism") << false << 1 << QStringList{"ACTIVISM", "", joase}
                                      << QString::fromUtf8("Scorurile  mici indică o atitudine pasivă, deci o "
                                                           "slabă adaptare. \n");
        QTest::newRow("high activism") << true << 1 << QStringList{"ACTIVISM", "", ridicate}
                                       << QString::fromUtf8("indică o bună adaptare la stres în sensul descris. \n");
        QTest::newRow("low reactivity")
            << false << 2 << QStringList{"REACTIVITATE LA STRES", "", joase}
            << QString::fromUtf8("componenta emoţională. \nAm definit acest factor \"reactivitate  la stres\".  "
                                 "Scorurile scăzute  indică maladaptarea.");
        QTest::newRow("high reactivity")
            << true << 2 << QStringList{"REACTIVITATE LA STRES", "", ridicate}
            << QString::fromUtf8("componenta emoţională. \nAm definit acest factor \"reactivitate  la stres\".  "
                                 "Scorurile mari indică o bună reactivitate faţă de factorii stresanţi, deci o "
                                 "adaptare optimă la stres.");
        QTest::newRow("low adaptation") << false << 3 << QStringList{"ADAPTARE-FLEXIBILITATE", "", joase}
                                        << QString::fromUtf8("Scorurile  mici  indică o adaptare scăzută.");
        QTest::newRow("high adaptation")
            << true << 3 << QStringList{"ADAPTARE-FLEXIBILITATE", "", ridicate}
            << QString::fromUtf8("Scorurile mari la acest factor indică o bună adaptare şi flexibilitate.");
        QTest::newRow("low relaxation") << false << 4 << QStringList{"RELAXARE", "", joase}
                                        << QString::fromUtf8("Scorurile  mici indică maladaptare.");
        QTest::newRow("high relaxation") << true << 4 << QStringList{"RELAXARE", "", ridicate}
                                         << QString::fromUtf8(
                                                "Scorurile mari indică o bună adaptare în sensul factorului descris.");
        // Index 5 is the extra dot at y 7; clicking it leaves the memo empty.
        QTest::newRow("low caption") << false << 5 << QStringList{} << QString();
        QTest::newRow("high caption") << true << 5 << QStringList{} << QString();
    }

    // A real mouse click on the red dot, where the chart draws it.
    void clickOnADot() {
        QFETCH(bool, high);
        QFETCH(int, index);
        QFETCH(QStringList, head);
        QFETCH(QString, ending);
        ProfilStresForma form;
        // A fixed size gives the chart a real layout, so mapToPosition yields a point on screen.
        form.resize(1100, 800);
        form.build(middling());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(50); // the chart lays itself out on the next rounds of events
        // Text put there in advance shows that a click replaces the memo rather than adding to it,
        // and that a caption click clears it.
        form.memo()->setPlainText("from before");
        QScatterSeries* dots = high ? form.highDots() : form.lowDots();
        const QPointF point = dots->points().at(index);
        // The dot's value goes to a scene position through the chart, then to a viewport position
        // through the view, where the click lands.
        const QPoint at = form.harta()->mapFromScene(form.harta()->chart()->mapToPosition(point, dots));
        QTest::mouseClick(form.harta()->viewport(), Qt::LeftButton, {}, at);

        const QString text = form.memo()->toPlainText();
        if (head.isEmpty()) {
            QCOMPARE(text, QString());
            return;
        }
        // On failure the whole memo text is printed.
        QVERIFY2(text.startsWith(head.join('\n') + '\n'), qPrintable(text));
        QVERIFY2(text.endsWith(ending), qPrintable(text));
        // The explanations keep their cedilla letters, never the comma-below ones.
        QVERIFY(text.contains(QChar(0x0163)) && !text.contains(QChar(0x021B)) && !text.contains(QChar(0x0219)));
        // After filling, the cursor and the scroll bar are back at the top, so the box shows its
        // first line.
        QCOMPARE(form.memo()->textCursor().position(), 0);
        QCOMPARE(form.memo()->verticalScrollBar()->value(), 0);
    }

    // Builds a second time on the same form and checks that nothing drawn, titled or written for
    // the first subject remains.
    void showingAgainKeepsNothingOfTheFirst() {
        ProfilStresForma form;
        form.resize(1100, 800);
        ProfilStresForma::Input first = middling("POPESCU ION");
        // activism 50 is above 41.97 (class 5) and global -1 is below 61.32 (class 1), so the
        // second build visibly changes both rows.
        first.activism = 50;
        first.global = -1;
        form.build(first);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(50);
        // The second build must produce this same number of series, not add to it.
        const qsizetype seriesShown = form.harta()->chart()->series().size();
        QScatterSeries* dots = form.lowDots();
        QTest::mouseClick(form.harta()->viewport(), Qt::LeftButton, {},
                          form.harta()->mapFromScene(form.harta()->chart()->mapToPosition(dots->points().at(1), dots)));
        QVERIFY(!form.memo()->toPlainText().isEmpty());

        form.build(middling("IONESCU MARIA"));
        QCOMPARE(form.memo()->toPlainText(), QString());
        QCOMPARE(form.harta()->chart()->series().size(), seriesShown);
        QVERIFY(!form.harta()->chart()->title().contains("POPESCU"));
        QVERIFY(form.harta()->chart()->title().contains("IONESCU MARIA"));
        QCOMPARE(drawnClasses(form.harta()->chart()), (QList<int>{3, 3, 3, 3, 3}));
        // The new dots answer clicks; the old ones are gone.
        QTest::qWait(50);
        // The series is fetched again after the rebuild rather than reusing the pointer taken
        // before it; index 4 is the relaxation row.
        dots = form.highDots();
        QTest::mouseClick(form.harta()->viewport(), Qt::LeftButton, {},
                          form.harta()->mapFromScene(form.harta()->chart()->mapToPosition(dots->points().at(4), dots)));
        QVERIFY(form.memo()->toPlainText().startsWith("RELAXARE\n\nNote ridicate\n"));
    }

    void shownModallyUntilDone() {
        ProfilStresForma form;
        bool wasModal = false, wasMaximized = false;
        // showProfile does not return until the form is closed, so the checks run from a
        // zero-delay timer inside its loop, and triggering the action is what lets showProfile
        // return.
        QTimer::singleShot(0, &form, [&] {
            wasModal = form.isModal() && form.isVisible();
            wasMaximized = form.windowState().testFlag(Qt::WindowMaximized);
            form.findChild<QAction*>("AmTerminatDeVizualizat")->trigger();
        });
        form.showProfile(middling());
        QVERIFY(wasModal);
        QVERIFY(wasMaximized);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.windowTitle(), QString("PROFILUL TOLERANTEI LA STRES"));
        QCOMPARE(form.findChild<QAction*>("AmTerminatDeVizualizat")->text(), QString("AM  TERMINAT DE VIZUALIZAT"));
    }

    void printsTheChart() {
        // PdfCapture records the file that printing writes, read back through lastFile().
        PdfCapture pdf;
        ProfilStresForma form;
        form.resize(1100, 800);
        // A name with Romanian diacritics checks that they survive into the PDF text.
        ProfilStresForma::Input in = middling(QString::fromUtf8("ŞTEFĂNESCU ŢICU"));
        // globalIntreg differs from global (68) so the print shows which of the two the title
        // uses.
        in.globalIntreg = 73;
        form.build(in);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(50);
        QTest::mouseClick(form.findChild<QPushButton*>("ButonTipareste"), Qt::LeftButton);
        // For a look at the window: VARDEN_SHOT_DIR=DIR keeps a picture of it there.
        if (const QString shots = qEnvironmentVariable("VARDEN_SHOT_DIR"); !shots.isEmpty()) {
            QTest::mouseClick(form.harta()->viewport(), Qt::LeftButton, {},
                              form.harta()->mapFromScene(form.harta()->chart()->mapToPosition(
                                  form.lowDots()->points().at(1), form.lowDots())));
            QVERIFY(form.grab().save(QDir(shots).filePath("ProfilStresForma.png")));
        }
        // The PDF is named with the same text as the window title.
        QCOMPARE(QFileInfo(pdf.lastFile()).fileName(), QString("PROFILUL TOLERANTEI LA STRES.pdf"));
        QProcess text;
        // pdftotext must be installed; "-" sends the text to standard output, and -layout keeps
        // the page's layout.
        text.start("pdftotext", {"-layout", pdf.lastFile(), "-"});
        QVERIFY(text.waitForFinished(30000));
        // pdftotext folds blanks and keeps the font's "fi" ligature.
        const QString printed =
            QString::fromUtf8(text.readAllStandardOutput()).replace(QChar(0xFB01), "fi").simplified();
        // Title, name, integer score and axis title must each appear in the printed text.
        for (const QString& line : {QString("Profilul adaptarii la stres"), QString::fromUtf8("ŞTEFĂNESCU ŢICU"),
                                    QString("Scor global: 73"), QString("5 CLASE NORMALIZATE")})
            QVERIFY2(printed.contains(line), qPrintable(line + " not in:\n" + printed));
        QVERIFY2(!printed.contains("Tipareste"), "the button is not part of the chart");
    }
};

QTEST_MAIN(TestProfilStresForma)
#include "tst_ProfilStresForma.moc"
