#pragma once

#include <QPixmap>
#include <QWidget>

// The title screen: a picture over the whole window with the product's name. Only Enter moves on.
class TPrimaForma : public QWidget {
    Q_OBJECT

public:
    explicit TPrimaForma(QWidget* parent = nullptr);
    static const QString PictureFile;

signals:
    void enterPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap picture_;
};
