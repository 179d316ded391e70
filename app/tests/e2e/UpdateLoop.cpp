// UpdateLoop.cpp: the update checker of Orvane, configured from the command line, for the end-to-
// end test of a release: it checks the feed once as a user's manual check does, downloads what
// it offers, and prints each status it passes through, one per line, then exits.
//
//   update-loop <feed address> <download address> <public key> <running build>
//
// Everything else is as in Orvane: the Downloads folder, the fetches, the verification, and
// opening the saved package through the desktop.
#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>

#include "app/logic/Updates.h"

namespace {

std::string describe(const orvane::Updates::Status& status) {
    using orvane::Updates;
    return std::visit(
        [](const auto& s) -> std::string {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Updates::Available>) {
                return "available " + s.version;
            } else if constexpr (std::is_same_v<S, Updates::Idle>) {
                return "idle";
            } else if constexpr (std::is_same_v<S, Updates::Checking>) {
                return "checking";
            } else if constexpr (std::is_same_v<S, Updates::UpToDate>) {
                return "upToDate";
            } else if constexpr (std::is_same_v<S, Updates::Failed>) {
                return "failed";
            } else if constexpr (std::is_same_v<S, Updates::Downloading>) {
                return "downloading";
            } else if constexpr (std::is_same_v<S, Updates::Downloaded>) {
                return "downloaded";
            } else {
                return s.folder.empty() ? "downloadFailed" : "openFailed " + s.folder;
            }
        },
        status);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: update-loop <feed> <download> <public key> <build>\n");
        return 2;
    }
    auto configuration = orvane::Updates::Configuration::fromBuild();
    configuration.feed = QUrl(QString::fromUtf8(argv[1]), QUrl::StrictMode);
    configuration.download = QUrl(QString::fromUtf8(argv[2]), QUrl::StrictMode);
    configuration.publicKey = QString::fromUtf8(argv[3]);
    configuration.build = argv[4];
    orvane::Updates updates(configuration);
    QObject::connect(&updates, &orvane::Updates::statusChanged, [&] {
        std::printf("%s\n", describe(updates.status()).c_str());
        std::fflush(stdout);
        const auto& status = updates.status();
        if (std::holds_alternative<orvane::Updates::Available>(status)) {
            QTimer::singleShot(0, &updates, [&] { updates.download(); });
        } else if (!std::holds_alternative<orvane::Updates::Checking>(status) &&
                   !std::holds_alternative<orvane::Updates::Downloading>(status)) {
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(0, &updates, [&] { updates.check(true); });
    return application.exec();
}
