// SignedSeedWriter.cpp: signs each given feed document with the fuzz targets' fixed key and
// writes it into a folder, to make the signed-feed seed corpus.
// Usage: SignedSeedWriter <output folder> <document>...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "updates/fuzz/FixedKey.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: SignedSeedWriter <output folder> <document>...\n";
        return 2;
    }
    const orvane::fuzzing::FixedKey key;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string document{std::istreambuf_iterator<char>(in), {}};
        const auto target =
            std::filesystem::path(argv[1]) / std::filesystem::path(argv[i]).filename();
        std::ofstream out(target, std::ios::binary);
        out << key.signedFeed(document);
        if (!in || !out.flush()) {
            std::cerr << "cannot sign " << argv[i] << "\n";
            return 1;
        }
    }
    return 0;
}
