/*
 * Shows a report table in a read-only grid inside a raised panel and, on a notice cell, pops a
 * list of that notice's texts over the grid. showTable first calls finish to drop any earlier
 * model, then selects the columns() fields from the file and hands the opened query to a
 * ReportViewModel, which moves the query's one cursor to a row whenever the view asks for a cell.
 * listNotices reads the same query at the clicked row and loads the notice types from dir_. It
 * then fills the list and places it below the cell. finish and the destructor detach the model
 * from the grid before it is freed.
 */
#include "PanelVizualizare.h"

#include "ArchiveStyle.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "tables/TableFiles.h"
#include "ui/ColorButton.h"
#include "ui/EventAction.h"
#include "ui/Messages.h"
#include "ui/PanelCloser.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

// The rows of a report table as a grid reads them: cells are read only when shown.
class ReportViewModel : public QAbstractTableModel {
public:
    explicit ReportViewModel(std::unique_ptr<Query> rows) : rows_(std::move(rows)) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_->recordCount(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_->fieldCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // The view counts rows from 0 and the query from 1, so view row 0 reads record 1. The
        // cursor is shared with listNotices, so every read moves it first rather than trusting
        // where it was left.
        rows_->moveTo(index.row() + 1);
        // A date never set (day 0) shows as an empty cell, not as the calendar's first day.
        if (rows_->field(index.column()).type == FieldType::Date &&
            (rows_->value(index.column()).isNull() || rows_->asFloat(index.column()) == 0))
            return QString();
        return rows_->asString(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        // Row headers count from 1, matching the record numbers rather than the view's rows.
        if (orientation == Qt::Vertical)
            return section + 1;
        return rows_->field(section).name;
    }
    Query& rows() const { return *rows_; }

private:
    std::unique_ptr<Query> rows_;
};

PanelVizualizare::PanelVizualizare(NoticeLogic::ActivityNames names, QWidget* parent)
    : QFrame(parent), names_(std::move(names)) {
    setObjectName(QStringLiteral("PanelVizualizare"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("GrilaVizualizare"));
    grid_->setAccessibleName(QStringLiteral("Date raportate"));
    grid_->setToolTip(QStringLiteral("Click pe aviz permite vizualizarea avizului"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are the font's height plus 6 pixels of padding, so they follow the font size.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    layout->addWidget(grid_, 1);
    auto* done =
        ArchiveStyle::button(QStringLiteral("AM VIZUALIZAT"), QStringLiteral("ButonTerminareVizualizare"), this);
    layout->addWidget(done);

    notices_ = new QListWidget(this);
    notices_->setObjectName(QStringLiteral("ListaAviz"));
    notices_->setAccessibleName(QStringLiteral("Avize"));
    notices_->setToolTip(QStringLiteral("Click de mouse inchide lista avizelor"));
    notices_->setFrameShape(QFrame::Box);
    notices_->setStyleSheet(QStringLiteral("QListWidget { background: #ffffe1; border: 1px solid black; }"));
    // A press anywhere on the list's items closes it, as its tooltip promises.
    EventAction::hideOnPress(notices_->viewport(), notices_);
    notices_->hide();

    connect(done, &QPushButton::clicked, this, &PanelVizualizare::finish);
    connect(grid_, &QTableView::doubleClicked, this, &PanelVizualizare::listNotices);
    // Enter on the current cell does what a double click does, so the notice list can be reached
    // from the keyboard.
    EventAction::onEnter(grid_, [this] { listNotices(grid_->currentIndex()); });
    // Tab leaves the grid instead of stepping through its cells, so focus can reach the button.
    grid_->setTabKeyNavigation(false);
    PanelCloser::withButton(this, done);
    PanelCloser::withEscape(notices_);
}

PanelVizualizare::~PanelVizualizare() {
    // model_ is freed before the base destructor deletes the child grid, so the grid is detached
    // here rather than left pointing at a freed model while it is destroyed.
    grid_->setModel(nullptr);
}

QStringList PanelVizualizare::columns() {
    QStringList names;
    // Fields keep the report layout's order, so an index into this list is also the grid column of
    // that field; listNotices relies on this to find the Aviz column.
    for (const FieldDef& f : Layouts::reportTable(QString(), 1).fields)
        if (f.name != QLatin1String("Cod_Laborator") && f.name != QLatin1String("CodPsihologi"))
            names << f.name;
    return names;
}

bool PanelVizualizare::showTable(const QString& dir, const QString& fileName) {
    // Releasing the previous query first means a failed open leaves no stale rows behind and the
    // grid never holds a model that is being replaced.
    finish();
    dir_ = dir;
    QStringList quoted;
    for (const QString& c : columns())
        quoted << TableFiles::quote(c);
    try {
        // For columns A and B of a file whose base name is R, the text becomes SELECT with quoted
        // A and B joined by a comma and a space, FROM the quoted R.
        auto rows = std::make_unique<Query>(
            dir, QStringLiteral("SELECT %1 FROM %2")
                     .arg(quoted.join(QStringLiteral(", ")), TableFiles::quote(TableFiles::baseName(fileName))));
        rows->open();
        model_ = std::make_unique<ReportViewModel>(std::move(rows));
    } catch (const DatabaseError&) {
        // The grid already has no model because finish ran, so hiding is all that is left to undo.
        hide();
        messages().error(CannotOpenText);
        return false;
    }
    // Columns are sized only after the model is set, since the grid has nothing to measure before
    // that.
    grid_->setModel(model_.get());
    grid_->resizeColumnsToContents();
    show();
    raise();
    return true;
}

void PanelVizualizare::finish() {
    notices_->hide();
    grid_->setModel(nullptr);
    model_.reset();
    hide();
}

void PanelVizualizare::listNotices(const QModelIndex& index) {
    // Only cells of the Aviz column act. After finish there is no model, so a late double click or
    // Enter does nothing.
    if (!model_ || !index.isValid() || index.column() != columns().indexOf(QStringLiteral("Aviz")))
        return;
    Query& rows = model_->rows();
    rows.moveTo(index.row() + 1);
    const QString notice = rows.asString(QStringLiteral("Aviz"));
    // A cell with no notice also closes a list still showing from an earlier cell.
    if (!NoticeLogic::hasNotice(notice)) {
        notices_->hide();
        return;
    }
    NoticeLogic::NoticeTypes types;
    try {
        // Types are read again on each click, so the list follows the types table as it is now. On
        // failure the list is left as it was.
        types = NoticeLogic::readTypes(dir_);
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu puteti extrage informatia cu privire la tipurile de avize psihologice!"));
        return;
    }
    notices_->clear();
    notices_->addItems(NoticeLogic::noticeTexts(notice, rows.asString(QStringLiteral("TipActivitate")), types, names_));
    // Below the clicked cell, inside the panel.
    const QRect cell = grid_->visualRect(index);
    const QPoint at = grid_->viewport()->mapTo(this, cell.bottomLeft());
    // Example: in an 800 by 600 panel, w is min(780, 520) = 520. With rows 20 pixels high and 3
    // items, h is min(300, 20 × 4 + 8) = 88. A cell at x 400 is clamped to 800 - 520 - 10 = 270,
    // keeping the list inside the panel.
    const int w = qMin(width() - 20, 520);
    const int h = qMin(height() / 2, notices_->sizeHintForRow(0) * (notices_->count() + 1) + 8);
    notices_->setGeometry(qBound(10, at.x(), width() - w - 10), qBound(10, at.y(), height() - h - 10), w, h);
    notices_->show();
    notices_->raise();
}
