#pragma once

#include "PanelRaportareDate.h"

#include <QObject>

class PanelVizualizare;
class TArhivaSoferiForma;

// The activity report on the archive screen: the period panel, the writing of the report, its view and the
// "Activeaza butoane" box. The printed list and the workbook are given their buttons by the console.
class ArchiveReport : public QObject {
    Q_OBJECT

public:
    ArchiveReport(TArhivaSoferiForma& form, PanelRaportareDate::DatePicker picker);

    PanelRaportareDate* panelRaportareDate() const { return period_; }
    PanelVizualizare* panelVizualizare() const { return view_; }
    // The file of the last report written while the screen is open; empty before.
    const QString& lastReportFile() const { return lastReport_; }

private:
    void openPeriod();
    void report(const QDate& from, const QDate& to);
    void view();
    void led(bool checked);

    TArhivaSoferiForma& form_;
    PanelRaportareDate* period_;
    PanelVizualizare* view_;
    QString lastReport_;
};
