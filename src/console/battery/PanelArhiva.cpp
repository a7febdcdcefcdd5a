/*
 * A framed panel lists examined subjects as one "name---code" entry each, above a quick-search box
 * and three buttons. `setSubjects` rebuilds the list with no selection. Continua emits `continued`
 * with the code that `entryCode` takes from the selected entry's text, or an empty string when
 * nothing is selected. ABANDONEAZA emits `abandoned`, and "Anuleaza selectia" only clears the
 * selection. Typing in the search box and pressing Enter hands the list and the text to
 * `NameList::quickSearch`.
 */
#include "PanelArhiva.h"

#include "BatteryStyle.h"
#include "ui/ColorButton.h"
#include "ui/NameList.h"
#include "ui/UpperCaseEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

PanelArhiva::PanelArhiva(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelArhiva"));
    BatteryStyle::panel(this);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListaSelectieNume"));
    // A fixed-pitch font keeps the dash padding even, so codes line up in one column.
    list_->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    BatteryStyle::name(list_, QStringLiteral("Subiecti examinati"));
    layout->addWidget(list_, 1);

    search_ = new QLineEdit(this);
    BatteryStyle::name(search_, QStringLiteral("Cautare rapida"));
    auto* hint = new QLabel(
        QStringLiteral("Pentru cautare rapida  tastati cateva litere in casuta de mai jos si apasati ENTER"), this);
    hint->setWordWrap(true);
    hint->setBuddy(search_);
    layout->addWidget(hint);
    search_->setObjectName(QStringLiteral("EditCautare"));
    UpperCaseEdit::apply(search_);
    layout->addWidget(search_);

    auto* buttons = new QHBoxLayout;
    auto* continua = BatteryStyle::button(QStringLiteral("Continua"), QStringLiteral("ButonContinuaArhiva"), this);
    auto* cancel =
        BatteryStyle::button(QStringLiteral("Anuleaza selectia"), QStringLiteral("ButonAnuleazaSelectia"), this);
    auto* abandon = BatteryStyle::button(QStringLiteral("ABANDONEAZA"), QStringLiteral("ButonAbandonArhiva"), this);
    buttons->addWidget(continua);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(abandon);
    layout->addLayout(buttons);

    connect(search_, &QLineEdit::returnPressed, this, &PanelArhiva::quickSearch);
    connect(cancel, &QPushButton::clicked, this, &PanelArhiva::clearSelection);
    connect(abandon, &QPushButton::clicked, this, &PanelArhiva::abandoned);
    connect(continua, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        emit continued(selected.isEmpty() ? QString() : entryCode(selected.front()->text()));
    });
}

QString PanelArhiva::entryText(const QString& name, const QString& code) {
    // A name shorter than 35 characters is padded with dashes up to 35. "POP ION" (7 characters)
    // gets 28 dashes and then the code. A name of 35 or more takes the code straight after it, so
    // its code does not start at the shared column.
    return name.size() >= 35 ? name + code : name + QString(35 - name.size(), QLatin1Char('-')) + code;
}

void PanelArhiva::setSubjects(const QStringList& names, const QStringList& codes) {
    QStringList entries;
    entries.reserve(names.size());
    // Names and codes are paired by index; entries beyond the shorter list are dropped.
    for (qsizetype i = 0; i < names.size() && i < codes.size(); ++i)
        entries << entryText(names[i], codes[i]);
    list_->clear();
    list_->addItems(NameList::sortedUnique(entries));
    // After a refill nothing is selected, so pressing Continua at once emits an empty code.
    clearSelection();
    search_->clear();
}

void PanelArhiva::clearSelection() {
    list_->clearSelection();
    // Row -1 with Clear also drops the current item, not only the highlighted selection.
    list_->setCurrentRow(-1, QItemSelectionModel::Clear);
}

void PanelArhiva::quickSearch() {
    NameList::quickSearch(list_, search_->text());
}
