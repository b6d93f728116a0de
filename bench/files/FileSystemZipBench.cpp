// Reading every entry of an archive through FileSystem_Zip, beside Info-ZIP's
// `unzip -p -P` of the same archive to /dev/null. Two archives: the stand-in
// pack the build makes, and a larger one of game-like entries made here.
#include "engine/files/ArchivePassword.h"
#include "engine/files/FileSystem_Zip.h"
#include "tools/zestrel-assets/ArchiveWriter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Archive {
    std::string path;
    std::string password;
    std::vector<std::string> entries;  // paths behind "fruit/"
};

// Lists an archive's files by reading its directory, which needs no password since zip encryption
// covers the contents and not the names. An archive that does not open gives an empty list, which
// both benchmarks report as a missing archive.
std::vector<std::string> ListEntries(const std::string& path)
{
    std::vector<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        // Six is the length of "fruit/". The folder's own entry is dropped by the size test and
        // deeper folders by their closing slash; "fruit/xml/a.xml" would be kept as "xml/a.xml".
        if (name.size() > 6 && name.rfind("fruit/", 0) == 0 && name.back() != '/')
            names.push_back(name.substr(6));
    }
    // Closes the archive without writing; it was opened for reading and nothing was changed.
    zip_discard(archive);
    return names;
}

const Archive& StandInArchive()
{
    static const Archive archive{ZESTREL_GAMEDATA_DIR "/fruit.bin", Brimsel::ArchivePassword(),
                                 ListEntries(ZESTREL_GAMEDATA_DIR "/fruit.bin")};
    return archive;
}

// 120 entries of 4 KiB to 256 KiB: text-like (compressible) and noise-like
// (as textures and sounds are), under a password used only here.
const Archive& LargeArchive()
{
    // The archive is written once, on the first call, which Pick makes before the timed loop;
    // later runs use the same file.
    static const Archive archive = [] {
        Archive made;
        made.path = ZESTREL_BENCH_DIR "/large-fruit.bin";
        made.password = "bench-only-password-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
        // The fixed seed gives the same noise bytes in each run of the program, so results can be
        // compared.
        std::mt19937 random(7);
        ArchiveWriter writer;
        writer.AddFolder("fruit/");
        for (int i = 0; i < 120; ++i) {
            // The size goes round in sevens: entry 0 has 4096 bytes, entry 6 has 4096 << 6 =
            // 262144 and entry 7 is back at 4096. As seven is odd while the content alternates by
            // twos, each size comes both as text and as noise.
            const std::size_t size = 4096u << (i % 7);
            std::vector<std::uint8_t> bytes(size);
            // The text is 22 characters with its line break, so b % 22 repeats it without the
            // closing null.
            for (std::size_t b = 0; b < size; ++b)
                bytes[b] = (i % 2) ? static_cast<std::uint8_t>(random())
                                   : static_cast<std::uint8_t>("<fruit name=\"apple\"/>\n"[b % 22]);
            const std::string name = "textures/entry" + std::to_string(i) + ".tex";
            writer.AddFile("fruit/" + name, std::move(bytes));
            made.entries.push_back(name);
        }
        std::string error;
        // After a failed write the empty list makes the benchmarks stop with an error and not read
        // a broken file.
        if (!writer.Write(made.path, made.password.c_str(), error))
            made.entries.clear();
        return made;
    }();
    return archive;
}

const Archive& Pick(const benchmark::State& state) { return state.range(0) == 0 ? StandInArchive() : LargeArchive(); }

void ReadThroughFileSystemZip(benchmark::State& state)
{
    const Archive& archive = Pick(state);
    if (archive.entries.empty()) {
        state.SkipWithError("archive missing: build the data pack first");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // The archive is opened anew in each iteration, as unzip must also do, so opening counts
        // on both sides.
        Brimsel::FileSystem_Zip zip;
        zip.OpenArchive(archive.path.c_str(), archive.password.c_str());
        for (const std::string& entry : archive.entries) {
            std::uint8_t* data = nullptr;
            std::uint32_t length = 0;
            bool owns = false;
            if (!zip.Read(entry.c_str(), data, length, owns)) {
                state.SkipWithError("an entry failed to read");
                return;
            }
            benchmark::DoNotOptimize(data);
            bytes += length;
            delete[] data;
        }
    }
    state.SetBytesProcessed(bytes);
}

void UnzipToDevNull(benchmark::State& state)
{
    const Archive& archive = Pick(state);
    if (archive.entries.empty()) {
        state.SkipWithError("archive missing: build the data pack first");
        return;
    }
    // The child's output and errors are sent to /dev/null as it starts; the same actions serve all
    // the spawns and are destroyed after the loop.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The password goes to the child's arguments only, never to any output.
    std::vector<std::string> arguments = {"unzip", "-p", "-P", archive.password, archive.path};
    // These pointers lead into the strings of arguments, which must therefore stay unchanged while
    // argv is in use. The list ends in a null, as posix_spawnp requires.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        // Waiting for the child puts its whole run, process start included, into the iteration,
        // and leaves no zombie behind. An exit code other than 0 ends the benchmark with an error.
        if (posix_spawnp(&child, "unzip", &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("unzip failed (Debian package unzip)");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

BENCHMARK(ReadThroughFileSystemZip)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Wall-clock time is needed because the work is done in the child, whose processor time does not
// count as this process's own.
BENCHMARK(UnzipToDevNull)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
