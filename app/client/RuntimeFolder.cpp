// RuntimeFolder.cpp: the candidates for the runtime folder, and which of them is the user's.
#include "app/client/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "WindowSystem/AppIdentity.h"

namespace orvane::client {

namespace {

// Finds the folder in which this user's Orvane and its client meet, from the environment and what
// the file system says about each place. runtimeFolder goes through the paths from `candidates` in
// order and returns the first that passes its checks. With `create` it makes folders and tightens
// their modes on the way; without it, it changes nothing.
std::string withoutTrailingSlashes(std::string path) {
    // A lone "/" is kept, while "/tmp//" becomes "/tmp".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : "";
}

std::vector<std::string> candidates(const std::string& home) {
    const std::string name(AppIdentity::identifier);
    // When this is set it gives the only candidate, with no fallback behind it.
    if (const std::string runtime = variable("XDG_RUNTIME_DIR"); !runtime.empty()) {
        return {withoutTrailingSlashes(runtime) + '/' + name};
    }
    const std::string own = name + '-' + std::to_string(::geteuid());
    std::string temporary = variable("TMPDIR");
    std::vector<std::string> found{withoutTrailingSlashes(temporary.empty() ? "/tmp" : temporary) +
                                   '/' + own};
    std::string cache = variable("XDG_CACHE_HOME");
    // A relative path would depend on the current folder, so it is treated like an unset one.
    if (cache.empty() || cache.front() != '/') {
        cache = home.empty() ? std::string() : withoutTrailingSlashes(home) + "/.cache";
    }
    if (!cache.empty()) {
        found.push_back(withoutTrailingSlashes(cache) + '/' + own);
    }
    return found;
}

SystemError failure(const std::string& path, int code) {
    SystemError error = SystemError::fromErrno(code);
    error.description = path + ": " + error.description;
    return error;
}

}  // namespace

std::string homeFromEnvironment() {
    return variable("HOME");
}

std::expected<RuntimeFolder, SystemError> runtimeFolder(bool create, const std::string& home) {
    RuntimeFolder found;
    std::optional<SystemError> first;
    const std::vector<std::string> paths = candidates(home);
    for (const std::string& path : paths) {
        // The fallback's parent (~/.cache) may not exist yet.
        if (create && &path != &paths.front()) {
            (void)::mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
        }
        // EEXIST is no failure: what is already there is judged by the checks below.
        if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            // value_or keeps the earliest error, so a later candidate's failure doesn't replace
            // it.
            first = first.value_or(failure(path, errno));
            continue;
        }
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (!create) {
                return std::unexpected(failure(path, errno));
            }
            first = first.value_or(failure(path, errno));
            continue;
        }
        // Someone else's folder, or a link to one, could let another user answer in Orvane's
        // name.
        if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
            // Callers see this list only along with a folder that was found; an error returns
            // without it.
            found.refused.push_back(path);
            first = first.value_or(failure(path, EPERM));
            continue;
        }
        // Tests the bits of group and others: 0755 & 077 is 055, so that folder is closed with
        // chmod or, without `create`, reported as EPERM.
        if ((status.st_mode & 077) != 0) {
            if (!create) {
                return std::unexpected(failure(path, EPERM));
            }
            if (::chmod(path.c_str(), 0700) != 0) {
                return std::unexpected(failure(path, errno));
            }
        }
        found.path = path;
        return found;
    }
    // Each candidate passed over has set `first`, so the error is about the preferred place.
    return std::unexpected(first.value_or(failure("", ENOENT)));
}

}  // namespace orvane::client
