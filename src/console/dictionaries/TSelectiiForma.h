#pragma once

#include "DictionaryDialog.h"

#include <optional>

struct ExamenCurent;

// The selections dialog: maintains the societies (LocMunca.db), the reasons of the examination register
// (MotivExamen.db) and the job functions (Functii.db), one per mode, and picks one entry. The battery sets its
// ModSelectie with setModSelectie(1 societies, 2 reasons, 3 functions) before exec(). After "Am selectat",
// choice() holds the picked name and NrCrt: the battery copies the name into its beneficiary box (mode 1) or its
// function box (mode 3), and applyTo() puts the NrCrt into NrCrtSocietate, NrCrtMotiv or NrCrtFunctie.
// "Renunt sa selectez" leaves choice() empty.
class TSelectiiForma : public DictionaryDialog {
    Q_OBJECT

public:
    struct Choice {
        QString name;
        qint64 nrCrt = 0;
    };

    explicit TSelectiiForma(QWidget* parent = nullptr);

    void setModSelectie(int mode);
    int modSelectie() const { return mode_; }
    DictionaryPanel* panel(int mode) const; // null outside 1..3
    std::optional<Choice> choice() const { return choice_; }
    // Copies the picked NrCrt into the field of the mode; nothing when nothing was picked.
    void applyTo(ExamenCurent& exam) const;

protected:
    void prepare() override;

private:
    void pick();

    DictionaryPanel* panels_[3];
    int mode_ = 1;
    std::optional<Choice> choice_;
};
