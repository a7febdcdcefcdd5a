#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// Deleting a person: the access password first, then the person's name and code typed again. Opened without
// blocking the archive screen.
class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);

    void start(const QString& dir, const QByteArray& storedLine, const QString& name, const QString& cnp,
               const QStringList& manualTests);
    bool timerActive() const;

    static inline const QString DeletedText = QStringLiteral("Persoana a fost stearsa din arhiva");

signals:
    // The person's rows are gone: the archive screen refreshes its names.
    void deleted();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void confirm();
    void askPassword();
    // True when the person is gone; a failure is told here.
    bool deletePerson();

    QString dir_;
    QByteArray stored_;
    QString name_;
    QString cnp_;
    QStringList manualTests_;
    QLabel* atentie_;
    QLabel* warning_;
    QLineEdit* parola_;
    QLabel* nameLabel_;
    QLineEdit* numePrenume_;
    QLabel* cnpLabel_;
    QLineEdit* editCnp_;
    QTimer* timer_;
};
