#pragma once

#include "core/ManualTestCatalog.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Petrel's window: the 15 positions of the manually entered apparatus tests with their names, and the value
// columns of the test chosen among them. A free position (or "TEST NOU") takes a new test: its name and columns
// are put together here and "CREEAZA TESTUL" makes it. A named position shows its test, whose table may get new
// columns, and lose some only while it holds no results.
class TPetrelForma : public QWidget {
    Q_OBJECT

public:
    explicit TPetrelForma(const QString& dataDir, QWidget* parent = nullptr);

private:
    void refreshPositions();
    void positionChosen();
    void startNewTest();
    void showTest(const QString& name);
    void showColumns(const FieldList& columns);
    void adaugaColoana();
    void stergeColoana();
    void creeaza();
    void typeChosen();
    // The position chosen in the grid, -1 for none.
    int chosenPosition() const;

    ManualTestCatalog catalog_;
    QStringList names_;
    QString shownTest_; // empty while a new test is put together
    FieldList draft_;

    QTableWidget* positions_ = nullptr;
    QPushButton* testNou_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* testState_ = nullptr;
    QLineEdit* columnName_ = nullptr;
    QComboBox* columnType_ = nullptr;
    QSpinBox* columnWidth_ = nullptr;
    QPushButton* adaugaColoana_ = nullptr;
    QTableWidget* columns_ = nullptr;
    QPushButton* stergeColoana_ = nullptr;
    QPushButton* creeaza_ = nullptr;
    QLabel* status_ = nullptr;
};
