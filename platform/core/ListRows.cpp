/*
 * Stores rows of text packed end to end in blocks of bytes, with one 64-bit start per row: block
 * number in the high half, offset in the low half. No length is kept; Row takes it from the next
 * row's start or the block's Used, so rows may only be appended or cleared together. In Kept mode
 * a reserve of memory grows with the table, and Refuse frees it before throwing.
 */
#include "ListRows.h"

#include "Exceptions.h"
#include "TextRules.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t BlockSize = 64 * 1024;
// What the toolkit needs beyond its records of the rows to show the list and an error box.
constexpr std::size_t ToolkitBytesBesides = 128u << 20;
constexpr std::size_t FirstCapacity = 1024;

} // namespace

TListRows::TListRows(TToolkitRoom Room) : Room_(Room) {}
TListRows::~TListRows() = default;

void TListRows::Clear()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity;
    // the next Add then starts again at FirstCapacity.
    std::vector<TBlock>().swap(Blocks_);
    std::vector<std::uint64_t>().swap(Starts_);
    Reserve_.reset();
}

void TListRows::Refuse()
{
    Reserve_.reset();
    RefuseRow();
}

void TListRows::Add(std::string_view Text)
{
    Text = UpToFirstZeroByte(Text);
    // Count and Row work with int, and an offset must fit in 32 bits.
    if (Starts_.size() >= static_cast<std::size_t>(INT_MAX) || Text.size() > UINT32_MAX)
        Refuse();
    try {
        // Done first, so that the push_back below needs no allocation and cannot fail between
        // copying the text and advancing Used.
        MakeRoomForAnotherRow();
        TBlock& Block = BlockWithRoomFor(Text.size());
        if (!Text.empty())
            std::memcpy(Block.Bytes.get() + Block.Used, Text.data(), Text.size());
        Starts_.push_back(std::uint64_t(&Block - Blocks_.data()) << 32 | Block.Used);
        Block.Used += Text.size();
    } catch (const std::bad_alloc&) {
        Refuse();
    }
}

// Grows the row table, and the reserve with it, before a row needs the room; a refusal then
// leaves both as they were.
void TListRows::MakeRoomForAnotherRow()
{
    if (Starts_.size() < Starts_.capacity())
        return;
    const std::size_t Capacity = std::min<std::size_t>(std::max(FirstCapacity, Starts_.capacity() * 2), INT_MAX);
    if (Room_ == TToolkitRoom::Kept) {
        std::unique_ptr<char[]> Reserve(new (std::nothrow) char[Capacity * ToolkitBytesPerRow + ToolkitBytesBesides]);
        if (!Reserve)
            Refuse();
        Reserve_ = std::move(Reserve);
    }
    Starts_.reserve(Capacity);
}

TListRows::TBlock& TListRows::BlockWithRoomFor(std::size_t Size)
{
    // Only the last block is tried; going back to fill an earlier one would break the order that
    // Row's lengths rest on.
    if (!Blocks_.empty() && Blocks_.back().Size - Blocks_.back().Used >= Size)
        return Blocks_.back();
    if (Blocks_.size() == Blocks_.capacity())
        Blocks_.reserve(std::max<std::size_t>(16, Blocks_.size() * 2));
    TBlock Block;
    // A row is never split, so a text longer than BlockSize gets a block of its own size.
    Block.Size = std::max(BlockSize, Size);
    Block.Bytes.reset(new (std::nothrow) char[Block.Size]);
    if (!Block.Bytes)
        Refuse();
    Blocks_.push_back(std::move(Block));
    return Blocks_.back();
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
