#pragma once

#include "domain/ExamKey.h"

#include <QWidget>

struct ExamenCurent;
class QPushButton;
class RichTextView;

// The battery's listing window: the result record of the examination just written, to read and print.
class TListareSoferiForma : public QWidget {
    Q_OBJECT

public:
    explicit TListareSoferiForma(QWidget* parent = nullptr);

    // Shows the window, maximised, with the listing built anew for the examination the battery wrote under `key`.
    void showListing(const ExamenCurent& exam, const ExamKey& key);
    // Builds the listing into the box without showing the window.
    void fill(const ExamenCurent& exam, const ExamKey& key);

    RichTextView* box() const { return box_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void print();
    void fitLayoutWidth();

    RichTextView* box_;
    QPushButton* print_;
    QPushButton* done_;
};
