#pragma once

#include <QFrame>

class QLineEdit;
class QPushButton;
class QLabel;

// Identification of the psychologist: order number, then password.
class PanelCodPsiholog : public QFrame {
    Q_OBJECT

public:
    explicit PanelCodPsiholog(QWidget* parent = nullptr);
    // Fresh for a new identification: empty number box, password part hidden.
    void reset();

signals:
    void identified(const QString& codPsiholog, const QString& typedPassword);
    void abandoned();

private:
    void numberEdited(const QString& text);
    void validateNumber();
    void validatePassword();

    QLineEdit* editNrCrt_;
    QPushButton* validateNumber_;
    QFrame* panelDateP_;
    QLineEdit* editName_;
    QLineEdit* editPassword_;
    QPushButton* validatePassword_;
    qint64 nrCrt_ = 0;
};
