#pragma once

#include "ui/RichTextView.h"

// The legend of the report's codes: every activity type with its code and every notice type with its number, in
// the dictionaries' table order. A mouse press hides it.
class BuletinCod : public RichTextView {
    Q_OBJECT

public:
    explicit BuletinCod(QWidget* parent = nullptr);

    // "CODURI RAPORT": builds the legend, shows it over `area` (the screen below its top strip) and offers to print it.
    void showLegend(const QRect& area);
    // The legend's lines; false (and a message) when a dictionary cannot be read.
    bool build(const QString& dir);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
