#include "ReportWorkbook.h"

#include "DesktopOpener.h"

#include "layouts/Layouts.h"
#include "tables/DataFileMode.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>

namespace {

ReportWorkbook::Opener& currentOpener() {
    static ReportWorkbook::Opener opener = &ReportWorkbook::openWithDesktop;
    return opener;
}

// Colour 36 of the spreadsheet's standard palette, a light yellow.
constexpr lxw_color_t HeaderColour = 0xFFFF99;
// 9 mm.
constexpr double SideMargin = 0.354330708661417;
constexpr uint8_t PaperA4 = 9;

constexpr lxw_row_t TitleRow = 1;
constexpr lxw_row_t HeaderRow = 4;
constexpr lxw_row_t FirstDataRow = 5;

struct Column {
    const char* caption;
    double width;
    bool headerWrapped;
};
constexpr Column Columns[] = {{"Nr. crt", 3, true},        {"Nume prenume", 27, true},    {"CNP", 14, true},
                              {"Cod psiholog", 12, false}, {"Tip activitate", 11, false}, {"Data ex.", 10, true},
                              {"Aviz", 10, true}};
constexpr lxw_col_t ColumnCount = sizeof(Columns) / sizeof(Columns[0]);

lxw_format* headerFormat(lxw_workbook* book, bool wrapped) {
    lxw_format* f = workbook_add_format(book);
    format_set_bold(f);
    format_set_align(f, LXW_ALIGN_CENTER);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (wrapped)
        format_set_text_wrap(f);
    format_set_border(f, LXW_BORDER_MEDIUM);
    format_set_border_color(f, HeaderColour);
    format_set_pattern(f, LXW_PATTERN_SOLID);
    format_set_bg_color(f, HeaderColour);
    return f;
}

// Data cells are top-aligned; all but the running number are centred, the name, the code and the date wrapped.
lxw_format* dataFormat(lxw_workbook* book, bool centred, bool wrapped, const char* numberFormat = nullptr) {
    lxw_format* f = workbook_add_format(book);
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (centred)
        format_set_align(f, LXW_ALIGN_CENTER);
    if (wrapped)
        format_set_text_wrap(f);
    if (numberFormat)
        format_set_num_format(f, numberFormat);
    return f;
}

// Lines a wrapped text takes in a column `width` characters wide. A spreadsheet fits a row to its wrapped text only
// when the row is laid out there; from a file LibreOffice keeps the default height and the second line of a long
// name runs over the next person. So the rows are given their height here. A column's width counts digits; capital
// letters are wider, and the estimate errs on the generous side, so a name is never cut.
int wrappedLines(const QString& text, double width) {
    const auto weight = [](const QString& word) {
        double w = 0;
        for (QChar c : word)
            w += c.isUpper() ? 1.35 : c.isLetterOrNumber() ? 1.0 : 0.6;
        return w;
    };
    constexpr double Space = 0.5;
    int lines = 1;
    double used = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        double w = weight(word);
        if (used > 0 && used + Space + w <= width) {
            used += Space + w;
            continue;
        }
        if (used > 0)
            ++lines;
        // A word wider than the column is broken across lines.
        for (; w > width; w -= width)
            ++lines;
        used = w;
    }
    return lines;
}

// Gives a row the height of its most wrapped cell; a row of one line keeps the default.
lxw_error fitRow(lxw_worksheet* sheet, lxw_row_t row, int lines) {
    return lines > 1 ? worksheet_set_row(sheet, row, lines * LXW_DEF_ROW_HEIGHT, nullptr) : LXW_NO_ERROR;
}

// A date the spreadsheet can hold as a date value (its calendar starts in 1900).
bool isSheetDate(const QDate& d) {
    return d.isValid() && d.year() >= 1900 && d.year() <= 9999;
}

// Fills the sheet row by row, top to bottom, each row's height set before the next row starts; returns the first
// write error (LXW_NO_ERROR when all went in).
lxw_error fillSheet(lxw_workbook* book, const QString& laboratoryCode, const QList<ReportListRow>& rows) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    if (!sheet)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;

    worksheet_set_portrait(sheet);
    worksheet_set_paper(sheet, PaperA4);
    worksheet_center_horizontally(sheet);
    worksheet_set_margins(sheet, SideMargin, SideMargin, -1, -1);
    // The header row is repeated on every printed page, so each page says what its columns are.
    lxw_error err = worksheet_repeat_rows(sheet, HeaderRow, HeaderRow);

    const auto keep = [&err](lxw_error e) {
        if (err == LXW_NO_ERROR)
            err = e;
    };

    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_align(title, LXW_ALIGN_CENTER);
    format_set_align(title, LXW_ALIGN_VERTICAL_TOP);
    format_set_text_wrap(title);
    keep(worksheet_merge_range(sheet, TitleRow, 1, TitleRow, ColumnCount - 1,
                               (ReportWorkbook::TitleText + laboratoryCode).toUtf8().constData(), title));

    lxw_format* header[2] = {headerFormat(book, false), headerFormat(book, true)};
    int headerLines = 1;
    for (lxw_col_t c = 0; c < ColumnCount; ++c) {
        keep(worksheet_set_column(sheet, c, c, Columns[c].width, nullptr));
        keep(worksheet_write_string(sheet, HeaderRow, c, Columns[c].caption, header[Columns[c].headerWrapped]));
        if (Columns[c].headerWrapped)
            headerLines =
                std::max(headerLines, wrappedLines(QString::fromLatin1(Columns[c].caption), Columns[c].width));
    }
    keep(fitRow(sheet, HeaderRow, headerLines));

    lxw_format* number = dataFormat(book, false, false);
    lxw_format* wrapped = dataFormat(book, true, true);
    // "@" keeps a retyped code as text too, so its leading zero survives an edit.
    lxw_format* code = dataFormat(book, true, true, "@");
    lxw_format* plain = dataFormat(book, true, false);
    lxw_format* date = dataFormat(book, true, true, "d/m/yyyy");

    lxw_row_t r = FirstDataRow;
    for (const ReportListRow& row : rows) {
        const auto text = [&](lxw_col_t c, const QString& s, lxw_format* f) {
            keep(worksheet_write_string(sheet, r, c, s.toUtf8().constData(), f));
        };
        text(0, QString::number(r - FirstDataRow + 1) + QLatin1Char('.'), number);
        text(1, row.name, wrapped);
        text(2, row.cnp, code);
        text(3, row.psychologist, plain);
        text(4, row.activity, plain);
        if (isSheetDate(row.date)) {
            lxw_datetime d{row.date.year(), row.date.month(), row.date.day(), 0, 0, 0.0};
            keep(worksheet_write_datetime(sheet, r, 5, &d, date));
        } else if (row.date.isValid()) {
            text(5, QStringLiteral("%1/%2/%3").arg(row.date.day()).arg(row.date.month()).arg(row.date.year()), date);
        } else {
            keep(worksheet_write_blank(sheet, r, 5, date));
        }
        text(6, row.notice, plain);
        // Of the wrapped cells only the name and the code can be longer than their column; a date never is.
        keep(fitRow(sheet, r,
                    std::max(wrappedLines(row.name, Columns[1].width), wrappedLines(row.cnp, Columns[2].width))));
        ++r;
    }
    return err;
}

} // namespace

ReportWorkbook::Opener ReportWorkbook::setOpener(Opener opener) {
    Opener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

int ReportWorkbook::openWithDesktop(const QString& path) {
    return DesktopOpener::open(path, [path] { messages().information(notOpenedText(path)); });
}

QString ReportWorkbook::listTableFailedText() {
    return QStringLiteral("Nu pot scrie tabelul ") + Layouts::listaRap().fileName;
}

QString ReportWorkbook::workbookFailedText(const QString& path) {
    return QStringLiteral("Nu pot scrie registrul ") + path;
}

QString ReportWorkbook::notOpenedText(const QString& path) {
    return QStringLiteral("Registrul a fost scris in %1; deschideti-l cu un program de calcul tabelar.").arg(path);
}

void ReportWorkbook::writeListTable(const QString& dir, const QList<ReportListRow>& rows) {
    const TableLayout layout = Layouts::listaRap();
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table table(dir, layout.fileName);
    table.open();
    // NrCrt stays empty: the running number is the workbook's.
    table.inTransaction([&] {
        for (const ReportListRow& row : rows) {
            table.append();
            table.setString(QStringLiteral("NUME"), row.name);
            table.setString(QStringLiteral("CNP"), row.cnp);
            table.setString(QStringLiteral("CODPSIHO"), row.psychologist);
            table.setString(QStringLiteral("ACTIVIT"), row.activity);
            if (row.date.isValid())
                table.setDate(QStringLiteral("DATA_EX"), row.date);
            table.setString(QStringLiteral("AVIZ"), row.notice);
            table.post();
        }
    });
}

QString ReportWorkbook::writeWorkbook(const QString& path, const QString& laboratoryCode,
                                      const QList<ReportListRow>& rows) {
    // Written beside the workbook and put in its place when whole: a failure leaves an older workbook as it was.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    // The writer opens the file itself with the umask's mode; made first with the data directory's mode, it is
    // only truncated and keeps that mode, never readable by more people than the tables.
    if (!DataFileMode::createEmpty(part))
        return QStringLiteral("cannot create %1").arg(QFileInfo(part).fileName());
    // Each row goes to disk when the next one starts: a year's list is written in two thirds of the time and never
    // held whole in memory. The sheet is therefore filled strictly top to bottom.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(part).constData(), &options);
    if (!book)
        return QStringLiteral("out of memory");
    const lxw_error filled = fillSheet(book, laboratoryCode, rows);
    const lxw_error closed = workbook_close(book); // frees the workbook whatever it returns
    const lxw_error err = filled != LXW_NO_ERROR ? filled : closed;
    if (err != LXW_NO_ERROR) {
        QFile::remove(part);
        return QString::fromUtf8(lxw_strerror(err));
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        return QString::fromStdString(ec.message());
    }
    return {};
}

QList<ReportListRow> ReportWorkbook::readListTable(const QString& dir) {
    Table table(dir, Layouts::listaRap().fileName);
    table.open();
    QList<ReportListRow> rows;
    rows.reserve(table.recordCount());
    for (table.first(); !table.eof(); table.next())
        rows.append({table.asString("CNP"), table.asString("NUME"), table.asString("ACTIVIT"),
                     table.asString("CODPSIHO"), table.asString("AVIZ"),
                     table.value("DATA_EX").isNull() ? QDate() : table.asDate("DATA_EX")});
    return rows;
}

bool ReportWorkbook::remakeFromListTable(const QString& dir) {
    const QString path = QDir(dir).absoluteFilePath(FileName);
    if (!QFileInfo(path).isFile())
        return true;
    try {
        const QList<ReportListRow> rows = readListTable(dir);
        Table lab(dir, Layouts::codLaborator().fileName);
        lab.open();
        lab.first();
        if (!lab.eof() && writeWorkbook(path, lab.asString(0), rows).isEmpty())
            return true;
    } catch (const DatabaseError&) {
    }
    // A workbook whose rows cannot be known may name anybody: it goes.
    return QFile::remove(path);
}

void ReportWorkbook::run(const QString& dir, const QString& laboratoryCode) {
    QList<ReportListRow> rows;
    try {
        rows = ReportList::read(dir);
    } catch (const DatabaseError&) {
        messages().error(ReportList::CannotOpenText);
        return;
    }
    // A period without examinations still replaces the list: an older report's rows must not stand as this one's.
    if (rows.isEmpty())
        messages().information(ReportList::NoRowsText);
    const QString path = QDir(dir).absoluteFilePath(FileName);
    if (QFileInfo::exists(path) && !messages().question(OverwriteText))
        return;

    try {
        writeListTable(dir, rows);
    } catch (const DatabaseError&) {
        messages().error(listTableFailedText());
        return;
    }
    if (!writeWorkbook(path, laboratoryCode, rows).isEmpty()) {
        messages().error(workbookFailedText(path));
        return;
    }
    if (rows.isEmpty())
        return;
    // The shell's convention: 32 or less, nothing was opened.
    if (currentOpener()(path) <= 32)
        messages().information(notOpenedText(path));
}
