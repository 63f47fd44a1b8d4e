#pragma once
// Writing files so that a failure never leaves a half-written file behind.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kiv
{

// What a path leads to: compared when saving, to notice a file replaced on disk or a symbolic
// link planted in its place since it was opened.
struct FileIdentity {
    bool exists = false;
    bool link = false; // the path itself is a symbolic link
    dev_t device = 0;  // of the file it leads to
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
FileIdentity IdentifyFile(const std::string &path);

// True when the file at the path (through links) gives nobody write permission and yet the user
// may write it, as root may: a save would replace it without the refusal others get.
bool WritableDespiteReadOnly(const std::string &path);

// Replaces the file's contents with the bytes, all or nothing. The bytes go to a temporary file
// beside the target (through a symbolic link: beside its target, unless followLink is false,
// when a link at the path is replaced by the file; a link is followed only as FolderEntry allows),
// which is synced, given the old file's
// permissions, owner and group and renamed over it. A file with more than one link, one whose
// owner or group cannot be kept, or one in a directory the user may not write is rewritten in
// place instead, after the room for the new bytes has been reserved. A file the user may not
// write is refused (EACCES). Answers 0 or the errno of the failure; on failure the old file holds
// exactly its old bytes.
int WriteFileAtomically(const std::string &path, std::string_view bytes, bool followLink = true);

// Where a save hands its bytes piece by piece. Both answer 0 or the errno of the failure.
struct ByteStream {
    std::function<int(std::string_view)> write; // appends the bytes
    std::function<int()> restart;               // drops everything written so far
};
// The same save, with the bytes written by `produce` as it goes instead of held whole; what it
// answers other than 0 fails the save as a write error would, and the old file stays as it was.
int WriteFileAtomically(const std::string &path, const std::function<int(const ByteStream &)> &produce,
                        bool followLink = true);

// Appends the bytes at the end of the file, creating it when missing; never truncates. Links are
// followed as for a save.
// Answers 0 or the errno of the failure.
int AppendToFile(const std::string &path, std::string_view bytes);

} // namespace kiv
