#include "Native.h"

namespace Headless {
const TControlPeer* Focus = nullptr;
} // namespace Headless
