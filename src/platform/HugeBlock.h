#pragma once
// A block of memory for a big text that grows without holding its old and new copies at once, and
// that the kernel may back with huge pages. Filling 100 MB of fresh memory in 4 KB pages takes some
// 25,000 page faults, which cost more than writing the text itself; in 2 MB pages it takes fifty.
// A small block is plain heap memory: most texts are a page or two.
#include <cstddef>

namespace kiv
{

class HugeBlock
{
  public:
    HugeBlock() = default;
    ~HugeBlock();
    HugeBlock(HugeBlock &&other) noexcept;
    HugeBlock &operator=(HugeBlock &&other) noexcept;
    HugeBlock(const HugeBlock &) = delete;
    HugeBlock &operator=(const HugeBlock &) = delete;

    void *Data() const { return data_; }
    size_t Size() const { return size_; }

    // At least `bytes`, keeping what the block holds; it may move. Throws std::bad_alloc and leaves
    // the block as it was when there is no memory for it.
    void Grow(size_t bytes);

    // Blocks from this size on are mapped on their own and offered huge pages.
    static constexpr size_t kMappedFrom = size_t{4} << 20;

  private:
    void Release();

    void *data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes), for a block about to
// be written once and never grown. A hint: nothing happens for small blocks or when refused.
void AdviseHugePages(void *data, size_t bytes);

// Gives the memory of the whole pages inside [data, data + bytes) back to the system: bytes that
// were read and will not be read again. They read as zeros afterwards.
void ReleasePages(void *data, size_t bytes);

} // namespace kiv
