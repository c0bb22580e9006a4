#pragma once

#include <cstddef>

namespace engine {

/// Where components live. Components of one size sit next to each other in large blocks, so the
/// frame loop, which calls every Update in turn, walks memory in order instead of jumping
/// between objects, transforms and components scattered over the heap. Main thread only, like
/// everything else that touches objects. Freed slots are reused; blocks are kept for the
/// process.
class ComponentHeap {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* pointer, std::size_t size);
};

}  // namespace engine
