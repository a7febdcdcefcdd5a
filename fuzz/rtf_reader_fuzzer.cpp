// Feeds arbitrary bytes to the RTF reader, lays the result out, and checks that what the writer makes of it
// reads back and writes again to the very same bytes.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_reader_fuzzer";
    static char* argv[] = {name, nullptr};
    // Fonts and image plugins need the application object; it lives as long as the process.
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    RtfReader reader;
    reader.read(input, &document);
    document.setTextWidth(600);
    (void)document.documentLayout()->documentSize();

    RtfWriter writer;
    const QByteArray first = writer.write(&document);
    QTextDocument again;
    if (!reader.read(first, &again)) {
        fprintf(stderr, "own output does not read: %s\n", qPrintable(reader.errorString()));
        abort();
    }
    const QByteArray second = writer.write(&again);
    if (first != second) {
        fprintf(stderr, "writer output is not stable\n--- first\n%s\n--- second\n%s\n", first.constData(),
                second.constData());
        abort();
    }
    return 0;
}
