/*
 * Recalibrates a coefficient's class thresholds against values taken from the laboratory archive.
 * The user picks a coefficient, a period or the whole period, and a group. AFISEAZA reads the
 * current thresholds and the sample, asks NormProposal for new thresholds and keeps all of it in
 * shown_. drawChart and fillTables draw from shown_: a histogram with threshold lines, and the two
 * side tables. APLICA writes the proposal through NormTable, REVENIRE restores a dated copy, and
 * TIPARIRE prints the chart with a NormReport. Any change of choice calls forgetShown, so APLICA
 * and TIPARIRE act only on a shown_ that matches the current choices.
 */
#include "TNightjarForma.h"
#include "ui/MaintenanceLook.h"

#include "NormReport.h"
#include "chart/ChartPrinting.h"
#include "chart/ChartTitle.h"
#include "core/NormTable.h"
#include "domain/Clock.h"
#include "tables/DatabaseError.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Locale-formatted with four decimals, matching the printed report.
QString number(double v) {
    return QLocale().toString(v, 'f', 4);
}

// Joins the four thresholds with two spaces for the confirmation message in aplica.
QString thresholdsText(const ClassScale::Thresholds& t) {
    QStringList parts;
    for (double v : t)
        parts << number(v);
    return parts.join(QStringLiteral("  "));
}

// A read-only table sized from its header labels. It is created without a parent and adopted when
// added to a layout.
QTableWidget* table(const QString& name, const QString& accessible, const QStringList& rows,
                    const QStringList& columns) {
    auto* t = new QTableWidget(int(rows.size()), int(columns.size()));
    t->setObjectName(name);
    t->setAccessibleName(accessible);
    t->setVerticalHeaderLabels(rows);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return t;
}

void setCell(QTableWidget* t, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // setItem takes ownership and deletes any item already in that cell, so refilling does not
    // leak.
    t->setItem(row, column, item);
}

// A vertical line across the plot at x.
QLineSeries* marker(QChart* chart, double x, double top, const QPen& pen, const QString& name, bool inLegend) {
    auto* s = new QLineSeries;
    s->setName(name);
    s->setPen(pen);
    // The line runs from 0 to top, the same top drawChart gives the y axis, so it spans the whole
    // plot.
    s->append(x, 0);
    s->append(x, top);
    chart->addSeries(s);
    // Callers pass inLegend only for the first line of each kind. The four lines of one set then
    // share a single legend entry.
    if (!inLegend)
        for (QLegendMarker* m : chart->legend()->markers(s))
            m->setVisible(false);
    return s;
}

} // namespace

TNightjarForma::TNightjarForma(const QString& dataDir, QWidget* parent) : QWidget(parent), dataDir_(dataDir) {
    setObjectName(QStringLiteral("TNightjarForma"));
    setWindowTitle(QStringLiteral("Nightjar - etalonarea pe populatia laboratorului"));
    resize(1100, 720);

    auto* title = MaintenanceLook::title(QStringLiteral("ETALONAREA PE POPULATIA EXAMINATA IN LABORATOR"), 4);

    coefficient_ = new QComboBox;
    coefficient_->setObjectName(QStringLiteral("ComboCoeficient"));
    coefficient_->setAccessibleName(QStringLiteral("Coeficientul"));
    for (const NormCoefficient& c : NormCoefficients::all())
        coefficient_->addItem(c.label());

    allTime_ = new QCheckBox(QStringLiteral("toata perioada"));
    allTime_->setObjectName(QStringLiteral("CheckToataPerioada"));
    allTime_->setAccessibleName(QStringLiteral("Toata perioada"));
    const QDate today = currentClock().today();
    // The period defaults to the year up to today.
    from_ = new QDateEdit(today.addYears(-1));
    from_->setObjectName(QStringLiteral("EditDeLa"));
    from_->setAccessibleName(QStringLiteral("De la data"));
    to_ = new QDateEdit(today);
    to_->setObjectName(QStringLiteral("EditPanaLa"));
    to_->setAccessibleName(QStringLiteral("Pana la data"));
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
    }
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(QStringLiteral("de la")));
    periodRow->addWidget(from_);
    periodRow->addWidget(new QLabel(QStringLiteral("pana la")));
    periodRow->addWidget(to_);
    periodRow->addWidget(allTime_);
    periodRow->addStretch(1);

    group_ = new QComboBox;
    group_->setObjectName(QStringLiteral("ComboGrup"));
    group_->setAccessibleName(QStringLiteral("Grupul"));
    // Each group item carries a two-element list, the group kind and its value, which filter()
    // reads back. The whole population has an empty value.
    group_->addItem(QStringLiteral("Toti cei examinati"), QVariantList{int(SampleFilter::Group::All), QString()});
    // If reading fails part way, the groups added before the failure stay in the list, beside the
    // whole population.
    try {
        for (const QString& r : CoefficientSample::reasons(dataDir_))
            group_->addItem(QStringLiteral("Motivul: %1").arg(r), QVariantList{int(SampleFilter::Group::Reason), r});
        for (const CoefficientSample::Activity& a : CoefficientSample::activities(dataDir_))
            group_->addItem(QStringLiteral("Activitatea: %1 - %2").arg(a.code, a.name),
                            QVariantList{int(SampleFilter::Group::Activity), a.code});
    } catch (const DatabaseError& e) {
        messages().warning(
            QStringLiteral("Grupurile de examinati nu pot fi citite din arhiva; se poate alege doar intreaga "
                           "populatie.\n%1")
                .arg(e.text()));
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Coeficientul:"), coefficient_);
    form->addRow(QStringLiteral("Perioada:"), periodRow);
    form->addRow(QStringLiteral("Grupul:"), group_);

    afiseaza_ = MaintenanceLook::button(QStringLiteral("AFISEAZA"), QStringLiteral("ButonAfiseaza"), 40, 2);
    aplica_ = MaintenanceLook::button(QStringLiteral("APLICA"), QStringLiteral("ButonAplica"), 40, 2);
    revenire_ = MaintenanceLook::button(QStringLiteral("REVENIRE"), QStringLiteral("ButonRevenire"), 40, 2);
    tiparire_ = MaintenanceLook::button(QStringLiteral("TIPARIRE"), QStringLiteral("ButonTiparire"), 40, 2);
    auto* terminare = MaintenanceLook::button(QStringLiteral("TERMINARE"), QStringLiteral("ButonTerminare"), 40, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {afiseaza_, aplica_, revenire_, tiparire_, terminare})
        buttons->addWidget(b);

    sample_ = new QLabel(QStringLiteral("Alegeti coeficientul, perioada si grupul, apoi apasati AFISEAZA."));
    sample_->setObjectName(QStringLiteral("LabelEsantion"));
    sample_->setWordWrap(true);

    // An empty chart at first. drawChart replaces it on every AFISEAZA.
    chart_ = new QChartView(new QChart);
    chart_->setObjectName(QStringLiteral("GraficDistributie"));
    chart_->setAccessibleName(QStringLiteral("Distributia valorilor"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(560, 380);

    thresholds_ = table(QStringLiteral("TabelPraguri"), QStringLiteral("Pragurile"),
                        {QStringLiteral("Pragul 1"), QStringLiteral("Pragul 2"), QStringLiteral("Pragul 3"),
                         QStringLiteral("Pragul 4")},
                        {QStringLiteral("Actual"), QStringLiteral("Propus")});
    classes_ = table(QStringLiteral("TabelClase"), QStringLiteral("Clasele"),
                     {QStringLiteral("Clasa 1"), QStringLiteral("Clasa 2"), QStringLiteral("Clasa 3"),
                      QStringLiteral("Clasa 4"), QStringLiteral("Clasa 5")},
                     {QStringLiteral("Actual"), QStringLiteral("Propus"), QStringLiteral("Isi schimba\nclasa")});
    auto* sidePanel = new QWidget;
    sidePanel->setMaximumWidth(430);
    auto* side = new QVBoxLayout(sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(new QLabel(QStringLiteral("Pragurile clasei:")));
    side->addWidget(thresholds_);
    side->addWidget(new QLabel(QStringLiteral("Valori in fiecare clasa:")));
    side->addWidget(classes_);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(chart_, 1);
    body->addWidget(sidePanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(sample_);
    layout->addLayout(body, 1);

    connect(afiseaza_, &QPushButton::clicked, this, &TNightjarForma::afiseaza);
    connect(aplica_, &QPushButton::clicked, this, &TNightjarForma::aplica);
    connect(revenire_, &QPushButton::clicked, this, &TNightjarForma::revenire);
    connect(tiparire_, &QPushButton::clicked, this, &TNightjarForma::tiparire);
    connect(terminare, &QPushButton::clicked, this, &QWidget::close);
    connect(allTime_, &QCheckBox::toggled, this, [this](bool all) {
        from_->setEnabled(!all);
        to_->setEnabled(!all);
        forgetShown();
    });
    connect(coefficient_, &QComboBox::currentIndexChanged, this, &TNightjarForma::forgetShown);
    connect(group_, &QComboBox::currentIndexChanged, this, &TNightjarForma::forgetShown);
    connect(from_, &QDateEdit::dateChanged, this, &TNightjarForma::forgetShown);
    connect(to_, &QDateEdit::dateChanged, this, &TNightjarForma::forgetShown);
    // Called once here so that APLICA and TIPARIRE start disabled.
    forgetShown();
}

// currentIndex is -1 only on an empty combo, and that is clamped to 0. The combo was filled from
// the same list in the same order, so an index names the same coefficient.
const NormCoefficient& TNightjarForma::chosen() const {
    return NormCoefficients::all().at(size_t(std::max(0, coefficient_->currentIndex())));
}

// With the whole period checked, from and to keep SampleFilter's defaults. Group data that is not
// a two-element list leaves the group at its defaults too.
SampleFilter TNightjarForma::filter() const {
    SampleFilter f;
    if (!allTime_->isChecked()) {
        f.from = from_->date();
        f.to = to_->date();
    }
    const QVariantList g = group_->currentData().toList();
    if (g.size() == 2) {
        f.group = SampleFilter::Group(g[0].toInt());
        f.value = g[1].toString();
    }
    return f;
}

QString TNightjarForma::periodText() const {
    if (allTime_->isChecked())
        return QStringLiteral("toata perioada");
    return QStringLiteral("%1 - %2").arg(from_->date().toString(QStringLiteral("dd.MM.yyyy")),
                                         to_->date().toString(QStringLiteral("dd.MM.yyyy")));
}

QString TNightjarForma::groupText() const {
    return group_->currentText();
}

// A choice changed: what is shown no longer answers it, so nothing of it may be applied or printed.
void TNightjarForma::forgetShown() {
    shown_.reset();
    aplica_->setEnabled(false);
    tiparire_->setEnabled(false);
}

void TNightjarForma::afiseaza() {
    const SampleFilter f = filter();
    // The order is checked only when both dates are set, which is never the case with the whole
    // period checked.
    if (f.from.isValid() && f.to.isValid() && f.from > f.to) {
        messages().warning(QStringLiteral("Data de inceput a perioadei este dupa data de sfarsit."));
        return;
    }
    // The coefficient is copied into Shown, so shown_ does not depend on the list's storage.
    const NormCoefficient c = chosen();
    Shown s{c, periodText(), groupText(), {}, {}, std::nullopt};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sample_->setText(QStringLiteral("Se citesc valorile..."));
    // Lets the label and cursor repaint before the blocking reads, without taking user input in
    // between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        s.current = NormTable::read(dataDir_, c.normTable(), c.normColumn());
        s.values = CoefficientSample::read(dataDir_, c, f);
    } catch (const DatabaseError& e) {
        // The cursor is restored before the modal error. shown_ is cleared, so nothing stale can
        // be applied or printed.
        QApplication::restoreOverrideCursor();
        forgetShown();
        sample_->setText(QString());
        messages().error(
            QStringLiteral("Valorile sau etalonul coeficientului %1 nu pot fi citite.\n%2").arg(c.label(), e.text()));
        return;
    }
    QApplication::restoreOverrideCursor();
    // An empty optional means too few values. The chart and tables still show the current
    // thresholds, while APLICA and TIPARIRE stay disabled.
    s.proposed = NormProposal::propose(s.values);
    // shown_ must be set before drawChart and fillTables, which read only from it.
    shown_ = std::move(s);
    drawChart();
    fillTables();
    aplica_->setEnabled(shown_->proposed.has_value());
    tiparire_->setEnabled(shown_->proposed.has_value());
    const int n = int(shown_->values.size());
    if (!shown_->proposed) {
        sample_->setText(QStringLiteral("%1 valori; nu se propun praguri noi.").arg(n));
        messages().warning(QStringLiteral("Pentru %1 sunt doar %2 valori in perioada si grupul alese. Pragurile noi "
                                          "se propun din cel putin %3 valori.")
                               .arg(c.label())
                               .arg(n)
                               .arg(NormProposal::MinimumValues));
        return;
    }
    sample_->setText(QStringLiteral("%1 valori (%2, %3). Pragurile propuse impart valorile in cinci parti egale.")
                         .arg(n)
                         .arg(shown_->period, shown_->group));
}

void TNightjarForma::drawChart() {
    auto* chart = new QChart;
    chart->setTitle(ChartTitle::html({shown_->coefficient.label()}));
    const std::vector<double>& v = shown_->values;
    const ClassScale::Thresholds& now = shown_->current;
    // The x range starts from the current thresholds and widens to the data and the proposal. The
    // thresholds stay on screen even when the sample is empty.
    double low = *std::min_element(now.begin(), now.end());
    double high = *std::max_element(now.begin(), now.end());
    double top = 1;
    if (!v.empty()) {
        const auto [mn, mx] = std::minmax_element(v.begin(), v.end());
        double a = *mn;
        double b = *mx;
        // When every value is equal, the range grows by 0.5 each way so the bin width is not zero.
        if (b <= a) {
            a -= 0.5;
            b += 0.5;
        }
        // The bin count is the square root of the count, kept between 10 and 40. For example, 50
        // values give 7, raised to 10; 400 give 20; 2000 give 44, cut to 40.
        const int bins = std::clamp(int(std::sqrt(double(v.size()))), 10, 40);
        const double width = (b - a) / bins;
        std::vector<int> counts(size_t(bins), 0);
        for (double x : v)
            ++counts[size_t(std::clamp(int((x - a) / width), 0, bins - 1))];
        // The histogram as one filled outline: up and across each bin in turn.
        auto* outline = new QLineSeries;
        outline->append(a, 0);
        for (int i = 0; i < bins; ++i) {
            // With a = 0, width 1 and counts 3 and 5, the outline runs (0,0), (0,3), (1,3), (1,5),
            // (2,5), (2,0).
            outline->append(a + i * width, counts[size_t(i)]);
            outline->append(a + (i + 1) * width, counts[size_t(i)]);
        }
        outline->append(b, 0);
        auto* area = new QAreaSeries(outline);
        outline->setParent(area); // an area series does not own its outline
        area->setName(QStringLiteral("Numar de valori"));
        area->setColor(QColor(120, 150, 200));
        area->setBorderColor(QColor(60, 80, 130));
        chart->addSeries(area);
        // The y axis reaches 10% above the tallest bin. With no values top stays 1.
        top = *std::max_element(counts.begin(), counts.end()) * 1.1;
        low = std::min(low, a);
        high = std::max(high, b);
    }
    if (shown_->proposed) {
        // The first and last proposed thresholds widen the x range.
        low = std::min(low, shown_->proposed->front());
        high = std::max(high, shown_->proposed->back());
    }
    QPen current(QColor(200, 30, 30), 2, Qt::DashLine);
    QPen proposed(QColor(20, 140, 40), 2, Qt::SolidLine);
    for (size_t k = 0; k < now.size(); ++k)
        marker(chart, now[k], top, current, QStringLiteral("Praguri actuale"), k == 0);
    if (shown_->proposed)
        for (size_t k = 0; k < shown_->proposed->size(); ++k)
            marker(chart, (*shown_->proposed)[k], top, proposed, QStringLiteral("Praguri propuse"), k == 0);

    auto* x = new QValueAxis;
    // A 3% margin on each side, or 1 when low equals high, so the range never collapses.
    const double margin = high > low ? (high - low) * 0.03 : 1;
    x->setRange(low - margin, high + margin);
    x->setTitleText(QStringLiteral("Valoarea coeficientului"));
    auto* y = new QValueAxis;
    y->setRange(0, top);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("Numar de valori"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Axes are attached after every series, markers included, has been added. All of them share
    // one scale.
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The old chart is deleted only after the view holds the new one, so the view never points at
    // a freed chart.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

void TNightjarForma::fillTables() {
    thresholds_->clearContents();
    classes_->clearContents();
    if (!shown_)
        return;
    const ClassScale::Direction d = shown_->coefficient.direction;
    // Without a proposal, the current thresholds are compared with themselves. Only the "before"
    // column is then filled, and the others show "-".
    const ClassScale::Thresholds proposed = shown_->proposed.value_or(shown_->current);
    const NormProposal::Reclassing r = NormProposal::reclass(shown_->values, shown_->current, proposed, d);
    for (int k = 0; k < 4; ++k) {
        setCell(thresholds_, k, 0, number(shown_->current[size_t(k)]));
        setCell(thresholds_, k, 1, shown_->proposed ? number((*shown_->proposed)[size_t(k)]) : QStringLiteral("-"));
    }
    for (int c = 1; c <= 5; ++c) {
        setCell(classes_, c - 1, 0, QString::number(r.before(c)));
        setCell(classes_, c - 1, 1, shown_->proposed ? QString::number(r.after(c)) : QStringLiteral("-"));
        setCell(classes_, c - 1, 2, shown_->proposed ? QString::number(r.leaving(c)) : QStringLiteral("-"));
    }
}

// Rereads the current thresholds after an apply or a revert. If rereading fails, the old values
// stay and are redrawn, and the class counts are recomputed either way.
void TNightjarForma::reloadCurrent() {
    if (!shown_)
        return;
    try {
        shown_->current = NormTable::read(dataDir_, shown_->coefficient.normTable(), shown_->coefficient.normColumn());
    } catch (const DatabaseError& e) {
        messages().error(
            QStringLiteral("Etalonul nu poate fi recitit din %1.\n%2").arg(shown_->coefficient.normTable(), e.text()));
    }
    drawChart();
    fillTables();
}

void TNightjarForma::aplica() {
    // The same check as the disabled button, for calls made while the button is enabled.
    if (!shown_ || !shown_->proposed) {
        messages().warning(QStringLiteral("Apasati intai AFISEAZA: pragurile propuse se aplica doar dupa ce au fost "
                                          "vazute."));
        return;
    }
    const NormCoefficient& c = shown_->coefficient;
    if (!messages().question(
            QStringLiteral("Pragurile coeficientului %1 din tabelul %2 vor fi inlocuite:\nactuale:  %3\nnoi:  %4\n"
                           "Tabelul de acum se pastreaza intr-o copie datata, de unde REVENIRE il poate aduce "
                           "inapoi.\nAplicati pragurile noi ?")
                .arg(c.label(), c.normTable(), thresholdsText(shown_->current), thresholdsText(*shown_->proposed)),
            Messages::Kind::Warning))
        return;
    QString copy;
    try {
        // apply returns the name of the dated copy it kept, which is quoted to the user.
        copy = NormTable::apply(dataDir_, c.normTable(), c.normColumn(), *shown_->proposed, currentClock().now());
    } catch (const DatabaseError& e) {
        messages().error(QStringLiteral("Pragurile noi nu au fost scrise in %1.\n%2").arg(c.normTable(), e.text()));
        // The display is reloaded after a failed write too, so it shows what the table holds now.
        reloadCurrent();
        return;
    }
    reloadCurrent();
    aplica_->setEnabled(false); // they are the thresholds in force now
    messages().information(QStringLiteral("Pragurile noi au fost scrise in %1. Tabelul anterior a fost pastrat in %2.")
                               .arg(c.normTable(), copy));
}

void TNightjarForma::revenire() {
    // Works from the combo, not from shown_, so a copy can be restored without AFISEAZA first.
    const NormCoefficient c = chosen();
    const QString table = c.normTable();
    QString copy;
    try {
        copy = NormTable::revertTarget(dataDir_, table);
    } catch (const DatabaseError& e) {
        messages().error(QStringLiteral("Copiile tabelului %1 nu pot fi citite.\n%2").arg(table, e.text()));
        return;
    }
    // An empty name means there is no copy to return to.
    if (copy.isEmpty()) {
        messages().information(QStringLiteral("Nu exista nicio copie a tabelului %1 la care sa se revina.").arg(table));
        return;
    }
    if (!messages().question(QStringLiteral("Tabelul %1 va fi readus la copia %2 (toate coloanele lui).\n"
                                            "Reveniti la aceasta copie ?")
                                 .arg(table, copy),
                             Messages::Kind::Warning))
        return;
    try {
        NormTable::restore(dataDir_, table, copy);
    } catch (const DatabaseError& e) {
        messages().error(QStringLiteral("Tabelul %1 nu a fost readus la copia %2.\n%3").arg(table, copy, e.text()));
        return;
    }
    // Redraws only when the shown coefficient reads from the restored table. APLICA is not enabled
    // again here.
    if (shown_ && shown_->coefficient.normTable() == table)
        reloadCurrent();
    messages().information(QStringLiteral("Tabelul %1 a fost readus la copia %2.").arg(table, copy));
}

void TNightjarForma::tiparire() {
    if (!shown_ || !shown_->proposed) {
        messages().warning(QStringLiteral("Apasati intai AFISEAZA."));
        return;
    }
    NormReport report;
    report.coefficient = shown_->coefficient.label();
    report.period = shown_->period;
    report.group = shown_->group;
    report.values = int(shown_->values.size());
    report.current = shown_->current;
    report.proposed = *shown_->proposed;
    // Computed with the same inputs as fillTables, so the printed counts match the side table.
    report.reclassing =
        NormProposal::reclass(shown_->values, shown_->current, *shown_->proposed, shown_->coefficient.direction);
    QTextDocument document;
    report.fill(document);
    // The document is local, and it is used during this call.
    ChartPrinting::printWithDocument(*chart_, report.title(), document);
}
