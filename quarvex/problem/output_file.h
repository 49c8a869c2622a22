// Writing a whole output file (a problem file, a workbook) without ever destroying what is there.
//
// The name is followed through symbolic links to the file they point to (a dangling link makes its
// target). Then, by what stands there:
//   nothing          the bytes go to a new file beside it under a short temporary name, which is
//                    renamed to the name when complete; a name as long as the folder allows works;
//   a regular file   the same, and the new file takes the old file's permissions; so the old file
//                    is replaced whole or not at all;
//   a device, a pipe the bytes are written into it; it is never replaced by a file;
//   a folder         refused.
// A regular file without any write permission bit (read-only, as editors treat it, also for
// root) or that the user may not write is refused. So is a regular file whose folder takes no new
// files: a file cannot be replaced in place safely (a full disk, a killed program or a stopped
// machine in the middle would leave neither the old nor the new contents), so it is left as it was.
// On any failure nothing is left behind and an existing file keeps its bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct COutputFileFault {
    enum class Kind {
        Folder,             // the name is a folder
        ReadOnly,           // the existing file is read-only
        FolderTakesNoFile,  // the folder takes no new file, and the old one is not written over
        System,             // the system refused: m_nError says why
    };
    Kind m_kind = Kind::System;
    int m_nError = 0;  // errno, for Kind::System
};

// Writes `bytes` as the whole contents of the file at `path` (see above); nothing on success.
std::optional<COutputFileFault> WriteOutputFile(const std::string& path, std::string_view bytes);

// Why the file could not be written, in the English of the workbook's messages and the terminal
// programs: "it is a folder.", "the file is read-only.", ... or the system's reason, with a full
// stop.
std::string OutputFileFaultReason(const COutputFileFault& fault);
