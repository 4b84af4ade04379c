#include "ListRows.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t BlockSize = 64 * 1024;
// What the toolkit may need beyond its records of the rows to show the list and an error box,
// when the rows have taken at least as much.
constexpr std::size_t ToolkitBytesBesides = 128u << 20;
constexpr std::size_t FirstCapacity = 1024;
// The fewest rows the table grows by, and the least room worth holding back.
constexpr std::size_t LeastGrowth = 64;
constexpr std::size_t LeastRoom = 64 * 1024;

} // namespace

TListRows::TListRows(TToolkitRoom Room) : Room_(Room) {}
TListRows::~TListRows() = default;

void TListRows::Clear()
{
    std::vector<TBlock>().swap(Blocks_);
    std::vector<std::uint64_t>().swap(Starts_);
    GiveBackRoom();
}

void TListRows::GiveBackRoom()
{
    Reserve_.reset();
    ReserveSize_ = 0;
}

bool TListRows::Add(std::string_view Row)
{
    try {
        if (Starts_.size() < static_cast<std::size_t>(INT_MAX) && Row.size() <= UINT32_MAX && MakeRoomForAnotherRow()) {
            if (TBlock* Block = BlockWithRoomFor(Row.size())) {
                if (!Row.empty())
                    std::memcpy(Block->Bytes.get() + Block->Used, Row.data(), Row.size());
                Starts_.push_back(std::uint64_t(Block - Blocks_.data()) << 32 | Block->Used);
                Block->Used += Row.size();
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    GiveBackRoom();
    return false;
}

// Grows the row table before a row needs the room, so that a refusal leaves it as it was. It
// doubles while the address space allows and grows in smaller steps once it does not; the
// toolkit's room for the larger table is held back first.
bool TListRows::MakeRoomForAnotherRow()
{
    if (Starts_.size() < Starts_.capacity())
        return true;
    const std::size_t Have = Starts_.capacity();
    for (std::size_t Step = std::max(FirstCapacity, Have);; Step /= 2) {
        const std::size_t Capacity = std::min<std::size_t>(Have + Step, INT_MAX);
        if (!KeepRoomForToolkit(Capacity, Blocks_.size()))
            return false;
        try {
            Starts_.reserve(Capacity);
            return true;
        } catch (const std::bad_alloc&) {
            if (Step <= LeastGrowth)
                return false;
        }
    }
}

// The room grows with the rows, up to what the toolkit can need besides them, so a short list
// holds back next to nothing; where the address space has less than a first room, less is held.
// Once held, the room is never given to the rows: false when not even the room held so far can be
// had again, and the rows are refused with that room free for the toolkit.
bool TListRows::KeepRoomForToolkit(std::size_t Capacity, std::size_t Blocks)
{
    if (Room_ != TToolkitRoom::Kept)
        return true;
    const std::size_t RowBytes = Blocks * BlockSize + Capacity * sizeof(std::uint64_t);
    const std::size_t Wanted = Capacity * ToolkitBytesPerRow + std::min(ToolkitBytesBesides, RowBytes);
    if (Wanted <= ReserveSize_)
        return true;
    // Given back first: both at once could be more than the address space holds.
    const std::size_t Held = ReserveSize_;
    GiveBackRoom();
    for (std::size_t Size = Wanted; Size >= LeastRoom && Size >= Held;) {
        Reserve_.reset(new (std::nothrow) char[Size]);
        if (Reserve_) {
            ReserveSize_ = Size;
            return true;
        }
        if (Size == Held)
            break;
        // Halfway back towards what was held; halves of it only for a first room.
        Size = Size > Held + LeastRoom ? Held + (Size - Held) / 2 : Held > 0 ? Held : Size / 2;
    }
    return Held == 0;
}

// Null when no block with the room can be had.
TListRows::TBlock* TListRows::BlockWithRoomFor(std::size_t Size)
{
    if (!Blocks_.empty() && Blocks_.back().Size - Blocks_.back().Used >= Size)
        return &Blocks_.back();
    if (!KeepRoomForToolkit(Starts_.capacity(), Blocks_.size() + 1))
        return nullptr;
    if (Blocks_.size() == Blocks_.capacity())
        Blocks_.reserve(std::max<std::size_t>(16, Blocks_.size() * 2));
    TBlock Block;
    Block.Size = std::max(BlockSize, Size);
    Block.Bytes.reset(new (std::nothrow) char[Block.Size]);
    if (!Block.Bytes)
        return nullptr;
    Blocks_.push_back(std::move(Block));
    return &Blocks_.back();
}

std::string_view TListRows::Row(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    const auto At = [this](int Row) { return Starts_[static_cast<std::size_t>(Row)]; };
    const std::uint64_t Start = At(Index);
    const TBlock& Block = Blocks_[static_cast<std::size_t>(Start >> 32)];
    const std::size_t Offset = Start & 0xFFFFFFFFu;
    // With "ab" and "cde" in one block, the starts are 0 and 2 and Used is 5: the first row ends
    // at 2, the last at 5. A row followed by one in another block also ends at Used.
    const bool NextInSameBlock = Index + 1 < Count() && At(Index + 1) >> 32 == Start >> 32;
    const std::size_t End = NextInSameBlock ? (At(Index + 1) & 0xFFFFFFFFu) : Block.Used;
    return {Block.Bytes.get() + Offset, End - Offset};
}
