// Time from program start to the main window shown, on a database of
// 200,000 movement rows, and the time to open and walk the movement
// window's dataset over them. The splash (a deliberate second) is left out.

#include "GeradorMovimento.h"

#include "core/Messages.h"
#include "app/ui/Principal.h"
#include "data/BancoEmBranco.h"
#include "data/DataModule.h"
#include "core/Settings.h"
#include "sql/Dataset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

using namespace rzt;
using rzt::bench::millis;

namespace {

// Milliseconds since the kernel started this process.
double sinceProcessStart()
{
    // Reads the process start time, in clock ticks since boot, from /proc/self/stat and the
    // seconds since boot from /proc/uptime. Their difference is the process's age. Returns -1 if
    // either file cannot be opened.
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    // The command name in parentheses may contain spaces, so splitting starts two characters past
    // the last ')', at the state field (field 3).
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    // Example: an uptime of 1000.50 s and a start of 100,000 ticks at 100 ticks per second
    // (1000.00 s) give 500 ms.
    return (up - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    // Taken before the application object exists, so the application's construction is measured
    // separately.
    const double atMain = sinceProcessStart();
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    const double appCreation = double(sinceMain.nsecsElapsed()) / 1e6;
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;

    // Preparing the database is not part of the figure.
    QTemporaryDir dir;
    // Settings for this run are read from and written to the temporary folder.
    Settings::setFilePath(dir.filePath("RZT.conf"));
    criaBancoEmBranco(dir.path());
    {
        sql::Database db;
        db.open(dir.filePath("Dados.mdb"), Settings::databasePassword());
        const double ms = millis([&] { bench::fill(db, rows); });
        std::printf("prepared %d movement rows in %.0f ms\n", rows, ms);
    }
    // The data modules built below find the database folder through this setting.
    Settings::write("Dados", "Banco", dir.path());

    RecordingMessageSink messages;
    setMessageSink(&messages);

    // The first start on a database without our indexes builds them once.
    {
        // A throwaway data module in its own scope takes the one-time index build, so the timed
        // start-up below opens a database that already has them.
        TdmPrincipal first;
        first.programFolder = dir.path();
        std::printf("first start (builds the indexes once): %.0f ms\n", millis([&] { first.DataModuleCreate(); }));
    }

    QElapsedTimer startUp;
    startUp.start();
    TdmPrincipal dm;
    setDmPrincipal(&dm);
    dm.programFolder = dir.path();
    dm.DataModuleCreate();
    const double dataModule = double(startUp.nsecsElapsed()) / 1e6;
    auto* main = new ui::TfrmPrincipal();
    main->showMaximized();
    // Polls in slices of at most 5 ms until the window has a native handle and is exposed. The
    // extra pass afterwards handles the events still queued.
    while (!main->windowHandle() || !main->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    const double shown = double(startUp.nsecsElapsed()) / 1e6;

    std::printf("process start to main(): %.0f ms, application object: %.1f ms\n", atMain, appCreation);
    std::printf("data module start-up (open, version, upgrade, indexes): %.1f ms\n", dataModule);
    std::printf("start-up to main window shown: %.1f ms\n", shown);
    // The printed sum adds the time before main(), the application object and the start-up,
    // leaving out the database preparation in between.
    std::printf("process start to main window shown (without preparing the data): %.1f ms  (target < 400 ms)\n",
                atMain + appCreation + shown);

    sql::Dataset movimento(dm.Banco());
    movimento.setSql("SELECT * FROM Dados ORDER BY Data, Codigo, Combustivel");
    std::printf("movement dataset: open %.1f ms", millis([&] { movimento.open(); }));
    std::printf(", last %.1f ms", millis([&] { movimento.last(); }));
    std::printf(", first %.1f ms", millis([&] { movimento.first(); }));
    int walked = 0;
    std::printf(", walk 10,000 rows %.1f ms\n", millis([&] {
                    // Stops after 10,000 rows or at the end, whichever comes first; walked keeps
                    // the count.
                    for (; walked < 10000 && !movimento.eof(); ++walked)
                        movimento.next();
                }));
    // Messages go to the recording sink instead of dialogs and are printed only if start-up raised
    // any.
    if (!messages.requests().isEmpty())
        std::printf("messages during start-up: %s\n", qPrintable(messages.texts().join(" | ")));
    delete main;
    return 0;
}
