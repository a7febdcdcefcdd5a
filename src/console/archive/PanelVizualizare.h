#pragma once

#include "NoticeLogic.h"

#include <QFrame>

#include <memory>

class QListWidget;
class QTableView;
class Query;
class ReportViewModel;

// The report table of the last reported month in a read-only grid; a double click on a notice code lists the
// notices in words.
class PanelVizualizare : public QFrame {
    Q_OBJECT

public:
    PanelVizualizare(NoticeLogic::ActivityNames names, QWidget* parent = nullptr);
    ~PanelVizualizare() override;

    // Opens the table and shows the panel in front; false (the panel hidden, the user told) when it cannot be read.
    bool showTable(const QString& dir, const QString& fileName);
    // Lets the table go and hides the panel.
    void finish();

    QTableView* grid() const { return grid_; }
    QListWidget* noticeList() const { return notices_; }

    // The grid's columns: the report's fields but the laboratory's and the psychologist's codes.
    static QStringList columns();

    static inline const QString CannotOpenText = QStringLiteral("Nu pot deschide tabelul cu datele raportate");

private:
    void listNotices(const QModelIndex& index);

    NoticeLogic::ActivityNames names_;
    QString dir_;
    QTableView* grid_;
    QListWidget* notices_;
    std::unique_ptr<ReportViewModel> model_;
};
