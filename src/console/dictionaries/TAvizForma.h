#pragma once

#include "DictionaryDialog.h"

class QButtonGroup;
class QGroupBox;

// The notice types dialog: maintains Aviz.db, the wordings a psychological notice can carry, each marked DA or NU
// by whether the notice names the activity types. The archive screen creates it once and opens it with exec();
// "AM TERMINAT" only closes it. A post is refused until DA or NU is chosen.
class TAvizForma : public DictionaryDialog {
    Q_OBJECT

public:
    static const QString ChooseText;
    static const QString TooManyText;

    explicit TAvizForma(QWidget* parent = nullptr);

    DictionaryPanel* panel() const { return panel_; }
    QGroupBox* radioGroup() const { return group_; }

private:
    void showMark();
    void markChosen(const QString& mark);
    bool postAllowed();

    DictionaryPanel* panel_;
    QGroupBox* group_;
    QButtonGroup* buttons_;
};
