// Where the program's files go: beside the program when its folder takes new files, else in the
// user's configuration folder for the application.

#include "filelocation.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the choice with the file-system rights of "nobody" when root, for whom a folder's
// permission bits refuse nothing.
QString chooseAsOrdinaryUser(const QString &programDirectory, bool *couldDropRights)
{
    *couldDropRights = true;
    if (::geteuid() != 0)
        return chooseFileDirectory(programDirectory);
    constexpr uid_t nobody = 65534;
    ::setfsuid(nobody);
    const auto back = qScopeGuard([] { ::setfsuid(0); });
    if (static_cast<uid_t>(::setfsuid(nobody)) != nobody) {
        *couldDropRights = false;
        return {};
    }
    return chooseFileDirectory(programDirectory);
}

} // namespace

class TestFileLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setApplicationName(u"kestrum-calc"_s); }

    void choice_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("besideTheProgram");
        QTest::newRow("writable folder: a portable copy") << false << true;
        QTest::newRow("read-only folder: an installed copy") << true << false;
    }

    void choice()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, besideTheProgram);
        QTemporaryDir dir;
        // Configuration folders go where the user who saves (maybe "nobody") may create them.
        const QString config = dir.filePath(u"config"_s);
        QVERIFY(QDir().mkdir(config));
        QVERIFY(::chmod(QFile::encodeName(config).constData(), 0777) == 0);
        const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        const auto restoreConfig = qScopeGuard([&] {
            if (previousConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", previousConfig);
        });
        const QString userFolder = config + u"/kestrum-calc"_s;
        const QString program = dir.filePath(u"程序"_s);
        QVERIFY(QDir().mkdir(program));
        const QByteArray programPath = QFile::encodeName(program);
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(programPath.constData(), readOnly ? 0555 : 0777) == 0);
        const auto writable = qScopeGuard([&] { ::chmod(programPath.constData(), 0755); });

        bool couldDropRights = true;
        const QString chosen = chooseAsOrdinaryUser(program, &couldDropRights);
        if (!couldDropRights)
            QSKIP("cannot change the file-system user id to test a read-only folder");

        QCOMPARE(chosen, besideTheProgram ? program : userFolder);
        // Saves write into an existing folder only.
        QCOMPARE(QFileInfo(userFolder).isDir(), !besideTheProgram);
        // The test file is removed again.
        QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFileLocation)
#include "tst_filelocation.moc"
