#pragma once

#include "ArchiveControls.h"
#include "ArchiveSelection.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStringListModel;
class QPushButton;
class QTableWidget;
class ColorButton;
class Form2;
class PanelEvolutie;
class PasswordDlg;
class Query;
class RichTextView;

// The archive screen: find a person and one of the person's examinations, then work on it.
class TArhivaSoferiForma : public QWidget, public ArchiveControls {
    Q_OBJECT

public:
    explicit TArhivaSoferiForma(QWidget* parent = nullptr);
    // The password dialogs are windows of their own, made after this screen; given before it is first shown.
    void setDialogs(PasswordDlg* passwordDlg, Form2* form2);

    void showScreen();
    const ArchiveSelection& selection() const { return sel_; }

    // Gives a button of the screen its action: until then it stays disabled, whatever the state allows.
    void setAction(const QString& buttonName, std::function<void()> action);
    // The card with the listing's two buttons, as the test listing shows it; the document is the caller's to fill.
    RichTextView* card() const { return card_; }
    void showCardWithFileButtons();
    // Refills the name list and forgets the person (after a deletion).
    void refreshNames();
    // The dictionary's name of an activity code; empty when it has none.
    QString activityName(QChar code) const;

    void hideControls(const QStringList& objectNames) override;
    void disableButtons(const QStringList& objectNames) override;
    void restoreButtons(const QStringList& objectNames) override;
    void enableButtons(const QStringList& objectNames) override;
    QRect overlayArea() const override;
    void placePanel(QWidget* panel) const override;
    // "Activeaza butoane": what it does is the report's.
    QCheckBox* led() const { return led_; }

signals:
    void closed();
    void shown();

private:
    enum class Stage { NoPerson, Person, Examination };
    // Whether the stage lets button number `rule` (of the screen's rules) act.
    bool allows(int rule, Stage stage) const;

    void build();
    void applyStage(Stage stage);
    void reset(bool hideOverlays);
    bool loadNames();
    void loadTestNames(const QString& failure);
    void chooseName(const QModelIndex& index);
    void chooseCnp(int row);
    void chooseExamination(int row);
    void fillExaminations(const QString& sql, const QVariantList& params);
    void fillExaminations(Query& rows); // archive rows, every column, in physical order
    void showPerson();
    void showSelection();
    void showTestPanel();
    void showEvolution();
    void showResultCard(int labelIndex);
    void printCard();
    void saveCard();
    void deleteRecord();
    void changePassword();
    void finish();

    QString dir() const;

    ArchiveSelection sel_;
    Stage stage_ = Stage::NoPerson;
    bool stresDone_ = false;
    QHash<QString, std::function<void()>> actions_;
    QStringList activityKeys_;
    QStringList activityNames_;

    PasswordDlg* passwordDlg_ = nullptr;
    Form2* form2_ = nullptr;
    QFrame* strip_;
    QLabel* selectionLabel_;
    QWidget* examArea_;
    QListView* names_;
    QStringListModel* nameModel_;
    QLineEdit* search_;
    QLabel* selectDate_;
    QTableWidget* examinari_;
    QGroupBox* datePersonale_;
    QLabel* labelCnp_;
    QLabel* labelNrRegistru_;
    QLabel* labelBeneficiar_;
    QLabel* labelMotiv_;
    QLabel* labelTipActivitate_;
    QFrame* panelAlteDate_;
    QLabel* labelLocalit_;
    QLabel* labelDomiciliu_;
    QLabel* labelFunctie_;
    QLabel* labelNivel_;
    QLabel* labelDuplicati_;
    QTableWidget* duplicatCnp_;
    QFrame* panelDetalii_;
    QList<QPushButton*> testLabels_;
    RichTextView* card_;
    QPushButton* printList_;
    QPushButton* saveList_;
    QHash<QString, QPushButton*> buttons_;
    QCheckBox* led_;
    PanelEvolutie* evolutie_;
};
