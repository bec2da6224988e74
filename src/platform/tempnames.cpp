// The list of held temporary names: nodes made and freed only by ordinary code, linked
// through atomic pointers, so a signal handler that interrupts a change still sees a
// whole list (each node either in it or not) and only reads it.
#include "platform/tempnames.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace zam {

namespace {

struct TempNode {
    std::unique_ptr<char[]> name;            // NUL-terminated, never changed once linked
    std::atomic<TempNode*> next{nullptr};
};

std::atomic<TempNode*> head{nullptr};
static_assert(std::atomic<TempNode*>::is_always_lock_free);

}  // namespace

void holdtemp(const std::string& name) {
    auto node = std::make_unique<TempNode>();
    node->name = std::make_unique<char[]>(name.size() + 1);
    std::memcpy(node->name.get(), name.c_str(), name.size() + 1);
    node->next.store(head.load());
    head.store(node.release());   // linked only once complete
}

void droptemp(const std::string& name) {
    std::atomic<TempNode*>* link = &head;
    for (TempNode* node = link->load(); node; node = link->load()) {
        if (name == node->name.get()) {
            std::unique_ptr<TempNode> gone(node);
            link->store(node->next.load());   // unlinked before it is freed
            return;
        }
        link = &node->next;
    }
}

void removetemps() {
    for (TempNode* node = head.load(); node; node = node->next.load()) ::unlink(node->name.get());
}

int heldtemps() {
    int n = 0;
    for (TempNode* node = head.load(); node; node = node->next.load()) ++n;
    return n;
}

}  // namespace zam
