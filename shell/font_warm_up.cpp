#include "shell/font_warm_up.h"

#ifdef TAMARIND_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace tamarind::shell {

FontWarmUp::FontWarmUp() {
#ifdef TAMARIND_HAVE_FONTCONFIG
    // Qt asks fontconfig for its current configuration, which this loads
    // once for the whole process.
    m_thread = std::jthread([] { FcInit(); });
#endif
}

}  // namespace tamarind::shell
