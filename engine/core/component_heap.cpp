#include "engine/core/component_heap.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kLine = 64;

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Heap {
    std::array<SizeClass, kClasses> classes{};
    std::vector<char*> blocks;  // kept for the process, like the heap itself
};

Heap& TheHeap() {
    // Never destroyed: components of statics may be freed during process exit.
    static Heap* heap = new Heap();
    return *heap;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* ComponentHeap::Allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    Heap& heap = TheHeap();
    SizeClass& c = heap.classes[ClassOf(size)];
    if (c.free) {
        FreeSlot* slot = c.free;
        c.free = slot->next;
        return slot;
    }
    const std::size_t slot_size = (ClassOf(size) + 1) * kGranule;
    if (c.cursor == nullptr || c.cursor + slot_size > c.end) {
        // Blocks start on a cache line, so a component of 64 bytes or less sits in one line.
        heap.blocks.push_back(static_cast<char*>(::operator new(kBlockBytes, std::align_val_t{kLine})));
        c.cursor = heap.blocks.back();
        c.end = c.cursor + kBlockBytes;
    }
    void* slot = c.cursor;
    c.cursor += slot_size;
    return slot;
}

void ComponentHeap::Free(void* pointer, std::size_t size) {
    if (!pointer) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(pointer);
        return;
    }
    SizeClass& c = TheHeap().classes[ClassOf(size)];
    auto* slot = static_cast<FreeSlot*>(pointer);
    slot->next = c.free;
    c.free = slot;
}

}  // namespace engine
