#pragma once

#include <QWidget>

class ColorButton;
class QPushButton;
class RichTextView;

// The main menu: the documentation pages, the examination battery and the way out.
class TProgramForma : public QWidget {
    Q_OBJECT

public:
    explicit TProgramForma(QWidget* parent = nullptr);
    void showScreen();

signals:
    void testingRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(const QString& fileName);
    void finish();

    ColorButton* methodology_;
    RichTextView* editare_;
    QPushButton* butonel_;
};
