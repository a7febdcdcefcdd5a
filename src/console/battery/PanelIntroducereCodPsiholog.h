#pragma once

#include <QFrame>

class QLineEdit;
class DoubleClickButton;

// Registration of a new psychologist. Its two buttons act on a double click only, so a stray click registers
// nobody.
class PanelIntroducereCodPsiholog : public QFrame {
    Q_OBJECT

public:
    explicit PanelIntroducereCodPsiholog(QWidget* parent = nullptr);
    // Empty name and password boxes; the code box keeps its text.
    void reset();

signals:
    // Both come after the menu's "EXAMINARE PSIHOLOGICA" and "OPERATII ARHIVA" should be enabled again.
    void continuePressed();
    void registered();
    void abandoned();

private:
    void registerPsychologist();

    QLineEdit* editNume_;
    QLineEdit* editPrenume_;
    QLineEdit* editParola_;
    QLineEdit* editCod_;
    DoubleClickButton* continua_;
};
