// CommandLineClient.cpp: printing the usage, the errors and the running Orvane's replies.
#include "app/instance/CommandLineClient.h"

#include <cstdio>

#include "app/instance/InstanceChannel.h"
#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane::CommandLineClient {

namespace {

void print(std::FILE* stream, const QString& text) {
    if (!text.isEmpty()) {
        std::fputs(text.toLocal8Bit().constData(), stream);
        std::fflush(stream);
    }
}

int send(const Command& command, bool waitForStart) {
    const auto reply = Instance::send(command.words(), waitForStart);
    if (reply) {
        print(stdout, reply->output);
        print(stderr, reply->errors);
        return reply->status;
    }
    if (const auto* error = std::get_if<SystemError>(&reply.error())) {
        return reportUnanswered(fromUtf8(error->description));
    }
    if (std::holds_alternative<Command::Quit>(command.value)) {
        return CommandLine::succeeded;
    }
    print(stderr, orvane::tr("cli.notRunning") + QLatin1Char('\n'));
    return CommandLine::unavailable;
}

}  // namespace

int run(const std::expected<Command, CommandLine::UsageError>& parsed) {
    if (!parsed) {
        print(stderr, CommandLine::text(parsed.error()) + QLatin1Char('\n'));
        return CommandLine::unavailable;
    }
    if (std::holds_alternative<Command::Help>(parsed->value)) {
        print(stdout, CommandLine::help() + QLatin1Char('\n'));
        return CommandLine::succeeded;
    }
    if (std::holds_alternative<Command::Version>(parsed->value)) {
        print(stdout, CommandLine::version() + QLatin1Char('\n'));
        return CommandLine::succeeded;
    }
    return send(*parsed, false);
}

int reportUnanswered(const QString& description) {
    print(stderr, orvane::tr("cli.error.channel", description) + QLatin1Char('\n'));
    return CommandLine::failed;
}

int handOver(const Command& command) {
    return send(command, true);
}

}  // namespace orvane::CommandLineClient
