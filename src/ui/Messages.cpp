#include "ui/Messages.h"

#include "ui/QtMessages.h"

namespace {

Messages* replacementService = nullptr;

} // namespace

Messages& messages() {
    static QtMessages onScreen;
    return replacementService ? *replacementService : onScreen;
}

Messages* setMessages(Messages* replacement) {
    Messages* previous = replacementService;
    replacementService = replacement;
    return previous;
}
