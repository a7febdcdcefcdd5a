/*
 * Runs the activity types dialog over TipActivitate, with two pairs of lists, names and codes, one
 * pair per reason; setMotivCurent shows only one pair. New rows get their NrCrt from
 * NewActivityCode. A double click appends the current row's name and NrCrt to the shown pair, and
 * a right click removes the same row from both lists. A 500 ms timer, running from prepare to
 * release, enables "AM TERMINAT" while the shown names list is not empty. Both closings rebuild
 * the shared code list through ActivityTable and emit activitiesChosen; only finish copies the
 * lists into the ReasonSelection.
 */
#include "TTipActivitateForma.h"


#include "NewActivityCode.h"
#include "battery/BatteryStyle.h"
#include "domain/ActivityTable.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/ColorButton.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

const QString TTipActivitateForma::ReadErrorText = QStringLiteral(
    "Nu puteti extrage informatia cu privire la tipurile de activitate pentru care se elibereaza avizul!");
const QString TTipActivitateForma::LimitText =
    QStringLiteral("Numarul maxim de tipuri de activitate  este 30! Eventual  stergeti tipurile de activitate  care "
                   "nu mai sunt actuale!");

namespace {

DictionaryDefinition definition() {
    DictionaryDefinition d;
    d.table = QStringLiteral("TipActivitate");
    d.nameField = QStringLiteral("DenumireActivit");
    d.column = QStringLiteral("Tip activitate");
    // Table order: the order the activity types were entered in.
    d.listSql = QStringLiteral("SELECT * FROM TipActivitate");
    d.searchSql = QStringLiteral("SELECT * FROM TipActivitate\n WHERE DenumireActivit LIKE :fragm");
    d.insertSql = QStringLiteral("insert into TipActivitate\n  (NrCrt, DenumireActivit)\nvalues\n  (:NrCrt, "
                                 ":DenumireActivit)");
    d.modifySql = QStringLiteral("update TipActivitate\nset\n  NrCrt = :NrCrt,\n  DenumireActivit = "
                                 ":DenumireActivit\nwhere\n  NrCrt = :OLD_NrCrt");
    d.deleteSql = QStringLiteral("delete from TipActivitate\nwhere\n  NrCrt = :OLD_NrCrt");
    return d;
}

} // namespace

TTipActivitateForma::TTipActivitateForma(ReasonSelection& selection, QStringList& coduriActivitati, QWidget* parent)
    : DictionaryDialog(parent), selection_(selection), codes_(coduriActivitati) {
    setObjectName(QStringLiteral("TipActivitateForma"));
    setWindowTitle(QStringLiteral("Tipul de activitate"));
    finishButton_ = addCloseButton(QStringLiteral("AM TERMINAT"), QStringLiteral("finishButton"));
    auto* giveUpButton = addCloseButton(QStringLiteral("Renunt sa selectez"), QStringLiteral("giveUpButton"));
    panel_ = addPanel(definition());
    panel_->setReadErrorText(ReadErrorText);
    panel_->setPostRule([this] { return postAllowed(); });
    // A new row's key is a code string picked from the data directory's held and archived codes;
    // it is empty when every code is held.
    panel_->setNewKey([this] { return QVariant(NewActivityCode::choose(panel_->dataSet().directory())); });

    // The label texts are indexed by reason minus one.
    static const char* const labelTexts[2] = {"Tipuri de activitate pentru primul motiv de examinare",
                                              "Tipuri de activitate pentru motivul al doilea de examinare"};
    auto* lists = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        sets_[i] = new QWidget(this);
        auto* grid = new QGridLayout(sets_[i]);
        grid->setContentsMargins(0, 0, 0, 0);
        names_[i] = new QListWidget(sets_[i]);
        names_[i]->setObjectName(QStringLiteral("ListaActivit%1").arg(i + 1));
        labels_[i] = BatteryStyle::label(QString::fromLatin1(labelTexts[i]), names_[i], sets_[i]);
        labels_[i]->setObjectName(QStringLiteral("EtiTipActivit%1").arg(i + 1));
        labels_[i]->setWordWrap(true);
        // This codes list runs parallel to the names list: row r of one matches row r of the
        // other. Without focus or selection it only displays.
        indexes_[i] = new QListWidget(sets_[i]);
        BatteryStyle::name(indexes_[i], QStringLiteral("Coduri activitate %1").arg(i + 1));
        indexes_[i]->setObjectName(QStringLiteral("ListaIndex%1").arg(i + 1));
        indexes_[i]->setFixedWidth(44);
        indexes_[i]->setFocusPolicy(Qt::NoFocus);
        indexes_[i]->setSelectionMode(QAbstractItemView::NoSelection);
        for (QListWidget* l : {names_[i], indexes_[i]})
            l->viewport()->installEventFilter(this);
        grid->addWidget(labels_[i], 0, 0, 1, 2);
        grid->addWidget(names_[i], 1, 0);
        grid->addWidget(indexes_[i], 1, 1);
        lists->addWidget(sets_[i]);
    }
    lists->addStretch();
    body()->addLayout(lists, 2);

    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this,
            [this] { finishButton_->setEnabled(names_[motivCurent_ - 1]->count() > 0); });
    connect(panel_, &DictionaryPanel::rowDoubleClicked, this, &TTipActivitateForma::chooseCurrentRow);
    connect(finishButton_, &QPushButton::clicked, this, &TTipActivitateForma::finish);
    connect(giveUpButton, &QPushButton::clicked, this, &TTipActivitateForma::giveUp);
    finishButton_->setEnabled(false);
    setMotivCurent(1);
    resize(940, 580);
}

void TTipActivitateForma::setMotivCurent(int reason) {
    // Any value other than 2 gives reason 1; for example, 0 or 3 both select 1.
    motivCurent_ = reason == 2 ? 2 : 1;
    sets_[0]->setVisible(motivCurent_ == 1);
    sets_[1]->setVisible(motivCurent_ == 2);
}

void TTipActivitateForma::prepare() {
    // Both pairs start empty at each showing, even when the selection already holds activities for
    // a reason.
    for (int i = 0; i < 2; ++i) {
        names_[i]->clear();
        indexes_[i]->clear();
    }
    finishButton_->setEnabled(false);
    DictionaryDialog::prepare();
    timer_->start();
}

void TTipActivitateForma::release() {
    timer_->stop();
    DictionaryDialog::release();
}

bool TTipActivitateForma::postAllowed() {
    try {
        // At 30 rows a post is refused; at 29 one more is allowed.
        if (panel_->tableRowCount() >= Limit) {
            messages().warning(LimitText);
            return false;
        }
    } catch (const DatabaseError&) {
        messages().error(ReadErrorText);
        return false;
    }
    return true;
}

void TTipActivitateForma::chooseCurrentRow() {
    const DictionaryDataSet& data = panel_->dataSet();
    if (data.current() < 0)
        return;
    // The activity's own code, not its place in a list a search may have narrowed.
    const int i = motivCurent_ - 1;
    names_[i]->addItem(data.text(QStringLiteral("DenumireActivit")));
    // Its NrCrt goes into the codes list at the same row as the name.
    indexes_[i]->addItem(data.text(QStringLiteral("NrCrt")));
}

void TTipActivitateForma::removeEntry(int list, int row) {
    if (row < 0 || row >= names_[list]->count())
        return;
    delete names_[list]->takeItem(row);
    // Removing from the names list drives the removal; the codes row goes too when it exists.
    if (row < indexes_[list]->count())
        delete indexes_[list]->takeItem(row);
}

bool TTipActivitateForma::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        for (int i = 0; i < 2; ++i)
            if (watched == names_[i]->viewport() || watched == indexes_[i]->viewport()) {
                // The entry under the mouse, else the selected one.
                auto* list = watched == names_[i]->viewport() ? names_[i] : indexes_[i];
                const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
                int row = list->indexAt(pos).row();
                if (row < 0)
                    row = names_[i]->currentRow();
                removeEntry(i, row);
                // The press is consumed, so the list does not act on it further.
                return true;
            }
    return DictionaryDialog::eventFilter(watched, event);
}

void TTipActivitateForma::rebuildCodeTable() {
    // An empty data directory falls back to the process's current directory.
    const QString dir = panel_->dataSet().directory().isEmpty() ? QDir::currentPath() : panel_->dataSet().directory();
    // The list is cleared first, so a failed rebuild leaves it empty rather than holding the old
    // codes.
    codes_.clear();
    try {
        codes_ = ActivityTable::rebuild(dir);
    } catch (const DatabaseError&) {
        messages().error(ReadErrorText);
    }
}

void TTipActivitateForma::finish() {
    timer_->stop();
    rebuildCodeTable();
    const int i = motivCurent_ - 1;
    // Only the shown reason's slot is replaced; the other reason's activities stay as they are.
    selection_.activityNames[i].clear();
    selection_.activityCodes[i].clear();
    for (int r = 0; r < names_[i]->count(); ++r) {
        selection_.activityNames[i] << names_[i]->item(r)->text();
        // A missing code becomes an empty string, so names and codes keep the same length.
        selection_.activityCodes[i] << (r < indexes_[i]->count() ? indexes_[i]->item(r)->text() : QString());
    }
    // The count is taken after the copy, so it already includes this reason.
    emit activitiesChosen(selection_.reasonsWithActivities());
    QDialog::accept();
}

void TTipActivitateForma::giveUp() {
    timer_->stop();
    // The code list is rebuilt on this path too, so it follows the table whichever way the dialog
    // closes.
    rebuildCodeTable();
    const int i = motivCurent_ - 1;
    // Only the dialog's lists are cleared; an earlier finish for this reason stays in the
    // selection and still counts.
    names_[i]->clear();
    indexes_[i]->clear();
    emit activitiesChosen(selection_.reasonsWithActivities());
    QDialog::reject();
}

void TTipActivitateForma::reject() {
    giveUp();
}
