/*
 * Runs the activity report end to end through a Console, on a copy of the demonstration data.
 * Messages are recorded instead of shown, PDFs are captured, and the workbook opener is replaced
 * so that no program is started. The period is picked in the console's calendar, and the report is
 * validated and written. Its row count is then checked against a query on PilotSoferi, and it is
 * viewed in the grid, printed and exported.
 */
#include "archive/ReportWorkbook.h"
#include "archive/TArhivaSoferiForma.h"
#include "shell/Console.h"
#include "shell/TDataSistemForma.h"
#include "support/PdfCapture.h"
#include "support/TestDataDir.h"
#include "tables/Query.h"
#include "ui/RecordingMessages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The activity report as the console wires it, on the demonstration data: the period chosen in the console's own
// calendar, the report written and viewed, then its printed list and its workbook from the archive's buttons.
class TestActivityReport : public QObject {
    Q_OBJECT

private slots:
    void aPeriodReportedViewedPrintedAndListed() {
        TestDataDir dir(TestDataDir::Content::Demo);
        const QString previous = QDir::currentPath();
        // The working directory becomes the data copy for the console, and it is restored at the
        // end.
        QDir::setCurrent(dir.path());
        RecordingMessages messages;
        ScopedMessages scoped(messages);
        PdfCapture pdf;
        QStringList opened;
        // Records each path the workbook would be opened with, and returns a fixed value instead
        // of starting a program.
        ReportWorkbook::ScopedOpener opener([&opened](const QString& path) {
            opened << path;
            return 42;
        });
        {
            // The console lives in its own scope, so it is destroyed before the working directory
            // is restored.
            Console console;
            TArhivaSoferiForma* archive = console.arhivaSoferiForma();
            archive->showScreen();
            auto button = [archive](const char* name) { return archive->findChild<QPushButton*>(name); };
            archive->findChild<QCheckBox*>("Led")->setChecked(true);
            QTest::mouseClick(button("ButonRaportareDate"), Qt::LeftButton);

            TDataSistemForma* calendar = console.dataSistemForma();
            for (auto [box, day] :
                 {std::pair{"PopupCalBtnFrom", QDate(2025, 1, 1)}, std::pair{"PopupCalToBtn", QDate(2025, 12, 31)}}) {
                // Clicking a date box opens the calendar and waits on it, so choosing the day and
                // pressing OK are queued beforehand and run from inside that wait.
                QTimer::singleShot(0, calendar, [calendar, day] {
                    calendar->findChild<QCalendarWidget*>("Calendar1")->setSelectedDate(day);
                    QTest::mouseClick(calendar->findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
                });
                QTest::mouseClick(button(box), Qt::LeftButton);
            }
            QTest::mouseClick(button("ButonValidareDataRaportare"), Qt::LeftButton);
            QTest::mouseClick(button("ButonRaporteaza"), Qt::LeftButton);
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('|')));

            // Every demonstration examination of 2025, in the month's table named after the laboratory's code.
            Query code(dir.path(), "SELECT Cod_Laborator FROM CodLaborator");
            code.open();
            const QString lab = code.asString(0);
            // Demonstration examinations from 1 January 2025 up to, but not including, 1 January
            // 2026, which is the period chosen above.
            Query expected(dir.path(), "SELECT COUNT(*) FROM PilotSoferi WHERE Data_examinarii >= :a AND "
                                       "Data_examinarii < :b");
            expected.setParam(0, QDate(2025, 1, 1));
            expected.setParam(1, QDate(2026, 1, 1));
            expected.open();
            const int rows = int(expected.asInteger(0));
            QVERIFY(rows > 5);
            QTest::mouseClick(button("ButonVizualizareDate"), Qt::LeftButton);
            auto* grid = archive->findChild<QTableView*>("GrilaVizualizare");
            QVERIFY(grid->isVisible());
            QCOMPARE(grid->model()->rowCount(), rows);
            // The report table is named Raport, then the laboratory code, then 1.
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Raport%1%2.db").arg(lab).arg(1))));
            QTest::mouseClick(archive->findChild<QPushButton*>("ButonTerminareVizualizare"), Qt::LeftButton);

            QTest::mouseClick(button("ButonTiparireRaport"), Qt::LeftButton);
            QCOMPARE(pdf.files().size(), 1);
            const QString text = toolOutput("pdftotext", {"-layout", pdf.lastFile(), "-"});
            QVERIFY(text.contains("LISTA PERSOANELOR TESTATE"));
            QVERIFY(text.contains("Cod laborator: " + lab));
            QVERIFY(text.contains("GEORGESCU ANDREI"));
            // A date after the chosen period must not be printed.
            QVERIFY(!text.contains("21/2/2026")); // outside the period

            QTest::mouseClick(button("ButonListare"), Qt::LeftButton);
            // The export writes ListaRap.xlsx in the data directory and asks the opener to show it
            // exactly once.
            QCOMPARE(opened, QStringList{dir.filePath("ListaRap.xlsx")});
            QVERIFY(QFile(opened.value(0)).size() > 0);
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('|')));
        }
        QDir::setCurrent(previous);
    }
};

QTEST_MAIN(TestActivityReport)
#include "tst_activityreport.moc"
