// main.cpp: the orvane executable: the application object, the delegate and the event loop.
#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "WindowSystem/AppIdentity.h"
#include "WindowSystem/x11/X11HotKeys.h"
#include "WindowSystem/x11/X11WindowServer.h"
#include "app/AppDelegate.h"
#include "app/client/ClientReply.h"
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
    // Orvane places windows through X11: in a Wayland session it runs on Xwayland, like the
    // windows it can place there.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1StringView("wayland") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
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
    QApplication app(argc, argv);
    // Closing a window never ends Orvane; only its Quit does.
    app.setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(orvane::fromUtf8(orvane::AppIdentity::productName));
    QGuiApplication::setDesktopFileName(orvane::fromUtf8(orvane::AppIdentity::identifier));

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

    auto connections = orvane::AppDelegate::openConnections();
    if (!connections) {
        std::fprintf(stderr, "orvane: %s\n", connections.error().description.c_str());
        return 1;
    }
    int status = 0;
    {
        orvane::AppDelegate delegate(std::move(*connections));
        delegate.finishLaunching();
        orvane::CommandHandler commands(
            delegate.store(), delegate.runner(),
            {[&] { delegate.showMainWindow(); }, [&] { delegate.showGrid(); },
             [&] { delegate.quit(); }, [&] { delegate.closeGrid(); }});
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
    }
    termination.reset();
    for (int end : pipe) {
        if (end >= 0) {
            close(end);
        }
    }
    return status;
}
