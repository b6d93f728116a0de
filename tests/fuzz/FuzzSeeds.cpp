// Writes the starting corpus of every fuzz target, at build time:
//   zestrel-fuzz-seeds <target list> <gamedata folder> <reproducer folder> <output folder>
// The target list has one line per target: its name, then the data files it
// starts from, "fruit/..." for an entry of the pack's archive and any other
// path for a loose file of the install folder (XML comes in clear). Each
// target also gets what our own writers make for it and the reproducers kept
// in <reproducer folder>/<name>/ (a ".hex" file holds its bytes as hex
// digits); those in its known/ folder, still failing, go to
// <output>/known/<name>/ instead, where the replay test does not look.
// A "<base>_payload" target takes the seeds of <base> without their
// 16-byte bank header.
#include "engine/files/ArchivePassword.h"
#include "engine/files/ScrambleTable.h"
#include "engine/render/Effect.h"
#include "engine/resources/DDSFormat.h"
#include "engine/resources/TextureFileWriter.h"
#include "engine/text/StringTableWriter.h"
#include "platform/audio/BankWriter.h"
#include "platform/audio/OggVorbisEncoder.h"
#include "tests/engine/models/ModelFileFixtures.h"
#include "tools/zestrel-assets/ArchiveWriter.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Seeds = std::map<std::string, Bytes>;  // by file name

// A file that cannot be opened comes back as an empty vector, just like an empty file, and no
// error is raised.
Bytes ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file of the same name. The folder must already exist, since opening a stream does not
// create it.
void WriteWhole(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Joins hex digits in pairs, high digit first. White space is skipped even between the two digits
// of a pair, so "4A 0f" and "4 A0F" both give 0x4A, 0x0F. Any other character, or an odd number of
// digits, gives nullopt; empty text gives empty bytes.
std::optional<Bytes> FromHex(const Bytes& text)
{
    Bytes bytes;
    // The first digit of an unfinished pair, or -1 when none is waiting. 0 cannot mark "none", as
    // it is a valid digit.
    int high = -1;
    for (const std::uint8_t c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            // For "4A", high is 4 and digit is 10, so 4 << 4 | 10 gives 74, which is 0x4A.
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

// Owns the read-only zip handle of the game's archive for its whole life. An archive that does not
// open leaves the handle null; the constructor does not report it, and every Read then returns
// nullopt.
class Pack {
public:
    explicit Pack(const fs::path& path)
    {
        int error = 0;
        m_archive = zip_open(path.string().c_str(), ZIP_RDONLY, &error);
        // Set once on the handle, so zip_fopen in Read can open encrypted entries without being
        // given the password.
        if (m_archive)
            zip_set_default_password(m_archive, Brimsel::ArchivePassword());
    }
    ~Pack()
    {
        // zip_discard closes the archive without writing anything back, which suits a handle
        // opened read-only.
        if (m_archive)
            zip_discard(m_archive);
    }
    // A copy would hold the same handle, and the second destructor would discard it again.
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;

    // Returns the whole unpacked entry, or nullopt when the archive is not open, the name is not
    // in it or the read falls short. The name must be the full path inside the archive, "fruit/"
    // included.
    std::optional<Bytes> Read(const std::string& name) const
    {
        zip_stat_t status;
        if (!m_archive || zip_stat(m_archive, name.c_str(), 0, &status) != 0)
            return std::nullopt;
        zip_file_t* file = zip_fopen(m_archive, name.c_str(), 0);
        if (!file)
            return std::nullopt;
        Bytes bytes(static_cast<std::size_t>(status.size));
        const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        // zip_fread returns -1 on an error and a smaller count on a short read; both differ from
        // the size, so a partly filled buffer is never returned.
        if (got != static_cast<zip_int64_t>(bytes.size()))
            return std::nullopt;
        return bytes;
    }

private:
    zip_t* m_archive = nullptr;
};

// A sine at half of full scale that advances 0.1 radian a sample, so one cycle takes about 63
// samples, or roughly 350 Hz at the 22050 Hz used in BankSeeds. The samples depend on nothing but
// the count.
std::vector<float> Tone(std::size_t count)
{
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    return samples;
}

// The byte counts passed as pixels must match the sizes and level counts in the descriptions;
// change one and the other has to follow.
Seeds TextureSeeds(bool dds, bool engineFormats)
{
    using namespace Brimsel::TextureFileFormat;
    Seeds seeds;
    if (dds) {
        // Three levels at 4 bytes a pixel: 16x16 is 1024 bytes, 8x8 is 256 and 4x4 is 64.
        seeds["argb-16x16-3.dds"] =
            WriteDDSFile(*DescribeDds(TextureFormat::A8R8G8B8, 16, 16, 3), Bytes(1024 + 256 + 64, 0x33));
        seeds["rgb565-4x4.dds"] = WriteDDSFile(*DescribeDds(TextureFormat::R5G6B5, 4, 4), Bytes(32, 0x21));
        // DXT1 takes 8 bytes for each 4x4 block: the 8x8 level has four blocks, 32 bytes, and the
        // 4x4 level has one, 8 bytes.
        seeds["dxt1-8x8-2.dds"] = WriteDDSFile(*DescribeDds(TextureFormat::DXT1, 8, 8, 2), Bytes(32 + 8, 0x5A));
        // A height of 6 is no multiple of 4, so it rounds up to two rows of blocks: 2 x 2 blocks
        // of 16 bytes make 64.
        seeds["dxt5-8x6.dds"] = WriteDDSFile(*DescribeDds(TextureFormat::DXT5, 8, 6), Bytes(64, 0xA5));
        DdsDescription volume = *DescribeDds(TextureFormat::A8R8G8B8, 4, 4);
        volume.depth = 2;
        volume.caps2 = Dds::kCaps2Volume;
        // Two slices of 4x4 pixels at 4 bytes each: 2 x 64 = 128.
        seeds["volume-4x4x2.dds"] = WriteDDSFile(volume, Bytes(128, 0x11));
        DdsDescription cube = *DescribeDds(TextureFormat::A8R8G8B8, 2, 2);
        // The added bits mark all six cube faces as present, and the pixels below hold six faces
        // of 2x2x4 = 16 bytes.
        cube.caps2 = Dds::kCaps2CubeMap | 0xFC00;
        seeds["cube-2x2.dds"] = WriteDDSFile(cube, Bytes(6 * 16, 0x77));
        DdsDescription pitched = *DescribeDds(TextureFormat::X8R8G8B8, 4, 2);
        pitched.extraFlags = Dds::kFlagPitch;
        // One row is 4 pixels of 4 bytes, so the pitch is 16, and two rows make the 32 bytes
        // written.
        pitched.pitchOrLinearSize = 16;
        seeds["pitched-4x2.dds"] = WriteDDSFile(pitched, Bytes(32, 0x44));
    }
    if (engineFormats) {
        seeds["uncompressed-4x4.tex2"] = WriteTex2File({Tex2::kClassUncompressed | 8, 2, 2, 1, 4, 4}, Bytes(64, 0x44));
        // Three levels, 4x4, 2x2 and 1x1, at 4 bytes a pixel: 64 + 16 + 4.
        seeds["uncompressed-4x4-3.tex2"] =
            WriteTex2File({Tex2::kClassUncompressed | 8, 2, 2, 3, 4, 4}, Bytes(64 + 16 + 4, 0x45));
        seeds["type1-4x4.tex1"] = WriteTex1File({2, 2, 1, 4, 4}, Bytes(64, 0x55));
    }
    return seeds;
}

// Builds the input layout StringTableFuzz.cpp takes apart: the header's length in four bytes,
// lowest first, then both files. A header of 300 bytes (0x12C) starts with 2C 01 00 00. The
// language file's length is not stored, as it is whatever remains.
Bytes Prefixed(const Bytes& header, const Bytes& language)
{
    const auto length = static_cast<std::uint32_t>(header.size());
    Bytes joined{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                 static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    joined.insert(joined.end(), header.begin(), header.end());
    joined.insert(joined.end(), language.begin(), language.end());
    return joined;
}

// The pack's own tables become a seed only when both files can be read; the small handmade one is
// made in either case, so the target has a seed without the pack.
Seeds StringTableSeeds(const Pack& pack)
{
    Seeds seeds;
    const auto header = pack.Read("fruit/stringtables/translations_header.str");
    const auto english = pack.Read("fruit/stringtables/translations_english_us.str");
    if (header && english)
        seeds["pack.tables"] = Prefixed(*header, *english);
    std::vector<StringTableKey> keys = {{"S0000", 0}, {"S0001", 1}, {"TITLE", 2}};
    // Sorting moves the keys only. Each carries its number along, and the texts below stay in
    // their own order.
    SortStringTableKeys(keys);
    seeds["small.tables"] = Prefixed(WriteStringTableHeaderFile("translations", keys),
                                     WriteStringTableLanguageFile("translations", {"", "Yes", "Zestrel"}));
    return seeds;
}

// Takes the name without "_payload" and returns banks with their header still on; main cuts it
// off. A name that is no bank target gives no seeds, and a bank its writer refuses is left out
// without a message.
Seeds BankSeeds(const std::string& target)
{
    using namespace Platform;
    Seeds seeds;
    std::vector<std::uint8_t> out;
    std::string error;
    if (target == "bank_settings") {
        GlobalSettingsData settings;
        settings.categories = {{"Default", 1.0f}, {"Music", 0.5f}};
        settings.variables = {{"Volume", 1.0f, 0.0f, 4.0f}};
        if (WriteGlobalSettings(settings, out, error))
            seeds["small.xgs"] = out;
    } else if (target == "bank_waves") {
        WaveBankData bank;
        bank.name = "Effects";
        bank.waves.push_back(MakePcmWave(Tone(64), 22050));
        WaveData ogg;
        // When encoding fails the bank is still written, with the PCM wave alone.
        if (EncodeOggVorbisWave(Tone(2048), 22050, 0.1f, ogg, error))
            bank.waves.push_back(ogg);
        if (WriteWaveBank(bank, out, error))
            seeds["small.xwb"] = out;
    } else if (target == "bank_sounds") {
        SoundBankData bank;
        bank.name = "Sounds";
        bank.waveBanks = {"Effects", "Music"};
        CueDefinition cue;
        cue.name = "slice";
        cue.waves = {{0, 0}, {1, 0}};
        bank.cues.push_back(cue);
        if (WriteSoundBank(bank, out, error))
            seeds["small.xsb"] = out;
    }
    return seeds;
}

// The writer works on a path, so the archive is written into the scratch folder, which must exist,
// and read back.
Seeds ArchiveSeeds(const fs::path& scratch)
{
    ArchiveWriter writer;
    writer.AddFolder("fruit/");
    writer.AddFile("fruit/packinfo.txt", {'z', 'e', 's', 't', 'r', 'e', 'l', '\n'});
    std::string xml = "<pack name=\"fuzz\"/>\n";
    Bytes scrambled(xml.begin(), xml.end());
    // Scrambles in place, so the entry is stored the way DataFile expects XML from the pack.
    ScrambleBytes(scrambled.data(), scrambled.size(), 0);
    writer.AddFile("fruit/xml/packinfo.xml", scrambled);
    writer.AddFile("outside.txt", {'x'});
    Seeds seeds;
    std::string error;
    const fs::path path = scratch / "small.zip";
    // A failed write prints a message but does not fail the run; the target merely lacks this
    // seed.
    if (writer.Write(path.string(), Brimsel::ArchivePassword(), error))
        seeds["small.zip"] = ReadWhole(path);
    else
        std::fprintf(stderr, "no archive seed: %s\n", error.c_str());
    return seeds;
}

// What our own writers make for a target.
Seeds GeneratedSeeds(const std::string& target, const Pack& pack, const fs::path& scratch)
{
    if (target == "dds")
        return TextureSeeds(true, false);
    // Both targets get the tex1 and the tex2 files, so each also meets the other's format.
    if (target == "tex1" || target == "tex2")
        return TextureSeeds(false, true);
    if (target == "texture")
        return TextureSeeds(true, true);
    if (target == "model")
        return {{"sample.mmd", Brimsel::WriteModelFile(SampleModelContents())}};
    if (target == "effect")
        return {{"default.efct", Brimsel::DefaultMeshEffect()}};
    if (target == "string_table")
        return StringTableSeeds(pack);
    if (target == "archive")
        return ArchiveSeeds(scratch);
    // Every name not matched above lands here, and one that BankSeeds does not know either ends up
    // with an empty map.
    return BankSeeds(target);
}

// Reproducers of mended faults that are too large to keep as files.
Seeds LargeReproducers(const std::string& target)
{
    using namespace Brimsel::TextureFileFormat;
    Seeds seeds;
    if (target == "xml" || target == "save") {
        // The nesting guard and the parser disagree on where a declaration
        // ends, and stray end tags lower the guard's count.
        std::string declared = "<?xml version=\"1.0\" >";
        for (int i = 0; i < 40000; ++i)
            declared += "<a>";
        seeds["deep-after-declaration.xml"] = Bytes(declared.begin(), declared.end());
        std::string unbalanced;
        // A counter that falls on every end tag reaches -60000 here, and the start tags below
        // bring it back only to 0, while the elements really nest 60000 deep.
        for (int i = 0; i < 60000; ++i)
            unbalanced += "</a>";
        for (int i = 0; i < 60000; ++i)
            unbalanced += "<a>";
        seeds["deep-after-end-tags.xml"] = Bytes(unbalanced.begin(), unbalanced.end());
    }
    if (target == "dds" || target == "texture") {
        // Pitch flag with a pitch of 0: every level has size 0.
        DdsDescription huge = *DescribeDds(TextureFormat::A8R8G8B8, 16384, 16384);
        huge.extraFlags = Dds::kFlagPitch;
        huge.pitchOrLinearSize = 0;
        // The header describes 16384 x 16384 x 4 bytes, 1 GiB of pixels, yet no pixel data follows
        // it.
        seeds["zero-pitch-16384.dds"] = WriteDDSFile(huge, {});
    }
    return seeds;
}

std::optional<Bytes> DataFile(const std::string& name, const Pack& pack, const fs::path& gamedata)
{
    std::optional<Bytes> bytes =
        name.rfind("fruit/", 0) == 0 ? pack.Read(name) : std::optional(ReadWhole(gamedata / name));
    if (bytes && IsScrambledPath(name.c_str()))
        ScrambleBytes(bytes->data(), bytes->size(), 0);
    return bytes;
}

// Copies the kept reproducers of one folder; false on a bad ".hex" file.
bool CopyReproducers(const fs::path& from, const fs::path& to)
{
    // Created even when there is nothing to copy, because main writes its seeds into this folder
    // afterwards.
    fs::create_directories(to);
    if (!fs::is_directory(from))
        return true;
    for (const auto& entry : fs::directory_iterator(from)) {
        // Subfolders are passed over, which keeps known/ out of the replayed corpus.
        if (!entry.is_regular_file())
            continue;
        Bytes bytes = ReadWhole(entry.path());
        fs::path name = entry.path().filename();
        if (name.extension() == ".hex") {
            const auto decoded = FromHex(bytes);
            if (!decoded) {
                std::fprintf(stderr, "%s: not hex\n", entry.path().string().c_str());
                return false;
            }
            bytes = *decoded;
            // Drops the ".hex" alone: "leak.dds.hex" is written as "leak.dds".
            name.replace_extension();
        }
        WriteWhole(to / name, bytes);
    }
    return true;
}

}  // namespace

// Exits with 2 on wrong usage, 1 when a data file or reproducer was bad and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <target list> <gamedata> <reproducers> <output>\n", argv[0]);
        return 2;
    }
    const fs::path gamedata = argv[2];
    const fs::path reproducers = argv[3];
    const fs::path output = argv[4];
    // Empties the output folder first, so files of targets or seeds since dropped do not linger.
    // Whatever else lies in it is deleted too.
    fs::remove_all(output);
    fs::create_directories(output / "known");
    const fs::path scratch = output / "scratch";
    fs::create_directories(scratch);
    const Pack pack(gamedata / "fruit.bin");
    std::ifstream list(argv[1]);
    bool ok = true;
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string target;
        if (!(words >> target))
            continue;
        const std::string payloadSuffix = "_payload";
        // "bank_waves_payload" gives the base "bank_waves". The strict > keeps a bare "_payload"
        // from yielding an empty base.
        const bool payload = target.size() > payloadSuffix.size() &&
            target.compare(target.size() - payloadSuffix.size(), payloadSuffix.size(), payloadSuffix) == 0;
        const std::string base = payload ? target.substr(0, target.size() - payloadSuffix.size()) : target;
        Seeds seeds = GeneratedSeeds(base, pack, scratch);
        for (std::string name; words >> name;) {
            const auto bytes = DataFile(name, pack, gamedata);
            if (!bytes) {
                std::fprintf(stderr, "%s: no data file %s\n", target.c_str(), name.c_str());
                // Carries on after a missing file, so one run names all of them before it fails.
                ok = false;
                continue;
            }
            // Only the file name is kept, so of two listed files with equal names in different
            // folders the later one wins.
            seeds["pack-" + fs::path(name).filename().string()] = *bytes;
        }
        const fs::path folder = output / target;
        // The copy stands left of && so that it runs even when ok is already false.
        ok = CopyReproducers(reproducers / target, folder) && ok;
        ok = CopyReproducers(reproducers / target / "known", output / "known" / target) && ok;
        for (auto& [name, bytes] : seeds) {
            // Seeds only lose the header here; reproducers were copied as they are. A seed under
            // 16 bytes becomes empty.
            if (payload)
                bytes.erase(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 16));
            WriteWhole(folder / ("seed-" + name), bytes);
        }
        // Asks with the full target name, not the base, so a "_payload" target does not inherit
        // these.
        for (const auto& [name, bytes] : LargeReproducers(target))
            WriteWhole(folder / name, bytes);
    }
    fs::remove_all(scratch);
    return ok ? 0 : 1;
}
