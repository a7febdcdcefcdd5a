#include "ui/Messages.h"

#include "ui/FileMessages.h"
#include "ui/QtMessages.h"

#include <memory>

namespace {

Messages* replacementService = nullptr;

} // namespace

Messages& messages() {
    if (replacementService)
        return *replacementService;
    // A program started unattended (by a test) says its messages into a file rather than wait on a box.
    const QString file = qEnvironmentVariable("VARDEN_MESSAGES_TO");
    if (!file.isEmpty()) {
        static std::unique_ptr<FileMessages> toFile;
        if (!toFile || toFile->path() != file)
            toFile = std::make_unique<FileMessages>(file);
        return *toFile;
    }
    static QtMessages onScreen;
    return onScreen;
}

Messages* setMessages(Messages* replacement) {
    Messages* previous = replacementService;
    replacementService = replacement;
    return previous;
}
