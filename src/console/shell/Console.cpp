#include "Console.h"

#include "TADouaForma.h"
#include "TPrimaForma.h"
#include "TProgramForma.h"
#include "battery/TAlbatrossForma.h"
#include "ui/FullScreen.h"

Console::Console()
    : prima_(std::make_unique<TPrimaForma>()), albatross_(std::make_unique<TAlbatrossForma>()),
      aDoua_(std::make_unique<TADouaForma>()), program_(std::make_unique<TProgramForma>()) {
    connect(prima_.get(), &TPrimaForma::enterPressed, this, [this] {
        FullScreen::showMaximized(aDoua_.get());
        aDoua_->setFocus();
    });
    connect(aDoua_.get(), &TADouaForma::enterPressed, this, [this] { program_->showScreen(); });
    connect(program_.get(), &TProgramForma::testingRequested, this, [this] { albatross_->showScreen(); });
    connect(program_.get(), &TProgramForma::quitRequested, this, &Console::quitRequested);
}

Console::~Console() = default;

void Console::start() {
    FullScreen::showMaximized(prima_.get());
    prima_->setFocus();
}
