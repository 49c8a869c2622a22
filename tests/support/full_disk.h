// A small disk of its own for tests of what a program does when the disk is full: a 256 KiB
// memory file system mounted on a folder and filled to the last byte. Mounting takes root (or the
// right to mount); where it is not allowed, Mounted() is false and the test skips.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class CFullDisk {
public:
    // Mounts the disk on `folder`, which is created.
    explicit CFullDisk(const std::filesystem::path& folder) : m_folder(folder) {
        std::filesystem::create_directories(folder);
        m_bMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~CFullDisk() {
        if (m_bMounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    bool Mounted() const { return m_bMounted; }
    const std::filesystem::path& Folder() const { return m_folder; }

    // Writes the file "filler" until no byte more fits.
    void Fill() const {
        const int fd = ::open((m_folder / kFiller).c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {}
        if (fd >= 0) ::close(fd);
    }

    static constexpr const char* kFiller = "filler";

private:
    std::filesystem::path m_folder;
    bool m_bMounted = false;
};
