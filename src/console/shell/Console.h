/*
 * Declares the owner of every console window, each held in a unique_ptr for the whole run. The
 * getters hand out raw pointers that stay valid as long as the Console lives. quitRequested is the
 * one signal, and it is forwarded from the main menu.
 */
#pragma once

#include <QObject>
#include <memory>

class TPrimaForma;
class TAlbatrossForma;
class TArhivaSoferiForma;
class PasswordDlg;
class Form2;
class TADouaForma;
class TDataSistemForma;
class TProgramForma;
class TSelectiiForma;
class TMotivExForma;
class TAvizForma;
class TListareSoferiForma;
class ProfilStresForma;
class TRaportDecriptatForma;

// The console's windows, created once at start in their order and kept for the whole run, and the way the screens
// lead from one to the next.
class Console : public QObject {
    Q_OBJECT

public:
    Console();
    // Defined in the .cpp, where the window classes are complete; unique_ptr needs complete types
    // to delete them.
    ~Console() override;

    void start(); // shows the title screen

    TPrimaForma* primaForma() const { return prima_.get(); }
    TAlbatrossForma* albatrossForma() const { return albatross_.get(); }
    TArhivaSoferiForma* arhivaSoferiForma() const { return arhiva_.get(); }
    TADouaForma* aDouaForma() const { return aDoua_.get(); }
    TProgramForma* programForma() const { return program_.get(); }
    TSelectiiForma* selectiiForma() const { return selectii_.get(); }
    TMotivExForma* motivExForma() const { return motivEx_.get(); }
    TAvizForma* avizForma() const { return aviz_.get(); }
    TDataSistemForma* dataSistemForma() const { return dataSistem_.get(); }
    TListareSoferiForma* listareSoferiForma() const { return listare_.get(); }
    ProfilStresForma* profilStresForma() const { return profilStres_.get(); }
    TRaportDecriptatForma* raportDecriptatForma() const { return raportDecriptat_.get(); }

signals:
    void quitRequested();

private:
    // Members are built in this declaration order, whatever the initializer list says, and
    // destroyed in reverse. albatross_ must stay above motivEx_, whose constructor reads from it.
    std::unique_ptr<TPrimaForma> prima_;
    std::unique_ptr<TAlbatrossForma> albatross_;
    std::unique_ptr<TArhivaSoferiForma> arhiva_;
    std::unique_ptr<TDataSistemForma> dataSistem_;
    std::unique_ptr<TADouaForma> aDoua_;
    std::unique_ptr<TProgramForma> program_;
    std::unique_ptr<TListareSoferiForma> listare_;
    std::unique_ptr<PasswordDlg> passwordDlg_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<TRaportDecriptatForma> raportDecriptat_;
    std::unique_ptr<TSelectiiForma> selectii_;
    std::unique_ptr<TMotivExForma> motivEx_; // makes the activity types dialog with it
    std::unique_ptr<ProfilStresForma> profilStres_;
    std::unique_ptr<TAvizForma> aviz_;
};
