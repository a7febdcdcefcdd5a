#pragma once

#include "core/ManualEntry.h"

#include <QMainWindow>

#include <array>
#include <optional>

class ColorButton;
class DictionaryNavigator;
class EntryGridDelegate;
class QLabel;
class QStandardItemModel;
class QTableView;

// The entry of the results of apparatus tests done without the computer: one button per test named in
// DenumireManual.db, a one-row grid of the test's values and its "VALIDEAZA".
class TIntroducereManualForma : public QMainWindow {
    Q_OBJECT

public:
    explicit TIntroducereManualForma(QString dataDir, QWidget* parent = nullptr);

    static constexpr int ButtonCount = 16;
    static inline const QColor Grey{0x9F, 0x9F, 0x9F};
    static inline const QColor Peach{0xFD, 0xCC, 0xA8};
    static inline const QColor Lavender{0xB8, 0xB8, 0xDC};
    static inline const QColor Cyan{0x80, 0xFF, 0xFF};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void openTest(int k);
    void post();
    void setInfo(const QString& text);

    ManualEntry entry_;
    QString dataDir_;
    std::array<ColorButton*, ButtonCount> buttons_{};
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    EntryGridDelegate* delegate_ = nullptr;
    QWidget* navigatorBar_ = nullptr;
    DictionaryNavigator* navigator_ = nullptr;
    QLabel* info_ = nullptr;
    std::optional<int> current_; // index into entry_.tests()
};
