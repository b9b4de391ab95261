#include "platform/widgets/ClosesOnTermination.h"

namespace platform {

ClosesOnTermination::ClosesOnTermination() {
    termination_.listen([this] {
        if (window_)
            window_->close();
    });
}

} // namespace platform
