#pragma once
// A file accessed in bytes through the system's own file calls: nothing is buffered, a read or
// a write is one call when the system moves the whole count at once, and every failure throws
// EInOutError with the code of the failure's meaning. The file is closed when the object goes
// away, on every path. Each system's strict files define the handle; nothing of it shows here.
#include <cstdint>
#include <memory>
#include <string>

class TStrictFile {
public:
    // Opens an existing file for reading only, shared for reading and writing with others.
    // Only a file on a disk is opened: a folder is refused as access (5), and anything else (a
    // device, a port, a terminal, a FIFO, a socket, a reserved Windows device name) throws
    // ENotAFile before it is opened or, when it became one meanwhile, before a byte moves.
    static TStrictFile OpenExisting(const std::string& Path);
    // Opens the file for reading and writing, creating it with the system's usual permissions
    // when it is missing, and cuts nothing yet: see Truncate. Refused like OpenExisting.
    static TStrictFile OpenForReplacing(const std::string& Path);

    TStrictFile(TStrictFile&& Other) noexcept;
    TStrictFile& operator=(TStrictFile&& Other) noexcept;
    TStrictFile(const TStrictFile&) = delete;
    TStrictFile& operator=(const TStrictFile&) = delete;
    ~TStrictFile();

    // Exactly Count bytes or EInOutError: 100 when the end comes first, the system's code
    // otherwise. A short transfer the system allows is continued.
    void ReadExactly(void* Buffer, std::int32_t Count);
    // Exactly Count bytes or EInOutError: 101 when the system stores no more.
    void WriteExactly(const void* Buffer, std::int32_t Count);
    // Absolute position from the start; past the end is accepted, negative fails with 131.
    void Seek(std::int64_t Position);
    // Cuts the file to no bytes.
    void Truncate();
    void Close();
    bool IsOpen() const { return Handle_ != nullptr; }
    // True when the system names both as one file: the same device and inode, or the same volume
    // and file index. A second mount or another drive letter may name one file twice: see the
    // extraction's own guard, which also compares the bytes.
    bool IsSameFileAs(const TStrictFile& Other) const;
    // The file's length in bytes, as the system reports it now.
    std::int64_t Size() const;
    // False once the file has no name left anywhere: its last link went while it was open (its
    // folder removed, say), so what was written to it can no longer be reached. A file the
    // system counted no links for when it was opened always has a name.
    bool HasName() const;

private:
    // Defined by each system's strict files, with the calls the rules above are made of
    // (platform/core/SystemFile.h).
    struct THandle;
    struct THandleCloser {
        void operator()(THandle* Handle) const noexcept;
    };
    using THandlePtr = std::unique_ptr<THandle, THandleCloser>;
    struct TSystem;

    explicit TStrictFile(THandlePtr Handle) : Handle_(std::move(Handle)) {}
    static THandlePtr OpenOnlyAFile(const std::string& Path, THandlePtr (*Open)(const std::string&));
    THandle& Open() const;
    THandlePtr Handle_;
};
