#pragma once
// A file accessed in bytes through the run-time library's strict I/O: each operation is one
// system call, nothing is buffered, and every failure throws EInOutError. The file is closed
// when the object goes away, on every path.
#include <cstdint>
#include <string>

struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const TFileIdentity&) const = default;
};

class TStrictFile {
public:
    // Opens an existing file for reading (the program never writes an archive).
    static TStrictFile OpenExisting(const std::string& Path);
    // Creates the file, or truncates it when it exists, for reading and writing; mode 0666 less
    // the umask.
    static TStrictFile Create(const std::string& Path);

    TStrictFile(TStrictFile&& Other) noexcept;
    TStrictFile& operator=(TStrictFile&& Other) noexcept;
    TStrictFile(const TStrictFile&) = delete;
    TStrictFile& operator=(const TStrictFile&) = delete;
    ~TStrictFile();

    // Exactly Count bytes or EInOutError: 100 when fewer arrive, the mapped system code otherwise.
    void ReadExactly(void* Buffer, std::int32_t Count);
    // Exactly Count bytes or EInOutError: 101 when fewer are stored.
    void WriteExactly(const void* Buffer, std::int32_t Count);
    // Absolute position from the start; past the end is accepted, negative fails with 131.
    void Seek(std::int64_t Position);
    void Close();
    bool IsOpen() const { return Fd_ >= 0; }
    TFileIdentity Identity() const;

private:
    explicit TStrictFile(int Fd) : Fd_(Fd) {}
    void RequireOpen() const;
    int Fd_ = -1;
};

// The identity of the file a path names now, following links; false when there is none.
bool FileIdentityOf(const std::string& Path, TFileIdentity& Identity);
