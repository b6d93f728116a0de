#pragma once

#include "engine/files/ArchivePassword.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Zip.h"

// The built data pack mounted for one scope, the list emptied at its end;
// `opened` says whether it could be read. Mounted either way, so the list
// owns it. The program defines ZESTREL_GAMEDATA_DIR.
class MountedPack {
public:
    MountedPack()
    {
        auto* archive = new Brimsel::FileSystem_Zip;
        opened = archive->OpenArchive(ZESTREL_GAMEDATA_DIR "/fruit.bin", Brimsel::ArchivePassword());
        FileSystemList::Mount(archive, 0, 0);
    }
    ~MountedPack() { FileSystemList::UnmountAll(); }
    MountedPack(const MountedPack&) = delete;
    MountedPack& operator=(const MountedPack&) = delete;

    bool opened = false;
};
