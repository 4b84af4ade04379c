#pragma once
// The rows of a list box, the same for every backend: their bytes packed in large blocks and
// where each row starts. The toolkit is shown the rows; it never holds copies of its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TListRows {
public:
    // Whether a toolkit shows the rows and needs room kept for them (a backend without a window
    // keeps none).
    enum class TToolkitRoom { Kept, None };
    explicit TListRows(TToolkitRoom Room = TToolkitRoom::Kept);
    ~TListRows();
    TListRows(const TListRows&) = delete;
    TListRows& operator=(const TListRows&) = delete;

    void Clear();
    // Stores the row's bytes; false when it cannot, with nothing stored and the room kept for
    // the toolkit given back, so that it can still show the rows and the refusal.
    bool Add(std::string_view Row);

    int Count() const { return static_cast<int>(Starts_.size()); }
    // The row's bytes; empty for an index out of range.
    std::string_view Row(int Index) const;

    // What the toolkit is expected to need for its own records of each row it is shown.
    static constexpr std::size_t ToolkitBytesPerRow = 16;

private:
    struct TBlock {
        std::unique_ptr<char[]> Bytes;
        std::size_t Size = 0;
        std::size_t Used = 0;
    };
    void GiveBackRoom();
    bool MakeRoomForAnotherRow();
    TBlock* BlockWithRoomFor(std::size_t Size);
    bool KeepRoomForToolkit(std::size_t Capacity, std::size_t Blocks);

    std::vector<TBlock> Blocks_;
    // Per row: the block's number in the high half, the offset in it in the low half.
    std::vector<std::uint64_t> Starts_;
    // Address space held back for the toolkit and the message; never written, so it is never
    // resident.
    std::unique_ptr<char[]> Reserve_;
    std::size_t ReserveSize_ = 0;
    TToolkitRoom Room_;
};
