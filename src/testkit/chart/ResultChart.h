#pragma once

#include <QChartView>
#include <QString>
#include <QStringList>

#include <vector>

class QBarSet;
class QBarSeries;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;

// What a result histogram shows: one bar per stimulus in hundredths of a second, the mean and the mean plus and
// minus half the deviation as lines, and a title of several lines (the subject's name, the view's heading, then the
// results).
struct HistogramData {
    QStringList titleLines;
    std::vector<double> values; // stimulus 1 first
    double mean = 0;            // the integer mean the programs show
    double deviation = 0;       // "abaterea medie patratica"
    QString bottomAxisTitle;    // "REACTII CORECTE", ...
    QString leftAxisTitle = QStringLiteral("TIMPI REACTIE (ss)");
};

// The result chart of the reaction-time tests. Shows at most 50 bars at a time; a mouse click shows the next page,
// and after the last page the first one again.
class ResultChart : public QChartView {
    Q_OBJECT

public:
    static constexpr int BarsPerPage = 50;
    static inline const QString MeanName = QStringLiteral("Media");
    static inline const QString UpperName = QStringLiteral("Abaterea _sus");
    static inline const QString LowerName = QStringLiteral("Abaterea_jos");

    explicit ResultChart(QWidget* parent = nullptr);

    // Clears every series and shows the first page of the new data.
    void setData(const HistogramData& data);
    const HistogramData& data() const { return data_; }

    int page() const { return page_; } // from 0
    int pageCount() const;
    void setPage(int page);
    void nextPage();

    QStringList titleLines() const { return data_.titleLines; }
    // Of the page shown.
    QBarSet* bars() const { return bars_; }
    QLineSeries* line(const QString& name) const;
    QScatterSeries* valueLabels() const { return labels_; }
    QStringList categories() const; // the stimulus numbers under the bars
    QString bottomTitle() const;

    // Prints the chart shown, through the print service.
    bool print(const QString& jobTitle);

signals:
    void pageChanged(int page);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void placeBottomTexts();
    void placeValueLabels();

    HistogramData data_;
    int page_ = 0;
    bool builtHidden_ = false;
    QBarSet* bars_ = nullptr;
    QScatterSeries* labels_ = nullptr;
    std::vector<QLineSeries*> lines_;
    // The stimulus numbers turned 90 degrees and the bottom axis title are drawn here rather than by the axis,
    // which cuts both short when its labels are turned.
    std::vector<QGraphicsSimpleTextItem*> numbers_;
    QGraphicsSimpleTextItem* bottomTitle_ = nullptr;
};
