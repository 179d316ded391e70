// LayoutDocumentFuzzer.cpp: any bytes read as a layout file give a library or an error, and a
// library read writes back to bytes that read to the same library.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "WindowSystem/LayoutDocument.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "LayoutDocumentFuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto library = LayoutDocument::read(bytes);
    if (!library) {
        const auto& error = library.error();
        if (error.kind == LayoutRepositoryError::Kind::newerVersion &&
            error.version <= LayoutDocument::currentVersion) {
            fail("newerVersion with a version that is not newer");
        }
        if (error.kind == LayoutRepositoryError::Kind::unreadable && error.version != 0) {
            fail("unreadable with a version");
        }
        return 0;
    }
    const auto written = LayoutDocument::write(*library);
    if (!written) {
        fail("a library that was read cannot be written");
    }
    const auto back = LayoutDocument::read(*written);
    if (!back) {
        fail("a written library cannot be read back");
    }
    if (!(*back == *library)) {
        fail("a written library reads back different");
    }
    return 0;
}
