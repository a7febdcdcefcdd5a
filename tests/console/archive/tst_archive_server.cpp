#include "archive/Form2.h"
#include "archive/PasswordDlg.h"
#include "archive/TArhivaSoferiForma.h"
#include "init/DataDirInitializer.h"
#include "layouts/Layouts.h"
#include "support/ServerTesting.h"
#include "tables/Table.h"
#include "ui/RecordingMessages.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The archive screen of a station whose archive is on the server: the names it lists are the server's.
class TestArchiveServer : public QObject {
    Q_OBJECT

private slots:
    void theServersNamesAreListed() {
        ServerTesting::Database server;
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        QTemporaryDir root;
        const QString dir = root.filePath("birou");
        const DataDirInitializer::Result made = ServerTesting::makeStation(dir, server.address());
        QVERIFY2(made.ok, qPrintable(made.message));
        {
            Table p(dir, "PilotSoferi.db");
            p.open();
            for (const auto& [cnp, name, day] :
                 {std::tuple{"1850312123456", "POPESCU ION", 3}, std::tuple{"1850312123456", "POPESCU ION", 4},
                  std::tuple{"2900101123456", "ANDREI MARIA", 3}}) {
                p.append();
                p.setString("CNP", QString::fromLatin1(cnp));
                p.setString("NumePrenume", QString::fromLatin1(name));
                p.setDate("Data_examinarii", QDate(2025, 3, day));
                p.post();
            }
        }
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir);
        RecordingMessages messages;
        ScopedMessages scoped(messages);
        PasswordDlg passwordDlg;
        Form2 form2;
        TArhivaSoferiForma form;
        form.setDialogs(&passwordDlg, &form2);
        form.showScreen();
        QDir::setCurrent(previous);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        const QAbstractItemModel* model = form.findChild<QAbstractItemView*>("ListaNumePsiho")->model();
        QStringList names;
        for (int i = 0; i < model->rowCount(); ++i)
            names << model->index(i, 0).data().toString();
        QCOMPARE(names, (QStringList{"ANDREI MARIA", "POPESCU ION"}));
    }
};

QTEST_MAIN(TestArchiveServer)
#include "tst_archive_server.moc"
