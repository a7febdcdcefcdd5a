/*
 * Exercises the printing service by writing PDFs into a fresh temporary folder. Before each test,
 * init puts that folder's path in VARDEN_PRINT_TO, and cleanup removes it afterwards. Each job
 * draws through a PrintRenderer callback that gets the painter and the printer. The files are then
 * read back by running pdftotext and pdfinfo as processes. The tests cover file names made from
 * titles, numbering that avoids overwriting, batches through printAll, a printer chosen in a
 * dialog, page layout, pagination of a QTextDocument, and swapping the process-wide service with
 * ScopedPrintService.
 */
#include "ui/DialogPrintService.h"
#include "ui/PdfPrintService.h"
#include "ui/PrintService.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

namespace {

QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // The tool gets up to 30 seconds. On a timeout or a non-zero exit, the function returns a
    // bracketed failure text with the tool's error output, so the comparison that uses it fails
    // and shows why.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& file) {
    // "-" sends the text to standard output, and UTF-8 keeps the Romanian letters intact.
    return runTool("pdftotext", {"-enc", "UTF-8", file, "-"});
}

QString pdfInfo(const QString& file, const QString& field) {
    // Multiline mode makes ^ and $ match at each line of pdfinfo's "Field: value" output. A
    // missing field yields an empty string.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(runTool("pdfinfo", {file})).captured(1).trimmed();
}

PrintRenderer drawText(const QString& text) {
    return [text](QPainter& painter, QPrinter&) {
        painter.setFont(QFont("DejaVu Sans", 14));
        // The baseline is placed at the font's ascent so the top of the text sits at the painter's
        // origin.
        painter.drawText(QPointF(0, painter.fontMetrics().ascent()), text);
    };
}

} // namespace

class TestPrintService : public QObject {
    Q_OBJECT

private:
    // init creates the folder and cleanup deletes it, so each test starts with an empty folder.
    QTemporaryDir* out_ = nullptr;

private slots:
    void init() {
        out_ = new QTemporaryDir;
        QVERIFY(out_->isValid());
        qputenv("VARDEN_PRINT_TO", QFile::encodeName(out_->path()));
    }

    void cleanup() {
        qunsetenv("VARDEN_PRINT_TO");
        delete out_;
        out_ = nullptr;
    }

    void writesPdfNamedAfterTitle() {
        const QString text = QStringLiteral("Înălțime și greutate: ăâîșț ĂÂÎȘȚ");
        PrintJob job;
        job.title = "FISA PERSONALA";
        QVERIFY(printService().print(job, drawText(text)));

        // The expected file is the title plus .pdf in the output folder; this title has no
        // characters that need replacing.
        const QString file = QDir(out_->path()).filePath("FISA PERSONALA.pdf");
        QCOMPARE(printService().lastOutputFile(), file);
        // The text read back must equal the drawn string, which shows the Romanian letters
        // survived in the PDF.
        QCOMPARE(pdfText(file).trimmed(), text);
        QCOMPARE(pdfInfo(file, "Title"), job.title);
    }

    void sameTitleDoesNotOverwrite() {
        PrintJob job;
        job.title = "AVIZ PSIHOLOGIC";
        QStringList written;
        for (const char* text : {"primul", "al doilea", "al treilea"}) {
            QVERIFY(printService().print(job, drawText(text)));
            written << QFileInfo(printService().lastOutputFile()).fileName();
        }
        // Repeated titles get " (2)", " (3)" before the extension, and the first job keeps the
        // plain name.
        QCOMPARE(written, QStringList({"AVIZ PSIHOLOGIC.pdf", "AVIZ PSIHOLOGIC (2).pdf", "AVIZ PSIHOLOGIC (3).pdf"}));
        QCOMPARE(pdfText(out_->filePath("AVIZ PSIHOLOGIC.pdf")).trimmed(), QString("primul"));
        QCOMPARE(pdfText(out_->filePath("AVIZ PSIHOLOGIC (2).pdf")).trimmed(), QString("al doilea"));
    }

    void severalJobsAtOnceAreEachWritten() {
        QList<PrintTask> tasks;
        for (const char* text : {"pagina 1", "pagina 2", "pagina 3"}) {
            PrintTask t;
            t.job.title = "AVIZ PSIHOLOGIC";
            t.render = drawText(text);
            tasks << t;
        }
        QCOMPARE(printService().printAll(tasks), 3);
        // An empty batch writes nothing and returns 0.
        QCOMPARE(printService().printAll({}), 0);
        QCOMPARE(pdfText(out_->filePath("AVIZ PSIHOLOGIC.pdf")).trimmed(), QString("pagina 1"));
        QCOMPARE(pdfText(out_->filePath("AVIZ PSIHOLOGIC (3).pdf")).trimmed(), QString("pagina 3"));
        // Three tasks make exactly three files, so no "(4)" may appear.
        QVERIFY(!QFileInfo::exists(out_->filePath("AVIZ PSIHOLOGIC (4).pdf")));
    }

    // "Print to file" in the print dialog names one file for all the jobs of a call.
    void jobsToAChosenFileEachGetTheirOwn() {
        // The existing "aviz (2).pdf" must be skipped by the numbering and left as it was.
        QFile earlier(out_->filePath("aviz (2).pdf"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
        earlier.close();
        QList<PrintTask> tasks;
        for (const char* text : {"pagina 1", "pagina 2", "pagina 3"}) {
            PrintTask t;
            t.job.title = "AVIZ PSIHOLOGIC";
            t.render = drawText(text);
            tasks << t;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out_->filePath("aviz.pdf"));

        // The first job takes the chosen name. The later jobs get numbered names past the taken
        // "(2)", so they land at "(3)" and "(4)".
        QCOMPARE(DialogPrintService::printAllOn(printer, tasks), 3);
        QCOMPARE(pdfText(out_->filePath("aviz.pdf")).trimmed(), QString("pagina 1"));
        QCOMPARE(pdfText(out_->filePath("aviz (3).pdf")).trimmed(), QString("pagina 2"));
        QCOMPARE(pdfText(out_->filePath("aviz (4).pdf")).trimmed(), QString("pagina 3"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("kept")); // a file nobody chose is left alone
        // Four files means the three written plus the untouched earlier one.
        QCOMPARE(QDir(out_->path()).entryList(QDir::Files).size(), 4);
    }

    void numberedNameGoesBeforeTheExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension") << "fisa.pdf"
                                   << "fisa (2).pdf";
        QTest::newRow("dots in the name") << "fisa 1.3.2004.pdf"
                                          << "fisa 1.3.2004 (2).pdf";
        QTest::newRow("no extension") << "fisa"
                                      << "fisa (2)";
        // A name that is only an extension gets the number after it.
        QTest::newRow("only an extension") << ".pdf"
                                           << ".pdf (2)";
    }

    void numberedNameGoesBeforeTheExtension() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QDir folder(out_->path());
        // The folder's name contains a dot, so the number must go by the file name's extension,
        // not the first dot in the path.
        QVERIFY(folder.mkdir("a.b"));
        const QString path = folder.filePath("a.b/" + name);
        // A free path comes back unchanged; " (2)" is added only once the file exists.
        QCOMPARE(numberedFileName(path), path);
        QFile taken(path);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        QCOMPARE(numberedFileName(path), folder.filePath("a.b/" + expected));
    }

    void titleBecomesSafeFileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // Slashes, the refused characters and control characters become underscores. An empty or
        // dots-only title becomes document.pdf, and a 300-letter title is cut to 100 letters
        // before ".pdf".
        QTest::newRow("date with slashes") << "Raport 1/3/2004 - 31/3/2004"
                                           << "Raport 1_3_2004 - 31_3_2004.pdf";
        QTest::newRow("refused characters") << "a:b*c?d\"e<f>g|h\\i"
                                            << "a_b_c_d_e_f_g_h_i.pdf";
        QTest::newRow("Romanian letters kept") << "Tipărire aviz ș ț"
                                               << "Tipărire aviz ș ț.pdf";
        QTest::newRow("control characters") << "doua\nrânduri\t"
                                            << "doua_rânduri_.pdf";
        QTest::newRow("no title") << ""
                                  << "document.pdf";
        QTest::newRow("only dots") << " .. "
                                   << "document.pdf";
        // The slash is replaced, so "../sus" stays a file inside the output folder.
        QTest::newRow("parent folder") << "../sus"
                                       << ".._sus.pdf";
        QTest::newRow("very long") << QString(300, u'ă') << QString(100, u'ă') + ".pdf";
    }

    void titleBecomesSafeFileName() {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        PrintJob job;
        job.title = title;
        // Each row really prints, so the expected name must also be one the file system accepts.
        QVERIFY(printService().print(job, drawText("x")));
        QCOMPARE(printService().lastOutputFile(), QDir(out_->path()).filePath(expected));
        QVERIFY(QFileInfo::exists(printService().lastOutputFile()));
    }

    void jobLayoutReachesPrinter_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<bool>("wide");
        QTest::newRow("portrait") << int(QPageLayout::Portrait) << QMarginsF(10, 20, 30, 40) << false;
        QTest::newRow("landscape") << int(QPageLayout::Landscape) << QMarginsF(5, 5, 5, 5) << true;
    }

    void jobLayoutReachesPrinter() {
        QFETCH(int, orientation);
        QFETCH(QMarginsF, margins);
        QFETCH(bool, wide);
        PrintJob job;
        job.title = "Profil";
        job.orientation = QPageLayout::Orientation(orientation);
        job.margins = margins;

        QPageLayout seen;
        // The renderer copies the printer's page layout, so the test sees what the service set
        // before drawing.
        QVERIFY(printService().print(job, [&seen](QPainter& painter, QPrinter& printer) {
            seen = printer.pageLayout();
            painter.drawText(QPointF(10, 100), "Profil");
        }));
        QCOMPARE(int(seen.orientation()), orientation);
        const QMarginsF got = seen.margins(QPageLayout::Millimeter);
        // The margins read back in millimetres must each match within 0.1.
        QVERIFY2(qAbs(got.left() - margins.left()) < 0.1 && qAbs(got.top() - margins.top()) < 0.1 &&
                     qAbs(got.right() - margins.right()) < 0.1 && qAbs(got.bottom() - margins.bottom()) < 0.1,
                 "margins differ");

        // pdfinfo reports the size as "W x H pts". A width greater than the height means
        // landscape.
        const QRegularExpression size(QStringLiteral("([\\d.]+) x ([\\d.]+) pts"));
        const auto match = size.match(pdfInfo(printService().lastOutputFile(), "Page size"));
        QVERIFY(match.hasMatch());
        QCOMPARE(match.captured(1).toDouble() > match.captured(2).toDouble(), wide);
    }

    void documentIsPaginated() {
        QTextDocument document;
        document.setDefaultFont(QFont("DejaVu Serif", 12));
        QTextCursor cursor(&document);
        // 150 lines in a 12-point serif font must fill at least 3 pages.
        for (int line = 1; line <= 150; ++line) {
            if (line > 1)
                cursor.insertBlock();
            cursor.insertText(QStringLiteral("Rândul %1: șarpe, țânțar, învăță").arg(line));
        }
        QVERIFY(printService().printDocument("LISTARE REZULTATE", document));

        const QString file = out_->filePath("LISTARE REZULTATE.pdf");
        QCOMPARE(printService().lastOutputFile(), file);
        QVERIFY(pdfInfo(file, "Pages").toInt() >= 3);
        const QString text = pdfText(file);
        // Each line must be found followed by a newline, so no line was broken or lost at a page
        // boundary.
        for (int line = 1; line <= 150; ++line)
            QVERIFY2(text.contains(QStringLiteral("Rândul %1: șarpe, țânțar, învăță\n").arg(line)),
                     qPrintable(QString::number(line)));
        QCOMPARE(document.pageSize(), QSizeF(-1, -1)); // the screen's document keeps its own layout
    }

    // A record's columns are laid out in spaces of a fixed-pitch font: a line wider than the page must not wrap.
    void wideLinesKeepWholeAndAligned() {
        QTextDocument document;
        document.setDefaultFont(QFont("Liberation Mono", 10));
        QTextCursor cursor(&document);
        QStringList lines;
        for (int row = 1; row <= 60; ++row) {
            // The row label is padded to 8 characters. Each column is "C", a two-digit number, "="
            // and a product padded to 6, so every line is well over 130 characters.
            QString line = QStringLiteral("RAND %1").arg(row, -8);
            for (int column = 1; column <= 14; ++column)
                line += QStringLiteral("C%1=%2").arg(column, 2, 10, QChar(u'0')).arg(row * column, -6);
            lines << line;
            QTextBlockFormat indented;
            indented.setTextIndent(60);
            if (row > 1)
                cursor.insertBlock();
            cursor.setBlockFormat(indented);
            cursor.insertText(line);
        }
        QVERIFY(lines.front().size() > 130); // far wider than A4 at 10 points
        QVERIFY(printService().printDocument("LISTARE", document));

        const QStringList printed =
            runTool("pdftotext", {"-layout", "-enc", "UTF-8", printService().lastOutputFile(), "-"}).split(u'\n');
        qsizetype lastColumnAt = -1;
        // Each source line must appear on one printed line (compared with whitespace collapsed).
        // Its "C14=" must also start at the same character position as on the previous line, which
        // shows the columns stay aligned.
        for (const QString& line : lines) {
            const auto found = std::find_if(printed.begin(), printed.end(),
                                            [&line](const QString& p) { return p.simplified() == line.simplified(); });
            QVERIFY2(found != printed.end(), qPrintable(line));
            const qsizetype at = found->indexOf("C14=");
            QVERIFY(lastColumnAt < 0 || at == lastColumnAt);
            lastColumnAt = at;
        }
    }

    void replacedServiceTakesTheJobs() {
        QTemporaryDir elsewhere;
        // The replacement writes to the folder given to its constructor, not to VARDEN_PRINT_TO.
        PdfPrintService replacement(elsewhere.path());
        {
            ScopedPrintService scope(replacement);
            PrintJob job;
            job.title = "Etichete";
            QVERIFY(printService().print(job, drawText("x")));
        }
        QCOMPARE(replacement.lastOutputFile(), QDir(elsewhere.path()).filePath("Etichete.pdf"));
        // The default folder stays empty, so the job went only to the replacement.
        QVERIFY(QDir(out_->path()).isEmpty());
        // Once the scope ends, printService() no longer returns the replacement.
        QVERIFY(&printService() != &replacement);
    }
};

QTEST_MAIN(TestPrintService)
#include "tst_PrintService.moc"
