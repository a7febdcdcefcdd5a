/*
 * Wires ArchiveHandOffs to an ArchiveFixture's form and to a ProfilStresForma and a TAvizForma. It
 * then picks an examination on the archive screen and clicks its hand-off buttons, checking what
 * the other programs' readers find: EntrySubject and ProfileBuilder see the chosen exam, a
 * PaperResultStore entry reaches the listing, and the profile button starts Egret as a real
 * process whose class writes are polled. cleanup sends SIGTERM to any Egret still recorded, so a
 * failed test leaves no process running.
 */
#include "console/archive/ArchiveFixture.h"
#include "profile/ProfileFixtures.h"

#include "archive/ArchiveHandOffs.h"
#include "core/EntrySubject.h"
#include "core/PaperResultStore.h"
#include "core/ProfileBuilder.h"
#include "dictionaries/TAvizForma.h"
#include "domain/DateValue.h"
#include "listings/ProfilStresForma.h"
#include "listings/TestResultsListing.h"
#include "support/ProcessTesting.h"
#include "tables/DatabaseError.h"
#include "ui/RichTextView.h"

#include <QDir>
#include <QFile>

#include <csignal>

// Where the archive meets Heron and Egret: their own readers and programs on the tables the archive hands over.
class TestArchiveHandOffs : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    std::unique_ptr<ProfilStresForma> profil_;
    std::unique_ptr<TAvizForma> aviz_;
    ArchiveHandOffs* handOffs_ = nullptr;
    // Egret's process id once started, and 0 when none is running; cleanup kills it only when it
    // is positive.
    qint64 egret_ = 0;
    // The later of the two examinations chooseExamination adds for this CNP.
    const ExamKey key{QStringLiteral("5030704123456"), QDate(2024, 6, 17)};
    const QString name = QStringLiteral("POPESCU ION");

    // Two exams are added for the same person, so the check proves that row 1 of Examinari is the
    // 2024 one and not the 2023 one.
    void chooseExamination() {
        f_->addExam(key.cnp, name, QDate(2023, 3, 5));
        f_->addExam(key.cnp, name, key.date);
        f_->form.showScreen();
        f_->chooseName(name);
        f_->chooseRow("Examinari", 1);
        QCOMPARE(f_->form.selection().DataExCurenta, key.date);
    }

private slots:
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        QVERIFY(f_->dir.isValid());
        profil_ = std::make_unique<ProfilStresForma>();
        aviz_ = std::make_unique<TAvizForma>();
        handOffs_ = new ArchiveHandOffs(f_->form, *profil_, *aviz_);
    }
    void cleanup() {
        if (egret_ > 0)
            ::kill(pid_t(egret_), SIGTERM);
        egret_ = 0;
        f_.reset();
        profil_.reset();
        aviz_.reset();
    }

    void theReadersTakeTheArchivesExamination() {
        chooseExamination();
        f_->click("ButonIntroducereCH");
        f_->click("ButonProfilPsihologic");

        const auto subject = EntrySubject::read(f_->dir.path());
        QVERIFY(subject);
        QCOMPARE(subject->cnp, key.cnp);
        QCOMPARE(subject->examDate, DateValue::fromDate(key.date));
        QCOMPARE(subject->name, name);
        QCOMPARE(subject->sex, QString("M"));

        // Any message from the builder fails the test.
        const auto profile = ProfileBuilder(f_->dir.path(), [](const QString& t) { QFAIL(qPrintable(t)); }).build();
        QVERIFY(profile);
        QCOMPARE(profile->key.cnp, key.cnp);
        QCOMPARE(profile->key.date, key.date);
        QCOMPARE(profile->name, name);
    }

    void aPaperPencilEntryReachesTheArchivesListing() {
        // As the console wires it.
        f_->form.setAction("ButonListareTeste", [this] { TestResultsListing::show(f_->form, f_->dir.path()); });
        chooseExamination();
        f_->click("ButonIntroducereCH");
        const auto subject = EntrySubject::read(f_->dir.path());
        QVERIFY(subject);
        const auto stored =
            PaperResultStore(f_->dir.path(), *subject).store(PaperTest::byNumber(1), {2, 40, 3, 120, 50});
        QVERIFY(stored.classesStored && stored.archived);
        const auto a1 =
            ProfileFixtures::stored(f_->dir.path(), "A1.db", Layouts::ClassKey, key, 21 + 1); // profile test 21
        QVERIFY(a1 && !a1->isNull());
        QCOMPARE(ProfileFixtures::stored(f_->dir.path(), Layouts::testEfSoferi().fileName, Layouts::ArchiveKey, key, 22)
                     .value_or(QVariant())
                     .toString(),
                 QString("D"));

        // Storing leaves the listing button disabled until the row is chosen again.
        QVERIFY(!f_->button("ButonListareTeste")->isEnabled()); // until chosen again
        f_->chooseRow("Examinari", 1);
        f_->click("ButonListareTeste");
        const QString card = f_->w<RichTextView>("Buletinas")->toPlainText();
        QVERIFY2(card.contains("REZULTATE TEST TOULOUSE-PIERRON"), qPrintable(card));
    }

    void theProfileButtonStartsEgret() {
        chooseExamination();
        ProfileFixtures::setFlags(f_->dir.path(), key, {{9, "D"}});
        ProfileFixtures::setClasses(f_->dir.path(), "C5", key, {{7, 4}});
        ProfileFixtures::setClasses(f_->dir.path(), "D3", key, {});
        // Egret is linked into the data directory before the profile button is clicked.
        QVERIFY(QFile::link(QStringLiteral(VARDEN_BIN_DIR "/Egret"), f_->dir.filePath("Egret")));

        // Egret is not this test's child, so its sanitizer reports go to files rather than to a pipe of ours.
        const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
        // log_path is appended only around the click, so the Egret started by it inherits the
        // setting while this test process returns to its own options.
        qputenv("ASAN_OPTIONS",
                sanitizerOptions + ":log_path=" + QFile::encodeName(f_->dir.filePath("egret-sanitizer")));
        f_->click("ButonProfilPsihologic");
        qputenv("ASAN_OPTIONS", sanitizerOptions);
        QVERIFY2(f_->messages.isEmpty(), qPrintable(f_->messages.texts().join('\n')));
        egret_ = handOffs_->lastProcessId();
        QVERIFY(egret_ > 0);
        // Yields -1 when the value is missing, null, or the table cannot be read while Egret
        // writes it.
        const auto written = [&](const QString& table, int pos) {
            try {
                const auto v = ProfileFixtures::stored(f_->dir.path(), table, Layouts::ClassKey, key, pos);
                return v && !v->isNull() ? v->toDouble() : -1.0;
            } catch (const DatabaseError&) {
                return -1.0; // being written just now
            }
        };
        // Up to 60 seconds are allowed for Egret to write D3's weight, which the test seeded with
        // no classes.
        QTRY_VERIFY_WITH_TIMEOUT(written("D3.db", Layouts::ClassProfileWeightField) >= 0, 60000);
        QCOMPARE(written("C5.db", Layouts::ClassProfileValueField), 4.0);
        QCOMPARE(written("C5.db", Layouts::ClassProfileWeightField), 1.0);
        // The session's logout ends it as TERMINARE does, with nothing leaked.
        QVERIFY(ProcessTesting::handlesSignal(egret_, SIGTERM));
        QCOMPARE(::kill(pid_t(egret_), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(ProcessTesting::hasEnded(egret_), 30000);
        egret_ = 0;
        // Any sanitizer log Egret wrote fails the test with its contents.
        for (const QString& report : QDir(f_->dir.path()).entryList({"egret-sanitizer*"})) {
            QFile f(f_->dir.filePath(report));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QFAIL(f.readAll().constData());
        }
    }
};

QTEST_MAIN(TestArchiveHandOffs)
#include "tst_archive_handoffs.moc"
