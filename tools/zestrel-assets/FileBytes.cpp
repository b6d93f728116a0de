/*
 * Reads in binary mode so no byte is translated, and replaces whatever the caller's vector held;
 * an empty file succeeds and leaves the vector empty.
 */
#include "tools/zestrel-assets/FileBytes.h"

#include <fstream>
#include <iterator>

bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}
