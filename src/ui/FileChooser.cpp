/*
 * Returns the process-wide chooser: the replacement when one is set, otherwise a function-static
 * chooser that opens the desktop save dialog.
 */
#include "ui/FileChooser.h"

#include <QFileDialog>

namespace {

class DialogFileChooser final : public FileChooser {
public:
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }
};

FileChooser* replacementChooser = nullptr;

} // namespace

FileChooser& fileChooser() {
    if (replacementChooser)
        return *replacementChooser;
    static DialogFileChooser dialog;
    return dialog;
}

// Returns the pointer it overwrote so that ScopedFileChooser can restore it; the chooser itself is
// not owned.
FileChooser* setFileChooser(FileChooser* replacement) {
    FileChooser* previous = replacementChooser;
    replacementChooser = replacement;
    return previous;
}
