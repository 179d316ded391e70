// main.cpp: the orvane executable: the application object, the delegate and the event loop.
#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "WindowSystem/AppIdentity.h"
#include "WindowSystem/DesktopBackEnd.h"
#include "app/AppDelegate.h"
#include "app/client/ClientReply.h"
#include "app/components/AppIcon.h"
#include "app/components/ReturnPresses.h"
#include "app/instance/CommandHandler.h"
#include "app/instance/CommandLine.h"
#include "app/instance/CommandLineClient.h"
#include "app/instance/InstanceChannel.h"
#include "app/logic/MainThread.h"
#include "app/texts/Localization.h"
#include "app/texts/OutcomeText.h"
#include "app/texts/Utf8Text.h"

namespace {

// The write end of the pipe through which SIGTERM and SIGINT reach the event loop.
int terminationPipe = -1;

void noteTermination(int) {
    const char byte = 1;
    // Nothing more can be done here if the pipe is full: one byte already waits.
    [[maybe_unused]] const auto written = write(terminationPipe, &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    // A request that the orvane program handed the running Orvane without getting an answer: it
    // is reported here, in the interface's language, and never sent again.
    if (const char* unanswered = std::getenv(orvane::client::unansweredVariable)) {
        const QString description = QString::fromLocal8Bit(unanswered);
        unsetenv(orvane::client::unansweredVariable);
        const QCoreApplication client(argc, argv);
        return orvane::CommandLineClient::reportUnanswered(description);
    }
    // Only a start with no arguments, grid or settings starts Orvane; the rest talk to it.
    const auto command = orvane::CommandLine::parse(orvane::CommandLine::arguments(argc, argv));
    if (!command || !command->startsOrvane()) {
        const QCoreApplication client(argc, argv);
        return orvane::CommandLineClient::run(command);
    }
    // The desktop's back end, chosen once; Orvane's own windows use its Qt platform (X11's in a
    // Wayland session too, through Xwayland, like the windows the X11 back end can place there).
    const auto backEnd = orvane::chooseBackEnd();
    if (!backEnd) {
        std::fprintf(stderr, "orvane: %s\n", backEnd.error().c_str());
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray(backEnd->qtPlatform.data(),
                                              static_cast<qsizetype>(backEnd->qtPlatform.size())));
    }
    // Without its desktop Qt would abort; Orvane says what it needs instead.
    auto desktop = backEnd->open();
    if (!desktop) {
        const QCoreApplication client(argc, argv);
        const QByteArray text = orvane::tr("cli.error.noDisplay").toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
        return 1;
    }
    // Each save of the library builds its whole text (24 MiB at 100,000 layouts) and lets it go.
    // glibc raises its mmap threshold to the size of each large block freed, so from the second
    // save on such blocks would come from the heap and stay in the process when freed; a fixed
    // threshold keeps every block of a MiB or more mapped on its own, and given back when freed.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    QApplication app(argc, argv);
    // Closing a window never ends Orvane; only its Quit does.
    app.setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(orvane::fromUtf8(orvane::AppIdentity::productName));
    QGuiApplication::setDesktopFileName(orvane::fromUtf8(orvane::AppIdentity::identifier));
    // Every window's icon, for taskbars and window switchers.
    QApplication::setWindowIcon(orvane::AppIcon::icon());
    // Return presses the focused button everywhere, as Space does.
    orvane::ReturnPresses returnPresses;
    app.installEventFilter(&returnPresses);

    // A session that ends, or a kill, asks Orvane to quit like its menus do, so that what
    // quitting saves is saved.
    std::array<int, 2> pipe{-1, -1};
    std::unique_ptr<QSocketNotifier> termination;
    if (pipe2(pipe.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
        terminationPipe = pipe[1];
        struct sigaction action {};
        action.sa_handler = noteTermination;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        termination = std::make_unique<QSocketNotifier>(pipe[0], QSocketNotifier::Read);
        QObject::connect(termination.get(), &QSocketNotifier::activated, &app,
                         [] { QCoreApplication::quit(); });
    }

    // One Orvane per session: a later start hands its request to the first.
    auto claimed = orvane::Instance::claim();
    if (!claimed) {
        const QByteArray text = orvane::tr("cli.error.claim", claimed.error().description).toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
        return 1;
    }
    if (std::holds_alternative<orvane::Instance::Running>(*claimed)) {
        return orvane::CommandLineClient::handOver(*command);
    }
    auto& channel = std::get<std::unique_ptr<orvane::InstanceChannel>>(*claimed);

    int status = 0;
    {
        orvane::AppDelegate delegate(std::move(*desktop));
        delegate.finishLaunching();
        orvane::CommandHandler commands(
            delegate.store(), delegate.runner(),
            {[&] { delegate.showMainWindow(); }, [&] { delegate.showGrid(); },
             [&] { delegate.showPanel(); }, [&] { delegate.quit(); },
             [&] { delegate.closeGrid(); }});
        channel->serve([&](const QStringList& words, const orvane::InstanceChannel::Reply& reply) {
            commands.handle(words, reply);
        });
        QObject::connect(&delegate.runner(), &orvane::LayoutRunner::finished, channel.get(),
                         [&](const orvane::LayoutRunner::Result& result) {
                             channel->announceRun(QString::fromStdString(result.name),
                                                  orvane::CommandHandler::status(result.outcome),
                                                  orvane::outcomeText(result));
                         });
        // Started by grid or settings: shown once the loop runs, as a later start's would be.
        if (!std::holds_alternative<orvane::Command::Show>(command->value)) {
            orvane::MainThread::post(
                [&] { commands.handle(command->words(), [](const orvane::InstanceReply&) {}); });
        }
        status = QApplication::exec();
        // What is not saved yet is saved now, or kept as a recovery copy: never lost quietly.
        if (const int saving = delegate.finishSaving(); status == 0) {
            status = saving;
        }
    }
    termination.reset();
    for (int end : pipe) {
        if (end >= 0) {
            close(end);
        }
    }
    return status;
}
