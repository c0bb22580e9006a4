/*
 * Maps each ad format to a fixed text label.
 */
#include "engine/platform/ad_sdk.h"

namespace engine {

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
    }
    // Reached only by a value outside the enumerators, which gets the interstitial label.
    return "INTER";
}

}  // namespace engine
