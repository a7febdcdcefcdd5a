#pragma once

#include <QString>

class QWidget;

// Every screen asks for the file it writes through here, so that tests can answer the question a user answers in the
// save dialog.
class FileChooser {
public:
    virtual ~FileChooser() = default;

    // The file to write, chosen in the desktop's save dialog starting at `suggested` (a path), limited by `filter`
    // ("Fisiere CSV (*.csv)"); empty when the user cancelled. A file that exists has been confirmed by the dialog.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
};

// The process-wide service: the save dialog unless a test put another in its place. setFileChooser(nullptr) goes
// back to the dialog; the previous override is returned.
FileChooser& fileChooser();
FileChooser* setFileChooser(FileChooser* replacement);

class ScopedFileChooser {
public:
    explicit ScopedFileChooser(FileChooser& replacement) : previous_(setFileChooser(&replacement)) {}
    ~ScopedFileChooser() { setFileChooser(previous_); }
    ScopedFileChooser(const ScopedFileChooser&) = delete;
    ScopedFileChooser& operator=(const ScopedFileChooser&) = delete;

private:
    FileChooser* previous_;
};
