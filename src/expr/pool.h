// The evaluation buffers of the evaluations in progress, shared by the entry points
// that evaluate texts and those that walk held parsed forms.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace zam {

// Evaluation buffers, one for each evaluation in progress (evaluations nest through
// calls), kept for the next evaluation at the same level instead of allocated each time.
struct BufferPool {
    std::vector<std::unique_ptr<char[]>> bufs;
    std::vector<std::size_t> caps;
    std::size_t inuse = 0;
};
extern BufferPool evalbuffers;   // defined in eval.cpp

// Takes the next buffer of at least cap bytes for the life of the scope.
class PoolBuffer {
public:
    explicit PoolBuffer(std::size_t cap) : level_(evalbuffers.inuse++) {
        if (level_ == evalbuffers.bufs.size()) {
            evalbuffers.bufs.emplace_back();
            evalbuffers.caps.push_back(0);
        }
        if (evalbuffers.caps[level_] < cap) {
            evalbuffers.bufs[level_] = std::make_unique_for_overwrite<char[]>(cap);
            evalbuffers.caps[level_] = cap;
        }
    }
    ~PoolBuffer() { evalbuffers.inuse--; }
    char* get() const { return evalbuffers.bufs[level_].get(); }
    PoolBuffer(const PoolBuffer&) = delete;
    PoolBuffer& operator=(const PoolBuffer&) = delete;

private:
    std::size_t level_;
};

}  // namespace zam
