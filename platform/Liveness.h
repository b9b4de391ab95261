#pragma once

#include <memory>
#include <utility>

namespace platform {

// Continuations that do nothing once the object that handed them out is gone: an outcome a
// worker reports (a deck's open) may be settled after the object that asked for it was
// destroyed. The object holds a Liveness; guard() wraps each continuation it hands out.
class Liveness {
public:
    template <class F> auto guard(F f) const {
        return [alive = std::weak_ptr<const int>(token_), f = std::move(f)](auto&&... args) {
            if (!alive.expired())
                f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

} // namespace platform
