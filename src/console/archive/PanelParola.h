#pragma once

#include <QFrame>
#include <functional>

class QLineEdit;

// Asks the examining psychologist's password before notices are given: the typed text goes to whoever asked.
class PanelParola : public QFrame {
    Q_OBJECT

public:
    explicit PanelParola(QWidget* parent = nullptr);

    // Shows the panel in front with an empty box; "Confirma parola" hands the typed text to onConfirm.
    void ask(std::function<void(const QString& typed)> onConfirm);
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
    std::function<void(const QString&)> onConfirm_;
};
