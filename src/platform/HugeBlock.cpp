/*
 * Holds a growing buffer that starts on the heap and moves to a mapping of its own once a request
 * reaches kMappedFrom. The flag mapped_ records which kind it is, because each must be grown and
 * released by its own calls. The move is one way until Release. The two free functions only advise
 * the kernel about memory that others own.
 */
#include "platform/HugeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace kiv
{

namespace
{
constexpr size_t kHugePage = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit)
{
    // With a unit of 2 MB, 5 MB becomes 6 MB and 6 MB stays.
    return (bytes + unit - 1) / unit * unit;
}

void *Map(size_t bytes)
{
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    // The whole mapping, so that it stays one area the kernel can move when it grows.
    madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}
} // namespace

HugeBlock::~HugeBlock()
{
    Release();
}

HugeBlock::HugeBlock(HugeBlock &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false))
{
}

HugeBlock &HugeBlock::operator=(HugeBlock &&other) noexcept
{
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void HugeBlock::Release()
{
    // munmap gets the rounded size that Grow stored, so the whole mapping goes; an empty block
    // reaches free with null, which does nothing.
    if (mapped_)
        munmap(data_, size_);
    else
        std::free(data_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

void HugeBlock::Grow(size_t bytes)
{
    // Blocks do not shrink. This also keeps a mapped block away from realloc below, as its size is
    // at least kMappedFrom.
    if (bytes <= size_)
        return;
    if (bytes < kMappedFrom) {
        // The result is checked before data_ changes, since a failed realloc leaves the old memory
        // valid.
        void *p = std::realloc(data_, bytes);
        if (!p)
            throw std::bad_alloc();
        data_ = p;
        size_ = bytes;
        return;
    }
    const size_t mapped = RoundUp(bytes, kHugePage);
    if (mapped_) {
        // Moves the pages, not the text.
        void *p = mremap(data_, size_, mapped, MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        data_ = p;
        size_ = mapped;
        return;
    }
    void *p = Map(mapped);
    if (!p)
        throw std::bad_alloc();
    if (size_ > 0)
        std::memcpy(p, data_, size_);
    std::free(data_);
    data_ = p;
    size_ = mapped;
    mapped_ = true;
}

void AdviseHugePages(void *data, size_t bytes)
{
    // The start is rounded up and the end down: 6 MB starting at address 3 MB gives the range from
    // 4 MB to 8 MB.
    const auto begin = RoundUp(reinterpret_cast<uintptr_t>(data), kHugePage);
    const auto end = (reinterpret_cast<uintptr_t>(data) + bytes) / kHugePage * kHugePage;
    if (data && bytes >= HugeBlock::kMappedFrom && end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

void ReleasePages(void *data, size_t bytes)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Pages only partly inside the range are left out, because dropping them would also zero bytes
    // outside it.
    const auto begin = RoundUp(reinterpret_cast<uintptr_t>(data), page);
    const auto end = (reinterpret_cast<uintptr_t>(data) + bytes) / page * page;
    if (data && end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
}

} // namespace kiv
