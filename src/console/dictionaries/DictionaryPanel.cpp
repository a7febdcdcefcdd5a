/*
 * Binds one dictionary's DictionaryDataSet to a one-column grid, a navigator and a name edit box,
 * and keeps the three in step. Navigator actions, typing and beginWrite all go through perform.
 * perform refuses everything but post and cancel while inScriere_ is set, and turns DatabaseError
 * into a message. The data set's stateChanged and currentRowChanged signals drive stateChanged and
 * rowChanged, which update the flags, the grid's selection, the navigator and the edit box. The
 * guards refreshing_, typing_ and syncingGrid_ keep these updates from coming back as user
 * actions.
 */
#include "DictionaryPanel.h"

#include "tables/DatabaseError.h"
#include "tables/Table.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

const QString DictionaryPanel::RefusalText =
    QStringLiteral("Ati activat o operatie de scriere in baza de date. Fie o validati, fie o anulati ca sa puteti "
                   "face alta manevra pe baza de date!");

namespace {
const QString RightClickHint = QStringLiteral("Click de mouse dreapta  permite vizualizarea tuturor inregistrarilor");
}

// The data set is a child of the panel and is deleted with it. The object name carries the table
// so that panels can be told apart.
DictionaryPanel::DictionaryPanel(DictionaryDefinition definition, QWidget* parent)
    : QFrame(parent), data_(new DictionaryDataSet(std::move(definition), this)) {
    setObjectName(QStringLiteral("panel") + data_->definition().table);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    navigator_ = new DictionaryNavigator(this);
    layout->addWidget(navigator_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(data_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in the grid; the edit box is the only editor.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    // Presses on cells reach the viewport, not the frame, so right clicks there are caught in
    // eventFilter.
    grid_->viewport()->installEventFilter(this);
    grid_->setAccessibleName(data_->definition().column);
    layout->addWidget(grid_, 1);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("nameEdit"));
    edit_->setToolTip(QStringLiteral("Casuta de editare"));
    edit_->setStatusTip(QStringLiteral("Casuta de editare"));
    edit_->setAccessibleName(QStringLiteral("Casuta de editare"));
    layout->addWidget(edit_);

    editors_ = new QVBoxLayout;
    editors_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(editors_);

    setFullListOnRightClick(true);

    connect(navigator_, &DictionaryNavigator::triggered, this, &DictionaryPanel::perform);
    connect(data_, &DictionaryDataSet::stateChanged, this, &DictionaryPanel::stateChanged);
    connect(data_, &DictionaryDataSet::currentRowChanged, this, &DictionaryPanel::rowChanged);
    // syncingGrid_ is set while rowChanged moves the selection itself, so a move that came from
    // the data set is not sent back to it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!syncingGrid_ && current.isValid())
            data_->setCurrent(current.row());
    });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && !inScriere_)
            emit rowDoubleClicked();
    });
    // The edit box is bound to the name field: typing into it begins writing the current row.
    // The box's own text, not the signal's: an upper-casing box reports its typed text after the corrected one.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        // refreshing_ marks text set by refreshEditor, which must not count as typing.
        if (refreshing_)
            return;
        // typing_ keeps refreshEditor, reached through perform and stateChanged, from overwriting
        // the typed text with the row's stored text.
        typing_ = true;
        const bool writing = beginWrite();
        typing_ = false;
        if (writing)
            data_->setValue(data_->definition().nameField, edit_->text());
        else
            refreshEditor();
    });
    updateNavigator();
}

void DictionaryPanel::setFullListOnRightClick(bool on) {
    fullListOnRightClick_ = on;
    setToolTip(on ? RightClickHint : QString());
    setStatusTip(on ? RightClickHint : QString());
}

void DictionaryPanel::showError(const DatabaseError& e) const {
    messages().error(e.text());
}

bool DictionaryPanel::open(const QString& dir) {
    data_->setDirectory(dir);
    try {
        data_->openList();
    } catch (const DatabaseError& e) {
        // Closing leaves the data set Inactive, so every navigator action is then ignored.
        messages().error(readErrorText_.isEmpty() ? e.text() : readErrorText_);
        data_->close();
        return false;
    }
    int width = 0;
    for (const FieldDef& f : data_->fields())
        if (f.name.compare(data_->definition().nameField, Qt::CaseInsensitive) == 0)
            width = f.width;
    // The last field matching the name case-insensitively sets the limit. A width of 0, or no such
    // field, falls back to QLineEdit's default of 32767.
    edit_->setMaxLength(width > 0 ? width : 32767);
    return true;
}

void DictionaryPanel::showAll() {
    try {
        data_->openList();
    } catch (const DatabaseError& e) {
        showError(e);
    }
}

void DictionaryPanel::search(const QString& text, bool beginsWith) {
    if (text.isEmpty() || inScriere_)
        return;
    // For example, "ab" becomes "ab%" when begins-with is checked and "%ab%" otherwise; the result
    // is bound to :fragm in the LIKE.
    const QString fragment = beginsWith ? text + QStringLiteral("%") : QStringLiteral("%") + text + QStringLiteral("%");
    try {
        data_->openSearch(fragment);
    } catch (const DatabaseError& e) {
        showError(e);
    }
}

void DictionaryPanel::close() {
    data_->close();
}

void DictionaryPanel::perform(DictionaryNavigator::Action action) {
    using A = DictionaryNavigator::Action;
    if (inScriere_ && action != A::Post && action != A::Cancel) {
        messages().show(refusalKind_, RefusalText);
        return;
    }
    // Without an open dictionary, actions do nothing and show no message.
    if (data_->state() == DictionaryDataSet::State::Inactive)
        return;
    try {
        switch (action) {
        case A::First:
            data_->setCurrent(0);
            break;
        case A::Prior:
            data_->setCurrent(data_->current() - 1);
            break;
        case A::Next:
            data_->setCurrent(data_->current() + 1);
            break;
        case A::Last:
            data_->setCurrent(data_->count() - 1);
            break;
        case A::Insert:
            // A new row joins the full list, not the rows of a search.
            data_->openList();
            data_->insert();
            break;
        case A::Delete:
            data_->remove();
            break;
        case A::Edit:
            data_->edit();
            break;
        case A::Post:
            post();
            break;
        case A::Cancel:
            data_->cancel();
            break;
        }
    } catch (const DatabaseError& e) {
        showError(e);
    }
}

void DictionaryPanel::post() {
    // The rule shows its own message when it refuses.
    if (!inScriere_ || (postRule_ && !postRule_()))
        return;
    const QString& key = data_->definition().keyField;
    QVariant value;
    // For an edit, the key is read from the row being written and kept as ultimulNrCrt_. A key
    // supplied by newKey_ leaves ultimulNrCrt_ unchanged.
    if (inEditare_) {
        ultimulNrCrt_ = data_->value(key);
        value = ultimulNrCrt_;
        data_->post(value);
    } else if (newKey_) {
        value = newKey_();
        data_->post(value);
    } else {
        const qint64 number = data_->postNumbered();
        // For example, a last key of 41 writes the new row as 42 and sets ultimulNrCrt_ to 41.
        ultimulNrCrt_ = number - 1;
        value = number;
    }
    // Posting rereads the rows, so the written row is found again by its key and made current.
    data_->locate(key, value);
}

int DictionaryPanel::tableRowCount() const {
    // Opens the table file directly, so rows hidden by a search are counted too.
    Table t(data_->directory(), data_->definition().fileName());
    t.open();
    return t.recordCount();
}

bool DictionaryPanel::beginWrite() {
    if (data_->state() == DictionaryDataSet::State::Inactive)
        return false;
    if (data_->isWriting())
        return true;
    // An empty list starts an insert (which reopens the full list) and any other list an edit. The
    // result is read back because a failure inside perform is only shown.
    perform(data_->count() == 0 ? DictionaryNavigator::Action::Insert : DictionaryNavigator::Action::Edit);
    return data_->isWriting();
}

void DictionaryPanel::stateChanged() {
    const auto state = data_->state();
    // inEditare_ is set only on entering Edit from outside writing and cleared on Insert. After a
    // post or cancel it keeps the last mode, which post relies on.
    if (state == DictionaryDataSet::State::Edit && !inScriere_)
        inEditare_ = true;
    else if (state == DictionaryDataSet::State::Insert)
        inEditare_ = false;
    const bool writing = data_->isWriting();
    // writingChanged fires only on a change, and the grid is disabled for the whole write.
    if (writing != inScriere_) {
        inScriere_ = writing;
        grid_->setEnabled(!writing);
        emit writingChanged(writing);
    }
    updateNavigator();
    refreshEditor();
}

void DictionaryPanel::rowChanged() {
    syncingGrid_ = true;
    const int row = data_->current();
    if (row >= 0)
        grid_->selectionModel()->setCurrentIndex(data_->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        grid_->selectionModel()->clear();
    syncingGrid_ = false;
    updateNavigator();
    refreshEditor();
}

void DictionaryPanel::refreshEditor() {
    const QString text = data_->text(data_->definition().nameField);
    // A call made during typing leaves the box alone, but rowShown is still emitted so the
    // dialog's editors follow.
    if (!typing_ && edit_->text() != text) {
        refreshing_ = true;
        edit_->setText(text);
        refreshing_ = false;
    }
    emit rowShown();
}

void DictionaryPanel::updateNavigator() {
    navigator_->updateButtons(data_->state() != DictionaryDataSet::State::Inactive, data_->isWriting(),
                              data_->current(), data_->count());
}

bool DictionaryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (fullListOnRightClick_ && !inScriere_)
            showAll();
        // Every right press on the grid is consumed, even when no list is shown, so a right click
        // never moves the grid's selection.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void DictionaryPanel::mousePressEvent(QMouseEvent* event) {
    // This handles right clicks on the frame itself, outside the grid's viewport.
    if (event->button() == Qt::RightButton && fullListOnRightClick_ && !inScriere_)
        showAll();
    QFrame::mousePressEvent(event);
}
